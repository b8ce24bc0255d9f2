#include "engine/content/QuickJsonReader.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <iterator>

namespace engine {

namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// One test a byte: space, tab, line feed and carriage return as bits of one word.
bool IsSpace(char c) {
    constexpr std::uint64_t kSpace = (1ull << ' ') | (1ull << '\t') | (1ull << '\n') | (1ull << '\r');
    auto byte = static_cast<unsigned char>(c);
    return byte <= ' ' && ((kSpace >> byte) & 1u) != 0;
}

// A byte of a number or word.
bool IsTokenByte(char c) {
    return !IsSpace(c) && c != '"' && c != ',' && c != ':' && c != '[' && c != ']' && c != '{' && c != '}';
}

}  // namespace

std::optional<nlohmann::json> QuickJsonReader::Read(std::string_view text) {
    QuickJsonReader reader(text);
    nlohmann::json document;
    reader.SkipSpace();
    if (!reader.Value(document, 0)) return std::nullopt;
    reader.SkipSpace();
    if (reader.m_at != reader.m_end) return std::nullopt;
    return document;
}

bool QuickJsonReader::ReadValue(nlohmann::json& out) {
    SkipSpace();
    return Value(out, 0);
}

bool QuickJsonReader::ReadString(std::string& out) {
    SkipSpace();
    return m_at != m_end && *m_at == '"' && String(out);
}

bool QuickJsonReader::ReadNumber(double& out) {
    SkipSpace();
    nlohmann::json number;
    if (m_at == m_end || !Number(number)) return false;
    out = number.get<double>();
    return true;
}

void QuickJsonReader::SkipSpace() {
    while (m_at != m_end && IsSpace(*m_at)) ++m_at;
}

bool QuickJsonReader::SkimValue(std::string_view& out, std::size_t limit) {
    SkipSpace();
    const char* start = m_at;
    const char* stop = m_end - m_at > static_cast<std::ptrdiff_t>(limit) ? m_at + limit : m_end;
    int depth = 0;
    while (m_at != stop) {
        char c = *m_at;
        if (c == '"') {
            for (++m_at; m_at < stop && *m_at != '"'; ++m_at) {
                if (*m_at == '\\' && m_at + 1 < stop) ++m_at;
            }
            if (m_at >= stop) return false;
            ++m_at;
        } else if (c == '[' || c == '{') {
            ++depth;
            ++m_at;
        } else if (c == ']' || c == '}') {
            if (depth-- == 0) break;
            ++m_at;
        } else if (depth == 0 && (c == ',' || c == ':' || IsSpace(c))) {
            break;
        } else {
            ++m_at;
        }
        if (depth == 0 && !IsTokenByte(c)) break;  // a whole string, array or object
    }
    // Stopped by the limit: whatever comes after may still belong to the value.
    if (m_at == stop && stop != m_end) return false;
    out = std::string_view(start, static_cast<std::size_t>(m_at - start));
    return !out.empty();
}

// Skips space, then takes `expected` if it comes next.
bool QuickJsonReader::Next(char expected) {
    SkipSpace();
    if (m_at == m_end || *m_at != expected) return false;
    ++m_at;
    return true;
}

bool QuickJsonReader::Value(nlohmann::json& out, int depth) {
    if (m_at == m_end) return false;
    switch (*m_at) {
        case '{':
            return depth < kMaxDepth && Object(out, depth + 1);
        case '[':
            return depth < kMaxDepth && Array(out, depth + 1);
        case '"': {
            std::string text;
            if (!String(text)) return false;
            out = std::move(text);
            return true;
        }
        case 't':
            out = true;
            return Word("true");
        case 'f':
            out = false;
            return Word("false");
        case 'n':
            out = nullptr;
            return Word("null");
        default:
            return Number(out);
    }
}

bool QuickJsonReader::Object(nlohmann::json& out, int depth) {
    ++m_at;  // '{'
    out = nlohmann::json::object();
    auto& members = out.get_ref<nlohmann::json::object_t&>();
    if (Next('}')) return true;
    do {
        SkipSpace();
        std::string key;
        if (m_at == m_end || *m_at != '"' || !String(key) || !Next(':')) return false;
        SkipSpace();
        // A repeated key keeps its last value, as the general parser does.
        if (!Value(members[std::move(key)], depth)) return false;
    } while (Next(','));
    return Next('}');
}

