#pragma once

#include "engine/content/ContentError.h"

#include <functional>
#include <string>

namespace engine {

class ResourceFolder;
class SceneObject;

// Where the loader is while reading a content file, for reference resolution and for
// error messages that name the file, the object path and the field.
struct LoadContext {
    std::string file;
    std::string objectPath;
    std::string component;
    std::string field;
    // Resolves an object path written in this file; nullptr when it does not resolve.
    std::function<SceneObject*(const std::string&)> findObject;
    ResourceFolder* resources = nullptr;

    std::string Where() const;
    [[noreturn]] void Fail(const std::string& what) const { throw ContentError(Where() + ": " + what); }
};

}  // namespace engine
