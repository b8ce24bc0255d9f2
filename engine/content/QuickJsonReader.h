#pragma once

#include <nlohmann/json.hpp>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// Reads JSON as content files are written (plain ASCII strings, numbers, shallow nesting)
// several times faster than the general parser, building the very same document. It
// declines (nullopt) whatever it does not read plainly: any error, an escape or a non-ASCII
// byte in a string, a byte-order mark, nesting past kMaxDepth, a number out of range. The
// general parser then reads the text, and reports where a broken one breaks.
class QuickJsonReader {
public:
    static constexpr int kMaxDepth = 256;
    static constexpr std::size_t kMaxSkim = 256;

    static std::optional<nlohmann::json> Read(std::string_view text);

    // Reading a document piece by piece, for a reader that keeps only some of it. Each call
    // skips space first; false means the text is not read plainly (or is not what was asked).
    explicit QuickJsonReader(std::string_view text) : m_at(text.data()), m_end(text.data() + text.size()) {}
    bool ReadValue(nlohmann::json& out);
    bool ReadString(std::string& out);
    // A number as the document would hold it, then as a double.
    bool ReadNumber(double& out);
    bool Take(char expected) { return Next(expected); }
    bool AtEnd() {
        SkipSpace();
        return m_at == m_end;
    }
    // The next value's text, the reader left after it; false where no end is found within
    // `limit` bytes. The value is not checked: only a text equal to one that ReadValue took is
    // known to be that value.
    bool SkimValue(std::string_view& out, std::size_t limit = kMaxSkim);
    // Where the reader is, to read again from there.
    const char* Position() const { return m_at; }
    void Rewind(const char* position) { m_at = position; }

private:
    bool Value(nlohmann::json& out, int depth);
    bool Object(nlohmann::json& out, int depth);
    bool Array(nlohmann::json& out, int depth);
    bool String(std::string& out);
    bool Number(nlohmann::json& out);
    bool Word(std::string_view word);
    void SkipSpace();
    bool Next(char expected);

    const char* m_at;
    const char* m_end;
    std::vector<nlohmann::json> m_elements;  // of the arrays being read
};

}  // namespace engine
