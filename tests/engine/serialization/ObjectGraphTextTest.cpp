/*
 * Checks the text form of lists and dictionaries, a binary record stream wrapped in Base64, by
 * encoding and decoding through ObjectGraphText. Shared vectors fix the expected texts, and round
 * trips cover larger and odd values. The damage tests take a good stream, decode its Base64,
 * change or cut bytes at fixed offsets and encode it again, so that the fault reaches the record
 * reader. Helpers further down write streams record by record to test the limits on built values
 * and on nesting.
 */
#include "engine/serialization/Base64.h"
#include "engine/serialization/ObjectGraphText.h"

#include "support/SharedVectors.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <fstream>

using engine::DecodeError;
using engine::KeyValueList;
using engine::ObjectGraphText;

namespace {

nlohmann::json LoadVectors() { return testing_support::LoadSharedVectors("nrbf-vectors.json"); }

// Each JSON entry is a two-element array of key and value. The pairs stay in file order, which the
// comparisons depend on.
template <typename Key, typename Value>
KeyValueList<Key, Value> PairsOf(const nlohmann::json& values) {
    KeyValueList<Key, Value> pairs;
    for (const auto& pair : values) pairs.emplace_back(pair[0].get<Key>(), pair[1].get<Value>());
    return pairs;
}

// Decodes the vector's text to its values, and checks our encoding: exactly its text where
// marked exact, else a text that decodes back to the same values.
template <typename T>
void CheckVector(const nlohmann::json& vector, const T& expected) {
    const std::string text = vector["base64"];
    auto decoded = ObjectGraphText::Deserialize<T>(text);
    // An ASSERT leaves only this function, so the caller's loop still goes on to the remaining
    // vectors.
    ASSERT_TRUE(decoded.HasValue()) << vector["name"] << ": " << decoded.Error().message;
    EXPECT_EQ(decoded.Value(), expected) << vector["name"];

    const std::string encoded = ObjectGraphText::Serialize(expected);
    if (vector["exact"].get<bool>()) {
        EXPECT_EQ(encoded, text) << vector["name"];
    } else {
        auto back = ObjectGraphText::Deserialize<T>(encoded);
        ASSERT_TRUE(back.HasValue()) << vector["name"] << ": " << back.Error().message;
        EXPECT_EQ(back.Value(), expected) << vector["name"];
    }
    // Both kinds of vector must give valid Base64, but only an exact one also fixes the size of
    // the stored buffer.
    auto bytes = engine::Base64::Decode(encoded);
    ASSERT_TRUE(bytes.HasValue());
    if (vector["exact"].get<bool>()) {
        EXPECT_EQ(bytes.Value().size(), vector["buffer_length"].get<std::size_t>());
    }
}

}  // namespace

TEST(ObjectGraphText, EverySharedVectorDecodesAndEncodesBack) {
    // Copied into a value on purpose: LoadVectors returns a temporary, and a reference to its
    // "vectors" entry would dangle after this line.
    const nlohmann::json vectors = LoadVectors()["vectors"];
    ASSERT_FALSE(vectors.empty());
    int checked = 0;
    for (const auto& vector : vectors) {
        const std::string kind = vector["kind"];
        SCOPED_TRACE(vector["name"].get<std::string>());
        if (kind == "list<int32>") {
            CheckVector(vector, vector["values"].get<std::vector<std::int32_t>>());
        } else if (kind == "list<string>") {
            CheckVector(vector, vector["values"].get<std::vector<std::string>>());
        } else if (kind == "dictionary<string,int32>") {
            CheckVector(vector, PairsOf<std::string, std::int32_t>(vector["values"]));
        } else if (kind == "dictionary<int32,int32>") {
            CheckVector(vector, PairsOf<std::int32_t, std::int32_t>(vector["values"]));
        } else if (kind == "dictionary<int32,string>") {
            CheckVector(vector, PairsOf<std::int32_t, std::string>(vector["values"]));
        } else if (kind == "dictionary<string,string>") {
            CheckVector(vector, PairsOf<std::string, std::string>(vector["values"]));
        } else {
            // A kind without a branch is a failure, so new vectors cannot go unchecked unnoticed.
            ADD_FAILURE() << "unknown vector kind " << kind;
        }
        ++checked;
    }
    EXPECT_EQ(checked, static_cast<int>(vectors.size()));
}

