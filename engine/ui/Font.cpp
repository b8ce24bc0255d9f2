#include "engine/ui/Font.h"

#include <algorithm>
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

// What the packer's rasterising pass writes for each glyph (with one-times oversampling), without
// drawing any: where it sits in the atlas and where relative to the pen. Glyphs the packer left
// out keep zeros; a second missing glyph shares the first one's place, as the packer does it.
void PlaceWithoutPixels(stbtt_pack_context& pack, const stbtt_fontinfo& info, std::vector<stbtt_pack_range>& ranges) {
    int count = 0;
    for (const stbtt_pack_range& range : ranges) count += range.num_chars;
    std::vector<stbrp_rect> rects(static_cast<std::size_t>(count));
    stbtt_PackFontRangesGatherRects(&pack, &info, ranges.data(), static_cast<int>(ranges.size()), rects.data());
    stbtt_PackFontRangesPackRects(&pack, rects.data(), count);
    const auto pad = static_cast<stbrp_coord>(pack.padding);
    std::size_t k = 0;
    int missingGlyph = -1;
    for (stbtt_pack_range& range : ranges) {
        float scale = stbtt_ScaleForPixelHeight(&info, range.font_size);
        for (int j = 0; j < range.num_chars; ++j, ++k) {
            stbrp_rect& r = rects[k];
            stbtt_packedchar& c = range.chardata_for_range[j];
            if (r.was_packed && r.w != 0 && r.h != 0) {
                int glyph = stbtt_FindGlyphIndex(&info, range.first_unicode_codepoint_in_range + j);
                r.x += pad;
                r.y += pad;
                r.w -= pad;
                r.h -= pad;
                int advance = 0, leftBearing = 0, x0 = 0, y0 = 0, x1 = 0, y1 = 0;
                stbtt_GetGlyphHMetrics(&info, glyph, &advance, &leftBearing);
                stbtt_GetGlyphBitmapBox(&info, glyph, scale, scale, &x0, &y0, &x1, &y1);
                c.x0 = static_cast<unsigned short>(r.x);
                c.y0 = static_cast<unsigned short>(r.y);
                c.x1 = static_cast<unsigned short>(r.x + r.w);
                c.y1 = static_cast<unsigned short>(r.y + r.h);
                c.xadvance = scale * static_cast<float>(advance);
                c.xoff = static_cast<float>(x0);
                c.yoff = static_cast<float>(y0);
                c.xoff2 = static_cast<float>(x0 + r.w);
                c.yoff2 = static_cast<float>(y0 + r.h);
                if (glyph == 0) missingGlyph = j;
            } else if (r.was_packed && r.w == 0 && r.h == 0 && missingGlyph >= 0) {
                c = range.chardata_for_range[missingGlyph];
            }
        }
    }
}

}  // namespace

