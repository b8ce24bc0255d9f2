/*
 * Lays text out into positioned glyphs and turns them into quads. Setters report changes through
 * TextChanged; drawing and measuring both go through LayOutGlyphs, which parses the text, breaks
 * it into lines and places each glyph. Each of the two keeps its own cached layout, so measuring
 * between draws does not throw the drawn one away. Colour and alpha are applied only in
 * AppendQuads and are no part of the cache key.
 */
#include "engine/ui/TextLabel.h"

#include "engine/engine/Engine.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Font.h"
#include "engine/ui/HorizontalLayoutGroup.h"
#include "engine/ui/LayoutRect.h"
#include "engine/ui/RichText.h"
#include "engine/ui/UiSystem.h"

namespace engine {

namespace {

struct Line {
    std::vector<RichCharacter> characters;
    // Kept equal to the sum of the characters' advances; alignment and the measured size depend on
    // it.
    float width = 0.0f;
};

// A character without a glyph counts as zero wide, matching LayOutGlyphs, which skips it without
// moving x.
float Advance(const Font& font, char32_t code, float scale) {
    const Glyph* glyph = font.Find(code);
    return glyph ? glyph->advance * scale : 0.0f;
}

// Splits the characters into lines at '\n' and, when maxWidth > 0, before a word that would
// pass it (a word longer than a line keeps its own line).
std::vector<Line> BreakLines(const std::vector<RichCharacter>& characters, const Font& font, float scale,
                             float maxWidth) {
    // Starting with one line keeps lines.back() valid and gives empty text the height of one line.
    std::vector<Line> lines(1);
    std::size_t wordStart = 0;  // index in the current line where the current word begins
    for (const RichCharacter& character : characters) {
        if (character.codePoint == U'\n') {
            lines.emplace_back();
            wordStart = 0;
            continue;
        }
        Line& line = lines.back();
        float advance = Advance(font, character.codePoint, scale);
        // The space is appended further down, so the next word starts one past it: in "ab cd" the
        // space has index 2 and wordStart becomes 3.
        if (character.codePoint == U' ') wordStart = line.characters.size() + 1;
        // A space never causes a break itself; it may hang over the edge and is trimmed if the
        // next word moves down.
        bool overflows = maxWidth > 0.0f && line.width + advance > maxWidth && character.codePoint != U' ';
        // With wordStart 0 there is nothing to break before, so the word runs on past the edge.
        if (overflows && wordStart > 0) {
            Line next;
            next.characters.assign(line.characters.begin() + static_cast<std::ptrdiff_t>(wordStart), line.characters.end());
            line.characters.resize(wordStart);
            while (!line.characters.empty() && line.characters.back().codePoint == U' ') line.characters.pop_back();
            // Both widths are summed afresh after the split. With advances of 10 and maxWidth 45,
            // the 'd' of "ab cd" would reach 50: "ab" stays with width 20, "c" moves down with
            // width 10, and 'd' joins it.
            line.width = 0.0f;
            for (const auto& kept : line.characters) line.width += Advance(font, kept.codePoint, scale);
            for (const auto& moved : next.characters) next.width += Advance(font, moved.codePoint, scale);
            lines.push_back(std::move(next));
            wordStart = 0;
        }
        // Uses lines.back() again because the push_back above may have moved the lines and left
        // the reference dangling.
        lines.back().characters.push_back(character);
        lines.back().width += advance;
    }
    return lines;
}

}  // namespace

const Font* TextLabel::GetFont() const {
    auto* system = Engine::Current().System<UiSystem>();
    return system ? system->GetFont(m_bold) : nullptr;
}

void TextLabel::SetText(std::string text) {
    if (text == m_text) return;
    m_text = std::move(text);
    TextChanged();
}

void TextLabel::TextChanged() {
    // A layout group sizes its labels by their text: the row needs the layout, not only these quads.
    const SceneObject* parent = Owner().Parent();
    const HorizontalLayoutGroup* group = parent ? parent->GetComponent<HorizontalLayoutGroup>() : nullptr;
    if (group != nullptr && group->Enabled()) {
        MarkQuadsOutdated();
        UiSystem::NoteLayoutChange();
    } else {
        QuadsChanged();
    }
}

// Everything that shapes the layout must be compared here and stored in LayoutKey; a setting left
// out would leave old glyphs in place after it changes.
bool TextLabel::Matches(const LayoutKey& key, const UiRect& rect) const {
    return key.text == m_text && key.fontSize == m_fontSize && key.rect == rect && key.alignment == m_alignment &&
           key.bold == m_bold && key.lineSpacing == m_lineSpacing && key.richText == m_richText && key.wrap == m_wrap;
}

void TextLabel::LayOutGlyphs(const UiRect& rect, GlyphLayout& layout) {
    if (layout.valid && Matches(layout.key, rect)) return;
    // The key is stored before the font and size checks, so an empty result is cached too and not
    // tried again until an input changes.
    layout.key = LayoutKey{m_text, m_fontSize, rect, m_alignment, m_bold, m_lineSpacing, m_richText, m_wrap};
    layout.valid = true;
    ++m_glyphLayouts;
    std::vector<PlacedGlyph>& glyphs = layout.glyphs;
    glm::vec2& textSize = layout.textSize;
    glyphs.clear();
    textSize = glm::vec2(0.0f);
    const Font* font = GetFont();
    if (font == nullptr || m_fontSize <= 0.0f) return;

    float scale = m_fontSize / Font::kBakedPixelHeight;
    // Descent is subtracted, so a negative one, below the baseline, adds to the height.
    float lineHeight = (font->Ascent() - font->Descent() + font->LineGap()) * scale * m_lineSpacing;
    // A maxWidth of 0 turns wrapping off, which is how the empty rectangle used for measuring
    // yields unwrapped lines.
    std::vector<Line> lines = BreakLines(ParseRichText(m_text, m_richText), *font, scale, m_wrap ? rect.Size().x : 0.0f);
    float totalHeight = lineHeight * static_cast<float>(lines.size());
    for (const Line& line : lines) textSize.x = std::max(textSize.x, line.width);
    textSize.y = totalHeight;

    // Relies on the enumerators running row by row, three to a row: MiddleRight is 5, giving
    // column 2 and row 1.
    int column = static_cast<int>(m_alignment) % 3;
    int row = static_cast<int>(m_alignment) / 3;
    // Y points up. For a rectangle from 0 to 100 and text 40 high, the middle row starts at 50 +
    // 20 = 70 and ends at 30.
    float top = row == 0 ? rect.max.y : row == 1 ? rect.Center().y + totalHeight * 0.5f : rect.min.y + totalHeight;
    float baseline = top - font->Ascent() * scale;
    for (const Line& line : lines) {
        float x = column == 0 ? rect.min.x : column == 1 ? rect.Center().x - line.width * 0.5f : rect.max.x - line.width;
        for (const RichCharacter& character : line.characters) {
            const Glyph* glyph = font->Find(character.codePoint);
            if (glyph == nullptr) continue;
            // A glyph with no width, such as a space, gets no quad but still advances x below.
            if (glyph->offsetMax.x > glyph->offsetMin.x) {
                PlacedGlyph placed;
                placed.local = UiRect{glm::vec2(x, baseline) + glyph->offsetMin * scale,
                                      glm::vec2(x, baseline) + glyph->offsetMax * scale};
                placed.uv = UiRect{glyph->uvMin, glyph->uvMax};
                placed.tagged = character.color.has_value();
                if (placed.tagged) placed.tagColor = *character.color;
                placed.codePoint = character.codePoint;
                glyphs.push_back(placed);
            }
            x += glyph->advance * scale;
        }
        baseline -= lineHeight;
    }
}

const std::vector<TextLabel::PlacedGlyph>& TextLabel::Glyphs() {
    LayoutRect* layout = Rect();
    LayOutGlyphs(layout ? layout->Rect() : UiRect{}, m_drawn);
    return m_drawn.glyphs;
}

float TextLabel::PreferredWidth() {
    LayOutGlyphs(UiRect{}, m_measured);  // an empty rectangle: no wrapping
    return m_measured.textSize.x;
}

float TextLabel::PreferredHeight() {
    // Shares m_measured with PreferredWidth, so asking for both lays the text out once.
    LayOutGlyphs(UiRect{}, m_measured);
    return m_measured.textSize.y;
}

void TextLabel::AppendQuads(UiDrawList& list, const UiDrawState& state) {
    LayoutRect* layout = Rect();
    if (layout == nullptr || m_text.empty()) return;
    LayOutGlyphs(layout->Rect(), m_drawn);
    const Font* font = GetFont();
    if (font == nullptr) return;
    const Texture* atlas = font->Atlas().get();
    for (const PlacedGlyph& glyph : m_drawn.glyphs) {
        glm::vec4 color = m_color;
        // A tag replaces the label's colour but multiplies its alpha, so fading the label fades
        // tagged text too: tag 1.0, label 0.5 and state 0.5 give 0.25.
        if (glyph.tagged) color = glm::vec4(glm::vec3(glyph.tagColor), glyph.tagColor.a * m_color.a);
        color.a *= state.alpha;
        AppendLocalQuad(list, state, glyph.local, glyph.uv, color, atlas);
    }
}

}  // namespace engine
