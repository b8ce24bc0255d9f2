#include "game/sound/AnimationEvent.h"

#include "game/sound/AudioManager.h"

namespace game {

void AnimationEvent::Describe(engine::ComponentDescriptor<AnimationEvent>& descriptor) {
    descriptor.Operation("IntEvent", &AnimationEvent::IntEvent)
        .Operation("FloatEvent", &AnimationEvent::FloatEvent)
        .Operation("StringEvent", &AnimationEvent::StringEvent)
        .Operation("PlaySeEvent", &AnimationEvent::PlaySeEvent);
}

// The actions are copied before the call: a handler may replace itself.
void AnimationEvent::IntEvent(int value) {
    if (auto action = m_intAction) action(value);
}

void AnimationEvent::FloatEvent(float value) {
    if (auto action = m_floatAction) action(value);
}

void AnimationEvent::StringEvent(const std::string& value) {
    if (auto action = m_stringAction) action(value);
}

void AnimationEvent::PlaySeEvent(const std::string& clipName) {
    // Instance has logged the missing manager already.
    if (AudioManager* audio = AudioManager::Instance()) audio->PlaySe(clipName, false, kSeVolume);
}

}  // namespace game
