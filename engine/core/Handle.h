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
        auto cell = m_cell.lock();
        if (!cell || cell->target == nullptr) return nullptr;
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
    m_cell = static_cast<const Object*>(object)->Cell();
    m_object = object;
}

}  // namespace engine
