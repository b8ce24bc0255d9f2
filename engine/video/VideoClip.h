#pragma once

#include "engine/content/Asset.h"
#include "engine/render/Texture.h"

#include <filesystem>
#include <memory>
#include <vector>

namespace engine {

class ResourceFolder;

// A short silent video as a numbered PNG frame sequence: a ".video" file of the resource folder,
//     {"frameRate": 8, "frames": ["Clip1/000.png", "Clip1/001.png", ...]}
// with the frames' paths relative to it. All frames are decoded when the clip loads.
class VideoClip : public Asset {
public:
    VideoClip(float frameRate, std::vector<std::shared_ptr<Texture>> frames)
        : m_frameRate(frameRate), m_frames(std::move(frames)) {}

    float FrameRate() const { return m_frameRate; }
    std::size_t FrameCount() const { return m_frames.size(); }
    const Texture& Frame(std::size_t index) const { return *m_frames[index]; }
    double LengthSeconds() const { return static_cast<double>(m_frames.size()) / m_frameRate; }

    // Throws ContentError naming the file (and the frame) when it cannot be read.
    static std::shared_ptr<VideoClip> Load(const std::filesystem::path& file);
    static void Register(ResourceFolder& resources);

private:
    float m_frameRate;
    std::vector<std::shared_ptr<Texture>> m_frames;
};

}  // namespace engine
