// Decodes any text; what decodes encodes back to a text that decodes to the same bytes, and
// any bytes encode to a text that decodes to them.
#include "FuzzCheck.h"
#include "engine/serialization/Base64.h"

#include <cstdint>
#include <span>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string_view text(reinterpret_cast<const char*>(data), size);
    auto decoded = engine::Base64::Decode(text);
    if (decoded) {
        auto again = engine::Base64::Decode(engine::Base64::Encode(decoded.Value()));
        FUZZ_CHECK(again && again.Value() == decoded.Value());
    }
    std::span<const std::uint8_t> bytes(data, size);
    std::string encoded = engine::Base64::Encode(bytes);
    FUZZ_CHECK(encoded.size() == (size + 2) / 3 * 4);
    auto back = engine::Base64::Decode(encoded);
    FUZZ_CHECK(back && back.Value() == std::vector<std::uint8_t>(bytes.begin(), bytes.end()));
    return 0;
}
