#pragma once

#include "engine/serialization/DecodeResult.h"

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// Standard Base64 (alphabet A-Z a-z 0-9 + /, "=" padding, no line breaks).
class Base64 {
public:
    static std::string Encode(std::span<const std::uint8_t> bytes);
    // Strict about the alphabet, the padding and the length; ASCII white space between
    // characters is skipped, as conforming readers do. The error names the offending position.
    static DecodeResult<std::vector<std::uint8_t>> Decode(std::string_view text);
};

}  // namespace engine
