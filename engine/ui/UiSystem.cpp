#include "engine/ui/UiSystem.h"

#include "engine/core/Log.h"
#include "engine/engine/Engine.h"
#include "engine/scene/SceneManager.h"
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

// Calls each for the object's components of type T in order, as GetComponents would list them
// (those being destroyed left out), without making the list: a layout pass asks every object.
template <typename T, typename Each>
void ForEachComponent(const SceneObject& object, const Each& each) {
    for (const auto& component : object.Components()) {
        if (component->IsDestroyPending()) continue;
        if (T* typed = ComponentCast<T>(component.get())) each(*typed);
    }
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

UiSystem* UiSystem::Find() {
    Engine* engine = Engine::CurrentOrNull();
    return engine ? engine->System<UiSystem>() : nullptr;
}

void UiSystem::NoteLayoutChange() {
    if (UiSystem* system = Find()) system->m_layoutWanted = true;
}

void UiSystem::RemakeAllQuads() {
    m_remakeAll = true;
    m_layoutWanted = true;
}

void UiSystem::OnInput(Engine& engine) {
    if (Update(engine)) m_listStale = true;
    m_events.Process(engine.GetInput().PointerEvents(), [this](glm::vec2 point) { return Raycast(point); });
}

void UiSystem::OnRender(Engine& engine) {
    if (Update(engine)) m_listStale = true;
    UiDrawList& list = engine.UiDraw();
    // A list someone else wrote into is made again too.
    if (!m_listStale && list.revision == m_listRevision && list.quads.size() == m_assembledQuads) return;
    Assemble(list);
    m_listStale = false;
}

void UiSystem::LayOut() {
    if (Update(Engine::Current())) m_listStale = true;
}

void UiSystem::BuildDrawList(UiDrawList& list) {
    if (Update(Engine::Current())) m_listStale = true;
    Assemble(list);
}

bool UiSystem::Update(Engine& engine) {
    m_arrangersActive = AnyArrangerActive();
    glm::ivec2 screen = engine.ScreenSizePixels();
    SceneManager& scenes = engine.Scenes();
    bool relayout = m_layoutWanted || screen != m_screen || scenes.HierarchyRevision() != m_hierarchyRevision;
    bool laidOut = !m_staleRects.empty();
    bool wholePass = false;
    for (int pass = 0; pass < kMaxLayoutPasses && (relayout || !m_staleRects.empty()); ++pass) {
        if (relayout) {
            m_screen = screen;
            LayOutAll();
            m_hierarchyRevision = scenes.HierarchyRevision();
            wholePass = true;
        }
        relayout = m_layoutWanted || !LayOutStaleRects();
    }
    if (wholePass) {
        // Every graphic the layout reached was remade; the others are not drawn.
        for (Graphic* graphic : m_staleGraphics) graphic->SetQuadsStale(false);
        m_staleGraphics.clear();
        return true;
    }
    if (m_staleGraphics.empty()) return laidOut;
    // A swapped list: remaking quads never lists a graphic, but stay safe if it did. Both
    // lists keep their room, so a graphic moving every frame allocates nothing.
    m_remaking.swap(m_staleGraphics);
    m_staleGraphics.clear();
    for (Graphic* graphic : m_remaking) {
        graphic->SetQuadsStale(false);
        graphic->RebuildQuads(graphic->DrawState());
        m_remade.push_back(graphic);
    }
    m_remaking.clear();
    return true;
}

void UiSystem::Assemble(UiDrawList& list) {
    bool ours = list.revision == m_listRevision && list.quads.size() == m_assembledQuads;
    if (m_listWhole || !ours || !Patch(list)) WriteWhole(list);
    m_remade.clear();
    m_listWhole = false;
    m_assembledQuads = list.quads.size();
}

void UiSystem::WriteWhole(UiDrawList& list) {
    list.Clear();
    m_spans.clear();
    for (const Graphic* graphic : m_drawOrder) {
        auto first = static_cast<std::uint32_t>(list.quads.size());
        if (graphic->Enabled()) list.quads.insert(list.quads.end(), graphic->Quads().begin(), graphic->Quads().end());
        m_spans.push_back({first, static_cast<std::uint32_t>(list.quads.size()) - first});
    }
    list.revision = ++m_listRevision;
}

bool UiSystem::Patch(UiDrawList& list) {
    list.patched.clear();
    for (const Graphic* graphic : m_remade) {
        auto drawn = std::find(m_drawOrder.begin(), m_drawOrder.end(), graphic);
        if (drawn == m_drawOrder.end() || !graphic->Enabled()) continue;  // remade but not drawn
        const UiDrawList::Span& span = m_spans[static_cast<std::size_t>(drawn - m_drawOrder.begin())];
        const auto& quads = graphic->Quads();
        // A failed patch is written whole: what was copied in already does no harm.
        if (quads.size() != span.count) return false;
        std::copy(quads.begin(), quads.end(), list.quads.begin() + span.first);
        list.patched.push_back(span);
    }
    list.patchOf = list.revision;
    list.revision = ++m_listRevision;
    return true;
}

void UiSystem::NoteQuadsChange(Graphic& graphic) {
    // A layout pass remakes the quads of everything it reaches anyway.
    if (m_inLayout || graphic.QuadsStale()) return;
    graphic.SetQuadsStale(true);
    m_staleGraphics.push_back(&graphic);
}

void UiSystem::NoteNodeMove(Graphic& graphic) {
    if (m_inLayout) return;  // the layout moving what it lays out remakes those quads itself
    // A clipped graphic's clip rectangle may have moved with it: that needs the layout.
    if (graphic.DrawState().clipped) {
        m_layoutWanted = true;
    } else {
        NoteQuadsChange(graphic);
    }
}

void UiSystem::NoteShownChange(Graphic& graphic) {
    Engine& engine = Engine::Current();
    if (m_layoutWanted || engine.Scenes().HierarchyRevision() != m_hierarchyRevision) return;  // a whole pass comes
    bool shown = graphic.IsActiveAndEnabled();
    // One shown that the last layout did not reach, or shown clipped (its clip rectangle may
    // have moved while it was hidden), needs the layout.
    bool placed = std::find(m_drawOrder.begin(), m_drawOrder.end(), &graphic) != m_drawOrder.end();
    if (m_inLayout || !placed || (shown && graphic.DrawState().clipped)) {
        m_layoutWanted = true;
        return;
    }
    m_listWhole = true;
    m_listStale = true;
    if (shown) NoteQuadsChange(graphic);  // made for the state the layout kept
}

void UiSystem::NoteRectChange(LayoutRect& rect) {
    if (!rect.LastPlacement().valid) {
        m_layoutWanted = true;  // never laid out: it came with a change of the hierarchy
        return;
    }
    if (rect.Stale()) return;
    rect.SetStale(true);
    m_staleRects.push_back(&rect);
}

void UiSystem::ForgetRect(LayoutRect& rect) { std::erase(m_staleRects, &rect); }

bool UiSystem::LayOutStaleRects() {
    std::vector<LayoutRect*> stale = std::move(m_staleRects);
    m_staleRects.clear();
    bool alone = true;
    m_inLayout = true;
    for (LayoutRect* rect : stale) {
        if (!rect->Stale()) continue;  // laid out already, under another one of the list
        rect->SetStale(false);
        SceneObject& object = rect->Owner();
        // One that is not shown waits: showing it again changes the hierarchy, which lays all out.
        if (!object.ActiveInHierarchy() || object.IsDestroyPending()) continue;
        // A rectangle placed by its parent's layout group needs the whole pass.
        if (rect->PlacedByLayoutGroup()) {
            alone = false;
            continue;
        }
        const LayoutRect::Placement& placement = rect->LastPlacement();
        VisitState state;
        state.alpha = placement.draw.alpha;
        state.blocksRaycasts = placement.blocksRaycasts;
        state.draw = placement.draw;
        Visit(object, placement.parentRect, state);
    }
    m_inLayout = false;
    return alone;
}

void UiSystem::ForgetGraphic(Graphic& graphic) {
    if (graphic.QuadsStale()) std::erase(m_staleGraphics, &graphic);
    std::erase(m_remade, &graphic);
    m_listWhole = true;
    if (std::find(m_drawOrder.begin(), m_drawOrder.end(), &graphic) == m_drawOrder.end()) return;
    std::erase(m_drawOrder, &graphic);
    m_layoutWanted = true;
}

void UiSystem::AddCanvas(Canvas& canvas) {
    Handle<Canvas> handle(&canvas);
    if (std::find(m_canvases.begin(), m_canvases.end(), handle) == m_canvases.end()) m_canvases.push_back(handle);
    m_layoutWanted = true;
}

void UiSystem::AddArranger(Component& arranger) {
    Handle<Component> handle(&arranger);
    if (std::find(m_arrangers.begin(), m_arrangers.end(), handle) == m_arrangers.end()) m_arrangers.push_back(handle);
}

bool UiSystem::AnyArrangerActive() {
    std::erase_if(m_arrangers, [](const Handle<Component>& handle) {
        const Component* arranger = handle.Get();
        return arranger == nullptr || !arranger->IsActiveAndEnabled();
    });
    return !m_arrangers.empty();
}

void UiSystem::RemoveCanvas(Canvas& canvas) {
    std::erase_if(m_canvases, [&](const Handle<Canvas>& handle) { return handle.Get() == &canvas || !handle; });
    m_layoutWanted = true;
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

void UiSystem::LayOutAll() {
    ++m_layoutPasses;
    m_layoutWanted = false;
    m_inLayout = true;
    m_listing = true;
    m_listWhole = true;
    m_targets.clear();
    m_drawOrder.clear();
    for (LayoutRect* rect : m_staleRects) rect->SetStale(false);
    m_staleRects.clear();
    for (Canvas* canvas : SortedRootCanvases()) {
        const UiRect& rect = canvas->LayOut(m_screen);
        VisitState state;
        ApplyGroups(canvas->Owner(), state);
        // The canvas object's own graphics draw behind its children.
        PlaceGraphics(canvas->Owner(), state);
        VisitChildren(canvas->Owner(), rect, state);
    }
    m_inLayout = false;
    m_listing = false;
    m_remakeAll = false;
}

void UiSystem::ApplyGroups(const SceneObject& object, VisitState& state) {
    ForEachComponent<CanvasGroup>(object, [&state](const CanvasGroup& group) {
        if (!group.Enabled()) return;
        state.alpha *= group.Alpha();
        state.blocksRaycasts = state.blocksRaycasts && group.BlocksRaycasts();
    });
    state.draw.alpha = state.alpha;
}

void UiSystem::PlaceGraphics(const SceneObject& object, const VisitState& state) {
    ForEachComponent<Graphic>(object, [this, &state](Graphic& graphic) { Place(graphic, state); });
}

void UiSystem::Place(Graphic& graphic, const VisitState& state) {
    if (!graphic.Enabled()) {
        graphic.KeepDrawState(state.draw);
    } else if (m_remakeAll) {
        graphic.RebuildQuads(state.draw);
    } else if (graphic.UpdateQuads(state.draw) && !m_listing) {
        m_remade.push_back(&graphic);  // laid out from a changed rectangle: the list is patched
    }
    if (!m_listing) return;
    m_drawOrder.push_back(&graphic);
    if (graphic.RaycastTarget() && state.blocksRaycasts) m_targets.emplace_back(&graphic);
}

void UiSystem::VisitChildren(SceneObject& object, UiRect rect, const VisitState& state) {
    bool arranged = m_arrangersActive && ArrangeChildren(object, rect);
    // Index loop: a handler never runs here, but children may be appended by layout groups' owners later.
    const auto& children = object.Children();
    for (std::size_t i = 0; i < children.size(); ++i) Visit(*children[i], rect, state, arranged);
}

bool UiSystem::ArrangeChildren(SceneObject& object, UiRect& rect) {
    bool arranged = false;
    if (HorizontalLayoutGroup* group = object.GetComponent<HorizontalLayoutGroup>(); group && group->Enabled()) {
        arranged = true;
        group->Rebuild();
        // A row that fits its content has just sized its own rectangle: its children go in that.
        if (group->FitToContent()) {
            if (const LayoutRect* layout = object.GetComponent<LayoutRect>()) rect = layout->Rect();
        }
    }
    if (GridLayoutGroup* grid = object.GetComponent<GridLayoutGroup>(); grid && grid->Enabled()) {
        arranged = true;
        grid->Rebuild();
    }
    return arranged;
}

void UiSystem::Visit(SceneObject& object, const UiRect& parentRect, VisitState state, bool arranged) {
    if (!object.ActiveInHierarchy() || object.IsDestroyPending()) return;
    UiRect rect{};
    if (LayoutRect* layout = object.GetComponent<LayoutRect>()) {
        layout->SetStale(false);
        layout->SetPlacement({parentRect, state.draw, state.blocksRaycasts, true, arranged});
        layout->LayOut(parentRect);
        rect = layout->Rect();
    }
    ApplyGroups(object, state);
    PlaceGraphics(object, state);
    const LayoutRect* clipper = nullptr;
    UiRect clipperBounds;
    ScrollView* scroll = m_arrangersActive ? object.GetComponent<ScrollView>() : nullptr;
    if (scroll != nullptr && scroll->Enabled() && scroll->Clip()) {
        if (const LayoutRect* viewport = scroll->Viewport(); viewport && viewport->Owner().ActiveInHierarchy()) {
            clipper = viewport;
            clipperBounds = ScreenBounds(*viewport);
            state.draw.clipPixels = state.draw.clipped ? state.draw.clipPixels.Intersect(clipperBounds) : clipperBounds;
            state.draw.clipped = true;
        }
    }
    VisitChildren(object, rect, state);
    // The viewport is laid out below: when that moved it, what it clips needs another pass.
    if (clipper != nullptr && !(ScreenBounds(*clipper) == clipperBounds)) m_layoutWanted = true;
}

SceneObject* UiSystem::Raycast(glm::vec2 pointPixels) const {
    for (auto it = m_targets.rbegin(); it != m_targets.rend(); ++it) {
        Graphic* graphic = it->Get();
        if (graphic == nullptr || !graphic->IsActiveAndEnabled()) continue;
        const UiDrawState& state = graphic->DrawState();
        if (state.clipped && !state.clipPixels.Contains(pointPixels)) continue;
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
