#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace game {

// What saved values must lie within, from the tuning asset the game plays with.
struct SavedValueLimits {
    std::int32_t stageMax = 1;  // stages run from 1 to stageMax
};

// Every saved value, described for tools that show and repair saved progress: its key, the
// type its save record gives it, how to read it through that record and how to write a typed
// text through it. The one place besides the save records that knows the keys.
class SavedValueTable {
public:
    struct Reading {
        std::string text;  // the value in its text form, or (isError) why it does not decode
        bool isDefault = false;
        bool isError = false;
    };
    struct Entry {
        std::string key;
        std::string typeName;  // "integer", "boolean", "duration", "date-time", "list of integers"
        std::function<Reading()> read;
        // Parses text and writes it through the save record; the error when it does not parse
        // or lies outside the limits (nothing is written then).
        std::function<std::optional<std::string>(std::string_view text, const SavedValueLimits& limits)> write;
    };

    static const std::vector<Entry>& Entries();
    static const Entry* Find(std::string_view key);

private:
    static std::vector<Entry> MakeEntries();
};

}  // namespace game
