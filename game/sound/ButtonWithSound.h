#pragma once

#include "engine/content/ComponentRegistry.h"
#include "engine/scene/Component.h"

#include <string>

namespace game {

// Plays a sound effect at volume 0.5 through the audio manager whenever the button on its
// own object is clicked. Without a button there it logs "Button is not found on {0}"
// (the object's path) when created and stays silent.
class ButtonWithSound : public engine::Component {
public:
    static constexpr float kSeVolume = 0.5f;
    static constexpr const char* kButtonNotFoundFormat = "Button is not found on {0}";

    static void Describe(engine::ComponentDescriptor<ButtonWithSound>& descriptor);

    const std::string& SeClipName() const { return _seClipName; }
    void SetSeClipName(std::string clipName) { _seClipName = std::move(clipName); }

    // Adds the click listener to the object's button.
    void OnCreate() override;
    // Plays the SE once; without an audio manager only its lookup error is logged.
    void PlaySe();

private:
    std::string _seClipName;
};

}  // namespace game
