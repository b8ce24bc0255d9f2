#pragma once

#include <filesystem>
#include <set>
#include <string>

namespace engine {

class ContentLoader;

// The name of every object the content can make: every object of every scene file below
// assets/Scenes and of every object template in the resource folder, children and objects
// made from nested templates included. Files are built (no hook runs) and discarded; a file
// that does not build adds no names (the content validator reports it).
class ContentObjectNames {
public:
    static ContentObjectNames Collect(ContentLoader& loader, const std::filesystem::path& assetsRoot);

    bool Contains(const std::string& name) const { return m_names.contains(name); }
    std::size_t Size() const { return m_names.size(); }

private:
    std::set<std::string> m_names;
};

}  // namespace engine