bool QuickJsonReader::Array(nlohmann::json& out, int depth) {
    ++m_at;  // '['
    // The elements gather on one stack shared by every level, so that each array is allocated
    // once, at its size (most are three or four numbers).
    const std::size_t first = m_elements.size();
    if (!Next(']')) {
        do {
            SkipSpace();
            nlohmann::json element;
            if (!Value(element, depth)) return false;
            m_elements.push_back(std::move(element));
        } while (Next(','));
        if (!Next(']')) return false;
    }
    auto begin = m_elements.begin() + static_cast<std::ptrdiff_t>(first);
    out = nlohmann::json::array_t(std::make_move_iterator(begin), std::make_move_iterator(m_elements.end()));
    m_elements.erase(begin, m_elements.end());
    return true;
}

bool QuickJsonReader::String(std::string& out) {
    const char* start = ++m_at;  // past '"'
    for (; m_at != m_end; ++m_at) {
        auto c = static_cast<unsigned char>(*m_at);
        if (c == '"') {
            out.assign(start, m_at);
            ++m_at;
            return true;
        }
        // Escapes, control characters and UTF-8 (which the general parser checks) are left to it.
        if (c == '\\' || c < 0x20 || c >= 0x80) return false;
    }
    return false;
}

// Most content numbers are short decimals ("0.95", "-6.99"): digits and a point, no exponent.
// With at most 15 digits the digits are an exact double, and so is the power of ten (10^15 at most);
// one correctly rounded division then gives the correctly rounded value, the very double a full
// conversion finds. The digits are gathered while the number is scanned; anything longer, or
// with an exponent, is left to the full conversion.
bool QuickJsonReader::Number(nlohmann::json& out) {
    constexpr int kMaxShortDigits = 15;
    static constexpr double kPowersOfTen[kMaxShortDigits + 1] = {1e0, 1e1, 1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                                                 1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};
    const char* start = m_at;
    bool negative = *m_at == '-';
    if (negative) ++m_at;
    if (m_at == m_end || !IsDigit(*m_at)) return false;
    std::uint64_t digits = 0;
    int count = 0;
    auto gather = [&] {
        if (++count <= kMaxShortDigits) digits = digits * 10 + static_cast<std::uint64_t>(*m_at - '0');
        ++m_at;
    };
    if (*m_at == '0') {
        gather();
    } else {
        while (m_at != m_end && IsDigit(*m_at)) gather();
    }
    bool integer = true;
    int fraction = 0;
    if (m_at != m_end && *m_at == '.') {
        integer = false;
        ++m_at;
        if (m_at == m_end || !IsDigit(*m_at)) return false;
        const int before = count;
        while (m_at != m_end && IsDigit(*m_at)) gather();
        fraction = count - before;
    }
    bool exponent = false;
    if (m_at != m_end && (*m_at == 'e' || *m_at == 'E')) {
        integer = false;
        exponent = true;
        ++m_at;
        if (m_at != m_end && (*m_at == '+' || *m_at == '-')) ++m_at;
        if (m_at == m_end || !IsDigit(*m_at)) return false;
        while (m_at != m_end && IsDigit(*m_at)) ++m_at;
    }
    // The general parser keeps integers as signed when negative, unsigned otherwise, and reads
    // an integer too wide for 64 bits as a float: that rare case is left to it.
    if (integer && negative) {
        std::int64_t value = 0;
        if (std::from_chars(start, m_at, value).ec != std::errc()) return false;
        out = value;
        return true;
    }
    if (integer) {
        std::uint64_t value = 0;
        if (std::from_chars(start, m_at, value).ec != std::errc()) return false;
        out = value;
        return true;
    }
    if (!exponent && count <= kMaxShortDigits) {
        double magnitude = static_cast<double>(digits) / kPowersOfTen[fraction];
        out = negative ? -magnitude : magnitude;
        return true;
    }
    double value = 0.0;
    if (std::from_chars(start, m_at, value).ec != std::errc() || !std::isfinite(value)) return false;
    out = value;
    return true;
}

bool QuickJsonReader::Word(std::string_view word) {
    if (static_cast<std::size_t>(m_end - m_at) < word.size() || std::string_view(m_at, word.size()) != word) {
        return false;
    }
    m_at += word.size();
    return true;
}

}  // namespace engine
