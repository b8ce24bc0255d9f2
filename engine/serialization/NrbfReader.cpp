/*
 * Turns the bytes of a binary object-graph stream into a Graph of objects keyed by id, or into one
 * BadStream error. A parser walks the bytes once with a single offset: it checks the header, then
 * reads records until the message end, and a record that holds members or elements reads its
 * nested records by recursion. Each object enters the graph once it is complete, and its holder
 * keeps only a reference by id, so cycles and forward references need no special care. Class
 * layouts are remembered by id for later records that reuse them. Limits on depth, array length
 * and total values built keep damaged input from exhausting stack or memory.
 */
#include "engine/serialization/NrbfReader.h"

#include <fmt/format.h>

#include <cstring>
#include <new>
#include <optional>
#include <stdexcept>

namespace engine::nrbf {

namespace {

// Each nested record costs several stack frames, so this bounds the recursion. Top-level records
// have depth 0 and depth 64 is still accepted; 65 fails.
constexpr int kMaxDepth = 64;
// Arrays of records are capped so that a damaged length cannot exhaust memory.
constexpr std::int64_t kMaxRecordArrayLength = 1 << 20;

// Internal failure; turned into a DecodeError at the reader's boundary.
struct StreamFault : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// Both lists run parallel to the member names. primitiveTypes holds None for members of other
// kinds, so one index serves all three lists.
struct MemberTypes {
    std::vector<BinaryType> binaryTypes;
    std::vector<PrimitiveType> primitiveTypes;  // for Primitive and PrimitiveArray members
};

// The layout of a class, kept under the object id of the record that introduced it so that
// ClassWithId records can name it instead of repeating it.
struct ClassMetadata {
    std::string name;
    std::vector<std::string> memberNames;
    std::optional<MemberTypes> types;  // absent for the records that carry no types
};

// A record read where a value is expected: a value, or a run of nulls inside an array.
struct ReadItem {
    Value value;
    // 0 marks an ordinary single value, ObjectNull gives 1, and the run records give the count
    // they carry.
    std::int64_t nullRun = 0;
};

// One parser reads one stream: the offset, the value budget and the graph are used up by Parse, so
// another stream needs a new instance.
class StreamParser {
public:
    explicit StreamParser(std::span<const std::uint8_t> bytes) : m_bytes(bytes), m_valueBudget(bytes.size()) {}

    // The message-end record is the only way out of the loop. A stream that lacks it runs into
    // ReadByte at its last byte and fails rather than yielding a partial graph.
    Graph Parse() {
        ReadHeader();
        while (true) {
            // Taken before the type byte is consumed, so that errors name the byte where the
            // record starts.
            const std::size_t at = m_offset;
            const auto type = static_cast<RecordType>(ReadByte("a record type"));
            if (type == RecordType::MessageEnd) break;
            // Objects register themselves; top-level nulls and primitives carry nothing to keep.
            ReadRecordBody(type, at, 0);
        }
        return std::move(m_graph);
    }

private:
    [[noreturn]] void Fail(const std::string& what) const { throw StreamFault(what); }

    void Need(std::size_t count, const char* what) const {
        // Written as a subtraction because m_offset + count could wrap for a huge count. It relies
        // on m_offset staying within the stream, which holds as long as reads call Need before
        // they advance.
        if (m_bytes.size() - m_offset < count) {
            Fail(fmt::format("stream ends at byte {} inside {}", m_bytes.size(), what));
        }
    }

    // Members and elements can take no bytes (nulls, null runs, null-typed primitives), so a short
    // stream could otherwise build without bound: all records together may build at most one
    // value per byte of the stream.
    void SpendValues(std::int64_t count, std::size_t at) {
        // The sign is tested first: cast to unsigned, a negative count would turn into a huge one
        // and the message would mislead.
        if (count < 0 || static_cast<std::uint64_t>(count) > m_valueBudget) {
            Fail(fmt::format("record at byte {} builds more members or elements than the stream has bytes", at));
        }
        m_valueBudget -= static_cast<std::size_t>(count);
    }

    std::uint8_t ReadByte(const char* what) {
        Need(1, what);
        return m_bytes[m_offset++];
    }

