/*
 * Writes lists and dictionaries of 32-bit integers and strings as .NET binary object streams, and
 * reads such values back from a graph of already parsed objects. The writers emit a header, a
 * class record for the root, the objects it refers to and an end record; ids are handed out by
 * hand, so the order of writes and the numbers in references must change together. The readers
 * start at the graph's root, check the generic class name, then follow references to the elements.
 * Failures while reading come back as a DecodeError, while misuse of a writer goes to Log::Assert.
 */
#include "engine/serialization/NrbfCollections.h"

#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>
#include <set>

namespace engine::nrbf {

namespace {

// Lists number their backing array kRootId + 1 and their strings from kRootId + 2. WriteDictionary
// uses the literal ids 2, 3 and 4 for what follows the root, so it relies on this being 1.
constexpr std::int32_t kRootId = 1;
// Must stay a multiple of 4 so that no integer is split between pieces. It also sets the size of
// each write, on which the buffer's growth depends.
constexpr std::size_t kArrayChunkBytes = 4096;  // primitive arrays go out in pieces this big

// Left undefined on purpose: a list or dictionary of an element type without a specialization
// below does not compile.
template <typename T>
struct ElementTraits;

template <>
struct ElementTraits<std::int32_t> {
    static constexpr const char* kTypeName = kInt32TypeName;
    // The type of a single key or value inside a pair. Lists don't use it; they pass the type of
    // their whole backing array to BeginList.
    static constexpr BinaryType kBinaryType = BinaryType::Primitive;
    // Wording for error messages only; it never reaches a stream.
    static constexpr const char* kDescription = "32-bit integer";
};

template <>
struct ElementTraits<std::string> {
    static constexpr const char* kTypeName = kStringTypeName;
    static constexpr BinaryType kBinaryType = BinaryType::String;
    static constexpr const char* kDescription = "string";
};

// SplitGenericName undoes this form, so the brackets and the comma before the library must stay in
// step with it.
std::string QualifiedArgument(const char* typeName) { return fmt::format("[{}, {}]", typeName, kCoreLibrary); }

// Arguments are joined by a bare comma and wrapped once more: base B with arguments K and V from
// library L gives "B[[K, L],[V, L]]". Readers compare these names, so spacing matters.
std::string GenericName(const char* baseName, std::initializer_list<const char*> arguments) {
    std::string name = std::string(baseName) + "[";
    bool first = true;
    for (const char* argument : arguments) {
        if (!first) name += ",";
        name += QualifiedArgument(argument);
        first = false;
    }
    return name + "]";
}

DecodeError StreamError(std::string message) { return MakeDecodeError(DecodeError::Kind::BadStream, std::move(message)); }

// The fields are, in the format's fixed order, the root's id, the header id, and the major and
// minor format version.
void WriteHeader(NrbfBuffer& out) {
    out.WriteByte(static_cast<std::uint8_t>(RecordType::SerializedStreamHeader));
    out.WriteInt32(kRootId);
    out.WriteInt32(-1);
    out.WriteInt32(1);
    out.WriteInt32(0);
}

void WriteRecordType(NrbfBuffer& out, RecordType type) { out.WriteByte(static_cast<std::uint8_t>(type)); }

// The target may come later in the stream: both root records refer to objects that are written
// after them.
void WriteReference(NrbfBuffer& out, std::int32_t id) {
    WriteRecordType(out, RecordType::MemberReference);
    out.WriteInt32(id);
}

// The id must be unused in the stream so far; callers take it from a running counter.
void WriteStringObject(NrbfBuffer& out, std::int32_t id, const std::string& text) {
    WriteRecordType(out, RecordType::BinaryObjectString);
    out.WriteInt32(id);
    out.WriteString(text);
}

// Runs of nulls in record arrays are written as one record, the way conforming writers do.
void WriteNullRun(NrbfBuffer& out, std::size_t count) {
    // A full backing array has no trailing nulls and gets no record at all.
    if (count == 0) return;
    if (count == 1) {
        WriteRecordType(out, RecordType::ObjectNull);
    } else if (count < 256) {
        // The count has to fit in one byte here, hence the limit of 255. Five strings in a
        // capacity of 8 leave three nulls, written as this record with the byte 3.
        WriteRecordType(out, RecordType::ObjectNullMultiple256);
        out.WriteByte(static_cast<std::uint8_t>(count));
    } else {
        WriteRecordType(out, RecordType::ObjectNullMultiple);
        out.WriteInt32(static_cast<std::int32_t>(count));
    }
}

// Describes the list object itself. The elements follow in a separate array record, which
// BeginList starts right after this one.
void WriteListClassRecord(NrbfBuffer& out, const char* elementTypeName, BinaryType itemsType, std::int32_t size,
                          std::int32_t version) {
    WriteRecordType(out, RecordType::SystemClassWithMembersAndTypes);
    out.WriteInt32(kRootId);
    out.WriteString(GenericName(kListTypeName, {elementTypeName}));
    // The number of member names that follow. Names, type bytes and values must all keep the same
    // member order.
    out.WriteInt32(3);
    out.WriteString("_items");
    out.WriteString("_size");
    out.WriteString("_version");
    // The type bytes of all members come first as one block, and the extra details some of those
    // types need follow as a second block. Interleaving them would make the record unreadable.
    out.WriteByte(static_cast<std::uint8_t>(itemsType));
    out.WriteByte(static_cast<std::uint8_t>(BinaryType::Primitive));
    out.WriteByte(static_cast<std::uint8_t>(BinaryType::Primitive));
    // An array of primitives must name its element type; an array of strings needs no detail, so
    // string lists skip this byte.
    if (itemsType == BinaryType::PrimitiveArray) out.WriteByte(static_cast<std::uint8_t>(PrimitiveType::Int32));
    out.WriteByte(static_cast<std::uint8_t>(PrimitiveType::Int32));
    out.WriteByte(static_cast<std::uint8_t>(PrimitiveType::Int32));
    // The values begin here. The items are only a reference to the array with the next id, which
    // BeginList writes.
    WriteReference(out, kRootId + 1);
    out.WriteInt32(size);
    out.WriteInt32(version);
}

// Gives the writers a capacity that is never below the element count. WriteStringList subtracts
// the count from it as an unsigned number, which would wrap to a huge null run otherwise.
ListShape CheckedShape(std::size_t count, ListShape shape) {
    Log::Assert(shape.capacity >= 0 && static_cast<std::size_t>(shape.capacity) >= count,
                "list shape capacity is smaller than the list");
    shape.capacity = std::max(shape.capacity, static_cast<std::int32_t>(count));
    return shape;
}

// --- reading -------------------------------------------------------------------------------

bool IsGenericOf(const Object& object, const char* baseName, std::vector<std::string>& arguments) {
    // The kind is tested first, because name holds a class name only for class objects. Arguments
    // come back without their library, so the library named in the stream plays no part in the
    // match.
    std::string base;
    return object.kind == Object::Kind::Class && SplitGenericName(object.name, base, arguments) && base == baseName;
}

// For a string object, name is the text itself, as ReadElement shows, so only the class case puts
// it in the message.
std::string DescribeObject(const Object& object) {
    switch (object.kind) {
        case Object::Kind::String: return "a string";
        case Object::Kind::Array: return "an array";
        case Object::Kind::Class: return "an object of class " + object.name;
    }
    return "an object";
}

// Returns a pointer into the graph, which therefore has to outlive the result.
DecodeResult<const Object*> Root(const Graph& graph) {
    const Object* root = graph.Find(graph.rootId);
    if (root == nullptr) return StreamError("the stream's root is null");
    return root;
}

// An absent member and one of another type give the same error. The type is checked before the
// cast, so a wider integer is reported rather than cut down to 32 bits.
DecodeResult<std::int32_t> Int32Member(const Object& object, const char* name) {
    const Value* value = object.Member(name);
    if (value == nullptr || value->kind != Value::Kind::Primitive || value->primitiveType != PrimitiveType::Int32) {
        return StreamError(fmt::format("{} has no 32-bit integer member {}", object.name, name));
    }
    return static_cast<std::int32_t>(value->integer);
}

// Accepts a null pointer so that callers can pass the result of Member directly. A missing
// reference and a reference to an unknown id get separate messages, with what naming the place.
DecodeResult<const Object*> Referenced(const Graph& graph, const Value* value, const std::string& what) {
    if (value == nullptr || value->kind != Value::Kind::Reference) {
        return StreamError(fmt::format("{} is missing or null", what));
    }
    const Object* object = graph.Find(value->reference);
    if (object == nullptr) return StreamError(fmt::format("{} refers to object {}, which the stream does not hold", what, value->reference));
    return object;
}

// Converts one array slot or pair member; where says which one in the error message. ReadList and
// ReadDictionary share the specializations.
template <typename T>
DecodeResult<T> ReadElement(const Graph& graph, const Value& value, const std::string& where);

template <>
DecodeResult<std::int32_t> ReadElement<std::int32_t>(const Graph&, const Value& value, const std::string& where) {
    if (value.kind != Value::Kind::Primitive || value.primitiveType != PrimitiveType::Int32) {
        return MakeDecodeError(DecodeError::Kind::TypeMismatch, fmt::format("{} is not a 32-bit integer", where));
    }
    return static_cast<std::int32_t>(value.integer);
}

// A string may be held in the value itself or as a separate string object behind a reference, and
// both are accepted. Null is an error because std::string could only show it as an empty text.
template <>
DecodeResult<std::string> ReadElement<std::string>(const Graph& graph, const Value& value, const std::string& where) {
    if (value.kind == Value::Kind::Null) return StreamError(fmt::format("{} is a null string", where));
    if (value.kind == Value::Kind::Primitive && value.primitiveType == PrimitiveType::String) return value.text;
    auto object = Referenced(graph, &value, where);
    if (!object) return object.Error();
    // The reference resolved, so the stream is sound, but the object is something else: that is a
    // type mismatch, not a bad stream.
    if (object.Value()->kind != Object::Kind::String) {
        return MakeDecodeError(DecodeError::Kind::TypeMismatch, fmt::format("{} is {}, not a string", where, DescribeObject(*object.Value())));
    }
    return object.Value()->name;
}

// The caller must have checked that size is not negative and not above the array's length, since
// the copy takes size * 4 bytes from the raw elements without a check of its own.
DecodeResult<std::vector<std::int32_t>> Int32Elements(const Object& items, std::int32_t size) {
    std::vector<std::int32_t> values(static_cast<std::size_t>(size));
    if (items.rawElementType == PrimitiveType::Int32) {
        // An empty list has no buffers: memcpy must not see their null pointers.
        if (!values.empty()) std::memcpy(values.data(), items.rawElements.data(), values.size() * 4);
        if constexpr (std::endian::native == std::endian::big) {
            // Elements are stored little-endian, so a big-endian machine has to swap each one
            // after the block copy.
            for (auto& value : values) value = static_cast<std::int32_t>(__builtin_bswap32(static_cast<std::uint32_t>(value)));
        }
        return values;
    }
    return MakeDecodeError(DecodeError::Kind::TypeMismatch, "the list's items are not 32-bit integers");
}

// The checks run from the outside in: root, class name, size, items array. The first one to fail
// decides the error that is returned.
template <typename T>
DecodeResult<std::vector<T>> ReadList(const Graph& graph) {
    auto root = Root(graph);
    if (!root) return root.Error();
    const Object& list = *root.Value();
    std::vector<std::string> arguments;
    if (!IsGenericOf(list, kListTypeName, arguments) || arguments.size() != 1 ||
        arguments[0] != ElementTraits<T>::kTypeName) {
        return MakeDecodeError(DecodeError::Kind::TypeMismatch,
                               fmt::format("the stored value is {}, not a list of {}", DescribeObject(list), ElementTraits<T>::kDescription));
    }
    auto size = Int32Member(list, "_size");
    if (!size) return size.Error();
    auto items = Referenced(graph, list.Member("_items"), "the list's _items");
    if (!items) return items.Error();
    const Object& array = *items.Value();
    if (array.kind != Object::Kind::Array) return StreamError("the list's _items is not an array");
    // A size below the length is normal, because the array is the whole backing store. With a size
    // of 5 and 8 slots, the last three are ignored; reading them in a string list would fail on
    // their nulls.
    if (size.Value() < 0 || size.Value() > array.length) {
        return StreamError(fmt::format("the list's _size {} does not fit its {} items", size.Value(), array.length));
    }
    // Integer arrays keep their elements as raw bytes rather than as separate values, so they are
    // copied in one block.
    if constexpr (std::is_same_v<T, std::int32_t>) {
        return Int32Elements(array, size.Value());
    } else {
        std::vector<T> values;
        values.reserve(static_cast<std::size_t>(size.Value()));
        for (std::int32_t i = 0; i < size.Value(); ++i) {
            // The length alone does not prove that there are that many values: an array whose
            // elements are kept raw can pass the size check and still have none here.
            if (static_cast<std::size_t>(i) >= array.values.size()) return StreamError("the list's items are not records");
            auto element = ReadElement<T>(graph, array.values[static_cast<std::size_t>(i)], fmt::format("list element {}", i));
            if (!element) return element.Error();
            values.push_back(std::move(element).Value());
        }
        return values;
    }
}

// Dictionary sizes of the standard implementation: primes, growing to the prime after twice
// the old size. Readers only need a positive size; matching it keeps the streams alike.
bool IsPrime(std::int64_t candidate) {
    // Trial division up to the square root. The 64-bit divisor keeps its square from overflowing
    // for candidates near the 32-bit limit.
    if (candidate < 2) return false;
    for (std::int64_t divisor = 2; divisor * divisor <= candidate; ++divisor) {
        if (candidate % divisor == 0) return false;
    }
    return true;
}

// Returns the first table entry that is at least minimum, and searches upwards once the table runs
// out. The table must stay in ascending order for the first hit to be the smallest.
std::int32_t NextHashPrime(std::int64_t minimum) {
    static constexpr std::array<std::int32_t, 30> kPrimes = {
        3,   7,   11,  17,  23,  29,  37,  47,   59,   71,   89,   107,  131,  163,  197,
        239, 293, 353, 431, 521, 631, 761, 919, 1103, 1327, 1597, 1931, 2333, 2801, 3371};
    for (std::int32_t prime : kPrimes) {
        if (prime >= minimum) return prime;
    }
    // Setting the lowest bit makes the start odd, so steps of 2 skip the even numbers. From 3862
    // the first candidate is 3863, which is prime and is returned.
    for (std::int64_t candidate = minimum | 1;; candidate += 2) {
        // Primes one above a multiple of 101 are passed over.
        if (IsPrime(candidate) && (candidate - 1) % 101 != 0) return static_cast<std::int32_t>(candidate);
    }
}

// Replays the growth from the smallest size instead of jumping to the first prime that fits. For
// 10 pairs the size goes 3, then 7 (from 6), then 17 (from 14), although the table also has 11.
std::int32_t HashSizeAfterAdding(std::size_t count) {
    if (count == 0) return 0;
    std::int32_t size = NextHashPrime(0);
    while (static_cast<std::size_t>(size) < count) size = NextHashPrime(std::int64_t(size) * 2);
    return size;
}

// An integer is written in place, while a string becomes an object of its own and uses up an id.
// The counter is passed by reference so that the next pair continues after it.
template <typename T>
void WritePairMember(NrbfBuffer& out, const T& value, std::int32_t& nextId) {
    if constexpr (std::is_same_v<T, std::int32_t>) {
        out.WriteInt32(value);
    } else {
        WriteStringObject(out, nextId++, value);
    }
}

// Kept apart from WritePairMemberInfo because the type bytes of key and value must both precede
// the details of either.
template <typename T>
void WritePairMemberType(NrbfBuffer& out) {
    out.WriteByte(static_cast<std::uint8_t>(ElementTraits<T>::kBinaryType));
}

template <typename T>
void WritePairMemberInfo(NrbfBuffer& out) {
    // Only a primitive needs a detail byte; for a string nothing is written.
    if constexpr (std::is_same_v<T, std::int32_t>) out.WriteByte(static_cast<std::uint8_t>(PrimitiveType::Int32));
}

// The stream up to the list's element array record: header, the list's class record and the
// array record's id and length (its backing capacity).
NrbfBuffer BeginList(const char* typeName, BinaryType elementsType, RecordType arrayRecord, std::size_t size,
                     const ListShape& shape) {
    // The caller must continue with the rest of the array record: an element type byte for
    // integers, or the string objects directly for strings.
    NrbfBuffer out;
    WriteHeader(out);
    WriteListClassRecord(out, typeName, elementsType, static_cast<std::int32_t>(size), shape.version);
    WriteRecordType(out, arrayRecord);
    out.WriteInt32(kRootId + 1);
    out.WriteInt32(shape.capacity);
    return out;
}

}  // namespace

// The shape a list has after count single additions: the capacity starts at 4 and doubles when
// full, and each addition raises the version by one. Five elements give capacity 8 and version 5;
// zero elements leave the default shape.
ListShape ListShape::AppendedOneByOne(std::size_t count) {
    ListShape shape;
    shape.version = static_cast<std::int32_t>(count);
    if (count == 0) return shape;
    std::size_t capacity = 4;
    while (capacity < count) capacity *= 2;
    shape.capacity = static_cast<std::int32_t>(capacity);
    return shape;
}

// The version and capacity from shape end up in the stream, so equal values with different shapes
// give different bytes.
NrbfBuffer WriteInt32List(std::span<const std::int32_t> values, ListShape shape) {
    shape = CheckedShape(values.size(), shape);
    NrbfBuffer out = BeginList(kInt32TypeName, BinaryType::PrimitiveArray, RecordType::ArraySinglePrimitive,
                               values.size(), shape);
    out.WriteByte(static_cast<std::uint8_t>(PrimitiveType::Int32));
    // The whole backing array, unused slots as zeros, in chunks like the writers we match.
    std::vector<std::uint8_t> chunk(kArrayChunkBytes);
    const std::size_t total = static_cast<std::size_t>(shape.capacity);
    const std::size_t perChunk = kArrayChunkBytes / 4;
    // Runs over the capacity, not the count, so the array holds as many elements as its record
    // announced. A capacity of 1025 gives one piece of 4096 bytes and one of 4; a capacity of 0
    // gives none.
    for (std::size_t start = 0; start < total; start += perChunk) {
        const std::size_t count = std::min(perChunk, total - start);
        // The chunk is reused, so without this the unused slots of a later piece would repeat
        // values from the one before.
        std::fill(chunk.begin(), chunk.begin() + static_cast<std::ptrdiff_t>(count * 4), 0);
        // Stops at the end of the values. A piece that lies wholly in the unused part skips the
        // loop and goes out as zeros.
        for (std::size_t i = start; i < std::min(start + count, values.size()); ++i) {
            const auto bits = static_cast<std::uint32_t>(values[i]);
            std::uint8_t* at = chunk.data() + (i - start) * 4;
            // Storing byte by byte gives little-endian order on any machine.
            at[0] = static_cast<std::uint8_t>(bits);
            at[1] = static_cast<std::uint8_t>(bits >> 8);
            at[2] = static_cast<std::uint8_t>(bits >> 16);
            at[3] = static_cast<std::uint8_t>(bits >> 24);
        }
        out.Write(std::span(chunk.data(), count * 4));
    }
    WriteRecordType(out, RecordType::MessageEnd);
    return out;
}

NrbfBuffer WriteStringList(std::span<const std::string> values, ListShape shape) {
    shape = CheckedShape(values.size(), shape);
    NrbfBuffer out = BeginList(kStringTypeName, BinaryType::StringArray, RecordType::ArraySingleString,
                               values.size(), shape);
    // The root and the backing array have taken the first two ids.
    std::int32_t nextId = kRootId + 2;
    for (const std::string& value : values) WriteStringObject(out, nextId++, value);
    // Strings and nulls together must fill exactly the capacity given in the array record, or a
    // reader would take the end record for an element.
    WriteNullRun(out, static_cast<std::size_t>(shape.capacity) - values.size());
    WriteRecordType(out, RecordType::MessageEnd);
    return out;
}

// Ids are fixed in advance: 1 is the dictionary, 2 its comparer, 3 the array of pairs, and pairs
// with their strings count on from 4. Pairs keep the order of the list.
template <typename Key, typename Value>
NrbfBuffer WriteDictionary(const KeyValueList<Key, Value>& pairs) {
    // ReadDictionary rejects a repeated key, so such a stream could not be read back.
    Log::Assert(!FirstRepeatedKey(pairs), "a dictionary with a repeated key is written");
    const char* keyName = ElementTraits<Key>::kTypeName;
    const char* valueName = ElementTraits<Value>::kTypeName;
    const std::string pairClass = GenericName(kKeyValuePairTypeName, {keyName, valueName});
    // An empty dictionary has no KeyValuePairs member at all. The member count, name, type,
    // detail, value and the array itself all hang on this flag and must agree.
    const bool hasPairs = !pairs.empty();
    NrbfBuffer out;
    WriteHeader(out);
    WriteRecordType(out, RecordType::SystemClassWithMembersAndTypes);
    out.WriteInt32(kRootId);
    out.WriteString(GenericName(kDictionaryTypeName, {keyName, valueName}));
    out.WriteInt32(hasPairs ? 4 : 3);
    for (const char* member : {"Version", "Comparer", "HashSize"}) out.WriteString(member);
    if (hasPairs) out.WriteString("KeyValuePairs");
    for (BinaryType type : {BinaryType::Primitive, BinaryType::SystemClass, BinaryType::Primitive}) out.WriteByte(static_cast<std::uint8_t>(type));
    if (hasPairs) out.WriteByte(static_cast<std::uint8_t>(BinaryType::SystemClass));
    // The details follow in member order: integer type, comparer class, integer type, and the pair
    // array's class if there is one.
    out.WriteByte(static_cast<std::uint8_t>(PrimitiveType::Int32));
    out.WriteString(GenericName(kComparerTypeName, {keyName}));
    out.WriteByte(static_cast<std::uint8_t>(PrimitiveType::Int32));
    if (hasPairs) out.WriteString(pairClass + "[]");
    out.WriteInt32(static_cast<std::int32_t>(pairs.size()));  // one change per added pair
    WriteReference(out, 2);
    out.WriteInt32(HashSizeAfterAdding(pairs.size()));
    if (hasPairs) WriteReference(out, 3);
    // The comparer carries no members.
    WriteRecordType(out, RecordType::SystemClassWithMembersAndTypes);
    // The id that the Comparer member refers to above.
    out.WriteInt32(2);
    out.WriteString(GenericName(kComparerTypeName, {keyName}));
    out.WriteInt32(0);
    if (hasPairs) {
        WriteRecordType(out, RecordType::BinaryArray);
        // The id that KeyValuePairs refers to, then the array kind, the number of dimensions and
        // the length.
        out.WriteInt32(3);
        out.WriteByte(static_cast<std::uint8_t>(BinaryArrayType::Single));
        out.WriteInt32(1);
        out.WriteInt32(static_cast<std::int32_t>(pairs.size()));
        out.WriteByte(static_cast<std::uint8_t>(BinaryType::SystemClass));
        out.WriteString(pairClass);
        std::int32_t nextId = 4;
        // Zero means that no pair has been written yet; real pair ids are negative, so the two
        // cannot clash.
        std::int32_t pairMetadataId = 0;
        for (const auto& [key, value] : pairs) {
            // The counter itself stays positive and is shared with the strings. From integers to
            // strings, the first pair is -4 with string 5, and the second is -6 with string 7.
            const std::int32_t pairId = -(nextId++);  // pairs are values: negative ids
            // The first pair carries the full class description. Later ones only name its id,
            // which is why it is remembered.
            if (pairMetadataId == 0) {
                pairMetadataId = pairId;
                WriteRecordType(out, RecordType::SystemClassWithMembersAndTypes);
                out.WriteInt32(pairId);
                out.WriteString(pairClass);
                out.WriteInt32(2);
                out.WriteString("key");
                out.WriteString("value");
                WritePairMemberType<Key>(out);
                WritePairMemberType<Value>(out);
                WritePairMemberInfo<Key>(out);
                WritePairMemberInfo<Value>(out);
            } else {
                WriteRecordType(out, RecordType::ClassWithId);
                out.WriteInt32(pairId);
                out.WriteInt32(pairMetadataId);
            }
            // The key must go first, both to match the member order declared above and because
            // each string takes its id at this point.
            WritePairMember(out, key, nextId);
            WritePairMember(out, value, nextId);
        }
    }
    WriteRecordType(out, RecordType::MessageEnd);
    return out;
}

DecodeResult<std::vector<std::int32_t>> ReadInt32List(const Graph& graph) { return ReadList<std::int32_t>(graph); }

DecodeResult<std::vector<std::string>> ReadStringList(const Graph& graph) { return ReadList<std::string>(graph); }

// Reads only the pairs. The version, comparer and hash size are not looked at, so other values
// there do not matter.
template <typename Key, typename Value>
DecodeResult<KeyValueList<Key, Value>> ReadDictionary(const Graph& graph) {
    auto root = Root(graph);
    if (!root) return root.Error();
    const Object& dictionary = *root.Value();
    std::vector<std::string> arguments;
    if (!IsGenericOf(dictionary, kDictionaryTypeName, arguments) || arguments.size() != 2 ||
        arguments[0] != ElementTraits<Key>::kTypeName || arguments[1] != ElementTraits<Value>::kTypeName) {
        return MakeDecodeError(DecodeError::Kind::TypeMismatch,
                               fmt::format("the stored value is {}, not a dictionary from {} to {}", DescribeObject(dictionary),
                                           ElementTraits<Key>::kDescription, ElementTraits<Value>::kDescription));
    }
    KeyValueList<Key, Value> pairs;
    const nrbf::Value* pairsMember = dictionary.Member("KeyValuePairs");
    // A dictionary without pairs is valid, and this is how WriteDictionary stores an empty one.
    if (pairsMember == nullptr || pairsMember->kind == nrbf::Value::Kind::Null) return pairs;
    auto array = Referenced(graph, pairsMember, "the dictionary's KeyValuePairs");
    if (!array) return array.Error();
    if (array.Value()->kind != Object::Kind::Array) return StreamError("the dictionary's KeyValuePairs is not an array");
    // Only used to find repeated keys; the result keeps the order of the stream.
    std::set<Key> seen;
    for (std::size_t i = 0; i < array.Value()->values.size(); ++i) {
        const std::string where = fmt::format("dictionary pair {}", i);
        auto pair = Referenced(graph, &array.Value()->values[i], where);
        if (!pair) return pair.Error();
        const Object& record = *pair.Value();
        const nrbf::Value* key = record.Member("key");
        const nrbf::Value* value = record.Member("value");
        // A pair is recognised by its two member names; its class name is not compared.
        if (record.kind != Object::Kind::Class || key == nullptr || value == nullptr) {
            return StreamError(fmt::format("{} is not a key-value pair", where));
        }
        auto decodedKey = ReadElement<Key>(graph, *key, where + " key");
        if (!decodedKey) return decodedKey.Error();
        auto decodedValue = ReadElement<Value>(graph, *value, where + " value");
        if (!decodedValue) return decodedValue.Error();
        // The set takes a copy of the key, so this has to come before the key is moved into the
        // result.
        if (!seen.insert(decodedKey.Value()).second) return StreamError(fmt::format("{} repeats a key", where));
        pairs.emplace_back(std::move(decodedKey).Value(), std::move(decodedValue).Value());
    }
    return pairs;
}

// The template bodies are in this source file, so other sources can link only against the
// combinations instantiated here. A new key or value type needs ElementTraits, ReadElement and a
// line in both groups.
template NrbfBuffer WriteDictionary(const KeyValueList<std::int32_t, std::int32_t>&);
template NrbfBuffer WriteDictionary(const KeyValueList<std::int32_t, std::string>&);
template NrbfBuffer WriteDictionary(const KeyValueList<std::string, std::int32_t>&);
template NrbfBuffer WriteDictionary(const KeyValueList<std::string, std::string>&);
template DecodeResult<KeyValueList<std::int32_t, std::int32_t>> ReadDictionary(const Graph&);
template DecodeResult<KeyValueList<std::int32_t, std::string>> ReadDictionary(const Graph&);
template DecodeResult<KeyValueList<std::string, std::int32_t>> ReadDictionary(const Graph&);
template DecodeResult<KeyValueList<std::string, std::string>> ReadDictionary(const Graph&);

// Splits "B[[K, L],[V, L]]" into B and the names K and V. On false the outputs may be partly
// filled and must not be used.
bool SplitGenericName(const std::string& name, std::string& baseName, std::vector<std::string>& arguments) {
    arguments.clear();
    // The first bracket ends the base name. In a plain array name such as "X[]" nothing lies
    // between the brackets, so no argument is found and the result is false.
    const std::size_t open = name.find('[');
    if (open == std::string::npos || name.back() != ']') return false;
    baseName = name.substr(0, open);
    // Each argument is "[TypeName, Library]"; nested generics carry their own brackets.
    std::size_t at = open + 1;
    // The last character is the closing bracket of the whole list and is left out.
    while (at < name.size() - 1) {
        if (name[at] == ',') {
            ++at;
            continue;
        }
        if (name[at] != '[') return false;
        // Counts brackets to find the one that closes this argument, so those of a nested generic
        // do not end it early.
        int depth = 0;
        std::size_t end = at;
        for (; end < name.size(); ++end) {
            if (name[end] == '[') ++depth;
            if (name[end] == ']' && --depth == 0) break;
        }
        if (end >= name.size() - 1 && depth != 0) return false;
        const std::string argument = name.substr(at + 1, end - at - 1);
        // Cuts at the first comma outside nested brackets, which drops the library: "N[[K, L]], L"
        // yields "N[[K, L]]". Without a comma the whole text is kept.
        int nested = 0;
        std::size_t comma = 0;
        for (; comma < argument.size(); ++comma) {
            if (argument[comma] == '[') ++nested;
            if (argument[comma] == ']') --nested;
            if (argument[comma] == ',' && nested == 0) break;
        }
        arguments.push_back(argument.substr(0, comma));
        at = end + 1;
    }
    return !arguments.empty();
}

}  // namespace engine::nrbf
