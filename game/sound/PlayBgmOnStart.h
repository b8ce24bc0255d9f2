#pragma once

#include "engine/content/ComponentRegistry.h"
#include "engine/scene/Component.h"

#include <string>

namespace game {

// Starts the background music when its scene starts, unless that clip already plays (so a
// reloaded scene carries on with the music instead of restarting it).
class PlayBgmOnStart : public engine::Component {
public:
    static void Describe(engine::ComponentDescriptor<PlayBgmOnStart>& d) {
        d.Field("m_clipName", &PlayBgmOnStart::m_clipName).Field("m_volume", &PlayBgmOnStart::m_volume);
    }

    void OnBeforeFirstFrame() override;

private:
    std::string m_clipName;
    float m_volume = 1.0f;  // 0..1
};

}  // namespace game
