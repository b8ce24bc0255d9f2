#pragma once

// A game session that also reaches the dialogs: the open ones, their buttons and the filter.
#include <string>

#include "engine/ui/Button.h"
#include "game/title/AndroidBackKeyManager.h"
#include "game/title/DialogManager.h"
#include "support/GameSession.h"

namespace testing_support {

class DialogSession : public GameSession {
protected:
    game::DialogManager& Dialogs() { return *engine->Scenes().FindFirst<game::DialogManager>(); }
    bool FilterOn() { return Dialogs().Filter()->ActiveSelf(); }
    // The newest open dialog's object, or nullptr.
    engine::SceneObject* TopDialog() {
        const auto& open = Dialogs().OpenDialogs();
        return open.empty() || !open.back() ? nullptr : &open.back()->Owner();
    }
    // A press and release at the centre of an object, one frame each, as a finger would.
    void TapObject(engine::SceneObject* object, const std::string& what) {
        ASSERT_NE(object, nullptr) << what;
        ASSERT_TRUE(object->ActiveInHierarchy()) << what;
        glm::vec2 centre = CentreOf(*object);
        engine->GetInput().QueuePointerDown(centre);
        engine->RunFrame();
        engine->GetInput().QueuePointerUp(centre);
        engine->RunFrame();
    }
    void TapDialogButton(const std::string& path) {
        engine::SceneObject* dialog = TopDialog();
        ASSERT_NE(dialog, nullptr) << "no dialog is open for " << path;
        TapObject(dialog->Find(path), path);
    }
    void PressBack() {
        engine->GetInput().QueueKeyDown(engine::Key::Back);
        engine->RunFrame();
    }
    float TimeScale() { return engine->Clock().TimeScale(); }
};

}  // namespace testing_support
