#pragma once

#include <functional>
#include <memory>

namespace game {

// What a caller hands to a dialog it opens. The close action (may be empty) is run by the
// dialogs that honour it when they close.
class DialogArgumentBase {
public:
    using Action = std::function<void()>;

    explicit DialogArgumentBase(Action closeAction = {}) : m_closeAction(std::move(closeAction)) {}
    virtual ~DialogArgumentBase() = default;

    const Action& CloseAction() const { return m_closeAction; }

private:
    Action m_closeAction;
};

using DialogArgument = std::shared_ptr<DialogArgumentBase>;

}  // namespace game
