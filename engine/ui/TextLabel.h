#pragma once

#include "engine/content/ComponentRegistry.h"
#include "engine/core/EnumTraits.h"
#include "engine/ui/Graphic.h"

#include <cstdint>
#include <string>
#include <vector>

namespace engine {

class Font;

// A text label drawn with DejaVu Sans (or Sans Bold) into its layout rectangle. fontSize is
// the line's pixel height in canvas units; colour tags (see ParseRichText) colour parts of
// the text; lines break at '\n' and, with wrap, between words that would pass the right
// edge. Text that does not fit runs over the rectangle.
class TextLabel : public Graphic {
public:
    enum class Alignment { UpperLeft, UpperCenter, UpperRight, MiddleLeft, MiddleCenter, MiddleRight, LowerLeft, LowerCenter, LowerRight };

    TextLabel() { m_raycastTarget = false; }

    static void Describe(ComponentDescriptor<TextLabel>& d) {
        d.Field("text", &TextLabel::m_text)
            .Field("fontSize", &TextLabel::m_fontSize)
            .Field("color", static_cast<glm::vec4 TextLabel::*>(&TextLabel::m_color))
            .Field("alignment", &TextLabel::m_alignment)
            .Field("bold", &TextLabel::m_bold)
            .Field("lineSpacing", &TextLabel::m_lineSpacing)
            .Field("richText", &TextLabel::m_richText)
            .Field("wrap", &TextLabel::m_wrap)
            .Field("raycastTarget", static_cast<bool TextLabel::*>(&TextLabel::m_raycastTarget));
    }

    // Setting a new value remakes the label's glyphs and quads (and the layout of a layout
    // group it is sized by) before it is next drawn; the same value changes nothing.
    const std::string& Text() const { return m_text; }
    void SetText(std::string text);
    float FontSize() const { return m_fontSize; }
    void SetFontSize(float size) { Change(m_fontSize, size); }
    Alignment GetAlignment() const { return m_alignment; }
    void SetAlignment(Alignment alignment) { Change(m_alignment, alignment); }
    bool Bold() const { return m_bold; }
    void SetBold(bool bold) { Change(m_bold, bold); }
    bool Wrap() const { return m_wrap; }
    void SetWrap(bool wrap) { Change(m_wrap, wrap); }

    // The size the text needs without wrapping, canvas units.
    float PreferredWidth();
    float PreferredHeight();

    // One laid-out glyph in the label's local space.
    struct PlacedGlyph {
        UiRect local;
        UiRect uv;
        bool tagged = false;
        glm::vec4 tagColor{1.0f};
        char32_t codePoint = 0;
    };
    // The glyphs as laid out for the current rectangle (for tests and tools).
    const std::vector<PlacedGlyph>& Glyphs();

    void AppendQuads(UiDrawList& list, const UiDrawState& state) override;

    // How many times the glyphs were laid out (for drawing or measuring), for tests and tools.
    std::uint64_t GlyphLayouts() const { return m_glyphLayouts; }

private:
    // What the glyphs of one layout were made from.
    struct LayoutKey {
        std::string text;
        float fontSize = 0;
        UiRect rect;
        Alignment alignment = Alignment::UpperLeft;
        bool bold = false;
        float lineSpacing = 0;
        bool richText = true;
        bool wrap = true;
    };
    struct GlyphLayout {
        LayoutKey key;
        bool valid = false;
        std::vector<PlacedGlyph> glyphs;
        glm::vec2 textSize{0.0f};
    };
    template <typename T>
    void Change(T& field, T value) {
        if (field == value) return;
        field = value;
        TextChanged();
    }
    void TextChanged();
    bool Matches(const LayoutKey& key, const UiRect& rect) const;
    const Font* GetFont() const;
    // Brings layout up to date for rect (an empty one: unwrapped, for measuring).
    void LayOutGlyphs(const UiRect& rect, GlyphLayout& layout);

    std::string m_text;
    float m_fontSize = 32.0f;
    Alignment m_alignment = Alignment::UpperLeft;
    bool m_bold = false;
    float m_lineSpacing = 1.0f;
    bool m_richText = true;
    bool m_wrap = true;

    GlyphLayout m_drawn;     // for the layout rectangle
    GlyphLayout m_measured;  // unwrapped, for the preferred size
    std::uint64_t m_glyphLayouts = 0;
};

template <>
struct EnumTraits<TextLabel::Alignment> {
    using A = TextLabel::Alignment;
    static constexpr std::array values{A::UpperLeft, A::UpperCenter, A::UpperRight, A::MiddleLeft, A::MiddleCenter,
                                       A::MiddleRight, A::LowerLeft, A::LowerCenter, A::LowerRight};
    static constexpr std::array<std::string_view, 9> names{"UpperLeft", "UpperCenter", "UpperRight",
                                                           "MiddleLeft", "MiddleCenter", "MiddleRight",
                                                           "LowerLeft", "LowerCenter", "LowerRight"};
};

}  // namespace engine
