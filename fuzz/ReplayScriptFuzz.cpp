// Any script parses or is one ReplayScriptError; what parses has times that never go back,
// nothing after its end, and its absolute lines format to text that parses to the same actions.
#include "FuzzCheck.h"
#include "engine/input/ReplayScript.h"

#include <cstdint>
#include <string>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string_view text(reinterpret_cast<const char*>(data), size);
    engine::ReplayScript script;
    try {
        script = engine::ReplayScript::Parse(text, "fuzz.txt");
    } catch (const engine::ReplayScriptError&) {
        return 0;
    }
    const auto& actions = script.Actions();
    for (std::size_t i = 0; i < actions.size(); ++i) {
        if (i > 0) FUZZ_CHECK(actions[i].timeSeconds >= actions[i - 1].timeSeconds);
        if (actions[i].kind == engine::ReplayActionKind::End) FUZZ_CHECK(i + 1 == actions.size());
    }
    for (const engine::ReplayAction& action : actions) {
        if (action.point && !action.point->objectName.empty()) continue;
        std::string line = engine::ReplayScript::FormatLine(action);
        engine::ReplayScript again = engine::ReplayScript::Parse(line, "again.txt");
        FUZZ_CHECK(again.Actions().size() == 1);
        const engine::ReplayAction& read = again.Actions().front();
        FUZZ_CHECK(read.kind == action.kind);
        FUZZ_CHECK(read.point.has_value() == action.point.has_value());
        if (action.kind == engine::ReplayActionKind::Key) FUZZ_CHECK(read.key == action.key);
    }
    return 0;
}
