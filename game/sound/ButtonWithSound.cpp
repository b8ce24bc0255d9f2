#include "game/sound/ButtonWithSound.h"

#include "engine/core/Handle.h"
#include "engine/core/Log.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Button.h"
#include "game/sound/AudioManager.h"

namespace game {

void ButtonWithSound::Describe(engine::ComponentDescriptor<ButtonWithSound>& descriptor) {
    descriptor.Field("_seClipName", &ButtonWithSound::_seClipName).Operation("PlaySe", &ButtonWithSound::PlaySe);
}

void ButtonWithSound::OnCreate() {
    auto* button = Owner().GetComponent<engine::Button>();
    if (button == nullptr) {
        engine::Log::ErrorFormat(kButtonNotFoundFormat, Owner().Path());
        return;
    }
    // The button may outlive this component: the listener keeps a handle, not a pointer.
    engine::Handle<ButtonWithSound> self(this);
    button->OnClick().Add([self] {
        if (ButtonWithSound* owner = self.Get()) owner->PlaySe();
    });
}

void ButtonWithSound::PlaySe() {
    // Instance has logged the missing manager already.
    if (AudioManager* audio = AudioManager::Instance()) audio->PlaySe(_seClipName, false, kSeVolume);
}

}  // namespace game
