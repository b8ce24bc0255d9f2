#pragma once

#include "engine/core/Handle.h"
#include "engine/engine/EngineSystem.h"
#include "engine/render/UiDrawList.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"

#include <glm/glm.hpp>

#include <cstdint>
#include <memory>
#include <vector>

namespace engine {

class Canvas;
class LayoutRect;
class Font;
class SceneObject;

// The UI canvases' part of the frame. In the input phase it brings the layout up to date
// and turns the frame's pointer events into UI events; in the render phase it brings layout
// and quads up to date again (the frame's updates and animators may have changed things) and
// fills the engine's UI draw list back to front. Both run in headless runs too, so layout and
// hit tests are the same there.
//
// Work is done only for what changed. The hierarchy's revision (objects activated, added,
// destroyed, reordered; components enabled or added), a new screen size, or a layout value set
// to a new one (rectangles, canvas groups, canvases, layout groups, a label sized by its
// group) lays every canvas out again; that pass remakes only the quads of graphics whose
// settings, placement, rectangle or opacity changed. A graphic whose own settings changed, or
// whose node moved, only remakes its own quads. A graphic enabled or disabled keeps its place
// in the draw order (the layout lists disabled ones too): it remakes its own quads and the
// list is written again. With nothing changed, a frame's UI costs a few checks.
class UiSystem : public EngineSystem {
public:
    static constexpr const char* kRegularFontFile = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
    static constexpr const char* kBoldFontFile = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";
    static constexpr const char* kFontMissingFormat = "font '{0}' cannot be read; labels draw nothing";
    // Layout passes in one update at most: a pass whose layout groups resize what they hold
    // asks for another, which finds the values it set already in place.
    static constexpr int kMaxLayoutPasses = 4;

    // A system that never draws (headless) bakes its fonts' glyphs but keeps no atlas pixels.
    explicit UiSystem(bool drawsNothing = false);
    ~UiSystem() override;

    // The running engine's UI system, or nullptr.
    static UiSystem* Find();
    // Asks the running engine's UI system for a layout before the UI is next used.
    static void NoteLayoutChange();
    // Sets field to value and asks for a layout when that is a change.
    template <typename T>
    static void ChangeLayoutValue(T& field, T value) {
        if (field == value) return;
        field = value;
        NoteLayoutChange();
    }

    void OnInput(Engine& engine) override;
    void OnRender(Engine& engine) override;

    // Brings every active canvas's layout (and the graphics' quads) up to date for the current
    // screen size.
    void LayOut();
    // Lays out as needed and writes every visible quad, back to front, into list (cleared first).
    void BuildDrawList(UiDrawList& list);
    // The object of the topmost raycast target at a screen point as of the last layout, or nullptr.
    SceneObject* Raycast(glm::vec2 pointPixels) const;
    // Whether a screen point is over any raycast target (for world input that UI covers).
    bool IsPointerOverUi(glm::vec2 pointPixels) const { return Raycast(pointPixels) != nullptr; }
    // The next layout pass lays every canvas out and remakes every quad it reaches, kept or
    // not (for tests and tools that compare with a layout from scratch).
    void RemakeAllQuads();
    // Layout passes made so far (each lays every canvas out), for tests and tools.
    std::uint64_t LayoutPasses() const { return m_layoutPasses; }

    EventSystem& Events() { return m_events; }
    // DejaVu Sans (or Bold), baked on first use; nullptr (logged once) when the file is missing.
    const Font* GetFont(bool bold);

    // Canvas side.
    void AddCanvas(Canvas& canvas);
    // Layout group and scroll view side, when one becomes active: while none is, the layout
    // does not look for them on every object.
    void AddArranger(Component& arranger);
    void RemoveCanvas(Canvas& canvas);
    // Graphic side: its quads need remaking; its node moved; it was shown or hidden; it is going.
    void NoteQuadsChange(Graphic& graphic);
    void NoteNodeMove(Graphic& graphic);
    void NoteShownChange(Graphic& graphic);
    void ForgetGraphic(Graphic& graphic);
    // Layout rectangle side: one of its values changed; it is going.
    void NoteRectChange(LayoutRect& rect);
    void ForgetRect(LayoutRect& rect);

private:
    struct VisitState {
        float alpha = 1.0f;
        bool blocksRaycasts = true;
        UiDrawState draw;
    };

    // Lays out what needs it and remakes stale quads; true when the drawn quads changed.
    bool Update(Engine& engine);
    std::vector<Canvas*> SortedRootCanvases();
    // arranged: the parent's layout group placed the object's rectangle.
    void Visit(SceneObject& object, const UiRect& parentRect, VisitState state, bool arranged = false);
    // Lays out again from the rectangles that changed alone; false when that needs a whole pass.
    bool LayOutStaleRects();
    void VisitChildren(SceneObject& object, UiRect rect, const VisitState& state);
    // The object's layout groups place its children (a row may resize rect, its own); false
    // when it has no enabled one.
    bool ArrangeChildren(SceneObject& object, UiRect& rect);
    // The canvas groups of an object multiply into state; its graphics are placed with it.
    void ApplyGroups(const SceneObject& object, VisitState& state);
    void PlaceGraphics(const SceneObject& object, const VisitState& state);
    void Place(Graphic& graphic, const VisitState& state);
    void LayOutAll();
    // Writes the draw list: in place where only some graphics remade their quads (as many as
    // before) since it was last written, else whole.
    void Assemble(UiDrawList& list);
    void WriteWhole(UiDrawList& list);
    bool Patch(UiDrawList& list);

    bool AnyArrangerActive();

    std::vector<Handle<Canvas>> m_canvases;
    std::vector<Handle<Component>> m_arrangers;  // became active; pruned when no longer
    bool m_arrangersActive = true;  // as of this update's start
    std::vector<Handle<Graphic>> m_targets;  // in draw order, from the last layout
    // Every graphic the last layout reached, drawn or disabled; a graphic that goes asks for a new one.
    std::vector<Graphic*> m_drawOrder;
    std::vector<Graphic*> m_staleGraphics;
    std::vector<Graphic*> m_remaking;  // the stale graphics being remade, kept for its room
    std::vector<Graphic*> m_remade;  // quads remade outside whole passes since the list was written
    std::vector<UiDrawList::Span> m_spans;  // each graphic's quads in the list, in draw order
    bool m_listWhole = true;  // a whole pass since the list was written: it is written whole
    std::uint64_t m_listRevision = 0;  // of the list written last
    std::vector<LayoutRect*> m_staleRects;
    bool m_listing = false;  // a whole pass: graphics join the draw order and the targets
    bool m_remakeAll = false;  // the next whole pass remakes kept quads too
    EventSystem m_events;
    std::unique_ptr<Font> m_fonts[2];
    bool m_fontTried[2] = {false, false};
    bool m_drawsNothing;
    bool m_layoutWanted = true;
    bool m_inLayout = false;
    bool m_listStale = true;  // the engine's draw list is older than the quads
    std::size_t m_assembledQuads = 0;  // what the draw list written last held
    std::uint64_t m_hierarchyRevision = 0;
    glm::ivec2 m_screen{-1};
    std::uint64_t m_layoutPasses = 0;
};

}  // namespace engine
