/*
 * Passes each trace line to the current subscribers through one shared listener list, built on
 * first use.
 */
#include "engine/core/Trace.h"

#include "engine/core/ListenerList.h"

#include <utility>

namespace engine {
namespace {

ListenerList<const std::string&>& Listeners() {
    static ListenerList<const std::string&> listeners;
    return listeners;
}

}  // namespace

void Trace::Write(const std::string& line) { Listeners().Notify(line); }

// WriteFormat asks this first, so without listeners no line is formatted.
bool Trace::HasListeners() { return !Listeners().IsEmpty(); }

Trace::ListenerId Trace::Subscribe(Listener listener) { return Listeners().Subscribe(std::move(listener)); }

void Trace::Unsubscribe(ListenerId id) { Listeners().Unsubscribe(id); }

}  // namespace engine
