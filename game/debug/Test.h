#pragma once

#include "engine/content/ComponentRegistry.h"
#include "engine/scene/Component.h"

namespace game {

// An empty developer component whose button does nothing.
class Test : public engine::Component {
public:
    static void Describe(engine::ComponentDescriptor<Test>& d) { d.Operation("OnClickButton", &Test::OnClickButton); }

    void OnClickButton() {}
};

}  // namespace game
