#pragma once

#include "game/data/MasterDataBase.h"
#include "game/data/MasterDataError.h"

#include "engine/core/TypeName.h"

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <typeindex>
#include <vector>

namespace engine {
class ResourceFolder;
}

namespace game {

// The registry of master data: every record of every kind, read once at start-up from the
// CSV resources of the resource folder "Csv". Main thread only.
class MasterDataManager {
public:
    static constexpr const char* kCsvFolder = "Csv";

    // Loads the registry; a failure is written to the log as an error and false returned
    // (the kinds read before the failing resource stay loaded).
    static bool Initialize();
    // The same, returning the failure's text instead of logging it.
    static std::optional<std::string> TryInitialize();

    // Reads every text resource of "Csv", in the folder's order: the resource name +
    // "MasterData" names the kind (MasterDataFactoryTable); each row after the header becomes
    // one record. A class that is not master data logs "<kind> is not MasterData" once per
    // row and yields an empty list. Throws MasterDataError, naming the resource and row, for a
    // name that names no kind, a row that does not parse or has too few fields, a kind loaded
    // twice, or two files of one name with different extensions (naming both); the resources
    // after it are not loaded.
    static void LoadMasterData();

    // A new list of the records of kind T in row order (the records are shared). Throws
    // MasterDataError when the kind was never loaded.
    template <typename T>
    static std::vector<std::shared_ptr<T>> GetData() {
        const auto& records = RecordsOf(std::type_index(typeid(T)), engine::TypeName<T>());
        std::vector<std::shared_ptr<T>> list;
        list.reserve(records.size());
        for (const auto& record : records) list.push_back(std::static_pointer_cast<T>(record));
        return list;
    }

    // True when kind T was loaded (its CSV existed).
    template <typename T>
    static bool IsLoaded() {
        return _masterDataDictionary().count(std::type_index(typeid(T))) != 0;
    }

    // Forgets every kind (tests, tools).
    static void Clear();

private:
    static const std::vector<std::shared_ptr<MasterDataBase>>& RecordsOf(std::type_index type, const std::string& typeName);
    static void LoadResource(const std::string& resourceName, const std::string& text);
    static void RefuseSharedPath(const engine::ResourceFolder& resources, const std::string& resourcePath);
    static std::map<std::type_index, std::vector<std::shared_ptr<MasterDataBase>>>& _masterDataDictionary();
};

}  // namespace game
