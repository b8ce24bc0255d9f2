#pragma once

#include "engine/serialization/NrbfRecords.h"

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

namespace engine::nrbf {

// One member or element value as the stream holds it.
struct Value {
    enum class Kind { Null, Primitive, Reference };
    Kind kind = Kind::Null;
    PrimitiveType primitiveType = PrimitiveType::None;
    std::int64_t integer = 0;  // every integral primitive, booleans, chars (code point), ticks
    double real = 0.0;         // Single, Double
    std::string text;          // String and Decimal primitives
    std::int32_t reference = 0;
};

// An object of the graph: a class instance with named members, an array or a string.
struct Object {
    enum class Kind { Class, Array, String };
    Kind kind = Kind::Class;
    std::string name;                      // class name (Class); text (String)
    std::vector<std::string> memberNames;  // Class
    std::vector<Value> values;             // Class members; Array elements that are not raw
    // Arrays of fixed-size primitives keep their elements as raw little-endian bytes.
    PrimitiveType rawElementType = PrimitiveType::None;
    std::vector<std::uint8_t> rawElements;
    std::int64_t length = 0;  // Array: element count

    const Value* Member(const std::string& memberName) const;
};

// Everything one stream held, keyed by object id; references are resolved on use.
struct Graph {
    std::int32_t rootId = 0;
    std::unordered_map<std::int32_t, Object> objects;

    // nullptr when the id names no object of the stream.
    const Object* Find(std::int32_t id) const;
};

std::size_t PrimitiveSize(PrimitiveType type);  // 0 for variable-size kinds

}  // namespace engine::nrbf
