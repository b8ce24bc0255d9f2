#pragma once

#include "engine/core/Handle.h"
#include "engine/tasks/FrameTask.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace engine {

class Component;

// The bookkeeping of one started frame task.
struct TaskState {
    ~TaskState();

    FrameTask::CoroutineHandle coroutine;
    TaskScheduler* scheduler = nullptr;
    Component* owner = nullptr;       // the component the task belongs to
    Component* boundTo = nullptr;     // the component a member coroutine works on, if another
    std::uint64_t suspendFrame = 0;   // frame in which it last suspended
    bool running = true;
    bool executing = false;           // inside resume() right now
};

// Runs every started frame task once per frame, in the order they were started.
class TaskScheduler {
public:
    TaskScheduler() = default;
    TaskScheduler(const TaskScheduler&) = delete;
    TaskScheduler& operator=(const TaskScheduler&) = delete;
    ~TaskScheduler();

    // Starts a task owned by owner and runs it to its first wait.
    TaskHandle Start(FrameTask task, Component* owner);
    // Resumes every task whose wait is over; tasks suspended in this frame wait for the next.
    void ResumeAll(std::uint64_t frame);
    void Stop(const TaskHandle& handle);
    void StopOwnedBy(const Component* owner);
    void StopAll();

    std::uint64_t Frame() const { return m_frame; }
    // The owner of the task being resumed right now, or nullptr outside tasks.
    Component* CurrentOwner() const { return m_current ? m_current->owner : nullptr; }
    int RunningCount() const;
    // Owners of the running tasks, for the developer tools.
    std::vector<Component*> RunningOwners() const;

    // Engine side: the frame count the scheduler stamps suspensions with.
    void SetFrame(std::uint64_t frame) { m_frame = frame; }

private:
    friend bool detail::SuspendWith(std::coroutine_handle<>, TaskWait);
    std::shared_ptr<TaskState> StartState(FrameTask task, Component* owner);
    void Resume(TaskState& state);
    void Finish(TaskState& state);

    std::vector<std::shared_ptr<TaskState>> m_tasks;
    TaskState* m_current = nullptr;
    std::uint64_t m_frame = 0;
};

}  // namespace engine