    // Puts the value together byte by byte, so the result does not depend on the machine's byte
    // order. The bytes 2C 01 give 0x2C + (0x01 << 8) = 300. Callers narrow the result to their own
    // width and sign.
    std::uint64_t ReadLittleEndian(std::size_t size, const char* what) {
        Need(size, what);
        std::uint64_t value = 0;
        for (std::size_t i = 0; i < size; ++i) value |= std::uint64_t(m_bytes[m_offset + i]) << (8 * i);
        m_offset += size;
        return value;
    }

    std::int32_t ReadInt32(const char* what) { return static_cast<std::int32_t>(ReadLittleEndian(4, what)); }

    // Lengths and counts are signed in the stream. Refusing negative ones here lets callers cast
    // to size_t without a further check.
    std::int32_t ReadCount(const char* what) {
        const std::size_t at = m_offset;
        const std::int32_t count = ReadInt32(what);
        if (count < 0) Fail(fmt::format("negative {} {} at byte {}", what, count, at));
        return count;
    }

    std::string ReadString(const char* what) {
        const std::size_t at = m_offset;
        std::uint32_t length = 0;
        // The length comes in groups of seven bits, lowest first, and a set top bit means another
        // byte follows. AC 02 gives 0x2C + (2 << 7) = 300. Five bytes use shifts 0 to 28; a sixth
        // would shift past 32 bits and is refused.
        for (int shift = 0;; shift += 7) {
            if (shift > 28) Fail(fmt::format("bad length prefix of {} at byte {}", what, at));
            const std::uint8_t part = ReadByte(what);
            length |= std::uint32_t(part & 0x7F) << shift;
            if ((part & 0x80) == 0) break;
        }
        // Must come before the string is built: the prefix can claim up to 4 GB, and without the
        // check the constructor would allocate that much and read past the stream.
        Need(length, what);
        std::string text(reinterpret_cast<const char*>(m_bytes.data() + m_offset), length);
        m_offset += length;
        return text;
    }

    void ReadHeader() {
        const auto type = static_cast<RecordType>(ReadByte("the stream header"));
        if (type != RecordType::SerializedStreamHeader) {
            Fail(fmt::format("stream starts with record type {} instead of a header", static_cast<int>(type)));
        }
        m_graph.rootId = ReadInt32("the stream header");
        // Not kept, but it has to be read so that the version fields after it line up.
        ReadInt32("the stream header");  // header id
        const std::int32_t major = ReadInt32("the stream header");
        const std::int32_t minor = ReadInt32("the stream header");
        if (major != 1 || minor != 0) Fail(fmt::format("unsupported format version {}.{}", major, minor));
    }

    // Reads one value of a type known beforehand and advances by exactly that type's size. For
    // fixed-size types the widths here must agree with PrimitiveSize, which ReadPrimitiveElements
    // uses to copy whole arrays.
    Value ReadPrimitive(PrimitiveType type) {
        Value value;
        value.kind = Value::Kind::Primitive;
        value.primitiveType = type;
        const char* what = "a primitive value";
        switch (type) {
            case PrimitiveType::Boolean:
            case PrimitiveType::Byte: value.integer = ReadByte(what); break;
            // The cast to a signed narrow type extends the sign: byte FF becomes -1 here, but 255
            // as a Byte. The Int16 and Int32 cases work the same way.
            case PrimitiveType::SByte: value.integer = static_cast<std::int8_t>(ReadByte(what)); break;
            case PrimitiveType::Int16: value.integer = static_cast<std::int16_t>(ReadLittleEndian(2, what)); break;
            case PrimitiveType::UInt16: value.integer = static_cast<std::uint16_t>(ReadLittleEndian(2, what)); break;
            case PrimitiveType::Int32: value.integer = static_cast<std::int32_t>(ReadLittleEndian(4, what)); break;
            case PrimitiveType::UInt32: value.integer = static_cast<std::uint32_t>(ReadLittleEndian(4, what)); break;
            case PrimitiveType::Int64:
            case PrimitiveType::UInt64:
            case PrimitiveType::TimeSpan:
            // All four share the signed 64-bit field bit for bit, so a UInt64 above the signed
            // maximum shows up negative; a consumer has to cast it back using primitiveType.
            case PrimitiveType::DateTime: value.integer = static_cast<std::int64_t>(ReadLittleEndian(8, what)); break;
            case PrimitiveType::Single: {
                const auto bits = static_cast<std::uint32_t>(ReadLittleEndian(4, what));
                float real;
                std::memcpy(&real, &bits, 4);
                value.real = real;
                break;
            }
            case PrimitiveType::Double: {
                const std::uint64_t bits = ReadLittleEndian(8, what);
                std::memcpy(&value.real, &bits, 8);
                break;
            }
            case PrimitiveType::Char: value.integer = ReadUtf8Char(); break;
            case PrimitiveType::Decimal:
            case PrimitiveType::String: value.text = ReadString(what); break;
            // Takes no bytes from the stream, which is why values are charged to a budget and not
            // just bounded by the bytes left.
            case PrimitiveType::Null: value.kind = Value::Kind::Null; break;
            default: Fail(fmt::format("unknown primitive type {} at byte {}", static_cast<int>(type), m_offset));
        }
        return value;
    }

