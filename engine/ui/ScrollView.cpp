/*
 * Scrolls by moving the content rectangle, with the offset measured from the viewport's top-left
 * edge. Drags, flings and the normalized setters all end in SetOffset, which limits the offset,
 * moves the content and notifies listeners. While a drag is held, OnFrame samples its speed; after
 * release it lets Coast spend that speed until it runs out.
 */
#include "engine/ui/ScrollView.h"

#include "engine/ui/UiSystem.h"

#include "engine/engine/Engine.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/LayoutRect.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

// The content rectangle in the viewport's space, as it stands after the last layout with
// its anchored position now.
UiRect ContentBounds(const LayoutRect& content) {
    glm::vec2 place(content.Node().LocalPosition());
    return UiRect{place + content.Rect().min, place + content.Rect().max};
}

}  // namespace

LayoutRect* ScrollView::Viewport() const {
    if (LayoutRect* viewport = m_viewport.Get()) return viewport;
    return Owner().GetComponent<LayoutRect>();
}

glm::vec2 ScrollView::ScrollRange() const {
    const LayoutRect* content = m_content.Get();
    const LayoutRect* viewport = Viewport();
    if (content == nullptr || viewport == nullptr) return glm::vec2(0.0f);
    // Content 300 tall in a viewport 200 tall can scroll 100; shorter content gives 0 rather than
    // a negative range.
    return glm::max(glm::vec2(0.0f), content->Size() - viewport->Size());
}

glm::vec2 ScrollView::Offset() const {
    const LayoutRect* content = m_content.Get();
    const LayoutRect* viewport = Viewport();
    if (content == nullptr || viewport == nullptr) return glm::vec2(0.0f);
    UiRect bounds = ContentBounds(*content);
    // Y points up, so content whose top is at 130 over a viewport top at 100 is scrolled down by
    // 30.
    return {viewport->Rect().min.x - bounds.min.x, bounds.max.y - viewport->Rect().max.y};
}

void ScrollView::SetOffset(glm::vec2 offset) {
    LayoutRect* content = m_content.Get();
    if (content == nullptr || Viewport() == nullptr) return;
    glm::vec2 range = ScrollRange();
    glm::vec2 clamped = glm::clamp(offset, glm::vec2(0.0f), range);
    // An axis that is switched off is held at offset 0, whatever was asked.
    if (!m_horizontal) clamped.x = 0.0f;
    if (!m_vertical) clamped.y = 0.0f;
    glm::vec2 current = Offset();
    // A larger x offset means content further left, hence the minus; a larger y offset means
    // content further up.
    glm::vec2 move{-(clamped.x - current.x), clamped.y - current.y};
    // Listeners hear only real moves, so one that sets the same offset again does not loop.
    if (move == glm::vec2(0.0f)) return;
    content->SetAnchoredPosition(content->AnchoredPosition() + move);
    // Keep the node in step until the next layout pass, so offsets read back at once.
    glm::vec3 place = content->Node().LocalPosition();
    content->Node().SetLocalPosition(place + glm::vec3(move, 0.0f));
    // Runs last, so listeners already read the new offset.
    m_onValueChanged.Invoke();
}

void ScrollView::ScrollBy(glm::vec2 delta) {
    glm::vec2 offset = Offset();
    SetOffset({offset.x - delta.x, offset.y + delta.y});
}

float ScrollView::VerticalNormalizedPosition() const {
    float range = ScrollRange().y;
    // With nothing to scroll this reports the top, which also avoids dividing by zero.
    return range <= 0.0f ? 1.0f : 1.0f - Offset().y / range;
}

void ScrollView::SetVerticalNormalizedPosition(float position) {
    // Position 0.25 over a range of 100 gives offset 75, since 1 is the top.
    SetOffset({Offset().x, (1.0f - std::clamp(position, 0.0f, 1.0f)) * ScrollRange().y});
}

float ScrollView::HorizontalNormalizedPosition() const {
    float range = ScrollRange().x;
    return range <= 0.0f ? 0.0f : Offset().x / range;
}

void ScrollView::SetHorizontalNormalizedPosition(float position) {
    SetOffset({std::clamp(position, 0.0f, 1.0f) * ScrollRange().x, Offset().y});
}

void ScrollView::OnBeginDrag(const PointerEventData& /*event*/) {
    m_dragging = true;
    m_dragDelta = glm::vec2(0.0f);
    // Taking hold of the content stops a fling still under way.
    m_velocity = glm::vec2(0.0f);
}

void ScrollView::OnDrag(const PointerEventData& event) {
    // Screen pixels to the viewport's units.
    const LayoutRect* viewport = Viewport();
    if (viewport == nullptr) return;
    glm::vec3 scale = viewport->Node().LossyScale();
    // At scale 2, a 10 pixel move is 5 units; the lower bound keeps a zero scale from dividing by
    // zero.
    glm::vec2 delta = event.delta / glm::max(glm::vec2(scale), glm::vec2(1e-6f));
    m_dragDelta += delta;
    ScrollBy(delta);
}

void ScrollView::OnEndDrag(const PointerEventData& /*event*/) {
    // Counts movement that arrived after the last frame's sample, before the drag is closed.
    TrackVelocity();
    m_dragging = false;
    if (!m_inertia) m_velocity = glm::vec2(0.0f);
}

void ScrollView::OnFrame() {
    if (m_dragging) {
        TrackVelocity();
    } else if (m_velocity != glm::vec2(0.0f)) {
        Coast();
    }
}

void ScrollView::TrackVelocity() {
    float seconds = Engine::Current().Clock().UnscaledDeltaTime();
    // Without elapsed time there is no speed to compute; the collected delta waits for the next
    // call.
    if (seconds <= 0.0f) return;
    // Mostly the latest frame's speed, so a finger that stops before lifting flings little.
    m_velocity = glm::mix(m_velocity, m_dragDelta / seconds, 0.8f);
    m_dragDelta = glm::vec2(0.0f);
}

void ScrollView::Coast() {
    float seconds = Engine::Current().Clock().UnscaledDeltaTime();
    glm::vec2 before = Offset();
    glm::vec2 asked = m_velocity * seconds;
    ScrollBy(asked);
    // SetOffset moves the node at once, so this is the distance really covered after limiting. Its
    // x sign is opposite to the velocity's, so the checks below compare magnitudes, with a small
    // allowance for rounding.
    glm::vec2 moved = Offset() - before;
    // An axis that met an end (moved less than asked) stops there.
    if (std::abs(moved.x) + 1e-3f < std::abs(asked.x)) m_velocity.x = 0.0f;
    if (std::abs(moved.y) + 1e-3f < std::abs(asked.y)) m_velocity.y = 0.0f;
    // The power makes slowing independent of frame rate: at rate 0.135, half a second leaves about
    // 0.37 of the speed, and a second half leaves 0.135.
    m_velocity *= std::pow(m_decelerationRate, seconds);
    // Decay alone only approaches zero; an exact zero lets OnFrame stop calling Coast.
    if (glm::length(m_velocity) < kRestSpeed) m_velocity = glm::vec2(0.0f);
}

void ScrollView::OnActivate() {
    if (UiSystem* system = UiSystem::Find()) system->AddArranger(*this);
}

}  // namespace engine
