#pragma once

#include <functional>
#include <vector>

namespace engine {

// A list of handlers taking the event's arguments, run in the order they were added.
// Running iterates over a snapshot, so a handler may add handlers. Handlers are never removed.
template <typename... Args>
class EventList {
public:
    using Handler = std::function<void(Args...)>;

    void Add(Handler handler) { m_handlers.push_back(std::move(handler)); }
    EventList& operator+=(Handler handler) {
        Add(std::move(handler));
        return *this;
    }
    std::size_t Size() const { return m_handlers.size(); }

    void Invoke(const Args&... args) const {
        auto snapshot = m_handlers;
        for (auto& handler : snapshot) handler(args...);
    }

private:
    std::vector<Handler> m_handlers;
};

}  // namespace engine