TEST(ObjectGraphText, StoredTextCoversTheZeroFillUpToTheBufferCapacity) {
    const std::string text = ObjectGraphText::Serialize(std::vector<std::int32_t>{7, 8, 9});
    auto bytes = engine::Base64::Decode(text);
    ASSERT_TRUE(bytes.HasValue());
    // The message takes bytes 0 to 220, which is 221 bytes; the other 35 up to 256 are zero fill
    // and are stored too.
    EXPECT_EQ(bytes.Value().size(), 256u);
    EXPECT_EQ(bytes.Value()[220], 0x0B);  // the message end; zeros follow
    for (std::size_t i = 221; i < 256; ++i) EXPECT_EQ(bytes.Value()[i], 0) << i;
}

TEST(ObjectGraphText, ListsAndDictionariesRoundTrip) {
    std::vector<std::int32_t> large(10'000);
    // The values run from -40,000 at i = 0 to 79,142,081 at i = 9,999, so both signs are covered
    // and all fit in 32 bits.
    for (std::size_t i = 0; i < large.size(); ++i) large[i] = static_cast<std::int32_t>(i * 7919) - 40'000;
    EXPECT_EQ(ObjectGraphText::Deserialize<std::vector<std::int32_t>>(ObjectGraphText::Serialize(large)).Value(), large);

    // A length of 300 does not fit in a single byte, the third string is one character of three
    // UTF-8 bytes, and the comma must not be taken as a separator.
    const std::vector<std::string> strings = {std::string(300, 'x'), "", "\xE2\x82\xAC", "a,b"};
    EXPECT_EQ(ObjectGraphText::Deserialize<std::vector<std::string>>(ObjectGraphText::Serialize(strings)).Value(), strings);

    // The keys are out of order on purpose: pairs must come back in the order they were given, not
    // sorted.
    const KeyValueList<std::int32_t, std::string> pairs = {{5, "five"}, {-1, ""}, {2, "two"}};
    // The extra parentheses keep the macro from splitting its argument at the comma between the
    // template arguments.
    EXPECT_EQ((ObjectGraphText::Deserialize<KeyValueList<std::int32_t, std::string>>(ObjectGraphText::Serialize(pairs)).Value()),
              pairs);
    const KeyValueList<std::string, std::string> texts = {{"k", "v"}, {"", "empty key"}};
    EXPECT_EQ((ObjectGraphText::Deserialize<KeyValueList<std::string, std::string>>(ObjectGraphText::Serialize(texts)).Value()),
              texts);
}

// One damaged text with the kind of error it must give; name only labels a failure.
struct DamagedCase {
    const char* name;
    std::string text;
    DecodeError::Kind kind;
};

TEST(ObjectGraphText, DamagedTextsAreErrorsNotEmptyLists) {
    const std::string good = ObjectGraphText::Serialize(std::vector<std::int32_t>{3, 1});
    auto bytes = engine::Base64::Decode(good).Value();
    // Cut before the _size field at byte 186, so the list record itself is incomplete.
    std::vector<std::uint8_t> truncated(bytes.begin(), bytes.begin() + 180);
    std::vector<std::uint8_t> garbage = {0xDE, 0xAD, 0xBE, 0xEF, 0x01, 0x02, 0x03};
    std::vector<std::uint8_t> badRecord = bytes;
    // The stream header takes 17 bytes, a type byte and four 32-bit fields, so offset 17 is the
    // first byte of the next record.
    badRecord[17] = 0x63;  // the class record's type byte
    // The kind tells how far decoding got: the Base64 layer, the record stream, or a sound stream
    // holding another type. Empty text is valid Base64 for no bytes, so it fails as a stream and
    // must not pass for an empty list.
    const std::vector<DamagedCase> cases = {
        {"not Base64", "this is not base64!", DecodeError::Kind::BadBase64},
        {"bad length", good.substr(0, good.size() - 1), DecodeError::Kind::BadBase64},
        {"empty text", "", DecodeError::Kind::BadStream},
        {"Base64 of garbage", engine::Base64::Encode(garbage), DecodeError::Kind::BadStream},
        {"truncated stream", engine::Base64::Encode(truncated), DecodeError::Kind::BadStream},
        {"unknown record", engine::Base64::Encode(badRecord), DecodeError::Kind::BadStream},
        {"a list of strings", ObjectGraphText::Serialize(std::vector<std::string>{"a"}), DecodeError::Kind::TypeMismatch},
        {"a dictionary", ObjectGraphText::Serialize(KeyValueList<std::int32_t, std::int32_t>{{1, 2}}), DecodeError::Kind::TypeMismatch},
    };
    for (const auto& c : cases) {
        auto result = ObjectGraphText::Deserialize<std::vector<std::int32_t>>(c.text);
        ASSERT_FALSE(result.HasValue()) << c.name;
        EXPECT_EQ(result.Error().kind, c.kind) << c.name << ": " << result.Error().message;
        EXPECT_FALSE(result.Error().message.empty()) << c.name;
    }
}

TEST(ObjectGraphText, TruncatedStreamErrorNamesWhereItEnds) {
    auto bytes = engine::Base64::Decode(ObjectGraphText::Serialize(std::vector<std::int32_t>{3, 1})).Value();
    // Byte 210 lies within the items array, so the header and the list's own fields still read
    // well and the error comes from the elements.
    bytes.resize(210);
    auto result = ObjectGraphText::Deserialize<std::vector<std::int32_t>>(engine::Base64::Encode(bytes));
    ASSERT_FALSE(result.HasValue());
    EXPECT_EQ(result.Error().message, "stream ends at byte 210 inside the elements of an array");
}

TEST(ObjectGraphText, InconsistentListRecordsAreErrors) {
    auto bytes = engine::Base64::Decode(ObjectGraphText::Serialize(std::vector<std::int32_t>{3, 1})).Value();
    std::vector<std::uint8_t> oversized = bytes;
    // Only two items are in use, but the array is stored at its capacity of 4. Any _size above 4
    // therefore cannot be met.
    oversized[186] = 9;  // _size: 9 items claimed, 4 held
    auto result = ObjectGraphText::Deserialize<std::vector<std::int32_t>>(engine::Base64::Encode(oversized));
    ASSERT_FALSE(result.HasValue());
    EXPECT_EQ(result.Error().message, "the list's _size 9 does not fit its 4 items");

    std::vector<std::uint8_t> dangling = bytes;
    // Only the array is renamed. The list still refers to object 2, so the reference is left
    // without a target.
    dangling[196] = 9;  // the items array's own id: _items now refers to nothing
    result = ObjectGraphText::Deserialize<std::vector<std::int32_t>>(engine::Base64::Encode(dangling));
    ASSERT_FALSE(result.HasValue());
    EXPECT_EQ(result.Error().message, "the list's _items refers to object 2, which the stream does not hold");
}

namespace {

using engine::nrbf::RecordType;

void WriteRecord(engine::NrbfBuffer& out, RecordType type) { out.WriteByte(static_cast<std::uint8_t>(type)); }

// A good list stream with count library records spliced in front of the list's class record.
std::string ListBehindLibraries(int count) {
    const auto good = engine::Base64::Decode(ObjectGraphText::Serialize(std::vector<std::int32_t>{3, 1})).Value();
    // The header's type byte and four 32-bit fields, as WriteStreamHeader writes them: 1 + 4 * 4 =
    // 17.
    constexpr std::size_t kHeaderBytes = 17;
    engine::NrbfBuffer out;
    out.Write(std::span(good.data(), kHeaderBytes));
    for (int i = 0; i < count; ++i) {
        WriteRecord(out, RecordType::BinaryLibrary);
        // Every library gets an id of its own, counting from 100.
        out.WriteInt32(100 + i);
        out.WriteString("L");
    }
    // The rest of the good stream follows unchanged, so with few enough libraries the result must
    // still decode to 3 and 1.
    out.Write(std::span(good.data() + kHeaderBytes, good.size() - kHeaderBytes));
    return engine::Base64::Encode(out.WholeBuffer());
}

void WriteStreamHeader(engine::NrbfBuffer& out) {
    WriteRecord(out, RecordType::SerializedStreamHeader);
    for (std::int32_t field : {1, -1, 1, 0}) out.WriteInt32(field);
}

// A class of memberCount null-typed members (no bytes each), then copies more objects of it.
std::string NullMemberObjects(int memberCount, int copies) {
    engine::NrbfBuffer out;
    WriteStreamHeader(out);
    WriteRecord(out, RecordType::ClassWithMembersAndTypes);
    out.WriteInt32(1);
    out.WriteString("C");
    out.WriteInt32(memberCount);
    for (int i = 0; i < memberCount; ++i) out.WriteString("m");
    // The format holds all names, then all type bytes, then the extra byte of each type, so the
    // three loops cannot be merged into one.
    for (int i = 0; i < memberCount; ++i) out.WriteByte(static_cast<std::uint8_t>(engine::nrbf::BinaryType::Primitive));
    for (int i = 0; i < memberCount; ++i) out.WriteByte(static_cast<std::uint8_t>(engine::nrbf::PrimitiveType::Null));
    out.WriteInt32(2);  // library id
    for (int i = 0; i < copies; ++i) {
        WriteRecord(out, RecordType::ClassWithId);
        out.WriteInt32(10 + i);
        // Refers back to object 1 for the class layout. A copy thus costs 9 bytes (1 + 4 + 4)
        // however many members it adds.
        out.WriteInt32(1);
    }
    WriteRecord(out, RecordType::MessageEnd);
    return engine::Base64::Encode(out.WholeBuffer());
}

// Arrays of a million elements, each filled by one null-run record.
std::string NullRunArrays(int arrays) {
    engine::NrbfBuffer out;
    WriteStreamHeader(out);
    for (int i = 0; i < arrays; ++i) {
        WriteRecord(out, RecordType::ArraySingleObject);
        out.WriteInt32(1 + i);
        // 1 << 20 is 1,048,576 elements, claimed by an array and a null run that take 14 bytes
        // together: 9 for the array record and 5 for the run.
        out.WriteInt32(1 << 20);
        WriteRecord(out, RecordType::ObjectNullMultiple);
        out.WriteInt32(1 << 20);
    }
    WriteRecord(out, RecordType::MessageEnd);
    return engine::Base64::Encode(out.WholeBuffer());
}

}  // namespace

TEST(ObjectGraphText, StreamsCannotBuildMoreValuesThanTheyHaveBytes) {
    // 1,000 members in the first object and 50 copies make 51,000 members from about 4,500 bytes.
    // The three arrays claim 3,145,728 elements from 42 bytes after the header.
    const std::vector<std::pair<const char*, std::string>> cases = {
        {"objects of a class with null members", NullMemberObjects(1000, 50)},
        {"arrays filled by null runs", NullRunArrays(3)},
    };
    for (const auto& [name, text] : cases) {
        auto result = ObjectGraphText::Deserialize<std::vector<std::int32_t>>(text);
        ASSERT_FALSE(result.HasValue()) << name;
        // Neither stream holds a list of integers, yet the error must be BadStream and not
        // TypeMismatch: the limit stops the read before the type matters.
        EXPECT_EQ(result.Error().kind, DecodeError::Kind::BadStream) << name;
        EXPECT_NE(result.Error().message.find("builds more members or elements than the stream has bytes"), std::string::npos)
            << name << ": " << result.Error().message;
    }
}

TEST(ObjectGraphText, ChainsOfLibraryRecordsAreBoundedLikeNesting) {
    // A single library record in front of the list is accepted, so the failure below comes from
    // the length of the chain and not from the record type.
    auto one = ObjectGraphText::Deserialize<std::vector<std::int32_t>>(ListBehindLibraries(1));
    ASSERT_TRUE(one.HasValue()) << one.Error().message;
    EXPECT_EQ(one.Value(), (std::vector<std::int32_t>{3, 1}));

    // Deep enough to overflow the stack if each library record recursed without a bound.
    auto deep = ObjectGraphText::Deserialize<std::vector<std::int32_t>>(ListBehindLibraries(20000));
    ASSERT_FALSE(deep.HasValue());
    EXPECT_EQ(deep.Error().kind, DecodeError::Kind::BadStream);
    EXPECT_NE(deep.Error().message.find("records nest deeper than 64"), std::string::npos) << deep.Error().message;
}
