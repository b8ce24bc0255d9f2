#pragma once

#include "engine/animation/Animator.h"
#include "engine/content/ComponentRegistry.h"
#include "engine/scene/Component.h"

#include <string>

namespace game {

// Marks its object's animator as a member of a synchronised group (see SyncAnimator).
class SyncAnimatorElement : public engine::Component {
public:
    static void Describe(engine::ComponentDescriptor<SyncAnimatorElement>& d) {
        d.Field("_key", &SyncAnimatorElement::_key);
    }

    const std::string& GetKey() const { return _key; }
    void SetKey(std::string key) { _key = std::move(key); }
    // The animator on this element's own object, or nullptr.
    engine::Animator* GetAnimator() const;

private:
    std::string _key;
};

}  // namespace game
