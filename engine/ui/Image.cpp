/*
 * Turns a sprite, or a plain colour when there is none, into quads for the UI draw list.
 * AppendQuads, run by Graphic when its kept quads are out of date, applies the canvas opacity and
 * picks one of three paths: nine pieces, a partly shown quad or one whole quad. All of them end in
 * AppendLocalQuad, which transforms and clips.
 */
#include "engine/ui/Image.h"

#include "engine/ui/LayoutRect.h"

#include <algorithm>

namespace engine {

void Image::SetFillAmount(float amount) { Change(m_fillAmount, std::clamp(amount, 0.0f, 1.0f)); }

// Compares the pointers, not the pictures. The rectangle keeps its size; SetNativeSize is a
// separate call.
void Image::SetSprite(std::shared_ptr<Sprite> sprite) {
    if (m_sprite == sprite) return;
    m_sprite = std::move(sprite);
    QuadsChanged();
}

void Image::SetNativeSize() {
    LayoutRect* rect = Rect();
    if (!m_sprite || rect == nullptr) return;
    rect->SetSizeWithCurrentAnchors(0, m_sprite->SizePixels().x);
    rect->SetSizeWithCurrentAnchors(1, m_sprite->SizePixels().y);
}

void Image::AppendQuads(UiDrawList& list, const UiDrawState& state) {
    LayoutRect* layout = Rect();
    if (layout == nullptr) return;
    glm::vec4 color = m_color;
    color.a *= state.alpha;
    const UiRect& rect = layout->Rect();
    // A sliced image without a sprite or border falls through to the single stretched quad at the
    // end.
    if (m_type == Type::Sliced && m_sprite && m_sprite->HasBorder()) {
        AppendSliced(list, state, rect, color);
        return;
    }
    if (m_type == Type::Filled) {
        AppendFilled(list, state, rect, color);
        return;
    }
    UiRect uv = m_sprite ? m_sprite->Uv() : UiRect{glm::vec2(0.0f), glm::vec2(1.0f)};
    AppendLocalQuad(list, state, rect, uv, color, m_sprite ? &m_sprite->GetTexture() : nullptr);
}

void Image::AppendSliced(UiDrawList& list, const UiDrawState& state, const UiRect& rect, const glm::vec4& color) {
    const glm::vec4& border = m_sprite->BorderPixels();
    UiRect uv = m_sprite->Uv();
    glm::vec2 textureSize(static_cast<float>(m_sprite->GetTexture().Width()),
                          static_cast<float>(m_sprite->GetTexture().Height()));
    // Borders shrink evenly when the rectangle is smaller than both borders together.
    glm::vec2 size = rect.Size();
    glm::vec2 borderSum(border.x + border.z, border.y + border.w);
    // Each axis shrinks on its own: borders of 20 and 20 in a width of 30 give 0.75, so both
    // become 15 and the middle column has no width. The tiny minimum avoids dividing by zero on an
    // axis without borders.
    glm::vec2 shrink = glm::min(glm::vec2(1.0f), size / glm::max(borderSum, glm::vec2(1e-6f)));
    float xs[4] = {rect.min.x, rect.min.x + border.x * shrink.x, rect.max.x - border.z * shrink.x, rect.max.x};
    float ys[4] = {rect.min.y, rect.min.y + border.y * shrink.y, rect.max.y - border.w * shrink.y, rect.max.y};
    // Texture coordinates use the unshrunk borders, so a squeezed corner still shows its whole
    // picture. Dividing by the full texture's size suits a sprite that covers only part of it.
    float us[4] = {uv.min.x, uv.min.x + border.x / textureSize.x, uv.max.x - border.z / textureSize.x, uv.max.x};
    float vs[4] = {uv.min.y, uv.min.y + border.y / textureSize.y, uv.max.y - border.w / textureSize.y, uv.max.y};
    for (int row = 0; row < 3; ++row) {
        for (int column = 0; column < 3; ++column) {
            UiRect piece{{xs[column], ys[row]}, {xs[column + 1], ys[row + 1]}};
            if (piece.IsEmpty()) continue;
            UiRect pieceUv{{us[column], vs[row]}, {us[column + 1], vs[row + 1]}};
            AppendLocalQuad(list, state, piece, pieceUv, color, &m_sprite->GetTexture());
        }
    }
}

void Image::AppendFilled(UiDrawList& list, const UiDrawState& state, const UiRect& rect, const glm::vec4& color) {
    if (m_fillAmount <= 0.0f) return;
    UiRect uv = m_sprite ? m_sprite->Uv() : UiRect{glm::vec2(0.0f), glm::vec2(1.0f)};
    UiRect shown = rect;
    UiRect shownUv = uv;
    int axis = m_fillMethod == FillMethod::Horizontal ? 0 : 1;
    float amount = std::clamp(m_fillAmount, 0.0f, 1.0f);
    // Origin 0 fills from the left or bottom, any other value from the right or top. Rectangle and
    // uvs are cut by the same share, so the picture is uncovered, not squashed: 0.25 of a width of
    // 200 shows 0 to 50, or 150 to 200 from the other end.
    if (m_fillOrigin == 0) {
        shown.max[axis] = rect.min[axis] + rect.Size()[axis] * amount;
        shownUv.max[axis] = uv.min[axis] + uv.Size()[axis] * amount;
    } else {
        shown.min[axis] = rect.max[axis] - rect.Size()[axis] * amount;
        shownUv.min[axis] = uv.max[axis] - uv.Size()[axis] * amount;
    }
    AppendLocalQuad(list, state, shown, shownUv, color, m_sprite ? &m_sprite->GetTexture() : nullptr);
}

}  // namespace engine
