/*
 * Adds one quad showing the whole texture, its colour faded by the draw state's alpha; without a
 * layout rectangle nothing is added.
 */
#include "engine/ui/RawImage.h"

#include "engine/ui/LayoutRect.h"

namespace engine {

void RawImage::AppendQuads(UiDrawList& list, const UiDrawState& state) {
    LayoutRect* layout = Rect();
    if (layout == nullptr || !m_texture) return;
    glm::vec4 color = m_color;
    color.a *= state.alpha;
    AppendLocalQuad(list, state, layout->Rect(), UiRect{glm::vec2(0.0f), glm::vec2(1.0f)}, color, m_texture.get());
}

}  // namespace engine
