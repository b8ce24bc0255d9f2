#pragma once

// Reading the screenshots of window tests: pixels by screen position, the lit shader's colours,
// and counts of pixels in a region.
#include <glm/glm.hpp>

#include <cstdint>
#include <vector>

namespace testing_support {

struct Image {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgba;  // top row first

    glm::vec3 TopDown(int x, int row) const {
        std::size_t i = (static_cast<std::size_t>(row) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)) * 4;
        return {rgba[i], rgba[i + 1], rgba[i + 2]};
    }
    // x from the left, y from the bottom, as the engine counts screen pixels.
    glm::vec3 At(int x, int y) const { return TopDown(x, height - 1 - y); }
};

// A scene's light, as the render system feeds it to the lit shader.
struct Lighting {
    glm::vec3 ambient{0.0f};
    glm::vec3 light{0.0f};
    glm::vec3 towardLight{0.0f, 1.0f, 0.0f};  // unit, world space

    // A lit surface of this base colour with diffuse term d in [0, 1], in 0..255.
    glm::vec3 Lit(glm::vec3 base, float diffuse) const {
        return glm::clamp(base * (ambient + light * diffuse), 0.0f, 1.0f) * 255.0f;
    }
    // A surface facing straight up, as floors, roads and blob shadows do.
    glm::vec3 LitFacingUp(glm::vec3 base) const { return Lit(base, glm::max(towardLight.y, 0.0f)); }
};

// What a blended surface of this colour and opacity leaves over a background (0..255 each).
inline glm::vec3 BlendOver(glm::vec3 background, glm::vec3 colour, float alpha) {
    return background * (1.0f - alpha) + colour * alpha;
}

inline bool Near(glm::vec3 a, glm::vec3 b, float tolerance) {
    glm::vec3 d = glm::abs(a - b);
    return d.r <= tolerance && d.g <= tolerance && d.b <= tolerance;
}

struct Region {
    int left, bottom, right, top;  // screen pixels, inclusive, origin bottom left
};

// The region clipped to the image.
inline Region Clip(Region r, const Image& image) {
    return {glm::max(r.left, 0), glm::max(r.bottom, 0), glm::min(r.right, image.width - 1), glm::min(r.top, image.height - 1)};
}

template <typename Predicate>
int CountPixels(const Image& image, Region region, Predicate matches) {
    region = Clip(region, image);
    int count = 0;
    for (int y = region.bottom; y <= region.top; ++y) {
        for (int x = region.left; x <= region.right; ++x) count += matches(image.At(x, y)) ? 1 : 0;
    }
    return count;
}

inline int Area(Region r) { return (r.right - r.left + 1) * (r.top - r.bottom + 1); }

}  // namespace testing_support
