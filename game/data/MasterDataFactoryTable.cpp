/*
 * Maps each kind name to a record type and a function that makes an empty record of it; the loader
 * looks kinds up here, and Register and Unregister change the same map.
 */
#include "game/data/MasterDataFactoryTable.h"

#include "game/data/CharacterSkinMasterData.h"

namespace game {

// The table is built on first use, so a Register call made during static initialization elsewhere
// still adds to the filled map.
std::map<std::string, MasterDataFactoryTable::Entry>& MasterDataFactoryTable::Table() {
    static std::map<std::string, Entry> table = [] {
        std::map<std::string, Entry> kinds;
        kinds.emplace("CharacterSkinMasterData",
                      Entry{std::type_index(typeid(CharacterSkinMasterData)),
                            [] { return std::shared_ptr<MasterDataBase>(std::make_shared<CharacterSkinMasterData>()); }});
        return kinds;
    }();
    return table;
}

const MasterDataFactoryTable::Entry* MasterDataFactoryTable::Find(const std::string& kindName) {
    auto it = Table().find(kindName);
    return it == Table().end() ? nullptr : &it->second;
}

}  // namespace game
