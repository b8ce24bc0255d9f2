/*
 * Reads the saved skin id when the component is created and colours the body from it.
 */
#include "game/ingame/CarSkin.h"

#include "game/data/CharacterSkinSaveData.h"

namespace game {

void CarSkin::OnCreate() {
    std::int32_t skinId = CharacterSkinSaveData::LoadSelectCharacterSkinId();
    engine::MeshRenderer* body = m_bodyRenderer.Get();
    if (body == nullptr || skinId < 1 || skinId > static_cast<std::int32_t>(m_skinColors.size())) return;
    // Ids start at 1, so id 1 takes element 0.
    body->SetColor(m_skinColors[static_cast<std::size_t>(skinId - 1)]);
}

}  // namespace game
