/*
 * Gathers the touching points of one physics step into pairs and turns the change since the step
 * before into events. Points collect in m_building between BeginStep and EndStep; EndStep compares
 * that set with m_pairs, makes it the new m_pairs and then delivers. Forget takes a collider out
 * of both sets at once. Events sit in a local list during delivery, so a handler that calls Forget
 * changes the maps but not the list being walked.
 */
#include "engine/physics/ContactTracker.h"

#include "engine/physics/Collider.h"

#include <algorithm>

namespace engine {

// The smaller serial goes first, so both argument orders find the same entry: serials 7 and 3 give
// {3, 7} either way.
ContactTracker::Key ContactTracker::KeyOf(const Collider& a, const Collider& b) {
    return {std::min(a.Serial(), b.Serial()), std::max(a.Serial(), b.Serial())};
}

void ContactTracker::BeginStep() { m_building.clear(); }

void ContactTracker::AddPoint(Collider& a, Collider& b, bool trigger, const ContactPoint& pointTowardsA) {
    bool swapped = b.Serial() < a.Serial();
    Collider& first = swapped ? b : a;
    Collider& second = swapped ? a : b;
    auto [it, added] = m_building.try_emplace(KeyOf(a, b));
    Pair& pair = it->second;
    if (added) {
        // Only the first point of a pair sets its colliders and trigger flag; later points are
        // just appended.
        pair.touch.a = &first;
        pair.touch.b = &second;
        pair.touch.trigger = trigger;
        pair.a = Handle<Collider>(&first);
        pair.b = Handle<Collider>(&second);
    }
    ContactPoint point = pointTowardsA;
    // Stored normals point towards the lower serial. With a = 7 and b = 3, b is stored first, and
    // a normal (0, 1, 0) towards a becomes (0, -1, 0).
    if (swapped) point.normalWorld = -point.normalWorld;
    pair.touch.points.push_back(point);
}

void ContactTracker::EndStep(const Deliver& deliver) {
    std::vector<Event> events;
    auto oldIt = m_pairs.begin();
    auto newIt = m_building.begin();
    // Both maps are sorted by key: one merge pass gives enter, stay and exit.
    while (oldIt != m_pairs.end() || newIt != m_building.end()) {
        // Old keys {1,2}, {1,3} against new keys {1,3}, {2,3} give Exit {1,2}, Stay {1,3}, Enter
        // {2,3}.
        if (newIt == m_building.end() || (oldIt != m_pairs.end() && oldIt->first < newIt->first)) {
            Pair ended = oldIt->second;
            ended.touch.points.clear();
            events.push_back({Phase::Exit, oldIt->first, std::move(ended)});
            ++oldIt;
        } else if (oldIt == m_pairs.end() || newIt->first < oldIt->first) {
            events.push_back({Phase::Enter, newIt->first, newIt->second});
            ++newIt;
        } else {
            events.push_back({Phase::Stay, newIt->first, newIt->second});
            ++oldIt;
            ++newIt;
        }
    }
    // The swap comes before delivery, so handlers calling Touching, and the lookup in DeliverAll,
    // see this step's pairs.
    m_pairs.swap(m_building);
    m_building.clear();
    DeliverAll(events, deliver);
}

void ContactTracker::Forget(Collider& collider, const Deliver& deliver) {
    std::vector<Event> events;
    for (auto it = m_pairs.begin(); it != m_pairs.end();) {
        if (it->second.touch.a == &collider || it->second.touch.b == &collider) {
            Pair ended = std::move(it->second);
            ended.touch.points.clear();
            events.push_back({Phase::Exit, it->first, std::move(ended)});
            it = m_pairs.erase(it);
        } else {
            ++it;
        }
    }
    // A pair being built this step must not outlive the collider either.
    for (auto it = m_building.begin(); it != m_building.end();) {
        bool involved = it->second.touch.a == &collider || it->second.touch.b == &collider;
        it = involved ? m_building.erase(it) : std::next(it);
    }
    if (deliver) DeliverAll(events, deliver);
}

void ContactTracker::DeliverAll(std::vector<Event>& events, const Deliver& deliver) {
    for (Event& event : events) {
        // Both colliders must still exist; enter and stay also need the pair still current
        // (a handler before may have disabled one of them, which already ended the pair).
        if (!event.pair.a || !event.pair.b) continue;
        // Exit is exempt from the lookup because its pair has already left m_pairs.
        if (event.phase != Phase::Exit && m_pairs.find(event.key) == m_pairs.end()) continue;
        deliver(event.phase, event.pair.touch);
    }
}

bool ContactTracker::Touching(const Collider& a, const Collider& b) const {
    return m_pairs.find(KeyOf(a, b)) != m_pairs.end();
}

}  // namespace engine
