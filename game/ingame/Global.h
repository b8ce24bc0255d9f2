#pragma once

#include "engine/content/ComponentRegistry.h"
#include "game/framework/SingletonComponent.h"
#include "game/ingame/GlobalParam.h"

namespace game {

// Holds the tuning asset for everyone, and the run-time switch that fades the driving HUD.
class Global : public SingletonComponent<Global> {
public:
    // The tuning asset the boot scene gives Global; tools that run without scenes load it here.
    static constexpr const char* kParamResource = "Param/GlobalParam";

    // When true the driving HUD is drawn nearly transparent; flipped by the debug menu, not saved.
    inline static bool IsDisableHUD = false;

    // The tuning asset of the live Global. Read it each time; never keep a copy. nullptr (with
    // the singleton's "Type : Global" error) when no Global is alive: the reader must stop.
    static GlobalParam* Param();

    static void Describe(engine::ComponentDescriptor<Global>& d) { d.Field("m_globalParam", &Global::m_globalParam); }

    // Tests and tools set the asset directly.
    void SetGlobalParam(engine::AssetRef<GlobalParam> param) { m_globalParam = std::move(param); }

private:
    engine::AssetRef<GlobalParam> m_globalParam;
};

}  // namespace game
