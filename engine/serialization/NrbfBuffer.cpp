#include "engine/serialization/NrbfBuffer.h"

#include <algorithm>
#include <cstring>

namespace engine {

namespace {

constexpr std::size_t kFirstCapacity = 256;
// Texts longer than this go out in pieces of kCharsPerPiece UTF-16 units.
constexpr std::size_t kLargeTextBytes = 256;
constexpr std::size_t kCharsPerPiece = 42;

// The byte length of the next piece of UTF-8 text holding at most kCharsPerPiece UTF-16 units;
// a pair of surrogates is never split.
std::size_t NextPieceLength(std::string_view text) {
    std::size_t bytes = 0;
    std::size_t units = 0;
    while (bytes < text.size()) {
        const auto lead = static_cast<unsigned char>(text[bytes]);
        const std::size_t length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
        const std::size_t unitCount = length == 4 ? 2 : 1;
        if (units + unitCount > kCharsPerPiece) break;
        bytes = std::min(text.size(), bytes + length);
        units += unitCount;
    }
    return bytes;
}

}  // namespace

void NrbfBuffer::EnsureCapacity(std::size_t needed) {
    if (needed <= m_bytes.size()) return;
    std::size_t capacity = std::max({needed, kFirstCapacity, m_bytes.size() * 2});
    m_bytes.resize(capacity, 0);
}

void NrbfBuffer::Write(std::span<const std::uint8_t> bytes) {
    if (bytes.empty()) return;
    EnsureCapacity(m_size + bytes.size());
    std::memcpy(m_bytes.data() + m_size, bytes.data(), bytes.size());
    m_size += bytes.size();
}

void NrbfBuffer::WriteByte(std::uint8_t value) {
    EnsureCapacity(m_size + 1);
    m_bytes[m_size++] = value;
}

void NrbfBuffer::WriteInt32(std::int32_t value) {
    const auto bits = static_cast<std::uint32_t>(value);
    const std::uint8_t bytes[4] = {static_cast<std::uint8_t>(bits), static_cast<std::uint8_t>(bits >> 8),
                                   static_cast<std::uint8_t>(bits >> 16), static_cast<std::uint8_t>(bits >> 24)};
    Write(bytes);
}

void NrbfBuffer::WriteString(std::string_view text) {
    // The prefix goes out byte by byte, the text in one piece, like the writers we match.
    auto length = static_cast<std::uint32_t>(text.size());
    while (length >= 0x80) {
        WriteByte(static_cast<std::uint8_t>(length | 0x80));
        length >>= 7;
    }
    WriteByte(static_cast<std::uint8_t>(length));
    auto writeText = [this](std::string_view piece) {
        Write(std::span(reinterpret_cast<const std::uint8_t*>(piece.data()), piece.size()));
    };
    if (text.size() <= kLargeTextBytes) {
        writeText(text);
        return;
    }
    while (!text.empty()) {
        const std::size_t piece = NextPieceLength(text);
        writeText(text.substr(0, piece));
        text.remove_prefix(piece);
    }
}

}  // namespace engine
