#pragma once
// RoutineWithData: runs a routine that produces a value and keeps its latest value.
// The target writes into `result`; the caller awaits `routine` and then reads `result`.
//
//   RoutineWithData<bool> download([&](bool& result) { return downloadImage(i, result); });
//   co_await std::move(download.routine);
//   if (!download.result) ...
#include <utility>

#include "engine/core/routine.hpp"

template <class T>
class RoutineWithData {
 public:
  template <class Target>
  explicit RoutineWithData(Target target) : routine(target(result)) {}
  RoutineWithData(const RoutineWithData&) = delete;
  RoutineWithData& operator=(const RoutineWithData&) = delete;

  T result{};               // declared first: the routine refers to it
  engine::Routine routine;  // the wrapped routine, started when awaited
};
