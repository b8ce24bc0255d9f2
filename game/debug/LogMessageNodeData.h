#pragma once

#include "game/widgets/IListItemData.h"

#include <functional>
#include <string>
#include <utility>

namespace game {

// One line of the log viewer: the text and stack trace as shown (colour tags included), and
// what a tap on the line does with the stack trace.
class LogMessageNodeData : public IListItemData {
public:
    using ClickAction = std::function<void(const std::string&)>;

    LogMessageNodeData(std::string text, std::string stackTrace, ClickAction onClickAction)
        : Text(std::move(text)), StackTrace(std::move(stackTrace)), OnClickAction(std::move(onClickAction)) {}

    const std::string Text;
    const std::string StackTrace;
    const ClickAction OnClickAction;
};

}  // namespace game
