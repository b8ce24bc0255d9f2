#pragma once

#include "engine/content/ComponentRegistry.h"
#include "engine/render/Texture.h"
#include "engine/ui/Graphic.h"

#include <memory>

namespace engine {

// A UI graphic that shows a whole texture (a video's render target) stretched over its
// rectangle, tinted by its colour; without a texture it draws nothing.
class RawImage : public Graphic {
public:
    static void Describe(ComponentDescriptor<RawImage>& d) {
        d.Field("color", static_cast<glm::vec4 RawImage::*>(&RawImage::m_color))
            .Field("raycastTarget", static_cast<bool RawImage::*>(&RawImage::m_raycastTarget));
    }

    const std::shared_ptr<Texture>& GetTexture() const { return m_texture; }
    void SetTexture(std::shared_ptr<Texture> texture) {
        if (m_texture == texture) return;
        m_texture = std::move(texture);
        QuadsChanged();
    }

    void AppendQuads(UiDrawList& list, const UiDrawState& state) override;

private:
    std::shared_ptr<Texture> m_texture;
};

}  // namespace engine
