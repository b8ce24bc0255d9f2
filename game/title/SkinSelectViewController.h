#pragma once

#include "engine/content/ComponentRegistry.h"
#include "engine/core/Handle.h"
#include "engine/scene/Component.h"

namespace game {

class CharacterSelectController;

// The title's skin view: the skin list and its close button.
class SkinSelectViewController : public engine::Component {
public:
    static void Describe(engine::ComponentDescriptor<SkinSelectViewController>& d);

    void Initialize();
    void OnClickCloseButton();

private:
    engine::Handle<CharacterSelectController> _characterSelectController;
};

}  // namespace game