    std::int64_t ReadUtf8Char() {
        const std::uint8_t lead = ReadByte("a character");
        // The lead byte tells how many bytes follow; 80 to BF can only continue a character, so as
        // a lead it is an error.
        const int extra = lead < 0x80 ? 0 : lead >= 0xF0 ? 3 : lead >= 0xE0 ? 2 : lead >= 0xC0 ? 1 : -1;
        if (extra < 0) Fail(fmt::format("bad character at byte {}", m_offset - 1));
        // The mask drops the length bits of the lead byte, and each further byte adds six bits.
        // For C3 A9, extra is 1, C3 & 1F = 3, and (3 << 6) | 29 hex = 233.
        std::int64_t code = extra == 0 ? lead : lead & (0x3F >> extra);
        for (int i = 0; i < extra; ++i) code = (code << 6) | (ReadByte("a character") & 0x3F);
        return code;
    }

    PrimitiveType ReadPrimitiveType() {
        const std::size_t at = m_offset;
        const auto type = static_cast<PrimitiveType>(ReadByte("a primitive type"));
        // Checked where the type is declared, so a bad code is reported at its own byte, even for
        // an array with no elements.
        if (type == PrimitiveType::None || static_cast<int>(type) == 4 || static_cast<int>(type) > 18) {
            Fail(fmt::format("unknown primitive type {} at byte {}", static_cast<int>(type), at));
        }
        return type;
    }

    // Reads the type of one member or array element and its extra information.
    std::pair<BinaryType, PrimitiveType> ReadAdditionalInfo(BinaryType binaryType) {
        // Class names and library ids are read only to move past them; the graph does not keep
        // declared types. Skipping the reads would leave the offset in the middle of the type
        // information.
        switch (binaryType) {
            case BinaryType::Primitive:
            case BinaryType::PrimitiveArray: return {binaryType, ReadPrimitiveType()};
            case BinaryType::SystemClass: ReadString("a class name"); break;
            case BinaryType::Class:
                ReadString("a class name");
                ReadInt32("a library id");
                break;
            default: break;
        }
        return {binaryType, PrimitiveType::None};
    }

    BinaryType ReadBinaryType() {
        const std::size_t at = m_offset;
        const std::uint8_t raw = ReadByte("a member type");
        if (raw > static_cast<std::uint8_t>(BinaryType::PrimitiveArray)) {
            Fail(fmt::format("unknown member type {} at byte {}", static_cast<int>(raw), at));
        }
        return static_cast<BinaryType>(raw);
    }

    // Two passes because the stream holds the type bytes of all members first and their extra
    // information after them. Merging the loops would take the second member's type byte for the
    // first one's extra information.
    MemberTypes ReadMemberTypes(std::size_t count) {
        MemberTypes types;
        for (std::size_t i = 0; i < count; ++i) types.binaryTypes.push_back(ReadBinaryType());
        for (std::size_t i = 0; i < count; ++i) {
            types.primitiveTypes.push_back(ReadAdditionalInfo(types.binaryTypes[i]).second);
        }
        return types;
    }

    ClassMetadata ReadClassInfo(std::int32_t& objectId) {
        ClassMetadata metadata;
        objectId = ReadInt32("a class record");
        metadata.name = ReadString("a class name");
        const std::int32_t count = ReadCount("member count");
        // A name takes at least its one-byte length prefix, so a count above the bytes left cannot
        // be honest and fails before the loop starts.
        Need(static_cast<std::size_t>(count), "the member names");
        for (std::int32_t i = 0; i < count; ++i) metadata.memberNames.push_back(ReadString("a member name"));
        return metadata;
    }

