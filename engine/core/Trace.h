#pragma once

#include <fmt/format.h>

#include <cstdint>
#include <functional>
#include <string>

namespace engine {

// The trace channel: one line of text per event a tester follows from outside (flow states
// entered, saved values written, scenes loaded and made ready). Engine and game write to it;
// whoever wants the lines (the executable's --trace) listens. Nothing is kept or printed
// without a listener. Main thread only; listeners are called over a snapshot, like the log's.
class Trace {
public:
    using Listener = std::function<void(const std::string& line)>;
    using ListenerId = std::uint64_t;

    static constexpr const char* kSceneLoadFormat = "scene load {0}";
    static constexpr const char* kSceneReadyFormat = "scene ready {0}";
    static constexpr const char* kSaveFormat = "save {0} = {1}";

    static void Write(const std::string& line);
    template <typename... Args>
    static void WriteFormat(fmt::format_string<Args...> format, Args&&... args) {
        if (HasListeners()) Write(fmt::format(format, std::forward<Args>(args)...));
    }
    static bool HasListeners();

    static ListenerId Subscribe(Listener listener);
    static void Unsubscribe(ListenerId id);
};

}  // namespace engine
