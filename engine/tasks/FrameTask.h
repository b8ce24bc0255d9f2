#pragma once

#include <coroutine>
#include <functional>
#include <memory>
#include <type_traits>
#include <utility>

namespace engine {

class Component;
class TaskScheduler;
struct TaskState;

// A frame task: a coroutine that the engine resumes once per frame, after the frame
// updates, whenever its current wait is over. Write it as the steps it performs:
//
//     FrameTask Door::OpenRoutine() {
//         co_await WaitSeconds(0.5f);
//         co_await fade.PlayFadeAnimationTask(false, black, 0.5f);
//         Load(next);
//     }
//
// A task does nothing until it is started (Component::StartTask, or awaited from another
// task, which starts it as a child); starting runs it to its first wait at once. It belongs
// to the component that started it and ends with it. Never keep a reference to a scene
// object across a co_await: keep a Handle and check it.
class FrameTask {
public:
    struct promise_type;
    using CoroutineHandle = std::coroutine_handle<promise_type>;

    FrameTask() = default;
    FrameTask(FrameTask&& other) noexcept : m_coroutine(std::exchange(other.m_coroutine, {})) {}
    FrameTask& operator=(FrameTask&& other) noexcept;
    ~FrameTask();

    bool IsValid() const { return static_cast<bool>(m_coroutine); }

    // Awaiting a task from another task starts it (owned like the awaiting task) and waits
    // until it has ended; a task that ends before its first wait does not suspend the caller.
    bool await_ready();
    bool await_suspend(std::coroutine_handle<> awaiting);
    void await_resume() const {}

    CoroutineHandle Release() { return std::exchange(m_coroutine, {}); }

private:
    explicit FrameTask(CoroutineHandle coroutine) : m_coroutine(coroutine) {}

    CoroutineHandle m_coroutine;
    std::shared_ptr<TaskState> m_started;  // set by await_ready when the child was started
};

// What a suspended task waits for. The scheduler resumes it in a later frame once
// StillWaiting() returns false.
struct TaskWait {
    std::function<bool()> stillWaiting;  // empty: resume at the next frame
};

struct FrameTask::promise_type {
    promise_type() = default;
    // A member coroutine of a component (or one whose first parameter is a component) works
    // on that component: the task also ends when that component is destroyed, whoever owns it.
    template <typename Self, typename... Args>
        requires std::is_base_of_v<Component, std::remove_cvref_t<Self>>
    explicit promise_type(Self& self, Args&...) : boundTo(&self) {}

    FrameTask get_return_object() { return FrameTask(CoroutineHandle::from_promise(*this)); }
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception();

    TaskState* state = nullptr;  // set when started
    TaskWait wait;
    Component* boundTo = nullptr;
};

// A reference to a started task; reads not running once the task has ended or was stopped.
class TaskHandle {
public:
    TaskHandle() = default;
    explicit TaskHandle(std::weak_ptr<TaskState> state) : m_state(std::move(state)) {}
    bool IsRunning() const;

    // Awaiting a handle waits until that task has ended.
    bool await_ready() const { return !IsRunning(); }
    bool await_suspend(std::coroutine_handle<> awaiting) const;
    void await_resume() const {}

private:
    friend class TaskScheduler;
    friend class FrameTask;
    std::weak_ptr<TaskState> m_state;
};

// Waits: each lasts at least until the next frame.
struct WaitNextFrame {
    bool await_ready() const { return false; }
    bool await_suspend(std::coroutine_handle<> awaiting) const;
    void await_resume() const {}
};

// Waits until this many seconds of game (scaled) time have passed.
struct WaitSeconds {
    explicit WaitSeconds(float seconds) : seconds(seconds) {}
    float seconds;
    bool await_ready() const { return false; }
    bool await_suspend(std::coroutine_handle<> awaiting) const;
    void await_resume() const {}
};

// Waits until the condition holds; it is polled once per frame from the next frame on.
//
// Conditions and wait objects are passed by name, never made inside the co_await expression:
// g++ 12 destroys temporaries created in a co_await's operand twice, which corrupts whatever
// they hold (handles, shared pointers). The constructors take only lvalues, so such a
// temporary does not compile:
//
//     auto clicked = [self] { return !self || self->IsClicked(); };
//     co_await WaitUntil(clicked);
struct WaitUntil {
    template <typename F>
        requires std::is_invocable_r_v<bool, F&>
    explicit WaitUntil(F& condition) : condition(condition) {}
    template <typename F>
    explicit WaitUntil(F&& condition) = delete;  // name the condition first (see above)
    std::function<bool()> condition;
    bool await_ready() const { return false; }
    bool await_suspend(std::coroutine_handle<> awaiting) const;
    void await_resume() const {}
};

// Waits while a wait object says IsStillWaiting(); the object is kept by the wait.
template <typename T>
concept WaitObject = requires(T& wait) {
    { wait.IsStillWaiting() } -> std::convertible_to<bool>;
};

template <WaitObject T>
struct WaitFor {
    // A copy of the named wait object is kept (see WaitUntil on why it must be named).
    explicit WaitFor(T& waitObject) : object(std::make_shared<T>(waitObject)) {}
    explicit WaitFor(T&& waitObject) = delete;
    std::shared_ptr<T> object;
    bool await_ready() const { return false; }
    bool await_suspend(std::coroutine_handle<> awaiting) const;
    void await_resume() const {}
};

namespace detail {
// Stores the wait in the promise of the suspending frame task.
bool SuspendWith(std::coroutine_handle<> awaiting, TaskWait wait);
}  // namespace detail

template <WaitObject T>
bool WaitFor<T>::await_suspend(std::coroutine_handle<> awaiting) const {
    auto kept = object;
    return detail::SuspendWith(awaiting, TaskWait{[kept] { return static_cast<bool>(kept->IsStillWaiting()); }});
}

}  // namespace engine