    // Gets the layout either from an earlier record or from this one, then reads one value per
    // member in layout order. Typed primitives stand bare in the stream; other members are full
    // records.
    ReadItem ReadClassRecord(RecordType type, std::size_t at, int depth) {
        std::int32_t objectId = 0;
        ClassMetadata metadata;
        if (type == RecordType::ClassWithId) {
            objectId = ReadInt32("a class record");
            const std::int32_t metadataId = ReadInt32("a class record");
            auto known = m_metadata.find(metadataId);
            if (known == m_metadata.end()) {
                Fail(fmt::format("class record at byte {} refers to unknown class metadata {}", at, metadataId));
            }
            // A copy, because the member records read below may add to or replace entries of
            // m_metadata while this layout is still in use.
            metadata = known->second;
        } else {
            metadata = ReadClassInfo(objectId);
            const bool hasTypes = type == RecordType::SystemClassWithMembersAndTypes ||
                                  type == RecordType::ClassWithMembersAndTypes;
            if (hasTypes) metadata.types = ReadMemberTypes(metadata.memberNames.size());
            const bool hasLibrary = type == RecordType::ClassWithMembersAndTypes || type == RecordType::ClassWithMembers;
            if (hasLibrary) ReadInt32("a library id");
            // Stored before the members are read, so that a member of the same class, such as the
            // next node of a linked list, can already refer to this layout by id.
            m_metadata[objectId] = metadata;
        }
        // A ClassWithId record is only nine bytes before its members, yet it can name a layout
        // with thousands of members that take no bytes. Charging up front stops such records from
        // multiplying a small stream into a huge graph.
        SpendValues(static_cast<std::int64_t>(metadata.memberNames.size()), at);
        Object object;
        object.kind = Object::Kind::Class;
        object.name = metadata.name;
        object.memberNames = metadata.memberNames;
        for (std::size_t i = 0; i < metadata.memberNames.size(); ++i) {
            // Without type information every member is read as a full record, which states its own
            // type.
            const BinaryType binaryType = metadata.types ? metadata.types->binaryTypes[i] : BinaryType::Object;
            if (binaryType == BinaryType::Primitive) {
                object.values.push_back(ReadPrimitive(metadata.types->primitiveTypes[i]));
            } else {
                ReadItem item = ReadNestedRecord(depth + 1);
                // A member is exactly one value, so only a run of one, the plain null record, fits
                // here. A longer run would shift the members after it.
                if (item.nullRun > 1) Fail(fmt::format("null run inside the members of the class at byte {}", at));
                object.values.push_back(std::move(item.value));
            }
        }
        return Register(objectId, std::move(object), at);
    }

    // Takes ownership of a finished object and hands back a reference to it, so an object written
    // inline and one referred to by id look the same to their holder. A repeated id is an error,
    // as replacing the first object would change what earlier references mean.
    ReadItem Register(std::int32_t objectId, Object object, std::size_t at) {
        if (objectId == 0) Fail(fmt::format("object at byte {} has the reserved id 0", at));
        if (!m_graph.objects.emplace(objectId, std::move(object)).second) {
            Fail(fmt::format("object id {} at byte {} is used twice", objectId, at));
        }
        ReadItem item;
        item.value.kind = Value::Kind::Reference;
        item.value.reference = objectId;
        return item;
    }

    // A record in a place where a value is expected.
    ReadItem ReadNestedRecord(int depth) {
        const std::size_t at = m_offset;
        const auto type = static_cast<RecordType>(ReadByte("a member record"));
        return ReadRecordBody(type, at, depth);
    }

