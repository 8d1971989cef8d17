#pragma once
// Routines: C++20 coroutines that a component starts and the world resumes on later frames.
//
//   co_await wait_seconds(2);      scaled game time (frozen while time_scale is 0)
//   co_await wait_realtime(2);     unscaled time
//   co_await next_frame();         the routine phase of the next frame
//   co_await end_of_frame();       after late updates and drawing of this frame
//   co_await wait_until(pred);     checked once per frame from the next frame on
//   co_await OtherRoutine();       runs the other routine to its end first
//
// A started routine runs at once up to its first wait. Routines stop (their frames are
// destroyed without resuming) when the owner's object is destroyed or deactivated, or on
// stop_routine / stop_all_routines. Ready routines are resumed from the scheduler's loop,
// never recursively, so long chains of awaits do not grow the stack.
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <utility>
#include <vector>
#include "engine/core/coroutine.hpp"

#include "engine/core/handle.hpp"
#include "engine/core/time.hpp"

namespace engine {

class Component;

class Routine {
 public:
  struct promise_type {
    std::exception_ptr error;
    Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception() { error = std::current_exception(); }
  };
  using handle_type = std::coroutine_handle<promise_type>;

  Routine(Routine&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
  Routine& operator=(Routine&& other) noexcept;
  Routine(const Routine&) = delete;
  Routine& operator=(const Routine&) = delete;
  ~Routine();

  handle_type release() { return std::exchange(handle_, {}); }

  // Awaiting a routine runs it as a child of the current one.
  struct ChildAwaiter {
    handle_type child;
    bool await_ready() const noexcept { return !child; }
    void await_suspend(std::coroutine_handle<>) noexcept;
    void await_resume() const noexcept {}
  };
  ChildAwaiter operator co_await() && noexcept { return {release()}; }

 private:
  explicit Routine(handle_type h) : handle_(h) {}
  handle_type handle_;
};

using RoutineId = uint64_t;

namespace detail {

enum class WaitKind { Ready, NextFrame, Seconds, Realtime, EndOfFrame, Until };

struct RoutineTask {
  RoutineId id = 0;
  std::vector<Routine::handle_type> stack;  // back() is the innermost running routine
  Handle<Component> owner;
  const Component* owner_key = nullptr;
  uint64_t owner_epoch = 0;
  WaitKind wait = WaitKind::Ready;
  int64_t wake_frame = 0;
  double wake_time = 0.0;
  std::function<bool()> until;
  bool finished = false;
  bool cancelled = false;
};

class Scheduler;
// The task being resumed right now; awaitables register their wait on it.
RoutineTask& current_task();
Scheduler& current_scheduler();

}  // namespace detail

struct WaitSeconds {
  double seconds;
  bool realtime;
  bool await_ready() const noexcept { return false; }
  void await_suspend(std::coroutine_handle<>) const;
  void await_resume() const noexcept {}
};
inline WaitSeconds wait_seconds(double seconds) { return {seconds, false}; }
inline WaitSeconds wait_realtime(double seconds) { return {seconds, true}; }

struct WaitFrame {
  bool end_of_frame;
  bool await_ready() const noexcept { return false; }
  void await_suspend(std::coroutine_handle<>) const;
  void await_resume() const noexcept {}
};
inline WaitFrame next_frame() { return {false}; }
inline WaitFrame end_of_frame() { return {true}; }

struct WaitUntil {
  std::function<bool()> condition;
  bool await_ready() const { return condition(); }
  void await_suspend(std::coroutine_handle<>);
  void await_resume() const noexcept {}
};
inline WaitUntil wait_until(std::function<bool()> condition) { return {std::move(condition)}; }

namespace detail {

class Scheduler {
 public:
  explicit Scheduler(const Time& time) : time_(time) {}
  ~Scheduler();
  Scheduler(const Scheduler&) = delete;
  Scheduler& operator=(const Scheduler&) = delete;

  RoutineId start(Routine routine, Component* owner, uint64_t owner_epoch);
  // Destroys every routine without resuming it (world teardown).
  void clear();
  void stop(RoutineId id);
  // Resumes routines waiting on frames, seconds or conditions (the per-frame phase).
  void resume_frame_phase();
  void resume_end_of_frame();
  size_t active_count() const;
  // Some owner stopped its routines: their frames are freed at the next compaction.
  void mark_stopped() { needs_compact_ = true; }

  const Time& time() const { return time_; }
  bool in_end_of_frame_phase() const { return in_end_of_frame_; }

 private:
  bool is_live(const RoutineTask& task) const;
  void run(RoutineTask& task);
  void compact();

  const Time& time_;
  std::vector<std::unique_ptr<RoutineTask>> tasks_;
  RoutineId next_id_ = 1;
  bool in_end_of_frame_ = false;
  bool needs_compact_ = false;
};

}  // namespace detail
}  // namespace engine
