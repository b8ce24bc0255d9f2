#pragma once

#include "engine/content/ContentLoader.h"
#include "engine/content/FieldCodec.h"
#include "engine/content/ResourceFolder.h"

namespace engine {

// Serves a described record type (T derives from Asset and has static Describe) from JSON
// files of the resource folder: the file is an object of the record's fields.
template <typename T>
    requires DescribedRecord<T> && std::is_base_of_v<Asset, T>
void RegisterRecordAsset(ResourceFolder& resources) {
    resources.RegisterType<T>({".json"}, [](const std::filesystem::path& file, ResourceFolder& folder) {
        std::string name = file.filename().string();
        Json json = ContentLoader::Parse(ReadTextFile(file), name);
        auto record = std::make_shared<T>();
        LoadContext context{name, "", "", "", {}, &folder};
        ReadRecord(json, *record, context);
        return record;
    });
}

}  // namespace engine
