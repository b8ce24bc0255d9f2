#pragma once

#include <string>

#include "engine/content/ComponentRegistry.h"
#include "engine/core/Handle.h"
#include "engine/scene/SceneObject.h"
#include "engine/tasks/FrameTask.h"
#include "engine/ui/TextLabel.h"
#include "game/framework/SingletonComponent.h"
#include "game/title/SkinSelectViewController.h"
#include "game/title/StartViewController.h"
#include "game/title/TitleViewType.h"

namespace game {

// The title screen: the point balance, the stage preview and the two views (start and skins).
class TitleManager : public SingletonComponent<TitleManager> {
public:
    static constexpr const char* kBgmName = "Varnel_OutGame";
    static constexpr const char* kStagePathFormat = "Stage/Stage_{0:03d}";

    static void Describe(engine::ComponentDescriptor<TitleManager>& d) {
        d.Field("_pointText", &TitleManager::_pointText)
            .Field("_startViewController", &TitleManager::_startViewController)
            .Field("_skinSelectViewController", &TitleManager::_skinSelectViewController)
            .Field("_stageRoot", &TitleManager::_stageRoot);
    }

    // Called by the title scene's entry: starts the music and the set-up.
    void Initialize();
    // The set-up: saved defaults, points, stage preview, both views, the loading screen
    // hidden; then the fade-in.
    engine::FrameTask InitializeRoutine();
    // Shows the point balance as a decimal number.
    void UpdatePointCount();
    void ChangeView(TitleViewType viewType);
    // The preview of the saved stage under the stage root. A stage without a preview is
    // logged and shows none; the rest of the title goes on.
    void CreateStage();
    void CheckUserData();
    // Fades out and loads the in-game scene.
    engine::FrameTask TransitionInGameRoutine();

    static std::string StagePreviewPath(int stageId);

private:
    // The set-up scene's loading screen would cover the title and take its touches.
    void HideLoadingScreen();

    engine::Handle<engine::TextLabel> _pointText;
    engine::Handle<StartViewController> _startViewController;
    engine::Handle<SkinSelectViewController> _skinSelectViewController;
    engine::Handle<engine::SceneObject> _stageRoot;
};

}  // namespace game
