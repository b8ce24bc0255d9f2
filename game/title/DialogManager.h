#pragma once

#include <memory>
#include <type_traits>
#include <vector>

#include "engine/content/ComponentRegistry.h"
#include "engine/content/ObjectTemplate.h"
#include "engine/core/Handle.h"
#include "engine/core/Log.h"
#include "engine/core/TypeName.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/LayoutRect.h"
#include "game/framework/SingletonComponent.h"
#include "game/title/DialogBase.h"

namespace game {

class ApplicationQuitDialog;
class ContinueDialog;
class PurchaseDialog;
class NoPointDialog;
class ResultDialog;

// The dialogs of every scene: their templates, the filter behind them (on exactly while one is
// open) and the open ones, oldest first. Dialogs are made when opened and destroyed when closed.
class DialogManager : public SingletonComponent<DialogManager> {
public:
    static constexpr const char* kNotFoundFormat = "{0} is not found";

    static void Describe(engine::ComponentDescriptor<DialogManager>& d) {
        d.Field("_filter", &DialogManager::_filter)
            .Field("_dialogRoot", &DialogManager::_dialogRoot)
            .Field("_applicationQuitDialog", &DialogManager::_applicationQuitDialog)
            .Field("_continueDialog", &DialogManager::_continueDialog)
            .Field("_purchaseDialog", &DialogManager::_purchaseDialog)
            .Field("_noPointDialog", &DialogManager::_noPointDialog)
            .Field("_resultDialog", &DialogManager::_resultDialog);
    }

    // Makes a dialog of class T from its template, initialised with the argument and showing.
    // nullptr, with "T is not found", when T has no template.
    template <typename T>
    T* Open(DialogArgument argument) {
        const std::shared_ptr<engine::ObjectTemplate>* slot = TemplateSlot<T>();
        if (slot == nullptr || !*slot) {
            engine::Log::ErrorFormat(kNotFoundFormat, engine::TypeName<T>());
            return nullptr;
        }
        if (engine::SceneObject* filter = _filter.Get()) filter->SetActive(true);
        return dynamic_cast<T*>(Create(**slot, std::move(argument)));
    }
    // Closes one dialog: its close handling runs and it is destroyed. The filter goes off with
    // the last open dialog.
    void Close(DialogBase& dialog);
    // Destroys every open dialog without its close handling and turns the filter off.
    void RemoveAll();
    // The making step behind Open: a copy of the template under the dialog root, initialised,
    // showing and listed. nullptr (logged) when the copy cannot be made or carries no dialog.
    DialogBase* Create(const engine::ObjectTemplate& dialogTemplate, DialogArgument arg);

    int OpenCount() const { return static_cast<int>(_openDialogList.size()); }
    // The open dialogs, oldest first (entries read empty once destroyed).
    const std::vector<engine::Handle<DialogBase>>& OpenDialogs() const { return _openDialogList; }
    engine::SceneObject* Filter() const { return _filter.Get(); }

private:
    static constexpr const char* kNoDialogFormat = "{0} carries no dialog";

    template <typename T>
    const std::shared_ptr<engine::ObjectTemplate>* TemplateSlot() const {
        if constexpr (std::is_same_v<T, ApplicationQuitDialog>) return &_applicationQuitDialog;
        if constexpr (std::is_same_v<T, ContinueDialog>) return &_continueDialog;
        if constexpr (std::is_same_v<T, PurchaseDialog>) return &_purchaseDialog;
        if constexpr (std::is_same_v<T, NoPointDialog>) return &_noPointDialog;
        if constexpr (std::is_same_v<T, ResultDialog>) return &_resultDialog;
        return nullptr;
    }
    void UpdateFilter();

    engine::Handle<engine::SceneObject> _filter;
    engine::Handle<engine::LayoutRect> _dialogRoot;
    std::shared_ptr<engine::ObjectTemplate> _applicationQuitDialog;
    std::shared_ptr<engine::ObjectTemplate> _continueDialog;
    std::shared_ptr<engine::ObjectTemplate> _purchaseDialog;
    std::shared_ptr<engine::ObjectTemplate> _noPointDialog;
    std::shared_ptr<engine::ObjectTemplate> _resultDialog;
    std::vector<engine::Handle<DialogBase>> _openDialogList;
};

}  // namespace game
