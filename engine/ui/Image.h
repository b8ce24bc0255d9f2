#pragma once

#include "engine/content/ComponentRegistry.h"
#include "engine/core/EnumTraits.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Sprite.h"

#include <memory>

namespace engine {

// A UI image: its sprite (or a plain colour when there is none) stretched over the layout
// rectangle. Sliced draws a sprite with a border as nine pieces; Filled shows only the
// fillAmount share of the picture, cut horizontally or vertically from fillOrigin
// (0: left or bottom, 1: right or top).
class Image : public Graphic {
public:
    enum class Type { Simple, Sliced, Filled };
    enum class FillMethod { Horizontal, Vertical };

    static void Describe(ComponentDescriptor<Image>& d) {
        d.Field("sprite", &Image::m_sprite)
            .Field("color", static_cast<glm::vec4 Image::*>(&Image::m_color))
            .Field("imageType", &Image::m_type)
            .Field("fillMethod", &Image::m_fillMethod)
            .Field("fillOrigin", &Image::m_fillOrigin)
            .Field("fillAmount", &Image::m_fillAmount)
            .Field("raycastTarget", static_cast<bool Image::*>(&Image::m_raycastTarget));
    }

    const std::shared_ptr<Sprite>& GetSprite() const { return m_sprite; }
    void SetSprite(std::shared_ptr<Sprite> sprite);
    Type GetType() const { return m_type; }
    void SetType(Type type) { Change(m_type, type); }
    FillMethod GetFillMethod() const { return m_fillMethod; }
    void SetFillMethod(FillMethod method) { Change(m_fillMethod, method); }
    int FillOrigin() const { return m_fillOrigin; }
    void SetFillOrigin(int origin) { Change(m_fillOrigin, origin); }
    // 0 to 1; values outside are kept within that range.
    float FillAmount() const { return m_fillAmount; }
    void SetFillAmount(float amount);
    // Sizes the layout rectangle to the sprite's own pixel size (nothing without a sprite).
    void SetNativeSize();

    void AppendQuads(UiDrawList& list, const UiDrawState& state) override;

private:
    template <typename T>
    void Change(T& field, T value) {
        if (field == value) return;
        field = value;
        QuadsChanged();
    }
    void AppendSliced(UiDrawList& list, const UiDrawState& state, const UiRect& rect, const glm::vec4& color);
    void AppendFilled(UiDrawList& list, const UiDrawState& state, const UiRect& rect, const glm::vec4& color);

    std::shared_ptr<Sprite> m_sprite;
    Type m_type = Type::Simple;
    FillMethod m_fillMethod = FillMethod::Horizontal;
    int m_fillOrigin = 0;
    float m_fillAmount = 1.0f;
};

template <>
struct EnumTraits<Image::Type> {
    static constexpr std::array values{Image::Type::Simple, Image::Type::Sliced, Image::Type::Filled};
    static constexpr std::array<std::string_view, 3> names{"Simple", "Sliced", "Filled"};
};
template <>
struct EnumTraits<Image::FillMethod> {
    static constexpr std::array values{Image::FillMethod::Horizontal, Image::FillMethod::Vertical};
    static constexpr std::array<std::string_view, 2> names{"Horizontal", "Vertical"};
};

}  // namespace engine
