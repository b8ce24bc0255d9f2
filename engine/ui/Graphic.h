#pragma once

#include "engine/core/Handle.h"
#include "engine/render/UiDrawList.h"
#include "engine/scene/Component.h"
#include "engine/scene/PositionNode.h"
#include "engine/ui/UiRect.h"

#include <glm/glm.hpp>

#include <cstdint>

namespace engine {

class LayoutRect;

// What the UI system hands a graphic when it draws: the opacity of the canvas groups above
// it and the screen rectangle it is clipped to (scroll view viewports).
struct UiDrawState {
    float alpha = 1.0f;
    bool clipped = false;
    UiRect clipPixels;
    friend bool operator==(const UiDrawState&, const UiDrawState&) = default;
};

// Something a canvas draws: an image or a text label. It draws into its object's layout
// rectangle, with its colour times the canvas groups' opacity, and can be the target of
// pointer events when raycastTarget is set. It keeps the quads it made until something they
// depend on changes (its own settings, its node's placement, its rectangle, the opacity and
// clipping above it), so a still UI costs nothing to draw again, nor to lay out again around it.
class Graphic : public Component, public NodeListener {
public:
    ~Graphic() override;

    const glm::vec4& Color() const { return m_color; }
    void SetColor(const glm::vec4& color);
    bool RaycastTarget() const { return m_raycastTarget; }
    void SetRaycastTarget(bool target);

    // The layout rectangle on the same object, or nullptr (then nothing is drawn or hit).
    // Found once and held.
    LayoutRect* Rect() const;

    // UI system side: appends this graphic's quads, back to front.
    virtual void AppendQuads(UiDrawList& list, const UiDrawState& state) = 0;

    // UI system side: the quads made for state at the last rebuild, and the state.
    const std::vector<UiQuad>& Quads() const { return m_quads.quads; }
    const UiDrawState& DrawState() const { return m_drawState; }
    void RebuildQuads(const UiDrawState& state);
    // Remakes the quads for state unless they were made for it, for the node's placement and
    // rectangle as they are, and no setting changed since; true when it remade them.
    bool UpdateQuads(const UiDrawState& state);
    // How many times the quads were made, for tests and tools.
    std::uint64_t QuadBuilds() const { return m_quadBuilds; }
    bool QuadsStale() const { return m_quadsStale; }
    void SetQuadsStale(bool stale) { m_quadsStale = stale; }
    // UI system side, for a disabled graphic the layout reached: keeps the state it would be
    // drawn with, so that enabling it needs its own quads alone (made for that state).
    void KeepDrawState(const UiDrawState& state);

    void OnActivate() override;
    void OnDeactivate() override;
    void OnNodeMoved(PositionNode& node) override;

protected:
    // Appends a quad given in the object's local space, transformed to screen pixels and
    // clipped; uvs follow the corners (bottom-left, bottom-right, top-right, top-left).
    void AppendLocalQuad(UiDrawList& list, const UiDrawState& state, const UiRect& local, const UiRect& uv,
                         const glm::vec4& color, const class Texture* texture) const;
    // Derived graphics call this when a setting that shapes their quads changed.
    void QuadsChanged();
    // The same when a layout pass remakes them anyway (the setting also changes the layout).
    void MarkQuadsOutdated() { m_settingsChanged = true; }
    // The UI system hears of a graphic shown or hidden in OnActivate and OnDeactivate.
    bool EnablingChangesHierarchy() const override { return false; }

    glm::vec4 m_color{1.0f};
    bool m_raycastTarget = true;

private:
    mutable Handle<LayoutRect> m_rect;
    UiDrawList m_quads;
    UiDrawState m_drawState;
    // What the quads were made for besides the draw state.
    glm::mat4 m_builtTransform{0.0f};
    UiRect m_builtRect;
    bool m_settingsChanged = true;  // since the quads were made
    std::uint64_t m_quadBuilds = 0;
    bool m_quadsStale = false;  // listed with the UI system for a rebuild
    bool m_following = false;   // listening to its node
};

}  // namespace engine