    // Handles top-level and nested records alike; the caller has already consumed the type byte.
    // Parse ignores the returned item, while members and elements store it.
    ReadItem ReadRecordBody(RecordType type, std::size_t at, int depth) {
        if (depth > kMaxDepth) Fail(fmt::format("records nest deeper than {} at byte {}", kMaxDepth, at));
        switch (type) {
            case RecordType::ClassWithId:
            case RecordType::SystemClassWithMembers:
            case RecordType::ClassWithMembers:
            case RecordType::SystemClassWithMembersAndTypes:
            case RecordType::ClassWithMembersAndTypes: return ReadClassRecord(type, at, depth);
            case RecordType::BinaryObjectString: {
                const std::int32_t objectId = ReadInt32("a string record");
                Object object;
                object.kind = Object::Kind::String;
                object.name = ReadString("a string record");
                return Register(objectId, std::move(object), at);
            }
            case RecordType::BinaryArray: return ReadBinaryArray(at, depth);
            case RecordType::ArraySinglePrimitive: return ReadArraySinglePrimitive(at);
            case RecordType::ArraySingleObject:
            case RecordType::ArraySingleString: return ReadArraySingleRecords(at, depth);
            case RecordType::MemberPrimitiveTyped: {
                ReadItem item;
                item.value = ReadPrimitive(ReadPrimitiveType());
                return item;
            }
            // The id is not looked up here, because the object may come later in the stream or
            // still be under construction. Graph::Find resolves it on use.
            case RecordType::MemberReference: {
                ReadItem item;
                item.value.kind = Value::Kind::Reference;
                item.value.reference = ReadInt32("a reference");
                return item;
            }
            case RecordType::ObjectNull: return ReadItem{Value{}, 1};
            case RecordType::ObjectNullMultiple256: return ReadItem{Value{}, ReadByte("a null run")};
            case RecordType::ObjectNullMultiple: return ReadItem{Value{}, ReadCount("null run")};
            case RecordType::BinaryLibrary:
                ReadInt32("a library record");
                ReadString("a library name");
                // The library announces the record after it; a chain of them nests like members.
                return ReadNestedRecord(depth + 1);
            default: break;
        }
        // A second header, or a message end where a value is due, lands here as well as unknown
        // types.
        Fail(fmt::format("record type {} at byte {} is not expected here", static_cast<int>(type), at));
    }

    ReadItem ReadArraySinglePrimitive(std::size_t at) {
        const std::int32_t objectId = ReadInt32("an array record");
        const std::int32_t length = ReadCount("array length");
        const PrimitiveType elementType = ReadPrimitiveType();
        return Register(objectId, ReadPrimitiveElements(elementType, length), at);
    }

    // Fixed-size elements are copied as one raw block, which costs no more memory than the stream
    // itself and so is not charged to the budget. Strings, decimals, chars and nulls become
    // separate Values and are charged.
    Object ReadPrimitiveElements(PrimitiveType elementType, std::int64_t length) {
        Object object;
        object.kind = Object::Kind::Array;
        object.length = length;
        const std::size_t size = PrimitiveSize(elementType);
        if (size > 0) {
            // The length is at most 2^31 and the size at most 8, so the product stays within 2^34
            // and cannot wrap in 64 bits.
            Need(static_cast<std::size_t>(length) * size, "the elements of an array");
            object.rawElementType = elementType;
            object.rawElements.assign(m_bytes.begin() + static_cast<std::ptrdiff_t>(m_offset),
                                      m_bytes.begin() + static_cast<std::ptrdiff_t>(m_offset + length * size));
            m_offset += static_cast<std::size_t>(length) * size;
            return object;
        }
        Need(static_cast<std::size_t>(length), "the elements of an array");
        SpendValues(length, m_offset);
        for (std::int64_t i = 0; i < length; ++i) object.values.push_back(ReadPrimitive(elementType));
        return object;
    }

    ReadItem ReadArraySingleRecords(std::size_t at, int depth) {
        const std::int32_t objectId = ReadInt32("an array record");
        const std::int32_t length = ReadCount("array length");
        return Register(objectId, ReadRecordElements(length, at, depth), at);
    }

    Object ReadRecordElements(std::int64_t length, std::size_t at, int depth) {
        if (length > kMaxRecordArrayLength) {
            Fail(fmt::format("array at byte {} has {} elements, more than this reader takes", at, length));
        }
        Object object;
        object.kind = Object::Kind::Array;
        object.length = length;
        // Reserves for 4096 elements at most, so that a large declared length allocates nothing
        // big before elements have really been read.
        object.values.reserve(static_cast<std::size_t>(std::min<std::int64_t>(length, 4096)));
        while (static_cast<std::int64_t>(object.values.size()) < length) {
            ReadItem item = ReadNestedRecord(depth + 1);
            // One record can fill several slots: in an array of length 5, a reference followed by
            // a null run of 4 completes it in two records.
            const std::int64_t count = item.nullRun > 0 ? item.nullRun : 1;
            if (static_cast<std::int64_t>(object.values.size()) + count > length) {
                Fail(fmt::format("array at byte {} holds more elements than its length {}", at, length));
            }
            // Charged after the length check and before the copies are made, since a run record of
            // a few bytes can stand for a great many nulls.
            SpendValues(count, at);
            for (std::int64_t i = 0; i < count; ++i) object.values.push_back(item.value);
        }
        return object;
    }

