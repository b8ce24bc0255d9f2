/*
 * Builds a clip from a JSON description, checking its rate and frame list before any image is
 * decoded, and ties that loader to the .video extension.
 */
#include "engine/video/VideoClip.h"

#include "engine/content/ContentError.h"
#include "engine/content/ContentLoader.h"
#include "engine/content/ResourceFolder.h"
#include "engine/ui/Sprite.h"

namespace engine {

std::shared_ptr<VideoClip> VideoClip::Load(const std::filesystem::path& file) {
    const std::string name = file.string();
    nlohmann::json json = ContentLoader::Parse(ReadTextFile(file), name);
    // LengthSeconds divides by the rate, so zero and negative values are refused.
    if (!json.is_object() || !json.contains("frameRate") || !json["frameRate"].is_number() ||
        json["frameRate"].get<float>() <= 0.0f) {
        throw ContentError(name + ": key 'frameRate': expected a positive number of frames per second");
    }
    // An empty list is refused, so a loaded clip has a frame 0 for the player to show.
    if (!json.contains("frames") || !json["frames"].is_array() || json["frames"].empty()) {
        throw ContentError(name + ": key 'frames': expected a list of PNG paths");
    }
    std::vector<std::shared_ptr<Texture>> frames;
    for (const auto& frame : json["frames"]) {
        if (!frame.is_string()) throw ContentError(name + ": key 'frames': expected PNG paths as text");
        // An entry Clip1/000.png listed in Videos/a.video is read from Videos/Clip1/000.png.
        frames.push_back(DecodeImageFile(file.parent_path() / frame.get<std::string>()));
    }
    return std::make_shared<VideoClip>(json["frameRate"].get<float>(), std::move(frames));
}

void VideoClip::Register(ResourceFolder& resources) {
    resources.RegisterType<VideoClip>({".video"}, [](const std::filesystem::path& file, ResourceFolder&) {
        return Load(file);
    });
}

}  // namespace engine
