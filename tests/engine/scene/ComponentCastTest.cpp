// Look-ups by type remember each concrete type's answer; the remembered answer must be the
// one dynamic_cast gives, for every kind of base.
#include "engine/engine/Engine.h"
#include "engine/scene/ComponentCast.h"
#include "support/TestAssets.h"

#include <gtest/gtest.h>

namespace {

using engine::Component;

struct Listener {
    virtual ~Listener() = default;
    int heard = 0;
};
struct Plain : Component {};
struct Derived : Plain {};
// The interface comes first, so it lies before the component part of the object.
struct Hearing : Listener, Component {};
struct HearingDerived : Hearing {
    double padding[3] = {};
};

TEST(ComponentCastTest, GivesWhatDynamicCastGivesOnEveryLookUpOfEveryType) {
    testing_support::TempAssets assets;
    auto engine = testing_support::MakeEngine(assets.Root());
    engine::SceneObject* object = engine->CreateObject("Object");
    std::vector<Component*> components = {object->AddComponent<Plain>(), object->AddComponent<Derived>(),
                                          object->AddComponent<Hearing>(), object->AddComponent<HearingDerived>(),
                                          object->AddComponent<Hearing>()};
    for (int pass = 0; pass < 2; ++pass) {  // the first asks, the second remembers
        for (Component* component : components) {
            SCOPED_TRACE(typeid(*component).name());
            EXPECT_EQ(engine::ComponentCast<Plain>(component), dynamic_cast<Plain*>(component));
            EXPECT_EQ(engine::ComponentCast<Derived>(component), dynamic_cast<Derived*>(component));
            EXPECT_EQ(engine::ComponentCast<Listener>(component), dynamic_cast<Listener*>(component));
            EXPECT_EQ(engine::ComponentCast<const Hearing>(component), dynamic_cast<const Hearing*>(component));
        }
    }
    EXPECT_EQ(engine::ComponentCast<Plain>(static_cast<Component*>(nullptr)), nullptr);
}

TEST(ComponentCastTest, GetComponentFindsAComponentByAnInterfaceItInherits) {
    testing_support::TempAssets assets;
    auto engine = testing_support::MakeEngine(assets.Root());
    engine::SceneObject* object = engine->CreateObject("Object");
    object->AddComponent<Plain>();
    auto* hearing = object->AddComponent<HearingDerived>();
    for (int pass = 0; pass < 2; ++pass) {
        EXPECT_EQ(object->GetComponent<Listener>(), static_cast<Listener*>(hearing));
        EXPECT_EQ(object->GetComponents<Listener>().size(), 1u);
    }
}

}  // namespace
