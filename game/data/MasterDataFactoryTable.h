#pragma once

#include "game/data/MasterDataBase.h"

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <type_traits>
#include <typeindex>

namespace game {

// The record classes the master-data loader can make, by kind name ("CharacterSkinMasterData").
// A registered class that is not a master-data record makes no record (the loader reports it).
class MasterDataFactoryTable {
public:
    struct Entry {
        std::type_index type;
        std::function<std::shared_ptr<MasterDataBase>()> create;  // nullptr result: not master data
    };

    // The game's kinds are in the table from the start.
    static const Entry* Find(const std::string& kindName);

    template <typename T>
    static void Register(const std::string& kindName) {
        Entry entry{std::type_index(typeid(T)), [] {
                        if constexpr (std::is_base_of_v<MasterDataBase, T>) {
                            return std::shared_ptr<MasterDataBase>(std::make_shared<T>());
                        } else {
                            return std::shared_ptr<MasterDataBase>();
                        }
                    }};
        Table().insert_or_assign(kindName, std::move(entry));
    }
    static void Unregister(const std::string& kindName) { Table().erase(kindName); }

private:
    static std::map<std::string, Entry>& Table();
};

}  // namespace game
