#pragma once

#include "engine/serialization/Base64.h"
#include "engine/serialization/DecodeResult.h"
#include "engine/serialization/NrbfCollections.h"
#include "engine/serialization/NrbfReader.h"

#include <fmt/format.h>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// How a collection type is written to and read from an object-graph stream. Defined for
// lists of 32-bit integers and strings and for dictionaries between them.
template <typename T>
struct ObjectGraphCodec;

template <>
struct ObjectGraphCodec<std::vector<std::int32_t>> {
    static std::optional<std::string> Unwritable(const std::vector<std::int32_t>&) { return std::nullopt; }
    static NrbfBuffer Write(const std::vector<std::int32_t>& value) {
        return nrbf::WriteInt32List(value, nrbf::ListShape::AppendedOneByOne(value.size()));
    }
    static DecodeResult<std::vector<std::int32_t>> Read(const nrbf::Graph& graph) { return nrbf::ReadInt32List(graph); }
};

template <>
struct ObjectGraphCodec<std::vector<std::string>> {
    static std::optional<std::string> Unwritable(const std::vector<std::string>&) { return std::nullopt; }
    static NrbfBuffer Write(const std::vector<std::string>& value) {
        return nrbf::WriteStringList(value, nrbf::ListShape::AppendedOneByOne(value.size()));
    }
    static DecodeResult<std::vector<std::string>> Read(const nrbf::Graph& graph) { return nrbf::ReadStringList(graph); }
};

template <typename Key, typename Value>
struct ObjectGraphCodec<KeyValueList<Key, Value>> {
    static std::optional<std::string> Unwritable(const KeyValueList<Key, Value>& value) {
        const auto repeated = nrbf::FirstRepeatedKey(value);
        if (!repeated) return std::nullopt;
        return fmt::format("pair {} repeats the key {} of an earlier pair", *repeated, value[*repeated].first);
    }
    static NrbfBuffer Write(const KeyValueList<Key, Value>& value) { return nrbf::WriteDictionary(value); }
    static DecodeResult<KeyValueList<Key, Value>> Read(const nrbf::Graph& graph) {
        return nrbf::ReadDictionary<Key, Value>(graph);
    }
};

// A collection as stored text: standard Base64 of the whole object-graph buffer (the records,
// then the zero fill up to the buffer's capacity). A list is written as if appended one element
// at a time, a dictionary as if its pairs were added in order.
class ObjectGraphText {
public:
    // Why value cannot be written so that it reads back (a dictionary with a repeated key);
    // nothing when it can. Serialize must not be given such a value.
    template <typename T>
    static std::optional<std::string> Unwritable(const T& value) {
        return ObjectGraphCodec<T>::Unwritable(value);
    }

    template <typename T>
    static std::string Serialize(const T& value) {
        const NrbfBuffer buffer = ObjectGraphCodec<T>::Write(value);
        return Base64::Encode(buffer.WholeBuffer());
    }

    // Decodes the Base64, reads the stream from its first byte (ignoring what follows the
    // message end) and converts the root. Errors: BadBase64, BadStream, TypeMismatch.
    template <typename T>
    static DecodeResult<T> Deserialize(std::string_view text) {
        auto bytes = Base64::Decode(text);
        if (!bytes) return bytes.Error();
        auto graph = nrbf::Reader::Read(bytes.Value());
        if (!graph) return graph.Error();
        return ObjectGraphCodec<T>::Read(graph.Value());
    }
};

}  // namespace engine
