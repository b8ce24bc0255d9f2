/*
 * Drives frame coroutines: starting one runs it to its first suspension, and ResumeAll later polls
 * the wait stored in its promise and resumes it once that wait is over. The awaitables here go
 * through SuspendWith, which stores the condition and stamps the frame. Normal ends and stops both
 * go through Finish, which postpones destroying a coroutine that is still executing. The current
 * task is saved and restored around each resume, so a child started by co_await inherits the owner
 * of the task awaiting it.
 */
#include "engine/tasks/TaskScheduler.h"

#include "engine/core/Log.h"
#include "engine/engine/Engine.h"

#include <algorithm>
#include <exception>

namespace engine {

TaskState::~TaskState() {
    if (coroutine) coroutine.destroy();
}

// ---- FrameTask ----

FrameTask& FrameTask::operator=(FrameTask&& other) noexcept {
    if (this != &other) {
        if (m_coroutine) m_coroutine.destroy();
        m_coroutine = std::exchange(other.m_coroutine, {});
    }
    return *this;
}

FrameTask::~FrameTask() {
    if (m_coroutine) m_coroutine.destroy();
}

bool FrameTask::await_ready() {
    if (!m_coroutine) return true;
    TaskScheduler& scheduler = Engine::Current().Tasks();
    // Moving *this hands the coroutine to the scheduler, so this object's destructor no longer
    // destroys it. The child runs inside this call, up to its first wait or its end.
    TaskHandle child = scheduler.Start(std::move(*this), scheduler.CurrentOwner());
    m_started = child.m_state.lock();
    return !child.IsRunning();
}

bool FrameTask::await_suspend(std::coroutine_handle<> awaiting) {
    // The wait holds the child weakly: when the scheduler drops the finished state, the lock fails
    // and the parent stops waiting.
    std::weak_ptr<TaskState> child = m_started;
    m_started.reset();
    return detail::SuspendWith(awaiting, TaskWait{[child] {
        auto state = child.lock();
        return state && state->running;
    }});
}

// A logged exception ends the task like a normal return, so a parent awaiting it simply continues.
void FrameTask::promise_type::unhandled_exception() {
    try {
        throw;
    } catch (const std::exception& error) {
        Log::Exception(error.what());
    } catch (...) {
        Log::Exception("unknown exception in a frame task");
    }
}

// ---- handles and waits ----

bool TaskHandle::IsRunning() const {
    auto state = m_state.lock();
    return state && state->running;
}

bool TaskHandle::await_suspend(std::coroutine_handle<> awaiting) const {
    TaskHandle copy = *this;
    return detail::SuspendWith(awaiting, TaskWait{[copy] { return copy.IsRunning(); }});
}

bool WaitNextFrame::await_suspend(std::coroutine_handle<> awaiting) const {
    return detail::SuspendWith(awaiting, TaskWait{});
}

bool WaitSeconds::await_suspend(std::coroutine_handle<> awaiting) const {
    const GameClock& clock = Engine::Current().Clock();
    double end = clock.Time() + static_cast<double>(seconds);
    // The small tolerance absorbs rounding in summed frame times: with end 10.5, a clock at
    // 10.4999999995 already counts as reached. The clock is captured by reference and must outlive
    // the wait.
    return detail::SuspendWith(awaiting, TaskWait{[&clock, end] { return clock.Time() + 1e-9 < end; }});
}

bool WaitUntil::await_suspend(std::coroutine_handle<> awaiting) const {
    auto kept = condition;
    return detail::SuspendWith(awaiting, TaskWait{[kept] { return !kept(); }});
}

bool detail::SuspendWith(std::coroutine_handle<> awaiting, TaskWait wait) {
    // The untyped handle is reinterpreted without a check, so these awaitables may be used only
    // inside a FrameTask coroutine.
    auto& promise = FrameTask::CoroutineHandle::from_address(awaiting.address()).promise();
    promise.wait = std::move(wait);
    if (promise.state) promise.state->suspendFrame = promise.state->scheduler->Frame();
    return true;
}

// ---- scheduler ----

TaskScheduler::~TaskScheduler() { StopAll(); }

TaskHandle TaskScheduler::Start(FrameTask task, Component* owner) {
    return TaskHandle(StartState(std::move(task), owner));
}

std::shared_ptr<TaskState> TaskScheduler::StartState(FrameTask task, Component* owner) {
    auto state = std::make_shared<TaskState>();
    state->coroutine = task.Release();
    state->scheduler = this;
    state->owner = owner;
    state->suspendFrame = m_frame;
    if (!state->coroutine) {
        state->running = false;
        return state;
    }
    // The promise needs its state before the first resume, because SuspendWith reads it to stamp
    // the suspension frame.
    state->coroutine.promise().state = state.get();
    state->boundTo = state->coroutine.promise().boundTo;
    // Listed before it runs, so a parent precedes the children it starts. ResumeAll therefore
    // polls the parent first, and a child ending in frame 8 releases its parent in frame 9.
    m_tasks.push_back(state);
    Resume(*state);
    return state;
}

void TaskScheduler::Resume(TaskState& state) {
    // Resumes nest when a task starts another, so the outer task is restored afterwards.
    TaskState* previous = m_current;
    m_current = &state;
    state.executing = true;
    state.coroutine.resume();
    state.executing = false;
    m_current = previous;
    // Also catches a task stopped during its own resume: Finish could then only clear running, and
    // the coroutine is destroyed here.
    if (!state.running || state.coroutine.done()) Finish(state);
}

void TaskScheduler::Finish(TaskState& state) {
    state.running = false;
    if (state.executing) return;  // destroyed once it has suspended
    if (state.coroutine) {
        // The handle is emptied before destroy, so a destructor of a coroutine local that stops
        // this task again finds nothing left to destroy.
        auto coroutine = std::exchange(state.coroutine, {});
        coroutine.destroy();
    }
}

void TaskScheduler::ResumeAll(std::uint64_t frame) {
    m_frame = frame;
    // Index loop: tasks started while resuming are appended and wait for the next frame.
    for (std::size_t i = 0; i < m_tasks.size(); ++i) {
        // The shared pointer is copied because resuming may append to m_tasks and reallocate it.
        std::shared_ptr<TaskState> state = m_tasks[i];
        // A task suspended in frame 7 is skipped by ResumeAll(7) and first polled by ResumeAll(8),
        // even if its condition already holds.
        if (!state->running || state->suspendFrame >= frame) continue;
        const TaskWait& wait = state->coroutine.promise().wait;
        if (wait.stillWaiting && wait.stillWaiting()) continue;
        Resume(*state);
    }
    std::erase_if(m_tasks, [](const auto& state) { return !state->running; });
}

void TaskScheduler::Stop(const TaskHandle& handle) {
    if (auto state = handle.m_state.lock()) Finish(*state);
}

void TaskScheduler::StopOwnedBy(const Component* owner) {
    for (auto& state : m_tasks) {
        if ((state->owner == owner || state->boundTo == owner) && state->running) Finish(*state);
    }
}

void TaskScheduler::StopAll() {
    for (auto& state : m_tasks) {
        if (state->running) Finish(*state);
    }
    m_tasks.clear();
}

int TaskScheduler::RunningCount() const {
    return static_cast<int>(std::count_if(m_tasks.begin(), m_tasks.end(), [](const auto& s) { return s->running; }));
}

std::vector<Component*> TaskScheduler::RunningOwners() const {
    std::vector<Component*> owners;
    for (const auto& state : m_tasks) {
        // One entry per running task, so an owner with three tasks appears three times.
        if (state->running) owners.push_back(state->owner);
    }
    return owners;
}

}  // namespace engine
