#pragma once

#include <string>

#include "engine/animation/Animator.h"
#include "engine/content/ComponentRegistry.h"
#include "engine/core/Handle.h"
#include "engine/core/Log.h"
#include "engine/scene/Component.h"
#include "game/title/DialogArgumentBase.h"

namespace game {

// A dialog made from a template when it opens and destroyed when it closes (DialogManager).
class DialogBase : public engine::Component {
public:
    static constexpr const char* kShowStateName = "Show";
    static constexpr const char* kDifferentArgFormat = "{0} is different arg";

    // Receives the argument given to DialogManager::Open (may be empty).
    virtual void Initialize(DialogArgument argumentBase) = 0;
    // Starts the "Show" animation when the dialog has an animator.
    virtual void Show();
    // Runs when the manager closes the dialog (not when it removes all dialogs).
    virtual void OnCloseEvent() = 0;

    // The fields every dialog has; called first by each dialog's Describe.
    template <typename T>
    static engine::ComponentDescriptor<T>& DescribeBase(engine::ComponentDescriptor<T>& d) {
        return d.Field("_animator", static_cast<engine::Handle<engine::Animator> T::*>(&DialogBase::_animator));
    }

    // The argument as a T, or empty with the error "<what was given> is different arg".
    template <typename T>
    static std::shared_ptr<T> ConvertArg(const DialogArgument& argumentBase) {
        auto converted = std::dynamic_pointer_cast<T>(argumentBase);
        if (!converted) engine::Log::ErrorFormat(kDifferentArgFormat, Describe(argumentBase));
        return converted;
    }

protected:
    engine::Handle<engine::Animator> _animator;

private:
    static std::string Describe(const DialogArgument& argument);
};

}  // namespace game