    // Reads the general array form. Arrays of several dimensions are flattened: the graph keeps
    // the total element count and the elements in stream order, but neither the rank nor the
    // single lengths.
    ReadItem ReadBinaryArray(std::size_t at, int depth) {
        const std::int32_t objectId = ReadInt32("an array record");
        const std::uint8_t rawShape = ReadByte("an array record");
        if (rawShape > static_cast<std::uint8_t>(BinaryArrayType::RectangularOffset)) {
            Fail(fmt::format("unknown array shape {} at byte {}", static_cast<int>(rawShape), at));
        }
        const auto shape = static_cast<BinaryArrayType>(rawShape);
        const std::int32_t rank = ReadCount("array rank");
        if (rank < 1 || rank > 32) Fail(fmt::format("array rank {} at byte {} is out of range", rank, at));
        std::int64_t length = 1;
        for (std::int32_t i = 0; i < rank; ++i) {
            length *= ReadCount("array length");
            // Tested after every factor: the running product is at most 2^31 and the next length
            // is below 2^31, so each multiplication stays under 2^62. Lengths 2 and 3 give 6
            // elements; a zero length gives an empty array.
            if (length > (std::int64_t(1) << 31)) Fail(fmt::format("array at byte {} is too large", at));
        }
        const bool hasLowerBounds = shape == BinaryArrayType::SingleOffset || shape == BinaryArrayType::JaggedOffset ||
                                    shape == BinaryArrayType::RectangularOffset;
        // The bounds are dropped, so element 0 in the graph is the first one stored, whatever
        // index the writer gave it.
        if (hasLowerBounds) {
            for (std::int32_t i = 0; i < rank; ++i) ReadInt32("an array lower bound");
        }
        const auto [elementType, primitive] = ReadAdditionalInfo(ReadBinaryType());
        if (elementType == BinaryType::Primitive) {
            return Register(objectId, ReadPrimitiveElements(primitive, length), at);
        }
        return Register(objectId, ReadRecordElements(length, at, depth), at);
    }

    std::span<const std::uint8_t> m_bytes;
    std::size_t m_offset = 0;
    // Starts at the stream's size in bytes and only shrinks.
    std::size_t m_valueBudget;  // values the rest of the stream may still build
    Graph m_graph;
    std::unordered_map<std::int32_t, ClassMetadata> m_metadata;
};

}  // namespace

// Names and values are matched by position, and the shorter list ends the search. Gives nullptr
// when no name matches; otherwise the pointer refers into this object and is good only while its
// values stay unchanged.
const Value* Object::Member(const std::string& memberName) const {
    for (std::size_t i = 0; i < memberNames.size() && i < values.size(); ++i) {
        if (memberNames[i] == memberName) return &values[i];
    }
    return nullptr;
}

const Object* Graph::Find(std::int32_t id) const {
    auto it = objects.find(id);
    return it == objects.end() ? nullptr : &it->second;
}

std::size_t PrimitiveSize(PrimitiveType type) {
    switch (type) {
        case PrimitiveType::Boolean:
        case PrimitiveType::Byte:
        case PrimitiveType::SByte: return 1;
        case PrimitiveType::Int16:
        case PrimitiveType::UInt16: return 2;
        case PrimitiveType::Int32:
        case PrimitiveType::UInt32:
        case PrimitiveType::Single: return 4;
        case PrimitiveType::Int64:
        case PrimitiveType::UInt64:
        case PrimitiveType::Double:
        case PrimitiveType::TimeSpan:
        case PrimitiveType::DateTime: return 8;
        // Char belongs here because its UTF-8 form takes one to four bytes. The 0 sends
        // ReadPrimitiveElements to reading element by element.
        default: return 0;
    }
}

// The boundary where the parser's exceptions become error results. A failed read discards the
// parser along with its half-built graph, so callers see a complete graph or none.
DecodeResult<Graph> Reader::Read(std::span<const std::uint8_t> bytes) {
    try {
        return StreamParser(bytes).Parse();
    } catch (const StreamFault& fault) {
        return MakeDecodeError(DecodeError::Kind::BadStream, fault.what());
    } catch (const std::bad_alloc&) {
        // The budget keeps graphs within the stream's size; this is the last line.
        return MakeDecodeError(DecodeError::Kind::BadStream, "the stream needs more memory than there is");
    }
}

}  // namespace engine::nrbf
