/*
 * Turns the CSV text resources of one folder into lists of records, kept in a process-wide map
 * keyed by record type. For each resource, loading first refuses a path shared by two files, then
 * derives the kind name, finds its maker in MasterDataFactoryTable, and fills one record per data
 * row. A failure travels as a MasterDataError up to TryInitialize, which turns it into text, and
 * Initialize logs that text. GetData works only after a load, and a second load needs Clear first,
 * because a kind already in the map is refused.
 */
#include "game/data/MasterDataManager.h"

#include "engine/content/Asset.h"
#include "engine/content/ResourceFolder.h"
#include "engine/core/Log.h"
#include "engine/engine/Engine.h"
#include "game/data/CsvManager.h"
#include "game/data/MasterDataFactoryTable.h"

#include <fmt/format.h>

#include <stdexcept>

namespace game {

namespace {

constexpr const char* kKindSuffix = "MasterData";
constexpr const char* kNotMasterDataLog = " is not MasterData";
// "{0}" and "{1}" are the two files, "{2}" the kind both name.
constexpr const char* kKindInTwoFiles = "{0} and {1} both hold the master data {2}";

// Takes what follows the last slash: "Csv/CharacterSkin" gives "CharacterSkin", which with the
// suffix becomes the kind name "CharacterSkinMasterData". A path without a slash is returned
// whole.
std::string ResourceName(const std::string& resourcePath) {
    const std::size_t slash = resourcePath.find_last_of('/');
    return slash == std::string::npos ? resourcePath : resourcePath.substr(slash + 1);
}

}  // namespace

// The key must be the exact type of the records in its list, because GetData casts them with
// static_pointer_cast, which checks nothing at run time. Register keeps this true by taking the
// type and the maker from the same T.
std::map<std::type_index, std::vector<std::shared_ptr<MasterDataBase>>>& MasterDataManager::_masterDataDictionary() {
    static std::map<std::type_index, std::vector<std::shared_ptr<MasterDataBase>>> dictionary;
    return dictionary;
}

bool MasterDataManager::Initialize() {
    const std::optional<std::string> failure = TryInitialize();
    if (failure) engine::Log::Error(*failure);
    return !failure;
}

// Only MasterDataError becomes text; an exception of another type passes through to the caller.
std::optional<std::string> MasterDataManager::TryInitialize() {
    try {
        LoadMasterData();
        return std::nullopt;
    } catch (const MasterDataError& error) {
        return std::string(error.what());
    }
}

void MasterDataManager::LoadMasterData() {
    auto& resources = engine::Engine::Current().Resources();
    for (const auto& asset : resources.LoadAll<engine::TextAsset>(MasterDataManager::kCsvFolder)) {
        RefuseSharedPath(resources, asset->ResourcePath());
        LoadResource(asset->ResourcePath(), asset->Text());
    }
}

// Files of one name with different extensions would load as one resource, hiding the other.
void MasterDataManager::RefuseSharedPath(const engine::ResourceFolder& resources, const std::string& resourcePath) {
    const auto files = resources.FilesOf<engine::TextAsset>(resourcePath);
    if (files.size() < 2) return;
    // Paths are shown relative to the resource root with forward slashes, so the message reads the
    // same on every platform.
    const auto shown = [&](const std::filesystem::path& file) {
        return file.lexically_relative(resources.Root()).generic_string();
    };
    throw MasterDataError(fmt::format(fmt::runtime(kKindInTwoFiles), shown(files[0]), shown(files[1]),
                                      ResourceName(resourcePath) + kKindSuffix));
}

void MasterDataManager::LoadResource(const std::string& resourcePath, const std::string& text) {
    const std::string kindName = ResourceName(resourcePath) + kKindSuffix;
    const MasterDataFactoryTable::Entry* entry = MasterDataFactoryTable::Find(kindName);
    if (entry == nullptr) throw MasterDataError(fmt::format("{}: no record kind is named {}", resourcePath, kindName));
    const std::vector<CsvManager::Row> rows = CsvManager::CreateRowDataList(text);
    // Records gather in a local list and enter the map only after the last row has parsed, so a
    // failing row leaves no half-filled kind behind.
    std::vector<std::shared_ptr<MasterDataBase>> records;
    // Row 0 is the header. A text with only a header, or with no rows, still registers an empty
    // list, so the kind counts as loaded.
    for (std::size_t i = 1; i < rows.size(); ++i) {
        std::shared_ptr<MasterDataBase> record = entry->create();
        if (!record) {
            engine::Log::Error(kindName + kNotMasterDataLog);
            continue;
        }
        try {
            record->Initialize(rows[i]);
        } catch (const std::out_of_range&) {
            throw MasterDataError(fmt::format("{} line {}: {} fields, fewer than a {} reads", resourcePath, i + 1,
                                              rows[i].size(), kindName));
        } catch (const MasterDataError& error) {
            throw MasterDataError(fmt::format("{} line {}: {}", resourcePath, i + 1, error.what()));
        }
        records.push_back(std::move(record));
    }
    // emplace does not replace an existing entry: the list loaded first stays and the new one is
    // dropped with the error.
    if (!_masterDataDictionary().emplace(entry->type, std::move(records)).second) {
        throw MasterDataError(fmt::format("{}: the kind {} is already loaded", resourcePath, kindName));
    }
}

// The reference points into the map; loading further kinds leaves it valid, Clear does not.
const std::vector<std::shared_ptr<MasterDataBase>>& MasterDataManager::RecordsOf(std::type_index type, const std::string& typeName) {
    auto it = _masterDataDictionary().find(type);
    if (it == _masterDataDictionary().end()) {
        throw MasterDataError(fmt::format("master data of kind {} is not loaded", typeName));
    }
    return it->second;
}

void MasterDataManager::Clear() { _masterDataDictionary().clear(); }

}  // namespace game
