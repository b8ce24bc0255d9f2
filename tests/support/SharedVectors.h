#pragma once

// The stored-format test vectors (texts the formats must read and write), kept in tests/data so that
// a clone with nothing beside it runs every test.
#include "engine/content/ContentLoader.h"
#include "engine/content/ResourceFolder.h"

#include <string>

namespace testing_support {

// Where the vector files live: inside the project tree.
inline std::string SharedVectorPath(const std::string& fileName) {
    return std::string(ROADWHEEL_TEST_DATA_DIR) + "/" + fileName;
}

// The parsed vector file; throws ContentError naming the path when it is missing or broken.
inline nlohmann::json LoadSharedVectors(const std::string& fileName) {
    std::string path = SharedVectorPath(fileName);
    return engine::ContentLoader::Parse(engine::ReadTextFile(path), path);
}

}  // namespace testing_support
