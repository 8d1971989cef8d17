/*
 * Runs coroutines as tasks, where a task is a stack of frames with the innermost at the back.
 * run() resumes that frame until the task waits, ends or is no longer live, and the await_suspend
 * functions record the wait on the task the two globals name. The two resume phases compare that
 * wait with the clock and frame count, then call run() again. Stopping just marks a task;
 * compact() destroys its frames later, since a routine may stop itself while its own frame is
 * executing.
 */
#include "engine/core/routine.hpp"

#include <algorithm>
#include <cassert>
#include <string>

#include "engine/core/component.hpp"
#include "engine/core/log.hpp"

namespace engine {
namespace detail {
namespace {

RoutineTask* g_current_task = nullptr;
Scheduler* g_current_scheduler = nullptr;

void destroy_frames(RoutineTask& task) {
  // Innermost first: a child's locals die before its parent's.
  while (!task.stack.empty()) {
    task.stack.back().destroy();
    task.stack.pop_back();
  }
}

}  // namespace

RoutineTask& current_task() {
  assert(g_current_task && "awaited outside a running routine");
  return *g_current_task;
}

Scheduler& current_scheduler() {
  assert(g_current_scheduler && "awaited outside a running routine");
  return *g_current_scheduler;
}

Scheduler::~Scheduler() { clear(); }

void Scheduler::clear() {
  auto tasks = std::move(tasks_);
  tasks_.clear();
  for (auto& task : tasks) destroy_frames(*task);
}

// Takes the frame over from the Routine, whose destructor then leaves it alone. An empty routine
// gives id 0, which no task has, as ids count from 1.
RoutineId Scheduler::start(Routine routine, Component* owner, uint64_t owner_epoch) {
  auto handle = routine.release();
  if (!handle) return 0;
  auto task = std::make_unique<RoutineTask>();
  task->id = next_id_++;
  task->stack.push_back(handle);
  task->owner = Handle<Component>(owner);
  // Tells a task that had no owner from one whose owner is gone: the handle reads empty in both
  // cases.
  task->owner_key = owner;
  task->owner_epoch = owner_epoch;
  // tasks_ holds pointers, so this reference survives the vector growing when the routine starts
  // others.
  RoutineTask& ref = *task;
  tasks_.push_back(std::move(task));
  run(ref);
  return ref.id;
}

void Scheduler::stop(RoutineId id) {
  for (auto& task : tasks_)
    if (task->id == id) task->cancelled = true;
  needs_compact_ = true;
}

// A task belongs to one epoch of its owner: started at epoch 3, it is dead once the owner reports
// 4.
bool Scheduler::is_live(const RoutineTask& task) const {
  if (task.finished || task.cancelled) return false;
  if (!task.owner_key) return true;
  const Component* owner = task.owner.get();
  return owner && owner->routine_epoch() == task.owner_epoch;
}

void Scheduler::run(RoutineTask& task) {
  // Put back at the end, because a routine may start another, which runs inside this call.
  RoutineTask* previous_task = g_current_task;
  Scheduler* previous_scheduler = g_current_scheduler;
  g_current_task = &task;
  g_current_scheduler = this;
  while (!task.stack.empty() && is_live(task)) {
    auto handle = task.stack.back();
    task.wait = WaitKind::Ready;
    handle.resume();
    if (handle.done()) {
      // The promise lives in the frame, so the error is taken out before destroy().
      std::exception_ptr error = handle.promise().error;
      handle.destroy();
      task.stack.pop_back();
      if (error) {
        try {
          std::rethrow_exception(error);
        } catch (const std::exception& e) {
          log_error(std::string("routine stopped by an error: ") + e.what());
        } catch (...) {
          log_error("routine stopped by an unknown error");
        }
        // An error ends the whole task: waiting parents are not resumed and their frames are left
        // to compact().
        task.cancelled = true;
        needs_compact_ = true;
      }
      if (task.stack.empty()) {
        task.finished = true;
        needs_compact_ = true;
      }
      continue;  // the parent (if any) goes on at once
    }
    if (task.wait == WaitKind::Ready) continue;  // a child routine was pushed
    break;
  }
  g_current_task = previous_task;
  g_current_scheduler = previous_scheduler;
}

void Scheduler::resume_frame_phase() {
  // Index loop: routines started while resuming append to tasks_ and are not resumed now.
  for (size_t i = 0; i < tasks_.size(); ++i) {
    RoutineTask& task = *tasks_[i];
    // A wait made in frame 10 has wake_frame 11, which also holds back tasks appended during this
    // loop.
    if (!is_live(task) || task.wake_frame > time_.frame_count) continue;
    bool due = false;
    switch (task.wait) {
      case WaitKind::NextFrame: due = true; break;
      case WaitKind::Seconds: due = time_.time >= task.wake_time; break;
      case WaitKind::Realtime: due = time_.unscaled_time >= task.wake_time; break;
      case WaitKind::Until: due = task.until(); break;
      case WaitKind::Ready:
      case WaitKind::EndOfFrame: break;
    }
    if (due) {
      // Emptied before run(), because the routine may store a new condition at its next wait.
      task.until = nullptr;
      run(task);
    }
  }
  compact();
}

void Scheduler::resume_end_of_frame() {
  in_end_of_frame_ = true;
  for (size_t i = 0; i < tasks_.size(); ++i) {
    RoutineTask& task = *tasks_[i];
    if (is_live(task) && task.wait == WaitKind::EndOfFrame && task.wake_frame <= time_.frame_count) run(task);
  }
  in_end_of_frame_ = false;
  compact();
}

void Scheduler::compact() {
  if (!needs_compact_) return;
  needs_compact_ = false;
  for (auto& task : tasks_) {
    if (is_live(*task)) continue;
    // The frames of a routine that is executing cannot be destroyed under it.
    if (task.get() == g_current_task)
      needs_compact_ = true;  // still running: freed next time
    else
      destroy_frames(*task);
  }
  std::erase_if(tasks_, [](const auto& t) { return t->stack.empty() && t.get() != g_current_task; });
}

size_t Scheduler::active_count() const {
  return size_t(std::count_if(tasks_.begin(), tasks_.end(), [this](const auto& t) { return is_live(*t); }));
}

}  // namespace detail

Routine& Routine::operator=(Routine&& other) noexcept {
  if (this != &other) {
    if (handle_) handle_.destroy();
    handle_ = std::exchange(other.handle_, {});
  }
  return *this;
}

Routine::~Routine() {
  if (handle_) handle_.destroy();
}

void Routine::ChildAwaiter::await_suspend(std::coroutine_handle<>) noexcept {
  // The stack now owns the child; run() sees Ready and resumes it next, then the parent once the
  // child is done.
  detail::current_task().stack.push_back(child);
  detail::current_task().wait = detail::WaitKind::Ready;
}

void WaitSeconds::await_suspend(std::coroutine_handle<>) const {
  auto& task = detail::current_task();
  const Time& time = detail::current_scheduler().time();
  task.wait = realtime ? detail::WaitKind::Realtime : detail::WaitKind::Seconds;
  // At time 5.0 a wait of 2 is due in the first frame phase at 7.0 or later.
  task.wake_time = (realtime ? time.unscaled_time : time.time) + seconds;
  task.wake_frame = time.frame_count + 1;
}

void WaitFrame::await_suspend(std::coroutine_handle<>) const {
  auto& task = detail::current_task();
  auto& scheduler = detail::current_scheduler();
  task.wait = end_of_frame ? detail::WaitKind::EndOfFrame : detail::WaitKind::NextFrame;
  // Asked for in frame 10 it wakes in frame 10, but asked for during that frame's end phase it
  // wakes in 11.
  bool this_frame = end_of_frame && !scheduler.in_end_of_frame_phase();
  task.wake_frame = scheduler.time().frame_count + (this_frame ? 0 : 1);
}

void WaitUntil::await_suspend(std::coroutine_handle<>) {
  auto& task = detail::current_task();
  task.wait = detail::WaitKind::Until;
  // await_ready() has just found the condition false, so the next check is left to the next frame.
  task.until = std::move(condition);
  task.wake_frame = detail::current_scheduler().time().frame_count + 1;
}

}  // namespace engine
