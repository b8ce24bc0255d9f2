#pragma once

#include "engine/serialization/DateTime.h"
#include "engine/serialization/DecodeResult.h"
#include "engine/serialization/ObjectGraphText.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace game {

// Typed values the preference store has no type for, each stored as one string under its key
// in the current engine's store. Nothing is cached and no getter writes: an absent key reads
// as the type's default and stays absent. A stored value that does not decode, or a key that
// holds another kind of value, is returned as an error (never as the default), and the stored
// value is left unchanged. Setters return false when the store refused the write (logged).
class ExtendedPreferences {
public:
    // "{0}" is the preference key, "{1}" why the value cannot be stored.
    static constexpr const char* kUnwritableValue = "\"{0}\" is not written: {1}";

    static bool SetLong(std::string_view key, std::int64_t value);
    static engine::DecodeResult<std::int64_t> GetLong(std::string_view key, std::int64_t defaultValue);

    // The fraction of a second is not written.
    static bool SetDateTime(std::string_view key, engine::DateTime dateTime);
    // Absent: tick 0.
    static engine::DecodeResult<engine::DateTime> GetDateTime(std::string_view key);

    static bool SetTimeSpan(std::string_view key, engine::TimeSpan timeSpan);
    // Absent: zero.
    static engine::DecodeResult<engine::TimeSpan> GetTimeSpan(std::string_view key);

    // T: std::int32_t or std::string.
    template <typename T>
    static bool SetList(std::string_view key, const std::vector<T>& value) {
        return StoreText(key, Serialize(value));
    }
    // Absent: a new empty list.
    template <typename T>
    static engine::DecodeResult<std::vector<T>> GetList(std::string_view key) {
        return GetCollection<std::vector<T>>(key);
    }

    // Key and Value: std::int32_t or std::string; pairs in insertion order. A repeated key could
    // never be read back: it is refused with an error naming both keys, and nothing is written.
    template <typename Key, typename Value>
    static bool SetDictionary(std::string_view key, const engine::KeyValueList<Key, Value>& value) {
        if (auto reason = engine::ObjectGraphText::Unwritable(value)) return RefuseWrite(key, *reason);
        return StoreText(key, Serialize(value));
    }
    template <typename Key, typename Value>
    static engine::DecodeResult<engine::KeyValueList<Key, Value>> GetDictionary(std::string_view key) {
        return GetCollection<engine::KeyValueList<Key, Value>>(key);
    }

    // Base64 of the whole object-graph buffer, zero fill included.
    template <typename T>
    static std::string Serialize(const T& obj) {
        return engine::ObjectGraphText::Serialize(obj);
    }
    template <typename T>
    static engine::DecodeResult<T> Deserialize(std::string_view str) {
        return engine::ObjectGraphText::Deserialize<T>(str);
    }

private:
    static bool StoreText(std::string_view key, const std::string& text);
    // Logs kUnwritableValue for key and returns false.
    static bool RefuseWrite(std::string_view key, const std::string& reason);
    // Absent: nothing; a row of another kind: a TypeMismatch error.
    static engine::DecodeResult<std::optional<std::string>> StoredText(std::string_view key);
    static engine::DecodeError NameKey(std::string_view key, engine::DecodeError error);

    template <typename T>
    static engine::DecodeResult<T> GetCollection(std::string_view key) {
        auto stored = StoredText(key);
        if (!stored) return stored.Error();
        if (!stored.Value()) return T{};
        auto decoded = Deserialize<T>(*stored.Value());
        if (!decoded) return NameKey(key, decoded.Error());
        return decoded;
    }
};

}  // namespace game
