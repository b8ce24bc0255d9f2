/*
 * Turns the text of an input replay into a checked list of timed actions, and writes single
 * actions back in the same form. Each line goes through StripComment and Words into a LineReader,
 * which knows nothing of files. Parse adds the file name and line number to the reader's errors
 * and checks the rules that span lines: times in order and nothing after 'end'. The first bad line
 * throws, so a script is returned only when the whole text was accepted. The name tables serve
 * both reading and writing, which keeps the two directions in step.
 */
#include "engine/input/ReplayScript.h"

#include <fmt/format.h>

#include <array>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <sstream>

namespace engine {

namespace {

// Indexed by the value of ReplayActionKind, so the order must match the enum: index 2 is both
// "move" and ReplayActionKind::Move.
constexpr const char* kKindNames[] = {"tap", "down", "move", "up", "key", "end"};
constexpr std::array<std::pair<Key, std::string_view>, 9> kKeyNames{{{Key::Back, "back"},
                                                                     {Key::Space, "space"},
                                                                     {Key::Return, "return"},
                                                                     {Key::Left, "left"},
                                                                     {Key::Right, "right"},
                                                                     {Key::Up, "up"},
                                                                     {Key::Down, "down"},
                                                                     {Key::Tab, "tab"},
                                                                     {Key::F1, "f1"}}};
// Must agree with the {:.4f} in FormatLine, or the printed time would be rounded after the cut.
constexpr double kTimeStepsPerSecond = 10000.0;  // four decimals

std::vector<std::string> Words(std::string_view line) {
    std::vector<std::string> words;
    std::istringstream in{std::string(line)};
    // Extraction skips runs of whitespace, including the '\r' of a Windows line ending, so a blank
    // line gives no words.
    for (std::string word; in >> word;) words.push_back(word);
    return words;
}

std::optional<double> Number(const std::string& word) {
    char* end = nullptr;
    double value = std::strtod(word.c_str(), &end);
    // strtod stops at the first character it cannot use, so "12px" fails the end check. "nan",
    // "inf" and overflowing values such as 1e999 fail isfinite.
    if (word.empty() || end != word.c_str() + word.size() || !std::isfinite(value)) return std::nullopt;
    return value;
}

std::optional<ReplayActionKind> KindFromName(std::string_view name) {
    for (std::size_t i = 0; i < std::size(kKindNames); ++i) {
        if (name == kKindNames[i]) return static_cast<ReplayActionKind>(i);
    }
    return std::nullopt;
}

// Reads one line's words; throws a plain message (the caller adds file and line).
class LineReader {
public:
    explicit LineReader(std::vector<std::string> words) : m_words(std::move(words)) {}

    ReplayAction Read() {
        // Needs at least one word; Parse skips empty lines before making a reader.
        if (m_words[0] != "at") Fail(fmt::format("expected 'at TIME ACTION', found '{}'", m_words[0]));
        ReplayAction action;
        action.timeSeconds = ReadTime();
        action.kind = ReadKind();
        switch (action.kind) {
            case ReplayActionKind::Tap:
            case ReplayActionKind::Down:
            case ReplayActionKind::Move:
                action.point = ReadPoint();
                break;
            case ReplayActionKind::Up:
                // A bare "up" leaves the point unset, which differs from a point at 0 0.
                if (m_next < m_words.size()) action.point = ReadPoint();
                break;
            case ReplayActionKind::Key:
                action.key = ReadKey();
                break;
            case ReplayActionKind::End:
                break;
        }
        // Leftover words are an error: "at 1 tap 10 20 30" is refused at '30'.
        if (m_next < m_words.size()) Fail(fmt::format("unexpected '{}' after the action", m_words[m_next]));
        return action;
    }

private:
    [[noreturn]] static void Fail(const std::string& message) { throw ReplayScriptError(message); }

    // The reference points into m_words, which does not change after construction, so it stays
    // valid while the reader lives.
    const std::string& Take(std::string_view what) {
        if (m_next >= m_words.size()) Fail(fmt::format("missing {}", what));
        return m_words[m_next++];
    }
    double ReadTime() {
        const std::string& word = Take("the time in seconds");
        std::optional<double> time = Number(word);
        if (!time || *time < 0.0) Fail(fmt::format("'{}' is not a time in seconds (0 or more)", word));
        return *time;
    }
    ReplayActionKind ReadKind() {
        const std::string& word = Take("the action (tap, down, move, up, key, end)");
        std::optional<ReplayActionKind> kind = KindFromName(word);
        if (!kind) Fail(fmt::format("unknown action '{}' (tap, down, move, up, key, end)", word));
        return *kind;
    }
    double ReadCoordinate(std::string_view what) {
        const std::string& word = Take(what);
        std::optional<double> value = Number(word);
        if (!value) Fail(fmt::format("'{}' is not a number ({})", word, what));
        return *value;
    }
    ReplayPoint ReadPoint() {
        ReplayPoint point;
        // The first word picks the form. "Wheel 0 -60" is a name with an offset, "300 700" an
        // absolute place. With no word left, control falls through to ReadCoordinate, which
        // reports the missing X. A name takes either no offset or both numbers, so "Wheel 5" fails
        // for want of DY.
        if (m_next < m_words.size() && !Number(m_words[m_next])) {
            point.objectName = m_words[m_next++];
            if (m_next >= m_words.size()) return point;  // the centre itself
            point.referencePixels.x = ReadCoordinate("DX in reference pixels");
            point.referencePixels.y = ReadCoordinate("DY in reference pixels");
            return point;
        }
        point.referencePixels.x = ReadCoordinate("X in reference pixels, or an object name");
        point.referencePixels.y = ReadCoordinate("Y in reference pixels");
        return point;
    }
    Key ReadKey() {
        const std::string& word = Take("the key name");
        std::optional<Key> key = ReplayScript::KeyFromName(word);
        if (!key) Fail(fmt::format("unknown key '{}' (back, space, return, left, right, up, down, tab, f1)", word));
        return *key;
    }

