#pragma once

#include "engine/content/ComponentRegistry.h"
#include "engine/platform/Application.h"
#include "engine/core/Handle.h"
#include "engine/scene/SceneObject.h"
#include "engine/tasks/FrameTask.h"

#include <optional>
#include <string>

namespace game {

// The setup scene's starter: keeps its shared objects alive, loads the master data, reports saved
// values the game cannot use as stored, and loads the in-game scene (the title scene when launched
// with the "title" option) through the transition
// manager while driving the loading gauge.
class SetupManager : public engine::Component {
public:
    static constexpr float kGaugeStart = 0.25f;
    static constexpr float kGaugeShare = 0.5f;
    static constexpr const char* kTitleLaunchOption = "title";
    static constexpr const char* kStartFailedFormat = "The game cannot start: {0}";
    static constexpr const char* kMissingSkinsFormat = "{0}/CharacterSkin is not found";

    static void Describe(engine::ComponentDescriptor<SetupManager>& d) {
        d.Field("_dontDestroyObject", &SetupManager::_dontDestroyObject);
    }

    void OnBeforeFirstFrame() override;
    // The build index of the scene the start-up loads after this one.
    static int FirstScene(const engine::Application& app);

    engine::FrameTask CoFade();

private:
    // The master data the game cannot do without; the reason when it cannot be read.
    static std::optional<std::string> LoadMasterData();
    // Stops covered: the loading screen shows the reason and the run fails with it.
    static void StopWith(const std::string& reason);

    engine::Handle<engine::SceneObject> _dontDestroyObject;
};

}  // namespace game
