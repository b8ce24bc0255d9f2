#pragma once

#include "engine/content/Asset.h"

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <typeindex>
#include <utility>
#include <vector>

namespace engine {

// The built-in resource folder (assets/Resources): serves assets by resource path without
// extension, and all assets of one folder in a stable (name) order. Each asset type
// registers the file endings it is read from and its loader. Loaded assets are cached.
class ResourceFolder {
public:
    // Reads a file into an asset; throws ContentError (or returns nullptr) on a broken file.
    using Loader = std::function<std::shared_ptr<Asset>(const std::filesystem::path& file, ResourceFolder& folder)>;

    explicit ResourceFolder(std::filesystem::path root);

    const std::filesystem::path& Root() const { return m_root; }

    template <typename T>
    void RegisterType(std::vector<std::string> extensions, Loader loader) {
        m_types[std::type_index(typeid(T))] = TypeEntry{std::move(extensions), std::move(loader)};
    }

    // The asset at a resource path ("Csv/CharacterSkin"), or nullptr with an error in the log
    // when there is none or it does not load.
    template <typename T>
    std::shared_ptr<T> Load(const std::string& resourcePath) {
        return std::dynamic_pointer_cast<T>(LoadAsset(std::type_index(typeid(T)), resourcePath, true));
    }
    // The same, without an error when the asset does not exist.
    template <typename T>
    std::shared_ptr<T> TryLoad(const std::string& resourcePath) {
        return std::dynamic_pointer_cast<T>(LoadAsset(std::type_index(typeid(T)), resourcePath, false));
    }
    // Every asset of type T directly in a folder and its subfolders, ordered by resource path.
    template <typename T>
    std::vector<std::shared_ptr<T>> LoadAll(const std::string& folder) {
        std::vector<std::shared_ptr<T>> assets;
        for (const std::string& path : ListPaths(std::type_index(typeid(T)), folder)) {
            if (auto asset = Load<T>(path)) assets.push_back(std::move(asset));
        }
        return assets;
    }
    // Forgets cached assets (for tests and tools that rewrite files).
    void ClearCache() { m_cache.clear(); }
    // The file a resource path of type T would be read from, if it exists.
    template <typename T>
    std::filesystem::path FileOf(const std::string& resourcePath) const {
        return FindFile(std::type_index(typeid(T)), resourcePath);
    }
    // Every file a resource path of type T matches, in the type's extension order (the first is
    // FileOf); more than one means files of different extensions share the path.
    template <typename T>
    std::vector<std::filesystem::path> FilesOf(const std::string& resourcePath) const {
        return FindFiles(std::type_index(typeid(T)), resourcePath);
    }

private:
    struct TypeEntry {
        std::vector<std::string> extensions;
        Loader loader;
    };

    std::shared_ptr<Asset> LoadAsset(std::type_index type, const std::string& resourcePath, bool reportMissing);
    std::filesystem::path FindFile(std::type_index type, const std::string& resourcePath) const;
    std::vector<std::filesystem::path> FindFiles(std::type_index type, const std::string& resourcePath) const;
    std::vector<std::string> ListPaths(std::type_index type, const std::string& folder) const;

    std::filesystem::path m_root;
    std::map<std::type_index, TypeEntry> m_types;
    std::map<std::pair<std::type_index, std::string>, std::shared_ptr<Asset>> m_cache;
};

// Reads a whole file; throws ContentError naming the file when it cannot.
std::string ReadTextFile(const std::filesystem::path& file);

}  // namespace engine
