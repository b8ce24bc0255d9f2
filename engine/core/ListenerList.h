#pragma once

#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

namespace engine {

// Listeners of one event, each under the id Subscribe returned, heard in subscription order.
// Notify runs over a snapshot, so a listener may subscribe or unsubscribe from inside its handler.
template <typename... Args>
class ListenerList {
public:
    using Listener = std::function<void(Args...)>;
    using Id = std::uint64_t;

    Id Subscribe(Listener listener) {
        Id id = m_nextId++;
        m_listeners.emplace_back(id, std::move(listener));
        return id;
    }
    void Unsubscribe(Id id) {
        std::erase_if(m_listeners, [id](const auto& entry) { return entry.first == id; });
    }
    bool IsEmpty() const { return m_listeners.empty(); }
    void Notify(Args... args) const {
        auto snapshot = m_listeners;
        for (auto& [id, listener] : snapshot) listener(args...);
    }

private:
    std::vector<std::pair<Id, Listener>> m_listeners;
    Id m_nextId = 1;
};

}  // namespace engine
