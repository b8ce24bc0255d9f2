#pragma once

#include "engine/core/Handle.h"
#include "engine/engine/EngineSystem.h"
#include "engine/render/UiDrawList.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"

#include <glm/glm.hpp>

#include <memory>
#include <vector>

namespace engine {

class Canvas;
class Font;
class SceneObject;

// The UI canvases' part of the frame. In the input phase it lays every canvas out and turns
// the frame's pointer events into UI events; in the render phase it lays out again (the
// frame's updates and animators may have moved things) and fills the engine's UI draw list
// back to front. Both run in headless runs too, so layout and hit tests are the same there.
class UiSystem : public EngineSystem {
public:
    static constexpr const char* kRegularFontFile = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
    static constexpr const char* kBoldFontFile = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";
    static constexpr const char* kFontMissingFormat = "font '{0}' cannot be read; labels draw nothing";

    // A system that never draws (headless) bakes its fonts' glyphs but keeps no atlas pixels.
    explicit UiSystem(bool drawsNothing = false);
    ~UiSystem() override;

    void OnInput(Engine& engine) override;
    void OnRender(Engine& engine) override;

    // Lays every active canvas out now for the current screen size.
    void LayOut();
    // Lays out and writes every visible quad, back to front, into list (cleared first).
    void BuildDrawList(UiDrawList& list);
    // The object of the topmost raycast target at a screen point as of the last layout, or nullptr.
    SceneObject* Raycast(glm::vec2 pointPixels) const;
    // Whether a screen point is over any raycast target (for world input that UI covers).
    bool IsPointerOverUi(glm::vec2 pointPixels) const { return Raycast(pointPixels) != nullptr; }

    EventSystem& Events() { return m_events; }
    // DejaVu Sans (or Bold), baked on first use; nullptr (logged once) when the file is missing.
    const Font* GetFont(bool bold);

    // Canvas side.
    void AddCanvas(Canvas& canvas);
    void RemoveCanvas(Canvas& canvas);

private:
    struct VisitState {
        float alpha = 1.0f;
        bool blocksRaycasts = true;
        UiDrawState draw;
    };
    struct Target {
        Handle<Graphic> graphic;
        bool clipped = false;
        UiRect clipPixels;
    };

    std::vector<Canvas*> SortedRootCanvases();
    void Visit(SceneObject& object, const UiRect& parentRect, VisitState state, UiDrawList* list);
    void VisitChildren(SceneObject& object, const UiRect& rect, const VisitState& state, UiDrawList* list);
    void LayOutAll(UiDrawList* list);

    std::vector<Handle<Canvas>> m_canvases;
    std::vector<Target> m_targets;  // in draw order, from the last layout
    EventSystem m_events;
    std::unique_ptr<Font> m_fonts[2];
    bool m_fontTried[2] = {false, false};
    bool m_drawsNothing;
};

}  // namespace engine
