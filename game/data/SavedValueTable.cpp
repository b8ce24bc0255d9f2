/*
 * Builds the list of saved values, giving each key a read function and a write function that go
 * through its save record. Reading first asks the store whether the key is absent or holds the
 * wrong kind, and only then calls the record's loader and formats the result. Writing trims and
 * parses the text, checks limits where an entry has them, and calls the record's saver last, so a
 * rejected text changes nothing. IntegerEntry and TextEntry produce these pairs for most keys, and
 * the boolean has its own. The finished list is built once and shared by every caller.
 */
#include "game/data/SavedValueTable.h"

#include "engine/engine/Engine.h"
#include "engine/serialization/TextForms.h"
#include "game/data/CharacterSkinSaveData.h"
#include "game/data/StandardSaveData.h"

#include <fmt/format.h>

#include <limits>

namespace game {

namespace {

engine::PreferenceStore& Store() { return engine::Engine::Current().Preferences(); }

// Strips spaces and tabs at both ends only. The result is a view into the caller's text, so it
// must not outlive that text; a blank text gives an empty view.
std::string_view Trim(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
    return text;
}

// These three helpers fix the flag combinations of a Reading: a default and an error are never set
// together, and for an error the text carries the reason instead of a value.
SavedValueTable::Reading Value(std::string text) { return {std::move(text), false, false}; }
SavedValueTable::Reading Default(std::string text) { return {std::move(text), true, false}; }
SavedValueTable::Reading Damaged(std::string reason) { return {std::move(reason), false, true}; }

const char* KindText(engine::PreferenceKind kind) {
    switch (kind) {
        case engine::PreferenceKind::Int: return "an integer";
        case engine::PreferenceKind::Float: return "a float";
        case engine::PreferenceKind::String: return "a text";
        case engine::PreferenceKind::Other: break;
    }
    return "a value of unknown kind";
}

// A value of another kind than its record's would read as the default without a word (the
// store's getters do that), so it is shown as damaged here.
std::optional<SavedValueTable::Reading> AbsentOrForeign(const char* key, const std::string& defaultText,
                                                        engine::PreferenceKind expected) {
    // An empty result means the key is present with the expected kind, and the caller goes on to
    // load it. Otherwise the returned reading is final: the default text for an absent key, or
    // damage such as "holds a text, not an integer".
    const auto kind = Store().KindOf(key);
    if (!kind) return Default(defaultText);
    if (*kind != expected) return Damaged(fmt::format("holds {}, not {}", KindText(*kind), KindText(expected)));
    return std::nullopt;
}

// Decoding errors name their key; the reading is shown beside the key already.
std::string WithoutKey(const char* key, const std::string& message) {
    const std::string prefix = fmt::format("\"{}\": ", key);
    // rfind with position 0 matches only at the very start, so it tests for the prefix without
    // searching the rest. With the key k, the message "k": bad text, where k stands in quotes,
    // becomes bad text; a message without the prefix is kept whole.
    return message.rfind(prefix, 0) == 0 ? message.substr(prefix.size()) : message;
}

std::optional<std::int32_t> ParseInt32(std::string_view text) {
    auto value = engine::TextForms::ParseInt64(text);
    // The range is tested on the 64-bit value before the cast, because narrowing first would turn
    // 2147483648 into a different number that looks valid.
    if (!value || value.Value() < std::numeric_limits<std::int32_t>::min() ||
        value.Value() > std::numeric_limits<std::int32_t>::max()) {
        return std::nullopt;
    }
    return static_cast<std::int32_t>(value.Value());
}

std::string BadValue(std::string_view key, std::string_view text, std::string_view type) {
    return fmt::format("\"{}\" is not a valid {} for {}", text, type, key);
}

std::string FormatList(const std::vector<std::int32_t>& values) { return fmt::format("[{}]", fmt::join(values, ", ")); }

// "[3,1]", "[ 3, 1 ]", "[]".
std::optional<std::vector<std::int32_t>> ParseList(std::string_view text) {
    text = Trim(text);
    // The size test comes first: it keeps front and back from being called on an empty view, and
    // it keeps size minus 2 below from wrapping around.
    if (text.size() < 2 || text.front() != '[' || text.back() != ']') return std::nullopt;
    text = Trim(text.substr(1, text.size() - 2));
    std::vector<std::int32_t> values;
    // Empty brackets are a valid empty list. They must be handled before the loop, which expects
    // at least one number.
    if (text.empty()) return values;
    while (true) {
        // For "3,1" the comma is at 1, so "3" is parsed and "1" remains. The next search finds no
        // comma, substr then takes the whole rest, and the list {3, 1} is returned. One bad
        // element rejects the entire list.
        const std::size_t comma = text.find(',');
        auto value = ParseInt32(text.substr(0, comma));
        if (!value) return std::nullopt;
        values.push_back(*value);
        if (comma == std::string_view::npos) return values;
        text.remove_prefix(comma + 1);
    }
}

// What a parsed integer must be under the limits, named for the error; nothing when it may be saved.
using IntegerCheck = std::function<std::optional<std::string>(std::int32_t value, const SavedValueLimits& limits)>;

// Both ends are included: with stageMax 10, stages 1 and 10 pass while 0 and 11 do not. The
// returned text describes the expected value and fills the type slot of BadValue's message.
std::optional<std::string> CheckStage(std::int32_t stage, const SavedValueLimits& limits) {
    if (stage >= 1 && stage <= limits.stageMax) return std::nullopt;
    return fmt::format("stage (1..{})", limits.stageMax);
}

// The lambdas copy their captures because they outlive this call inside the table. For key that
// copies just the pointer, so its characters must live as long as the table, as the save records'
// key constants do.
SavedValueTable::Entry IntegerEntry(const char* key, std::int32_t defaultValue, std::function<std::int32_t()> load,
                                    std::function<void(std::int32_t)> save, IntegerCheck check = {}) {
    return {key, "integer",
            [=] {
                // The default is given here for display only when the key is absent; for a present
                // integer the text comes from the record's loader.
                if (auto early = AbsentOrForeign(key, std::to_string(defaultValue), engine::PreferenceKind::Int)) return *early;
                return Value(std::to_string(load()));
            },
            [=](std::string_view text, const SavedValueLimits& limits) -> std::optional<std::string> {
                auto value = ParseInt32(Trim(text));
                if (!value) return BadValue(key, text, "32-bit integer");
                // An empty check means that any 32-bit integer may be saved; otherwise a returned
                // description stops the write before save is reached.
                if (auto expected = check ? check(*value, limits) : std::nullopt) return BadValue(key, text, *expected);
                save(*value);
                return std::nullopt;
            }};
}

// Covers values the store holds as strings but the game uses as a type T. The format and parse
// functions should be a matching pair, so that a printed value can be typed back in.
template <typename T>
SavedValueTable::Entry TextEntry(const char* key, const char* typeName, std::string defaultText,
                                 std::function<engine::DecodeResult<T>()> load, std::function<void(T)> save,
                                 std::function<std::string(T)> format,
                                 std::function<engine::DecodeResult<T>(std::string_view)> parse) {
    return {key, typeName,
            [=] {
                if (auto early = AbsentOrForeign(key, defaultText, engine::PreferenceKind::String)) return *early;
                auto value = load();
                // Key and kind are known to be right here, so a failure means that the stored
                // string itself does not decode. The reason is returned as a reading rather than
                // thrown, and the other entries can still be shown.
                return value ? Value(format(value.Value())) : Damaged(WithoutKey(key, value.Error().message));
            },
            [=](std::string_view text, const SavedValueLimits&) -> std::optional<std::string> {
                auto value = parse(Trim(text));
                if (!value) return fmt::format("{}: {}", key, value.Error().message);
                save(value.Value());
                return std::nullopt;
            }};
}

}  // namespace

// The order here is the order in which values are printed, reported at start-up and listed as
// known keys. A key without an entry here is printed as unknown and cannot be written from the
// command line.
std::vector<SavedValueTable::Entry> SavedValueTable::MakeEntries() {
    using S = StandardSaveData;
    using C = CharacterSkinSaveData;
    std::vector<SavedValueTable::Entry> entries;
    // The stage is the one integer with a range check; the other integer entries leave the check
    // out.
    entries.push_back(IntegerEntry(S::KeyStageId, S::kDefaultStageId, S::LoadStageId, S::SaveStageId, CheckStage));
    entries.push_back(IntegerEntry(S::KeyPoint, S::kDefaultPoint, S::LoadPoint, S::SavePoint));
    entries.push_back({S::KeyIsTutorial, "boolean",
                       [] {
                           // The flag is stored as an integer, so that is the kind expected here
                           // even though it is shown as true or false.
                           if (auto early = AbsentOrForeign(S::KeyIsTutorial, "false", engine::PreferenceKind::Int)) return *early;
                           return Value(S::LoadIsTutorial() ? "true" : "false");
                       },
                       [](std::string_view text, const SavedValueLimits&) -> std::optional<std::string> {
                           const std::string_view value = Trim(text);
                           // Only the two exact lower-case words are accepted; "1" or "True" is an
                           // error, so a typing slip cannot silently save false.
                           if (value != "true" && value != "false") return BadValue(S::KeyIsTutorial, text, "boolean (true or false)");
                           S::SaveIsTutorial(value == "true");
                           return std::nullopt;
                       }});
    entries.push_back(TextEntry<engine::TimeSpan>(S::KeyOfflineElapsedTime, "duration", "00:00:00", S::LoadOfflineElapsedTime,
                                                  S::SaveOfflineElapsedTime, engine::TextForms::FormatTimeSpan,
                                                  engine::TextForms::ParseTimeSpan));
    // The default text is formatted from a value-initialized date-time, which keeps it in the same
    // form as the stored values.
    entries.push_back(TextEntry<engine::DateTime>(S::KeyQuitDateTime, "date-time", engine::TextForms::FormatDateTime({}),
                                                  S::LoadQuitDateTime, S::SaveQuitDateTime, engine::TextForms::FormatDateTime,
                                                  engine::TextForms::ParseDateTime));
    entries.push_back(IntegerEntry(C::KeySelectCharacterSkinId, 0, C::LoadSelectCharacterSkinId, C::SaveSelectCharacterSkinId));
    entries.push_back(TextEntry<std::vector<std::int32_t>>(
        C::KeyUserCharacterSkinIdList, "list of integers", "[]", C::LoadUserCharacterSkinIdList,
        [](std::vector<std::int32_t> list) { C::SaveUserCharacterSkinIdList(list); }, FormatList,
        [](std::string_view text) -> engine::DecodeResult<std::vector<std::int32_t>> {
            // ParseList says only whether it succeeded, so the failure is wrapped in a decode
            // error here to fit the result type TextEntry expects.
            auto list = ParseList(text);
            if (!list) {
                return engine::MakeDecodeError(engine::DecodeError::Kind::BadText,
                                               fmt::format("\"{}\" is not a list of 32-bit integers ([3,1])", text));
            }
            return *list;
        }));
    return entries;
}

const std::vector<SavedValueTable::Entry>& SavedValueTable::Entries() {
    // Built on the first call and constant afterwards, so references to the list and pointers from
    // Find stay valid until the program's static objects are destroyed.
    static const std::vector<Entry> entries = MakeEntries();
    return entries;
}

const SavedValueTable::Entry* SavedValueTable::Find(std::string_view key) {
    // The match is exact and case-sensitive, so callers trim the key first. A linear search is
    // enough for such a short list.
    for (const Entry& entry : Entries()) {
        if (entry.key == key) return &entry;
    }
    return nullptr;
}

}  // namespace game
