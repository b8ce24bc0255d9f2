/*
 * Stores longs, dates and time spans as text in the preference store and reads them back. Setters
 * format the value and pass it to StoreText. Getters first ask StoredText, which separates an
 * absent key from a wrong kind of value, and then parse; a parsing error passes through NameKey so
 * that the caller learns which key it concerns. The list and dictionary templates in the header
 * share these helpers.
 */
#include "game/data/ExtendedPreferences.h"

#include "engine/engine/Engine.h"
#include "engine/serialization/TextForms.h"

#include <fmt/format.h>

namespace game {

namespace {

engine::PreferenceStore& Store() { return engine::Engine::Current().Preferences(); }

const char* KindName(engine::PreferenceKind kind) {
    switch (kind) {
        case engine::PreferenceKind::Int: return "an integer";
        case engine::PreferenceKind::Float: return "a float";
        case engine::PreferenceKind::String: return "a string";
        case engine::PreferenceKind::Other: return "a value of unknown kind";
    }
    // Reached when the kind matches none of the cases above.
    return "a value";
}

}  // namespace

bool ExtendedPreferences::StoreText(std::string_view key, const std::string& text) { return Store().SetString(key, text); }

bool ExtendedPreferences::RefuseWrite(std::string_view key, const std::string& reason) {
    // The format comes from a constant wrapped in fmt::runtime, so it is checked only when this
    // line runs: placeholders that do not fit the two arguments would throw here instead of
    // failing to compile.
    engine::Log::Error(fmt::format(fmt::runtime(kUnwritableValue), key, reason));
    return false;
}

engine::DecodeResult<std::optional<std::string>> ExtendedPreferences::StoredText(std::string_view key) {
    // The kind is asked for before the text, so that an absent key and a number under the key are
    // told apart from a stored string, even an empty one.
    const std::optional<engine::PreferenceKind> kind = Store().KindOf(key);
    if (!kind) return std::optional<std::string>();
    if (*kind != engine::PreferenceKind::String) {
        return engine::MakeDecodeError(engine::DecodeError::Kind::TypeMismatch,
                                       fmt::format("\"{}\" holds {}, not a stored text", key, KindName(*kind)));
    }
    return std::optional<std::string>(Store().GetString(key));
}

engine::DecodeError ExtendedPreferences::NameKey(std::string_view key, engine::DecodeError error) {
    // Works on its own copy of the error and changes only the message; the rest is passed on as it
    // came.
    error.message = fmt::format("\"{}\": {}", key, error.message);
    return error;
}

bool ExtendedPreferences::SetLong(std::string_view key, std::int64_t value) {
    return StoreText(key, engine::TextForms::FormatInt64(value));
}

engine::DecodeResult<std::int64_t> ExtendedPreferences::GetLong(std::string_view key, std::int64_t defaultValue) {
    auto stored = StoredText(key);
    if (!stored) return stored.Error();
    // The outer result tells whether the read worked, the inner optional whether the key exists.
    // Both tests have to precede the parsing, which dereferences the optional.
    if (!stored.Value()) return defaultValue;
    auto value = engine::TextForms::ParseInt64(*stored.Value());
    if (!value) return NameKey(key, value.Error());
    return value;
}

bool ExtendedPreferences::SetDateTime(std::string_view key, engine::DateTime dateTime) {
    return StoreText(key, engine::TextForms::FormatDateTime(dateTime));
}

engine::DecodeResult<engine::DateTime> ExtendedPreferences::GetDateTime(std::string_view key) {
    auto stored = StoredText(key);
    if (!stored) return stored.Error();
    // Only an absent key gives the default date; stored text that does not parse goes out as an
    // error below.
    if (!stored.Value()) return engine::DateTime();
    auto value = engine::TextForms::ParseDateTime(*stored.Value());
    if (!value) return NameKey(key, value.Error());
    return value;
}

bool ExtendedPreferences::SetTimeSpan(std::string_view key, engine::TimeSpan timeSpan) {
    return StoreText(key, engine::TextForms::FormatTimeSpan(timeSpan));
}

engine::DecodeResult<engine::TimeSpan> ExtendedPreferences::GetTimeSpan(std::string_view key) {
    auto stored = StoredText(key);
    if (!stored) return stored.Error();
    if (!stored.Value()) return engine::TimeSpan();
    auto value = engine::TextForms::ParseTimeSpan(*stored.Value());
    // The parser sees just the text, so its error cannot name the key until it is added here.
    if (!value) return NameKey(key, value.Error());
    return value;
}

}  // namespace game
