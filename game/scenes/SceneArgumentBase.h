#pragma once

#include <memory>

namespace game {

// The base of every argument handed to a loaded scene's entry component.
class SceneArgumentBase {
public:
    virtual ~SceneArgumentBase() = default;
};

class ResultSceneArgument : public SceneArgumentBase {};

using SceneArgument = std::shared_ptr<SceneArgumentBase>;

}  // namespace game
