// Reads any stream as each stored list type; what reads is written again and reads back equal.
#include "FuzzCheck.h"
#include "engine/serialization/Base64.h"
#include "engine/serialization/ObjectGraphText.h"

#include <cstdint>
#include <string>
#include <vector>

namespace {

template <typename T>
void RoundTrip(const std::string& text) {
    auto value = engine::ObjectGraphText::Deserialize<T>(text);
    if (!value) return;
    if (engine::ObjectGraphText::Unwritable(value.Value())) return;
    auto again = engine::ObjectGraphText::Deserialize<T>(engine::ObjectGraphText::Serialize(value.Value()));
    FUZZ_CHECK(again && again.Value() == value.Value());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // The stream's bytes, as the store keeps them in Base64.
    std::string text = engine::Base64::Encode(std::span<const std::uint8_t>(data, size));
    RoundTrip<std::vector<std::int32_t>>(text);
    RoundTrip<std::vector<std::string>>(text);
    RoundTrip<engine::KeyValueList<std::string, std::int32_t>>(text);
    RoundTrip<engine::KeyValueList<std::int32_t, std::string>>(text);
    return 0;
}
