#pragma once

#include <filesystem>
#include <functional>
#include <glm/glm.hpp>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "engine/input/Input.h"

namespace engine {

// A replay script that cannot be used; the text names the file and the line ("play.txt:3: ...").
class ReplayScriptError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

enum class ReplayActionKind { Tap, Down, Move, Up, Key, End };

// Where a finger goes: the centre of a named scene object's layout rectangle plus an offset, or
// an absolute place. Both in reference pixels (the canvas's 540 × 960 space, Y down from the top left).
struct ReplayPoint {
    std::string objectName;           // empty: referencePixels is absolute
    glm::dvec2 referencePixels{0.0};  // the offset from the object's centre (Y down), or the place itself
};

struct ReplayAction {
    double timeSeconds = 0.0;  // unscaled game time since the start of the run
    ReplayActionKind kind = ReplayActionKind::End;
    std::optional<ReplayPoint> point;  // tap, down and move have one; up may
    Key key = Key::Back;               // for Key
    int line = 0;                      // 1-based line in the file
};

// A script of input at game times, one action a line, times never going back, '#' starting a
// comment:
//   at 2.0 tap StartButton       press and release at the centre of the object named StartButton
//   at 2.5 down Wheel 0 -60      a point is NAME [DX DY], or X Y (a name cannot read as a number)
//   at 2.6 move 300 700
//   at 9.0 up                    up without a point lifts the finger where it is
//   at 9.5 key back              keys: back space return left right up down tab f1
//   at 30 end                    quit in order; nothing may follow it
// Parsing is pure: object names are checked against the content separately (CheckObjectNames).
class ReplayScript {
public:
    // Throws ReplayScriptError naming fileName and the first bad line.
    static ReplayScript Parse(std::string_view text, const std::string& fileName);
    // Reads and parses the file; an unreadable file is a ReplayScriptError naming it.
    static ReplayScript Load(const std::filesystem::path& file);

    const std::vector<ReplayAction>& Actions() const { return m_actions; }
    const std::string& FileName() const { return m_fileName; }
    bool HasEnd() const { return !m_actions.empty() && m_actions.back().kind == ReplayActionKind::End; }
    // The file and line, as error and warning texts name them: "play.txt:3".
    std::string Where(const ReplayAction& action) const;

    // Throws ReplayScriptError at the first action naming an object that exists refuses (a name
    // that no content can ever make).
    void CheckObjectNames(const std::function<bool(const std::string&)>& exists) const;

    // One action as a script line; absolute points only, the time cut (not rounded) to four
    // decimals, so a replay reaches it in the frame it was recorded in.
    static std::string FormatLine(const ReplayAction& action);
    // "back" for Key::Back; KeyFromName is its inverse.
    static std::string_view KeyName(Key key);
    static std::optional<Key> KeyFromName(std::string_view name);

private:
    std::string m_fileName;
    std::vector<ReplayAction> m_actions;
};

}  // namespace engine
