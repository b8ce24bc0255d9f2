#include "game/title/DialogManager.h"

namespace game {

void DialogManager::RemoveAll() {
    for (auto& dialog : m_dialogs) {
        if (engine::SceneObject* object = dialog.Get()) object->Destroy();
    }
    m_dialogs.clear();
}

}  // namespace game
