#pragma once

#include <functional>
#include <vector>

namespace engine {

// A list of handlers without arguments or result, run in the order they were added.
// Running iterates over a snapshot, so a handler may add handlers or clear the list.
class CallbackList {
public:
    using Handler = std::function<void()>;

    void Add(Handler handler) { m_handlers.push_back(std::move(handler)); }
    CallbackList& operator+=(Handler handler) {
        Add(std::move(handler));
        return *this;
    }
    // Replaces every handler with this one.
    void Set(Handler handler) {
        m_handlers.clear();
        m_handlers.push_back(std::move(handler));
    }
    void Clear() { m_handlers.clear(); }
    bool IsEmpty() const { return m_handlers.empty(); }
    std::size_t Size() const { return m_handlers.size(); }

    void Invoke() const {
        // Most lists hold one handler, run every frame: its copy is the snapshot, with no list
        // allocated for it.
        if (m_handlers.size() == 1) {
            Handler only = m_handlers.front();
            only();
            return;
        }
        auto snapshot = m_handlers;
        for (auto& handler : snapshot) handler();
    }

private:
    std::vector<Handler> m_handlers;
};

}  // namespace engine
