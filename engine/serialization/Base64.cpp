/*
 * Converts bytes to Base64 text and back, three bytes against four characters at a time. Encode
 * indexes the alphabet with six-bit values, while Decode looks characters up in a table built from
 * that same alphabet at compile time. Decode stops at the first rule broken and returns an error
 * instead of partial bytes.
 */
#include "engine/serialization/Base64.h"

#include <array>
#include <fmt/format.h>

namespace engine {

namespace {

constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
// The markers are negative so that they can't be mistaken for the values 0 to 63.
constexpr std::int8_t kInvalid = -1;
constexpr std::int8_t kPadding = -2;
constexpr std::int8_t kSpace = -3;

constexpr std::array<std::int8_t, 256> MakeDecodeTable() {
    std::array<std::int8_t, 256> table{};
    for (auto& entry : table) entry = kInvalid;
    for (int i = 0; i < 64; ++i) table[static_cast<unsigned char>(kAlphabet[i])] = static_cast<std::int8_t>(i);
    table['='] = kPadding;
    for (char c : {' ', '\t', '\n', '\r', '\f', '\v'}) table[static_cast<unsigned char>(c)] = kSpace;
    return table;
}

constexpr std::array<std::int8_t, 256> kDecodeTable = MakeDecodeTable();

DecodeError Base64Error(std::string message) {
    return MakeDecodeError(DecodeError::Kind::BadBase64, std::move(message));
}

}  // namespace

std::string Base64::Encode(std::span<const std::uint8_t> bytes) {
    std::string text;
    // Rounds up to whole groups: 4 bytes give 6 / 3 * 4 = 8 characters, and no bytes give an empty
    // text.
    text.resize((bytes.size() + 2) / 3 * 4);
    std::size_t out = 0;
    std::size_t i = 0;
    for (; i + 3 <= bytes.size(); i += 3) {
        const std::uint32_t triple = (bytes[i] << 16) | (bytes[i + 1] << 8) | bytes[i + 2];
        text[out++] = kAlphabet[(triple >> 18) & 63];
        text[out++] = kAlphabet[(triple >> 12) & 63];
        text[out++] = kAlphabet[(triple >> 6) & 63];
        text[out++] = kAlphabet[triple & 63];
    }
    const std::size_t rest = bytes.size() - i;
    if (rest > 0) {
        // One byte left over gives two characters and "==", two give three and "=". The single
        // byte "M" becomes "TQ==".
        const std::uint32_t triple = (bytes[i] << 16) | (rest == 2 ? bytes[i + 1] << 8 : 0);
        text[out++] = kAlphabet[(triple >> 18) & 63];
        text[out++] = kAlphabet[(triple >> 12) & 63];
        text[out++] = rest == 2 ? kAlphabet[(triple >> 6) & 63] : '=';
        text[out++] = '=';
    }
    return text;
}

DecodeResult<std::vector<std::uint8_t>> Base64::Decode(std::string_view text) {
    std::vector<std::uint8_t> bytes;
    bytes.reserve(text.size() / 4 * 3);
    std::uint32_t quad = 0;
    int filled = 0;
    int padding = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        // The cast keeps characters above 127 from becoming negative indexes.
        const std::int8_t code = kDecodeTable[static_cast<unsigned char>(text[i])];
        if (code == kSpace) continue;
        if (code == kInvalid) return Base64Error(fmt::format("character {} at offset {} is not Base64", static_cast<int>(static_cast<unsigned char>(text[i])), i));
        if (code == kPadding) {
            // Padding may only be the third or fourth character of a group. This also refuses "="
            // after a finished group, where filled is 0 again.
            if (filled < 2) return Base64Error(fmt::format("misplaced padding at offset {}", i));
            ++padding;
            ++filled;
        } else {
            if (padding > 0) return Base64Error(fmt::format("data after padding at offset {}", i));
            quad = (quad << 6) | static_cast<std::uint32_t>(code);
            ++filled;
        }
        if (filled == 4) {
            // Zeros take the place of the padded values. For "TQ==" quad is 19 * 64 + 16 = 1232;
            // shifted by 12 bits, its top byte is 77, "M".
            quad <<= 6 * padding;
            bytes.push_back(static_cast<std::uint8_t>(quad >> 16));
            if (padding < 2) bytes.push_back(static_cast<std::uint8_t>(quad >> 8));
            if (padding < 1) bytes.push_back(static_cast<std::uint8_t>(quad));
            quad = 0;
            filled = 0;
            if (padding > 0) padding = 3;  // nothing may follow a padded group
        }
    }
    // Unpadded endings are refused: "TWF" leaves 3 characters over.
    if (filled != 0) return Base64Error(fmt::format("length is not a multiple of four ({} characters left over)", filled));
    return bytes;
}

}  // namespace engine
