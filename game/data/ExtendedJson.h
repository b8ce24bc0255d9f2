#pragma once

#include "engine/serialization/DecodeResult.h"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include <string>
#include <vector>

namespace game {

// Sequences of objects as sequences of compact JSON texts and back. An element type is
// written and read through its JSON conversions (to_json / from_json found for T).
class ExtendedJson {
public:
    template <typename T>
    static std::vector<std::string> ToJsonEnumerable(const std::vector<T>& enumerable) {
        std::vector<std::string> jsons;
        jsons.reserve(enumerable.size());
        for (const T& element : enumerable) jsons.push_back(nlohmann::json(element).dump());
        return jsons;
    }

    // A text that is not JSON or does not fit T is an error naming its index.
    template <typename T>
    static engine::DecodeResult<std::vector<T>> FromJsonEnumrable(const std::vector<std::string>& jsons) {
        std::vector<T> values;
        values.reserve(jsons.size());
        for (std::size_t i = 0; i < jsons.size(); ++i) {
            try {
                values.push_back(nlohmann::json::parse(jsons[i]).template get<T>());
            } catch (const nlohmann::json::exception& error) {
                return engine::MakeDecodeError(engine::DecodeError::Kind::BadText,
                                               fmt::format("JSON text {}: {}", i, error.what()));
            }
        }
        return values;
    }
};

}  // namespace game
