#pragma once

#include <functional>
#include <memory>

#include "engine/content/ComponentRegistry.h"
#include "engine/core/Handle.h"
#include "engine/scene/Component.h"
#include "engine/scene/SceneObject.h"
#include "game/data/CharacterSkinMasterData.h"
#include "game/title/ThumbnailController.h"
#include "game/title/ThumbnailData.h"

namespace game {

// One skin of the skin list. Tapping an owned skin selects it; tapping one not owned opens the
// purchase dialog when the points reach its price, the not-enough-points dialog otherwise.
class CharacterSkinNodeController : public engine::Component {
public:
    using ChangeSkinAction = std::function<void(const std::shared_ptr<const game::CharacterSkinMasterData>&)>;
    static constexpr const char* kThumbnailAnimation = "idle";
    static constexpr float kThumbnailSize = 96.0f;

    static void Describe(engine::ComponentDescriptor<CharacterSkinNodeController>& d) {
        d.Field("_thumbnailController", &CharacterSkinNodeController::_thumbnailController)
            .Field("_selectIconObject", &CharacterSkinNodeController::_selectIconObject)
            .Operation("OnClickButton", &CharacterSkinNodeController::OnClickButton);
    }

    void Initialize(std::shared_ptr<const game::CharacterSkinMasterData> characterSkinMasterData, bool isReleased,
                    ChangeSkinAction changeSkinAction);
    std::shared_ptr<ThumbnailData> CreateThumbnailData() const;
    void OnClickButton();
    void ChangeSkin();
    void SetActiveSelectIcon(bool isActive);
    void CreatePurchaseDialog();
    void CreateNoPointDialog();

    const std::shared_ptr<const game::CharacterSkinMasterData>& CharacterSkinMasterData() const { return m_record; }
    bool IsReleased() const { return _isReleased; }
    bool IsSelectIconActive() const { return _selectIconObject && _selectIconObject->ActiveSelf(); }

private:
    // Run by the purchase dialog after it has taken the price from the balance.
    void OnPurchased();

    engine::Handle<ThumbnailController> _thumbnailController;
    engine::Handle<engine::SceneObject> _selectIconObject;
    std::shared_ptr<const game::CharacterSkinMasterData> m_record;
    bool _isReleased = false;
    ChangeSkinAction _changeSkinAction;
    std::shared_ptr<const ThumbnailData> _thumbnailData;
};

}  // namespace game