    std::vector<std::string> m_words;
    // Starts past word 0, the "at" that Read checks itself.
    std::size_t m_next = 1;
};

std::string_view StripComment(std::string_view line) {
    // The cut comes before the split into words, so a '#' starts a comment even in the middle of a
    // word.
    std::size_t hash = line.find('#');
    return hash == std::string_view::npos ? line : line.substr(0, hash);
}

}  // namespace

ReplayScript ReplayScript::Parse(std::string_view text, const std::string& fileName) {
    ReplayScript script;
    script.m_fileName = fileName;
    std::istringstream in{std::string(text)};
    int lineNumber = 0;
    for (std::string line; std::getline(in, line);) {
        // Counts blank and comment lines too, so messages give the line an editor shows.
        ++lineNumber;
        std::vector<std::string> words = Words(StripComment(line));
        if (words.empty()) continue;
        auto fail = [&](const std::string& message) {
            throw ReplayScriptError(fmt::format("{}:{}: {}", fileName, lineNumber, message));
        };
        // Checked before the line is read, so even a malformed line after 'end' gets this message.
        // Blank lines and comments may still follow.
        if (script.HasEnd()) fail(fmt::format("nothing may follow 'end' (line {})", script.m_actions.back().line));
        ReplayAction action;
        try {
            action = LineReader(std::move(words)).Read();
        } catch (const ReplayScriptError& error) {
            // Puts the place before the reader's plain message, as in "play.txt:3: missing the
            // time in seconds".
            fail(error.what());
        }
        action.line = lineNumber;
        // Equal times are accepted and keep their file order: after 2.5, another 2.5 passes and
        // 2.4 fails.
        if (!script.m_actions.empty() && action.timeSeconds < script.m_actions.back().timeSeconds) {
            const ReplayAction& last = script.m_actions.back();
            fail(fmt::format("time {} goes back (line {} is at {})", action.timeSeconds, last.line, last.timeSeconds));
        }
        script.m_actions.push_back(std::move(action));
    }
    return script;
}

ReplayScript ReplayScript::Load(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) throw ReplayScriptError(fmt::format("{}: cannot read the replay script", file.string()));
    std::ostringstream text;
    text << in.rdbuf();
    return Parse(text.str(), file.string());
}

std::string ReplayScript::Where(const ReplayAction& action) const {
    return fmt::format("{}:{}", m_fileName, action.line);
}

void ReplayScript::CheckObjectNames(const std::function<bool(const std::string&)>& exists) const {
    for (const ReplayAction& action : m_actions) {
        // Actions without a point and absolute points have no name to check, so exists is never
        // called with an empty one.
        if (!action.point || action.point->objectName.empty() || exists(action.point->objectName)) continue;
        throw ReplayScriptError(
            fmt::format("{}: no object named '{}' in any scene or template", Where(action), action.point->objectName));
    }
}

std::string ReplayScript::FormatLine(const ReplayAction& action) {
    // For example 1.23456 becomes 12345.6 steps, is cut to 12345 and prints as 1.2345; rounding
    // would give 1.2346, later than the recorded time.
    double cut = std::floor(action.timeSeconds * kTimeStepsPerSecond) / kTimeStepsPerSecond;
    std::string line = fmt::format("at {:.4f} {}", cut, kKindNames[static_cast<std::size_t>(action.kind)]);
    if (action.kind == ReplayActionKind::Key) line += fmt::format(" {}", KeyName(action.key));
    if (action.point) {
        if (!action.point->objectName.empty()) line += " " + action.point->objectName;
        // Shortest text that reads back as the same number, so a replay touches the same pixel.
        line += fmt::format(" {} {}", action.point->referencePixels.x, action.point->referencePixels.y);
    }
    return line;
}

std::string_view ReplayScript::KeyName(Key key) {
    for (const auto& [each, name] : kKeyNames) {
        if (each == key) return name;
    }
    // A key outside the table has no name that KeyFromName would accept, so a new key needs a
    // table entry before it can be written and read back.
    return "?";
}

std::optional<Key> ReplayScript::KeyFromName(std::string_view name) {
    for (const auto& [key, each] : kKeyNames) {
        // The match is exact, case included: "Back" is not found.
        if (each == name) return key;
    }
    return std::nullopt;
}

}  // namespace engine
