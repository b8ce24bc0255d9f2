/*
 * Turns text into vectors in three steps: outer parentheses are trimmed, the rest is split at
 * commas, and each part is parsed as a float. The two public conversions share one template that
 * differs only in the number of parts it demands. A failure in a step ends in the same logged
 * error and a zero vector.
 */
#include "game/framework/StringExtensions.h"

#include "engine/core/Log.h"

#include <cerrno>
#include <cstdlib>
#include <optional>

namespace game {

namespace {

// Parentheses are not matched up: "((1,2" becomes "1,2". The result is a view into the caller's
// characters, so they must outlive it.
std::string_view TrimParentheses(std::string_view text) {
    auto isParenthesis = [](char c) { return c == '(' || c == ')'; };
    while (!text.empty() && isParenthesis(text.front())) text.remove_prefix(1);
    while (!text.empty() && isParenthesis(text.back())) text.remove_suffix(1);
    return text;
}

// A decimal number with optional surrounding blanks; the point is the separator.
std::optional<float> ParseDecimal(const std::string& text) {
    const char* begin = text.c_str();
    char* end = nullptr;
    // strtof does not clear errno on success, so an old ERANGE left here would reject a good
    // number.
    errno = 0;
    float value = std::strtof(begin, &end);
    if (end == begin || errno == ERANGE) return std::nullopt;
    while (*end == ' ' || *end == '\t') ++end;
    // Text left after the number and its blanks fails the whole part, so "1.5x" is not read as
    // 1.5.
    if (*end != '\0') return std::nullopt;
    return value;
}

template <int N>
glm::vec<N, float> ToVector(std::string_view self) {
    std::vector<std::string> parts = StringExtensions::ToSplitCommaValues(TrimParentheses(self));
    glm::vec<N, float> result(0.0f);
    if (parts.size() == static_cast<std::size_t>(N)) {
        bool ok = true;
        for (int i = 0; i < N && ok; ++i) {
            std::optional<float> value = ParseDecimal(parts[static_cast<std::size_t>(i)]);
            ok = value.has_value();
            if (ok) result[i] = *value;
        }
        if (ok) return result;
    }
    engine::Log::Error(StringExtensions::kConversionFailed);
    // A new zero vector rather than result, which may be partly filled: "1,x" has already stored
    // the 1.
    return glm::vec<N, float>(0.0f);
}

}  // namespace

glm::vec2 StringExtensions::ToVector2(std::string_view self) { return ToVector<2>(self); }

glm::vec3 StringExtensions::ToVector3(std::string_view self) { return ToVector<3>(self); }

std::vector<std::string> StringExtensions::ToSplitCommaValues(std::string_view self) {
    std::vector<std::string> parts;
    std::size_t start = 0;
    while (true) {
        std::size_t comma = self.find(',', start);
        // "1,,2" gives "1", "" and "2", and text without a comma gives one part, so the list has
        // at least one element.
        parts.emplace_back(self.substr(start, comma == std::string_view::npos ? std::string_view::npos : comma - start));
        if (comma == std::string_view::npos) break;
        start = comma + 1;
    }
    return parts;
}

}  // namespace game
