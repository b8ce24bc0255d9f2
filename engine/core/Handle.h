#pragma once

#include <memory>

namespace engine {

// The liveness cell of an engine object: it points at the object while the object lives
// and is cleared by the object's destructor. Handles hold it weakly.
struct LifeCell {
    void* target = nullptr;
};

// A weak reference to a scene object or component. It reads empty once the engine has
// destroyed the target (destruction requested during a frame happens at its end).
template <typename T>
class Handle {
public:
    Handle() = default;
    Handle(std::nullptr_t) {}
    // From a live object (or nullptr).
    Handle(T* object);
    template <typename U>
        requires std::is_convertible_v<U*, T*>
    Handle(const Handle<U>& other) : Handle(other.Get()) {}

    T* Get() const {
        // Handles are read on the main thread, where their targets are destroyed too: a cell
        // that has not expired is alive, so it is read without taking a reference to it (a
        // lock would cost two atomic operations on every read).
        if (m_cell.expired() || m_liveCell->target == nullptr) return nullptr;
        return m_object;
    }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }
    explicit operator bool() const { return Get() != nullptr; }
    bool IsEmpty() const { return Get() == nullptr; }

    friend bool operator==(const Handle& a, const Handle& b) { return a.Get() == b.Get(); }
    friend bool operator==(const Handle& a, const T* b) { return a.Get() == b; }

private:
    std::weak_ptr<LifeCell> m_cell;
    LifeCell* m_liveCell = nullptr;  // m_cell's cell, read only while m_cell has not expired
    T* m_object = nullptr;
};

// The base of everything a handle can point at.
class Object {
public:
    Object() : m_cell(std::make_shared<LifeCell>(LifeCell{this})) {}
    virtual ~Object() { m_cell->target = nullptr; }
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    const std::shared_ptr<LifeCell>& Cell() const { return m_cell; }

private:
    std::shared_ptr<LifeCell> m_cell;
};

template <typename T>
Handle<T>::Handle(T* object) {
    if (object == nullptr) return;
    const std::shared_ptr<LifeCell>& cell = static_cast<const Object*>(object)->Cell();
    m_cell = cell;
    m_liveCell = cell.get();
    m_object = object;
}

}  // namespace engine
