/*
 * Looks the singleton up on every call, so nothing is cached.
 */
#include "game/ingame/Global.h"

namespace game {

GlobalParam* Global::Param() {
    Global* global = Instance();
    return global ? global->m_globalParam.get() : nullptr;
}

}  // namespace game
