#pragma once

#include "engine/serialization/DecodeResult.h"
#include "engine/serialization/NrbfBuffer.h"
#include "engine/serialization/NrbfGraph.h"

#include <cstdint>
#include <optional>
#include <set>
#include <span>
#include <string>
#include <utility>
#include <vector>

namespace engine {

// A dictionary as its pairs in insertion order (the order the stream keeps); keys are unique.
template <typename Key, typename Value>
using KeyValueList = std::vector<std::pair<Key, Value>>;

namespace nrbf {

// The state a growable list is written with: its backing array's length and its change count.
struct ListShape {
    std::int32_t capacity = 0;
    std::int32_t version = 0;
    // A list made empty and then appended to one element at a time: capacity 0, then 4,
    // doubling when full; one change per append.
    static ListShape AppendedOneByOne(std::size_t count);
};

// The standard layout of a generic list: a system-class record with members _items, _size and
// _version, the elements as a primitive (or string) array of the list's capacity.
NrbfBuffer WriteInt32List(std::span<const std::int32_t> values, ListShape shape);
NrbfBuffer WriteStringList(std::span<const std::string> values, ListShape shape);
// The standard layout of a generic dictionary built by adding its pairs in order: members
// Version, Comparer, HashSize and (when it holds pairs) KeyValuePairs. The keys must be unique
// (see FirstRepeatedKey): a stream with a repeated key could never be read back.
template <typename Key, typename Value>
NrbfBuffer WriteDictionary(const KeyValueList<Key, Value>& pairs);

// The index of the first pair whose key an earlier pair already has; nothing when all differ.
template <typename Key, typename Value>
std::optional<std::size_t> FirstRepeatedKey(const KeyValueList<Key, Value>& pairs) {
    std::set<Key> seen;
    for (std::size_t i = 0; i < pairs.size(); ++i) {
        if (!seen.insert(pairs[i].first).second) return i;
    }
    return std::nullopt;
}

// The collection the graph's root holds. A root of another type is a TypeMismatch error; a
// null root, an inconsistent collection or a reference that resolves to nothing is BadStream.
DecodeResult<std::vector<std::int32_t>> ReadInt32List(const Graph& graph);
DecodeResult<std::vector<std::string>> ReadStringList(const Graph& graph);
template <typename Key, typename Value>
DecodeResult<KeyValueList<Key, Value>> ReadDictionary(const Graph& graph);

// "System.Collections.Generic.List`1[[System.Int32, lib]]" -> base name and argument type names
// ("System.Int32"); false when the name is not of that form.
bool SplitGenericName(const std::string& name, std::string& baseName, std::vector<std::string>& arguments);

}  // namespace nrbf
}  // namespace engine
