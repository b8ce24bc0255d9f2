#pragma once

#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

namespace engine {

// The in-memory stream an object-graph writer fills. Its capacity grows the way conforming
// writers' memory streams grow (256 bytes on the first write, then twice the capacity or the
// size needed, whichever is larger), and the whole capacity is the stored form, zero fill
// included, so that stored texts match other writers byte for byte. Growth depends on the
// size of each write, so callers write in the same pieces those writers do.
class NrbfBuffer {
public:
    void Write(std::span<const std::uint8_t> bytes);
    void WriteByte(std::uint8_t value);
    void WriteInt32(std::int32_t value);
    // 7-bit length prefix (byte count of the UTF-8 text), then the text.
    void WriteString(std::string_view text);

    std::size_t Size() const { return m_size; }
    std::size_t Capacity() const { return m_bytes.size(); }
    // The whole capacity: the records, then zeros.
    std::span<const std::uint8_t> WholeBuffer() const { return m_bytes; }

private:
    void EnsureCapacity(std::size_t needed);

    std::vector<std::uint8_t> m_bytes;  // size() is the capacity
    std::size_t m_size = 0;
};

}  // namespace engine
