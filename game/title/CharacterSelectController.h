#pragma once

#include <memory>
#include <vector>

#include "engine/content/ComponentRegistry.h"
#include "engine/content/ObjectTemplate.h"
#include "engine/core/Handle.h"
#include "engine/scene/Component.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutRect.h"
#include "game/data/CharacterSkinMasterData.h"

namespace game {

class CharacterSkinNodeController;

// The skin list: one node per skin of the master data, cheapest first, and the large preview
// of the selected skin.
class CharacterSelectController : public engine::Component {
public:
    static constexpr const char* kPreviewAnimation = "Idle";
    static constexpr const char* kNoSpriteFormat = "{0} is not found";

    static void Describe(engine::ComponentDescriptor<CharacterSelectController>& d) {
        d.Field("_nodeRoot", &CharacterSelectController::_nodeRoot)
            .Field("_nodeTemplate", &CharacterSelectController::_nodeTemplate)
            .Field("_playerSpriteRenderer", &CharacterSelectController::_playerSpriteRenderer);
    }

    // Builds the nodes once, then applies the saved selection. A saved id that matches no
    // skin turns every select icon off and leaves the saved id and the preview as they are.
    void Initialize();
    // Moves the select icon to the record's node, saves the selection and shows its preview.
    void ChangeSkin(const std::shared_ptr<const CharacterSkinMasterData>& characterSkinMasterData);

    const std::vector<engine::Handle<CharacterSkinNodeController>>& Nodes() const { return _nodeList; }

    // Price ascending, ties by id ascending.
    static void SortForList(std::vector<std::shared_ptr<CharacterSkinMasterData>>& records);

private:
    engine::Handle<engine::LayoutRect> _nodeRoot;
    std::shared_ptr<engine::ObjectTemplate> _nodeTemplate;
    engine::Handle<engine::Image> _playerSpriteRenderer;
    std::vector<engine::Handle<CharacterSkinNodeController>> _nodeList;
};

}  // namespace game
