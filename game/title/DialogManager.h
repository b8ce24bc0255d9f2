#pragma once

#include "engine/core/Handle.h"
#include "engine/scene/SceneObject.h"
#include "game/framework/SingletonComponent.h"

#include <vector>

namespace game {

// The open dialogs. For now only what every scene load needs: removing all of them. The dialog
// framework itself (templates, arguments, close handling) comes with the title screen.
class DialogManager : public SingletonComponent<DialogManager> {
public:
    // Destroys every open dialog without its close handling.
    void RemoveAll();
    int OpenCount() const { return static_cast<int>(m_dialogs.size()); }
    // Registers an object as an open dialog (the dialog framework opens them).
    void Track(engine::SceneObject& dialog) { m_dialogs.emplace_back(&dialog); }

private:
    std::vector<engine::Handle<engine::SceneObject>> m_dialogs;
};

}  // namespace game
