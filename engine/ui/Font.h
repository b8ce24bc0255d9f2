#pragma once

#include "engine/render/Texture.h"

#include <glm/glm.hpp>

#include <filesystem>
#include <memory>
#include <optional>
#include <unordered_map>

namespace engine {

// One baked glyph: where it sits relative to the pen on the baseline (y up) at the baked
// size, its texture coordinates and how far it moves the pen.
struct Glyph {
    glm::vec2 offsetMin;  // bottom-left corner relative to the pen, pixels at the baked size
    glm::vec2 offsetMax;  // top-right corner
    glm::vec2 uvMin;
    glm::vec2 uvMax;
    float advance = 0.0f;
};

// A TrueType font baked once into an atlas texture (one coverage byte a pixel, drawn white with
// that alpha) at one pixel height; labels of other sizes scale the baked glyphs. The atlas lets
// its pixels go once uploaded and bakes them again from the file for a new context. It covers Latin-1 and a few common
// symbols; other code points have no glyph.
class Font {
public:
    static constexpr float kBakedPixelHeight = 48.0f;

    // SizeOnly keeps the glyphs and an atlas of the same size without pixels, for runs that
    // lay text out but never draw it (4 MB less per font).
    enum class AtlasPixels { Keep, SizeOnly };

    // Reads and bakes a font file; nullptr when the file is missing or not a font.
    static std::unique_ptr<Font> Load(const std::filesystem::path& file, AtlasPixels pixels = AtlasPixels::Keep);

    const Glyph* Find(char32_t codePoint) const;
    // Ascent (positive) and descent (negative) and gap between lines at the baked size.
    float Ascent() const { return m_ascent; }
    float Descent() const { return m_descent; }
    float LineGap() const { return m_lineGap; }
    const std::shared_ptr<Texture>& Atlas() const { return m_atlas; }

private:
    std::unordered_map<char32_t, Glyph> m_glyphs;
    float m_ascent = 0.0f;
    float m_descent = 0.0f;
    float m_lineGap = 0.0f;
    std::shared_ptr<Texture> m_atlas;
};

}  // namespace engine
