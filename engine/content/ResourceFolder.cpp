/*
 * Finds, loads and caches assets by type and resource path. LoadAsset asks the cache first, then
 * looks up the type's extensions and loader, searches for a file under the root, runs the loader
 * and stores the result. A type must therefore be registered before it is loaded or listed.
 * Listing turns files back into extensionless paths that LoadAsset accepts.
 */
#include "engine/content/ResourceFolder.h"

#include "engine/content/ContentError.h"
#include "engine/core/Log.h"

#include <algorithm>
#include <fstream>
#include <iterator>

namespace engine {

namespace fs = std::filesystem;

ResourceFolder::ResourceFolder(fs::path root) : m_root(std::move(root)) {
    RegisterType<TextAsset>({".csv", ".txt", ".json"}, [](const fs::path& file, ResourceFolder&) {
        return std::make_shared<TextAsset>(ReadTextFile(file));
    });
}

std::shared_ptr<Asset> ResourceFolder::LoadAsset(std::type_index type, const std::string& resourcePath,
                                                 bool reportMissing) {
    // The type is part of the key, so one path can be cached both as text and as another asset
    // type. Failures are not cached, so a later call tries again.
    auto key = std::make_pair(type, resourcePath);
    if (auto cached = m_cache.find(key); cached != m_cache.end()) return cached->second;

    auto entry = m_types.find(type);
    if (entry == m_types.end()) {
        Log::ErrorFormat("resource type of '{0}' is not registered", resourcePath);
        return nullptr;
    }
    fs::path file = FindFile(type, resourcePath);
    if (file.empty()) {
        // reportMissing silences only this case; an unregistered type or a ContentError is logged
        // either way.
        if (reportMissing) Log::ErrorFormat("resource '{0}' not found in {1}", resourcePath, m_root.string());
        return nullptr;
    }
    std::shared_ptr<Asset> asset;
    try {
        // The loader gets this folder so that it can load further assets while it runs.
        asset = entry->second.loader(file, *this);
    } catch (const ContentError& error) {
        Log::Error(error.what());
        return nullptr;
    }
    if (!asset) return nullptr;
    asset->SetResourcePath(resourcePath);
    m_cache[key] = asset;
    return asset;
}

fs::path ResourceFolder::FindFile(std::type_index type, const std::string& resourcePath) const {
    std::vector<fs::path> files = FindFiles(type, resourcePath);
    // Registration order decides between files sharing a path: for text, "A.csv" wins over
    // "A.txt".
    return files.empty() ? fs::path() : files.front();
}

std::vector<fs::path> ResourceFolder::FindFiles(std::type_index type, const std::string& resourcePath) const {
    std::vector<fs::path> files;
    auto entry = m_types.find(type);
    if (entry == m_types.end()) return files;
    for (const std::string& extension : entry->second.extensions) {
        // The extension is appended, not replaced, so a path with a dot keeps it: "a.b" becomes
        // "a.b.csv".
        fs::path candidate = m_root / (resourcePath + extension);
        // A path the file system refuses (too long, say) names no file; it must not throw.
        std::error_code error;
        if (fs::is_regular_file(candidate, error)) files.push_back(std::move(candidate));
    }
    return files;
}

std::vector<std::string> ResourceFolder::ListPaths(std::type_index type, const std::string& folder) const {
    std::vector<std::string> paths;
    auto entry = m_types.find(type);
    fs::path directory = m_root / folder;
    if (entry == m_types.end() || !fs::is_directory(directory)) return paths;
    const auto& extensions = entry->second.extensions;
    for (const auto& item : fs::recursive_directory_iterator(directory)) {
        if (!item.is_regular_file()) continue;
        std::string extension = item.path().extension().string();
        // The comparison is exact, including case.
        if (std::find(extensions.begin(), extensions.end(), extension) == extensions.end()) continue;
        fs::path relative = fs::relative(item.path(), m_root);
        // Only the last extension goes, so "a.b.csv" is listed as "a.b", the form FindFiles
        // expects. generic_string keeps forward slashes on every platform, so cache keys agree.
        relative.replace_extension();
        paths.push_back(relative.generic_string());
    }
    // Directory iteration has no set order. Sorting makes it stable and brings together equal
    // paths, such as those of "A.csv" and "A.txt", for unique to merge.
    std::sort(paths.begin(), paths.end());
    paths.erase(std::unique(paths.begin(), paths.end()), paths.end());
    return paths;
}

std::string ReadTextFile(const fs::path& file) {
    // Binary mode keeps line endings as they are, so the bytes read correspond to the file size.
    std::ifstream stream(file, std::ios::binary);
    if (!stream) throw ContentError(file.string() + ": cannot be read");
    // One read at the file's size (stage files are tens of kilobytes, read on every visit), then
    // whatever the file gained meanwhile.
    std::error_code error;
    std::uintmax_t size = fs::file_size(file, error);
    // If the size is unknown the text starts empty, and the append below reads everything.
    std::string text(error ? 0 : static_cast<std::size_t>(size), '\0');
    stream.read(text.data(), static_cast<std::streamsize>(text.size()));
    // A file that shrank gives fewer bytes than asked for; cutting to gcount drops the zero
    // padding.
    text.resize(static_cast<std::size_t>(stream.gcount()));
    text.append(std::istreambuf_iterator<char>(stream), std::istreambuf_iterator<char>());
    // A short read sets the fail bit even when nothing is wrong, so only bad() counts as an error.
    if (stream.bad()) throw ContentError(file.string() + ": cannot be read");
    return text;
}

}  // namespace engine
