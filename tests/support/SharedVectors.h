#pragma once

// The shared test vectors (texts written by other implementations of the stored formats),
// kept beside the repository in ../shared.
#include "engine/content/ContentLoader.h"
#include "engine/content/ResourceFolder.h"

#include <string>

namespace testing_support {

// The parsed vector file; throws ContentError naming the path when it is missing or broken.
inline nlohmann::json LoadSharedVectors(const std::string& fileName) {
    std::string path = std::string(ROADWHEEL_SHARED_DIR) + "/" + fileName;
    return engine::ContentLoader::Parse(engine::ReadTextFile(path), path);
}

}  // namespace testing_support
