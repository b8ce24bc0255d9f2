#pragma once

#include "engine/animation/Animator.h"
#include "engine/core/Handle.h"
#include "game/framework/SingletonComponent.h"

#include <map>
#include <string>
#include <vector>

namespace engine {
class PositionNode;
}

namespace game {

// Starts the same state on a group of animators so that they run in step. Groups are
// snapshots built by AddElementList; build a group again after its animators change.
class SyncAnimator : public SingletonComponent<SyncAnimator> {
public:
    static constexpr const char* kUnknownKeyFormat = "{0} is not found";

    // Collects the animators of every element with this key on active objects of the loaded scenes.
    void AddElementList(const std::string& key);
    // Collects the animators of the elements with this key on node and its descendants, inactive ones included.
    void AddElementList(const std::string& key, engine::PositionNode& node);
    void RemoveElementList(const std::string& key);
    // Plays stateName on layerIndex of every active, enabled animator of the group, starting
    // at the normalized time of the first such animator's current state.
    void Play(const std::string& key, const std::string& stateName, int layerIndex);

    // The group as stored (for tests and tools); empty when the key is unknown.
    std::vector<engine::Animator*> Group(const std::string& key) const;

private:
    std::map<std::string, std::vector<engine::Handle<engine::Animator>>> _animatorDictionary;
};

}  // namespace game
