/*
 * Keeps named groups of animator handles and restarts a whole group at one shared point of its
 * cycle. Both ways of building a group filter the found elements by key and replace the stored
 * list, so a group must be built before it is played and does not follow later scene changes.
 * Playing takes the time from one live member and hands it to the live members of the group.
 */
#include "game/widgets/SyncAnimator.h"

#include "engine/engine/Engine.h"
#include "engine/scene/SceneObject.h"
#include "game/widgets/SyncAnimatorElement.h"

namespace game {

namespace {

void StoreAnimators(const std::vector<SyncAnimatorElement*>& elements, const std::string& key,
                    std::vector<engine::Handle<engine::Animator>>& list) {
    for (SyncAnimatorElement* element : elements) {
        if (element->GetKey() != key) continue;
        // An element without an animator adds an empty handle, which Play skips.
        list.emplace_back(element->GetAnimator());
    }
}

}  // namespace

void SyncAnimator::AddElementList(const std::string& key) {
    std::vector<engine::Handle<engine::Animator>> list;
    StoreAnimators(engine::Engine::Current().Scenes().FindAll<SyncAnimatorElement>(), key, list);
    _animatorDictionary[key] = std::move(list);
}

void SyncAnimator::AddElementList(const std::string& key, engine::PositionNode& node) {
    std::vector<SyncAnimatorElement*> elements;
    node.Owner().GetComponentsInChildren<SyncAnimatorElement>(elements, true);
    std::vector<engine::Handle<engine::Animator>> list;
    StoreAnimators(elements, key, list);
    _animatorDictionary[key] = std::move(list);
}

void SyncAnimator::RemoveElementList(const std::string& key) { _animatorDictionary.erase(key); }

void SyncAnimator::Play(const std::string& key, const std::string& stateName, int layerIndex) {
    auto it = _animatorDictionary.find(key);
    if (it == _animatorDictionary.end()) {
        engine::Log::ErrorFormat(fmt::runtime(kUnknownKeyFormat), key);
        return;
    }
    // Read before the first Play call, so that a restarted member cannot change it. It stays 0
    // when no member is active and enabled, and then the second loop starts nothing.
    float normalizedTime = 0.0f;
    for (const auto& handle : it->second) {
        if (engine::Animator* animator = handle.Get(); animator && animator->IsActiveAndEnabled()) {
            normalizedTime = animator->GetCurrentStateInfo(layerIndex).normalizedTime;
            break;
        }
    }
    for (const auto& handle : it->second) {
        engine::Animator* animator = handle.Get();
        if (animator == nullptr || !animator->IsActiveAndEnabled()) continue;
        animator->Play(stateName, layerIndex, normalizedTime);
    }
}

std::vector<engine::Animator*> SyncAnimator::Group(const std::string& key) const {
    std::vector<engine::Animator*> animators;
    auto it = _animatorDictionary.find(key);
    if (it == _animatorDictionary.end()) return animators;
    // Entries may be null here, because handles are resolved without Play's check.
    for (const auto& handle : it->second) animators.push_back(handle.Get());
    return animators;
}

}  // namespace game
