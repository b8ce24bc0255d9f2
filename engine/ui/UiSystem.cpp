#include "engine/ui/UiSystem.h"

#include "engine/core/Log.h"
#include "engine/engine/Engine.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Font.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/HorizontalLayoutGroup.h"
#include "engine/ui/LayoutRect.h"
#include "engine/ui/ScrollView.h"

#include <algorithm>

namespace engine {

namespace {

bool HasCanvasAbove(const SceneObject& object) {
    for (const SceneObject* parent = object.Parent(); parent != nullptr; parent = parent->Parent()) {
        if (parent->GetComponent<Canvas>() != nullptr) return true;
    }
    return false;
}

// The screen-space bounds of a rectangle's corners.
UiRect ScreenBounds(const LayoutRect& rect) {
    auto corners = rect.WorldCorners();
    UiRect bounds{corners[0], corners[0]};
    for (const glm::vec2& corner : corners) {
        bounds.min = glm::min(bounds.min, corner);
        bounds.max = glm::max(bounds.max, corner);
    }
    return bounds;
}

}  // namespace

UiSystem::UiSystem(bool drawsNothing) : m_drawsNothing(drawsNothing) {}
UiSystem::~UiSystem() = default;

void UiSystem::OnInput(Engine& engine) {
    LayOut();
    m_events.Process(engine.GetInput().PointerEvents(), [this](glm::vec2 point) { return Raycast(point); });
}

void UiSystem::OnRender(Engine& engine) { BuildDrawList(engine.UiDraw()); }

void UiSystem::LayOut() { LayOutAll(nullptr); }

void UiSystem::BuildDrawList(UiDrawList& list) {
    list.Clear();
    LayOutAll(&list);
}

void UiSystem::AddCanvas(Canvas& canvas) {
    Handle<Canvas> handle(&canvas);
    if (std::find(m_canvases.begin(), m_canvases.end(), handle) == m_canvases.end()) m_canvases.push_back(handle);
}

void UiSystem::RemoveCanvas(Canvas& canvas) {
    std::erase_if(m_canvases, [&](const Handle<Canvas>& handle) { return handle.Get() == &canvas || !handle; });
}

std::vector<Canvas*> UiSystem::SortedRootCanvases() {
    std::erase_if(m_canvases, [](const Handle<Canvas>& handle) { return !handle; });
    std::vector<Canvas*> roots;
    for (const auto& handle : m_canvases) {
        Canvas* canvas = handle.Get();
        if (canvas->IsActiveAndEnabled() && !HasCanvasAbove(canvas->Owner())) roots.push_back(canvas);
    }
    std::stable_sort(roots.begin(), roots.end(),
                     [](const Canvas* a, const Canvas* b) { return a->SortOrder() < b->SortOrder(); });
    return roots;
}

void UiSystem::LayOutAll(UiDrawList* list) {
    m_targets.clear();
    glm::ivec2 screen = Engine::Current().ScreenSizePixels();
    for (Canvas* canvas : SortedRootCanvases()) {
        const UiRect& rect = canvas->LayOut(screen);
        VisitState state;
        for (const CanvasGroup* group : canvas->Owner().GetComponents<CanvasGroup>()) {
            if (!group->Enabled()) continue;
            state.alpha *= group->Alpha();
            state.blocksRaycasts = state.blocksRaycasts && group->BlocksRaycasts();
        }
        state.draw.alpha = state.alpha;
        // The canvas object's own graphics draw behind its children.
        for (Graphic* graphic : canvas->Owner().GetComponents<Graphic>()) {
            if (!graphic->Enabled()) continue;
            if (list) graphic->AppendQuads(*list, state.draw);
            if (graphic->RaycastTarget() && state.blocksRaycasts) m_targets.push_back({Handle<Graphic>(graphic), false, {}});
        }
        VisitChildren(canvas->Owner(), rect, state, list);
    }
}

void UiSystem::VisitChildren(SceneObject& object, const UiRect& rect, const VisitState& state, UiDrawList* list) {
    if (HorizontalLayoutGroup* group = object.GetComponent<HorizontalLayoutGroup>(); group && group->Enabled()) {
        group->Rebuild();
    }
    if (GridLayoutGroup* grid = object.GetComponent<GridLayoutGroup>(); grid && grid->Enabled()) grid->Rebuild();
    // Index loop: a handler never runs here, but children may be appended by layout groups' owners later.
    const auto& children = object.Children();
    for (std::size_t i = 0; i < children.size(); ++i) Visit(*children[i], rect, state, list);
}

void UiSystem::Visit(SceneObject& object, const UiRect& parentRect, VisitState state, UiDrawList* list) {
    if (!object.ActiveInHierarchy() || object.IsDestroyPending()) return;
    UiRect rect{};
    if (LayoutRect* layout = object.GetComponent<LayoutRect>()) {
        layout->LayOut(parentRect);
        rect = layout->Rect();
    }
    for (const CanvasGroup* group : object.GetComponents<CanvasGroup>()) {
        if (!group->Enabled()) continue;
        state.alpha *= group->Alpha();
        state.blocksRaycasts = state.blocksRaycasts && group->BlocksRaycasts();
    }
    state.draw.alpha = state.alpha;
    for (Graphic* graphic : object.GetComponents<Graphic>()) {
        if (!graphic->Enabled()) continue;
        if (list) graphic->AppendQuads(*list, state.draw);
        if (graphic->RaycastTarget() && state.blocksRaycasts) {
            m_targets.push_back({Handle<Graphic>(graphic), state.draw.clipped, state.draw.clipPixels});
        }
    }
    if (ScrollView* scroll = object.GetComponent<ScrollView>(); scroll && scroll->Enabled() && scroll->Clip()) {
        if (const LayoutRect* viewport = scroll->Viewport(); viewport && viewport->Owner().ActiveInHierarchy()) {
            UiRect bounds = ScreenBounds(*viewport);
            state.draw.clipPixels = state.draw.clipped ? state.draw.clipPixels.Intersect(bounds) : bounds;
            state.draw.clipped = true;
        }
    }
    VisitChildren(object, rect, state, list);
}

SceneObject* UiSystem::Raycast(glm::vec2 pointPixels) const {
    for (auto it = m_targets.rbegin(); it != m_targets.rend(); ++it) {
        Graphic* graphic = it->graphic.Get();
        if (graphic == nullptr || !graphic->IsActiveAndEnabled()) continue;
        if (it->clipped && !it->clipPixels.Contains(pointPixels)) continue;
        const LayoutRect* rect = graphic->Rect();
        if (rect != nullptr && rect->ContainsScreenPoint(pointPixels)) return &graphic->Owner();
    }
    return nullptr;
}

const Font* UiSystem::GetFont(bool bold) {
    int index = bold ? 1 : 0;
    if (!m_fontTried[index]) {
        m_fontTried[index] = true;
        const char* file = bold ? kBoldFontFile : kRegularFontFile;
        m_fonts[index] = Font::Load(file, m_drawsNothing ? Font::AtlasPixels::SizeOnly : Font::AtlasPixels::Keep);
        if (!m_fonts[index]) Log::ErrorFormat(fmt::runtime(kFontMissingFormat), file);
    }
    return m_fonts[index].get();
}

}  // namespace engine
