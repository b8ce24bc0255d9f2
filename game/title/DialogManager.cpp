/*
 * Creates dialogs from templates, tracks them by handle and keeps the filter in step with the
 * list. Open switches the filter on before calling Create, so each path that leaves Create without
 * a dialog has to recompute it.
 */
#include "game/title/DialogManager.h"

#include <algorithm>

#include "engine/engine/Engine.h"

namespace game {

DialogBase* DialogManager::Create(const engine::ObjectTemplate& dialogTemplate, DialogArgument arg) {
    engine::SceneObject* root = _dialogRoot ? &_dialogRoot->Owner() : nullptr;
    engine::SceneObject* object = engine::Engine::Current().Instantiate(dialogTemplate, root);
    DialogBase* dialog = object ? object->GetComponent<DialogBase>() : nullptr;
    if (dialog == nullptr) {
        if (object != nullptr) {
            engine::Log::ErrorFormat(kNoDialogFormat, dialogTemplate.File());
            object->Destroy();
        }
        UpdateFilter();
        return nullptr;
    }
    dialog->Initialize(std::move(arg));
    dialog->Show();
    _openDialogList.emplace_back(dialog);
    return dialog;
}

void DialogManager::Close(DialogBase& dialog) {
    // The dialog leaves the list before its close handling runs, so that code sees only the
    // others. The filter is updated last and therefore counts a dialog opened during the handling.
    std::erase_if(_openDialogList, [&](const engine::Handle<DialogBase>& open) { return open.Get() == &dialog; });
    dialog.OnCloseEvent();
    dialog.Owner().Destroy();
    UpdateFilter();
}

void DialogManager::RemoveAll() {
    for (auto& dialog : _openDialogList) {
        if (DialogBase* open = dialog.Get()) open->Owner().Destroy();
    }
    _openDialogList.clear();
    UpdateFilter();
}

void DialogManager::UpdateFilter() {
    if (engine::SceneObject* filter = _filter.Get()) filter->SetActive(!_openDialogList.empty());
}

}  // namespace game
