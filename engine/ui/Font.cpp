#include "engine/ui/Font.h"

#include <fstream>
#include <iterator>
#include <vector>

// Static linkage keeps this rasteriser private to this file, whatever else links stb.
#define STBTT_STATIC
#define STB_RECT_PACK_IMPLEMENTATION
#define STB_TRUETYPE_IMPLEMENTATION
#if defined(__GNUC__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wsign-compare"
#pragma GCC diagnostic ignored "-Wunused-parameter"
#endif
#include <stb/stb_rect_pack.h>
#include <stb/stb_truetype.h>
#if defined(__GNUC__)
#pragma GCC diagnostic pop
#endif

namespace engine {

namespace {

constexpr int kAtlasSize = 1024;

struct CodeRange {
    int first;
    int count;
};

// Printable ASCII, Latin-1, general punctuation (dashes, quotes, bullet, ellipsis), arrows,
// and a few shapes (stars, hearts) that menus use.
constexpr CodeRange kRanges[] = {{0x20, 0x5F}, {0xA0, 0x60}, {0x2010, 0x18}, {0x2190, 0x04},
                                 {0x25A0, 0x02}, {0x25CB, 0x01}, {0x25CF, 0x01}, {0x2605, 0x02}, {0x2665, 0x01}};

}  // namespace

std::unique_ptr<Font> Font::Load(const std::filesystem::path& file) {
    std::ifstream stream(file, std::ios::binary);
    if (!stream) return nullptr;
    std::vector<unsigned char> data((std::istreambuf_iterator<char>(stream)), std::istreambuf_iterator<char>());
    stbtt_fontinfo info;
    if (data.empty() || !stbtt_InitFont(&info, data.data(), stbtt_GetFontOffsetForIndex(data.data(), 0))) return nullptr;

    std::vector<unsigned char> coverage(static_cast<std::size_t>(kAtlasSize) * kAtlasSize);
    stbtt_pack_context pack;
    if (!stbtt_PackBegin(&pack, coverage.data(), kAtlasSize, kAtlasSize, 0, 1, nullptr)) return nullptr;
    stbtt_PackSetOversampling(&pack, 1, 1);
    std::vector<std::vector<stbtt_packedchar>> packed;
    std::vector<stbtt_pack_range> ranges;
    for (const CodeRange& range : kRanges) packed.emplace_back(static_cast<std::size_t>(range.count));
    for (std::size_t i = 0; i < std::size(kRanges); ++i) {
        stbtt_pack_range range{};
        range.font_size = kBakedPixelHeight;
        range.first_unicode_codepoint_in_range = kRanges[i].first;
        range.num_chars = kRanges[i].count;
        range.chardata_for_range = packed[i].data();
        ranges.push_back(range);
    }
    stbtt_PackFontRanges(&pack, data.data(), 0, ranges.data(), static_cast<int>(ranges.size()));
    stbtt_PackEnd(&pack);

    auto font = std::make_unique<Font>();
    float scale = stbtt_ScaleForPixelHeight(&info, kBakedPixelHeight);
    int ascent = 0, descent = 0, lineGap = 0;
    stbtt_GetFontVMetrics(&info, &ascent, &descent, &lineGap);
    font->m_ascent = static_cast<float>(ascent) * scale;
    font->m_descent = static_cast<float>(descent) * scale;
    font->m_lineGap = static_cast<float>(lineGap) * scale;

    // The atlas keeps rows bottom to top like every texture; glyph uvs follow.
    const float size = static_cast<float>(kAtlasSize);
    for (std::size_t r = 0; r < std::size(kRanges); ++r) {
        for (int i = 0; i < kRanges[r].count; ++i) {
            const stbtt_packedchar& c = packed[r][static_cast<std::size_t>(i)];
            if (c.x1 <= c.x0 && c.xadvance == 0.0f) continue;
            Glyph glyph;
            glyph.offsetMin = {c.xoff, -c.yoff2};
            glyph.offsetMax = {c.xoff2, -c.yoff};
            glyph.uvMin = {c.x0 / size, 1.0f - c.y1 / size};
            glyph.uvMax = {c.x1 / size, 1.0f - c.y0 / size};
            glyph.advance = c.xadvance;
            font->m_glyphs[static_cast<char32_t>(kRanges[r].first + i)] = glyph;
        }
    }
    std::vector<std::uint8_t> rgba(coverage.size() * 4, 255);
    for (int y = 0; y < kAtlasSize; ++y) {
        for (int x = 0; x < kAtlasSize; ++x) {
            std::size_t from = static_cast<std::size_t>(y) * kAtlasSize + x;
            std::size_t to = static_cast<std::size_t>(kAtlasSize - 1 - y) * kAtlasSize + x;
            rgba[to * 4 + 3] = coverage[from];
        }
    }
    font->m_atlas = std::make_shared<Texture>(kAtlasSize, kAtlasSize, std::move(rgba));
    return font;
}

const Glyph* Font::Find(char32_t codePoint) const {
    auto it = m_glyphs.find(codePoint);
    return it == m_glyphs.end() ? nullptr : &it->second;
}

}  // namespace engine