namespace {

// The file's bytes, read at their size (growing the buffer while reading would hold twice the
// file for a moment); empty when the file cannot be read.
std::vector<unsigned char> ReadFontFile(const std::filesystem::path& file) {
    if (!std::filesystem::is_regular_file(file)) return {};
    std::ifstream stream(file, std::ios::binary | std::ios::ate);
    if (!stream) return {};
    std::vector<unsigned char> data(static_cast<std::size_t>(std::max<std::streamoff>(stream.tellg(), 0)));
    stream.seekg(0);
    if (!stream.read(reinterpret_cast<char*>(data.data()), static_cast<std::streamsize>(data.size()))) return {};
    return data;
}

// The baked glyphs of every range, and the atlas's coverage when drawn (rows bottom to top).
struct Baked {
    std::vector<std::vector<stbtt_packedchar>> packed;
    std::vector<std::uint8_t> coverage;
};

bool Bake(const std::vector<unsigned char>& data, const stbtt_fontinfo& info, Font::AtlasPixels pixels, Baked& baked) {
    // Without pixels the packer gets no canvas and the glyphs are placed, not drawn.
    baked.coverage.assign(pixels == Font::AtlasPixels::Keep ? static_cast<std::size_t>(kAtlasSize) * kAtlasSize : 0, 0);
    stbtt_pack_context pack;
    if (!stbtt_PackBegin(&pack, baked.coverage.empty() ? nullptr : baked.coverage.data(), kAtlasSize, kAtlasSize, 0, 1,
                         nullptr)) {
        return false;
    }
    stbtt_PackSetOversampling(&pack, 1, 1);
    std::vector<stbtt_pack_range> ranges;
    for (const CodeRange& range : kRanges) baked.packed.emplace_back(static_cast<std::size_t>(range.count));
    for (std::size_t i = 0; i < std::size(kRanges); ++i) {
        stbtt_pack_range range{};
        range.font_size = Font::kBakedPixelHeight;
        range.first_unicode_codepoint_in_range = kRanges[i].first;
        range.num_chars = kRanges[i].count;
        range.chardata_for_range = baked.packed[i].data();
        ranges.push_back(range);
    }
    if (pixels == Font::AtlasPixels::Keep) {
        stbtt_PackFontRanges(&pack, data.data(), 0, ranges.data(), static_cast<int>(ranges.size()));
    } else {
        PlaceWithoutPixels(pack, info, ranges);
    }
    stbtt_PackEnd(&pack);
    // The atlas keeps rows bottom to top like every texture; glyph uvs follow.
    for (int y = 0; !baked.coverage.empty() && y < kAtlasSize / 2; ++y) {
        auto top = baked.coverage.begin() + static_cast<std::ptrdiff_t>(y) * kAtlasSize;
        auto bottom = baked.coverage.begin() + static_cast<std::ptrdiff_t>(kAtlasSize - 1 - y) * kAtlasSize;
        std::swap_ranges(top, top + kAtlasSize, bottom);
    }
    return true;
}

// The atlas's pixels baked again from the file: what an uploaded atlas that let its pixels go
// gives a new context (nothing when the file has gone since).
std::vector<std::uint8_t> BakeCoverageAgain(const std::filesystem::path& file) {
    std::vector<unsigned char> data = ReadFontFile(file);
    stbtt_fontinfo info;
    Baked baked;
    if (data.empty() || !stbtt_InitFont(&info, data.data(), stbtt_GetFontOffsetForIndex(data.data(), 0)) ||
        !Bake(data, info, Font::AtlasPixels::Keep, baked)) {
        return {};
    }
    return std::move(baked.coverage);
}

}  // namespace

std::unique_ptr<Font> Font::Load(const std::filesystem::path& file, AtlasPixels pixels) {
    std::vector<unsigned char> data = ReadFontFile(file);
    stbtt_fontinfo info;
    if (data.empty() || !stbtt_InitFont(&info, data.data(), stbtt_GetFontOffsetForIndex(data.data(), 0))) return nullptr;
    Baked baked;
    if (!Bake(data, info, pixels, baked)) return nullptr;

    auto font = std::make_unique<Font>();
    float scale = stbtt_ScaleForPixelHeight(&info, kBakedPixelHeight);
    int ascent = 0, descent = 0, lineGap = 0;
    stbtt_GetFontVMetrics(&info, &ascent, &descent, &lineGap);
    font->m_ascent = static_cast<float>(ascent) * scale;
    font->m_descent = static_cast<float>(descent) * scale;
    font->m_lineGap = static_cast<float>(lineGap) * scale;

    const float size = static_cast<float>(kAtlasSize);
    for (std::size_t r = 0; r < std::size(kRanges); ++r) {
        for (int i = 0; i < kRanges[r].count; ++i) {
            const stbtt_packedchar& c = baked.packed[r][static_cast<std::size_t>(i)];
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
    font->m_atlas = std::make_shared<Texture>(kAtlasSize, kAtlasSize, std::move(baked.coverage), Texture::Format::Coverage8);
    // Drawn atlases let their pixels go once uploaded; a new context bakes them again.
    if (pixels == AtlasPixels::Keep) font->m_atlas->SetPixelSource([file] { return BakeCoverageAgain(file); });
    return font;
}

const Glyph* Font::Find(char32_t codePoint) const {
    auto it = m_glyphs.find(codePoint);
    return it == m_glyphs.end() ? nullptr : &it->second;
}

}  // namespace engine
