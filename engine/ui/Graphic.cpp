#include "engine/ui/Graphic.h"

#include "engine/scene/SceneObject.h"
#include "engine/ui/LayoutRect.h"
#include "engine/ui/UiSystem.h"

#include <cmath>

namespace engine {

namespace {

// Cuts an axis-aligned screen quad to the clip rectangle, moving its uvs with it; false when
// nothing is left. Rotated quads are kept whole when they touch the clip rectangle.
bool ClipQuad(UiQuad& quad, const UiRect& clip) {
    const glm::vec2* c = quad.corners;
    bool axisAligned = c[0].y == c[1].y && c[1].x == c[2].x && c[2].y == c[3].y && c[3].x == c[0].x;
    glm::vec2 low = glm::min(glm::min(c[0], c[1]), glm::min(c[2], c[3]));
    glm::vec2 high = glm::max(glm::max(c[0], c[1]), glm::max(c[2], c[3]));
    UiRect bounds{low, high};
    UiRect kept = bounds.Intersect(clip);
    if (kept.IsEmpty()) return false;
    if (!axisAligned || kept == bounds) return true;

    glm::vec2 size = high - low;
    auto remap = [&](glm::vec2 point) {
        glm::vec2 t = (point - low) / glm::max(size, glm::vec2(1e-6f));
        // Bilinear over the corner uvs (which may be mirrored).
        glm::vec2 bottom = quad.uvs[0] + (quad.uvs[1] - quad.uvs[0]) * t.x;
        glm::vec2 top = quad.uvs[3] + (quad.uvs[2] - quad.uvs[3]) * t.x;
        return bottom + (top - bottom) * t.y;
    };
    // Corners are in the standard order only when the quad is not mirrored; map by position.
    glm::vec2 corners[4] = {kept.min, {kept.max.x, kept.min.y}, kept.max, {kept.min.x, kept.max.y}};
    for (int i = 0; i < 4; ++i) quad.uvs[i] = remap(corners[i]);
    for (int i = 0; i < 4; ++i) quad.corners[i] = corners[i];
    return true;
}

}  // namespace

Graphic::~Graphic() {
    if (m_following) Node().RemoveListener(*this);
    if (UiSystem* system = UiSystem::Find()) system->ForgetGraphic(*this);
}

void Graphic::SetColor(const glm::vec4& color) {
    if (m_color == color) return;
    m_color = color;
    QuadsChanged();
}

void Graphic::SetRaycastTarget(bool target) {
    if (m_raycastTarget == target) return;
    m_raycastTarget = target;
    UiSystem::NoteLayoutChange();  // the list of targets is made by the layout
}

LayoutRect* Graphic::Rect() const {
    LayoutRect* rect = m_rect.Get();
    if (rect == nullptr || rect->IsDestroyPending()) {
        rect = Owner().GetComponent<LayoutRect>();
        m_rect = Handle<LayoutRect>(rect);
    }
    return rect;
}

void Graphic::RebuildQuads(const UiDrawState& state) {
    m_drawState = state;
    m_builtTransform = Node().LocalToWorld();
    const LayoutRect* rect = Rect();
    m_builtRect = rect ? rect->Rect() : UiRect{};
    m_settingsChanged = false;
    m_quads.Clear();
    AppendQuads(m_quads, state);
    ++m_quadBuilds;
}

bool Graphic::UpdateQuads(const UiDrawState& state) {
    const LayoutRect* rect = Rect();
    // Without a rectangle nothing is drawn: there is nothing to keep.
    bool current = !m_settingsChanged && rect != nullptr && state == m_drawState && rect->Rect() == m_builtRect &&
                   Node().LocalToWorld() == m_builtTransform;
    if (!current) RebuildQuads(state);
    return !current;
}

void Graphic::KeepDrawState(const UiDrawState& state) {
    if (state == m_drawState) return;
    m_drawState = state;
    m_settingsChanged = true;  // the quads were made for another state
}

void Graphic::OnActivate() {
    if (!m_following) Node().AddListener(*this);
    m_following = true;
    if (UiSystem* system = UiSystem::Find()) system->NoteShownChange(*this);
}

void Graphic::OnDeactivate() {
    if (m_following) Node().RemoveListener(*this);
    m_following = false;
    if (UiSystem* system = UiSystem::Find()) system->NoteShownChange(*this);
}

void Graphic::OnNodeMoved(PositionNode&) {
    if (UiSystem* system = UiSystem::Find()) system->NoteNodeMove(*this);
}

void Graphic::QuadsChanged() {
    m_settingsChanged = true;
    if (UiSystem* system = UiSystem::Find()) system->NoteQuadsChange(*this);
}

void Graphic::AppendLocalQuad(UiDrawList& list, const UiDrawState& state, const UiRect& local, const UiRect& uv,
                              const glm::vec4& color, const Texture* texture) const {
    if (color.a <= 0.0f) return;
    const glm::mat4& toScreen = Node().LocalToWorld();
    auto project = [&](glm::vec2 point) { return glm::vec2(toScreen * glm::vec4(point, 0.0f, 1.0f)); };
    UiQuad quad;
    quad.corners[0] = project(local.min);
    quad.corners[1] = project({local.max.x, local.min.y});
    quad.corners[2] = project(local.max);
    quad.corners[3] = project({local.min.x, local.max.y});
    quad.uvs[0] = uv.min;
    quad.uvs[1] = {uv.max.x, uv.min.y};
    quad.uvs[2] = uv.max;
    quad.uvs[3] = {uv.min.x, uv.max.y};
    quad.color = color;
    quad.texture = texture;
    if (state.clipped && !ClipQuad(quad, state.clipPixels)) return;
    list.quads.push_back(quad);
}

}  // namespace engine
