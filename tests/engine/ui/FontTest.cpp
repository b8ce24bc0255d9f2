/*
 * Checks that a font baked without atlas pixels measures text exactly as the drawn one does, and
 * that dropped pixels can be baked again. The first two tests load fonts directly, while the last
 * goes through a headless engine to see which kind of font it uses.
 */
#include "engine/ui/Font.h"
#include "engine/ui/UiSystem.h"
#include "support/UiTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace {

TEST(Font, BakedForLayoutOnlyPlacesEveryGlyphAsTheDrawnFontAndKeepsNoAtlasPixels) {
    for (const char* file : {engine::UiSystem::kRegularFontFile, engine::UiSystem::kBoldFontFile}) {
        SCOPED_TRACE(file);
        auto drawn = engine::Font::Load(file);
        auto layoutOnly = engine::Font::Load(file, engine::Font::AtlasPixels::SizeOnly);
        ASSERT_NE(drawn, nullptr);
        ASSERT_NE(layoutOnly, nullptr);
        // Both fonts come from the same file, so the figures are compared exactly, with no
        // tolerance.
        EXPECT_EQ(layoutOnly->Ascent(), drawn->Ascent());
        EXPECT_EQ(layoutOnly->Descent(), drawn->Descent());
        EXPECT_EQ(layoutOnly->LineGap(), drawn->LineGap());
        int glyphs = 0;
        for (char32_t codePoint = 0; codePoint < 0x2700; ++codePoint) {
            const engine::Glyph* a = drawn->Find(codePoint);
            const engine::Glyph* b = layoutOnly->Find(codePoint);
            // Asserting that both fonts have the glyph or both lack it lets the null check on a
            // cover b as well. The cast prints the code point as a number.
            ASSERT_EQ(a == nullptr, b == nullptr) << static_cast<unsigned>(codePoint);
            if (a == nullptr) continue;
            ++glyphs;
            EXPECT_EQ(b->offsetMin, a->offsetMin);
            EXPECT_EQ(b->offsetMax, a->offsetMax);
            // Texture coordinates depend on where a glyph is packed and on the atlas size, so
            // equality here means the packing is the same too.
            EXPECT_EQ(b->uvMin, a->uvMin);
            EXPECT_EQ(b->uvMax, a->uvMax);
            EXPECT_EQ(b->advance, a->advance);
        }
        EXPECT_GT(glyphs, 200);  // Latin-1 and the symbols
        EXPECT_EQ(layoutOnly->Atlas()->Width(), drawn->Atlas()->Width());
        EXPECT_EQ(layoutOnly->Atlas()->Height(), drawn->Atlas()->Height());
        // One byte per pixel, so the byte count is width times height.
        EXPECT_EQ(drawn->Atlas()->Pixels().size(), static_cast<std::size_t>(drawn->Atlas()->Width()) *
                                                       static_cast<std::size_t>(drawn->Atlas()->Height()));
        EXPECT_TRUE(layoutOnly->Atlas()->Pixels().empty());
    }
}

TEST(Font, ADrawnAtlasThatLetItsPixelsGoBakesTheSamePixelsAgain) {
    auto font = engine::Font::Load(engine::UiSystem::kRegularFontFile);
    ASSERT_NE(font, nullptr);
    const engine::Texture& atlas = *font->Atlas();
    EXPECT_EQ(atlas.PixelFormat(), engine::Texture::Format::Coverage8);
    // This has to be a copy, because the atlas empties its own pixels below. The count of
    // full-coverage pixels then makes sure that the later comparison is not between two blank
    // images.
    const std::vector<std::uint8_t> baked = atlas.Pixels();
    EXPECT_GT(std::count_if(baked.begin(), baked.end(), [](std::uint8_t a) { return a == 255; }), 1000);
    atlas.LetPixelsGoIfRemakeable();
    EXPECT_TRUE(atlas.Pixels().empty());
    EXPECT_EQ(atlas.PixelsForUpload(), baked);
}

TEST(Font, AHeadlessEngineLaysTextOutWithGlyphsButKeepsNoAtlasPixels) {
    testsupport::UiWorld world;
    const engine::Font* font = world.Ui().GetFont(false);
    ASSERT_NE(font, nullptr);
    ASSERT_NE(font->Find(U'A'), nullptr);
    EXPECT_GT(font->Find(U'A')->advance, 0.0f);
    EXPECT_TRUE(font->Atlas()->Pixels().empty());
}

}  // namespace
