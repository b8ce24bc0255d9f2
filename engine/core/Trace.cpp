#include "engine/core/Trace.h"

#include <utility>
#include <vector>

namespace engine {
namespace {

struct TraceState {
    std::vector<std::pair<Trace::ListenerId, Trace::Listener>> listeners;
    Trace::ListenerId nextId = 1;
};

TraceState& State() {
    static TraceState state;
    return state;
}

}  // namespace

void Trace::Write(const std::string& line) {
    auto snapshot = State().listeners;
    for (auto& [id, listener] : snapshot) listener(line);
}

bool Trace::HasListeners() { return !State().listeners.empty(); }

Trace::ListenerId Trace::Subscribe(Listener listener) {
    TraceState& state = State();
    ListenerId id = state.nextId++;
    state.listeners.emplace_back(id, std::move(listener));
    return id;
}

void Trace::Unsubscribe(ListenerId id) {
    std::erase_if(State().listeners, [id](const auto& entry) { return entry.first == id; });
}

}  // namespace engine
