#pragma once

#include "engine/core/Handle.h"
#include "engine/physics/Contact.h"

#include <algorithm>
#include <cstdint>
#include <functional>
#include <iterator>
#include <map>
#include <utility>
#include <vector>

namespace engine {

class Collider;

// The touching pairs of colliders, step by step: each step's overlap set is compared with the
// last one to make enter, stay and exit events (triggers) and begin, stay and end events
// (solid contacts). Pairs are ordered by the colliders' creation serials, so events come in
// the same order every run. A handler may disable or destroy colliders: events of pairs that
// are gone by then are skipped. TCollider has Serial(); TPoint has normalWorld.
template <typename TCollider, typename TPoint>
class BasicContactTracker {
public:
    enum class Phase { Enter, Stay, Exit };

    // One touching pair of this step, as seen from collider a (normals point towards a).
    struct Touch {
        TCollider* a = nullptr;
        TCollider* b = nullptr;
        bool trigger = false;
        std::vector<TPoint> points;
    };
    using Deliver = std::function<void(Phase, const Touch&)>;

    // Starts a new overlap set for this step.
    void BeginStep() { m_building.clear(); }

    // Adds a touching point of two colliders (its normal from b towards a).
    void AddPoint(TCollider& a, TCollider& b, bool trigger, const TPoint& pointTowardsA) {
        bool swapped = b.Serial() < a.Serial();
        auto [it, added] = m_building.try_emplace(KeyOf(a, b));
        Pair& pair = it->second;
        if (added) {
            pair.touch.a = swapped ? &b : &a;
            pair.touch.b = swapped ? &a : &b;
            pair.touch.trigger = trigger;
            pair.a = Handle<TCollider>(pair.touch.a);
            pair.b = Handle<TCollider>(pair.touch.b);
        }
        TPoint point = pointTowardsA;
        if (swapped) point.normalWorld = -point.normalWorld;
        pair.touch.points.push_back(point);
    }

    // Compares the new set with the last one and delivers the events.
    void EndStep(const Deliver& deliver) {
        if (m_pairs.empty() && m_building.empty()) return;  // nothing touched before or now
        // The event list of the last step is filled again: its pairs' point lists keep their room.
        std::vector<Event> events = std::move(m_spareEvents);
        std::size_t count = 0;
        auto add = [&events, &count](Phase phase, const Key& key, const Pair& pair) -> Event& {
            if (count == events.size()) events.emplace_back();
            Event& event = events[count++];
            event.phase = phase;
            event.key = key;
            event.pair = pair;
            return event;
        };
        auto oldIt = m_pairs.begin();
        auto newIt = m_building.begin();
        // Both maps are sorted by key: one merge pass gives enter, stay and exit.
        while (oldIt != m_pairs.end() || newIt != m_building.end()) {
            if (newIt == m_building.end() || (oldIt != m_pairs.end() && oldIt->first < newIt->first)) {
                add(Phase::Exit, oldIt->first, oldIt->second).pair.touch.points.clear();
                ++oldIt;
            } else if (oldIt == m_pairs.end() || newIt->first < oldIt->first) {
                add(Phase::Enter, newIt->first, newIt->second);
                ++newIt;
            } else {
                add(Phase::Stay, newIt->first, newIt->second);
                ++oldIt;
                ++newIt;
            }
        }
        m_pairs.swap(m_building);
        m_building.clear();
        DeliverAll(events, count, deliver);
        m_spareEvents = std::move(events);
    }

    // Ends every pair of collider at once (it is being disabled or destroyed); deliver may be empty.
    void Forget(TCollider& collider, const Deliver& deliver) {
        std::vector<Event> events;
        for (auto it = m_pairs.begin(); it != m_pairs.end();) {
            if (!Involves(it->second, collider)) {
                ++it;
                continue;
            }
            events.push_back({Phase::Exit, it->first, Ended(it->second)});
            it = m_pairs.erase(it);
        }
        // A pair being built this step must not outlive the collider either.
        for (auto it = m_building.begin(); it != m_building.end();) {
            it = Involves(it->second, collider) ? m_building.erase(it) : std::next(it);
        }
        if (deliver) DeliverAll(events, events.size(), deliver);
    }

    std::size_t PairCount() const { return m_pairs.size(); }
    bool Touching(const TCollider& a, const TCollider& b) const { return m_pairs.count(KeyOf(a, b)) != 0; }

private:
    using Key = std::pair<std::uint64_t, std::uint64_t>;
    struct Pair {
        Touch touch;
        Handle<TCollider> a;
        Handle<TCollider> b;
    };
    struct Event {
        Phase phase;
        Key key;
        Pair pair;
    };

    static Key KeyOf(const TCollider& a, const TCollider& b) {
        return {std::min(a.Serial(), b.Serial()), std::max(a.Serial(), b.Serial())};
    }
    static bool Involves(const Pair& pair, const TCollider& collider) {
        return pair.touch.a == &collider || pair.touch.b == &collider;
    }
    static Pair Ended(Pair pair) {
        pair.touch.points.clear();
        return pair;
    }
    void DeliverAll(const std::vector<Event>& events, std::size_t count, const Deliver& deliver) {
        for (std::size_t i = 0; i < count; ++i) {
            const Event& event = events[i];
            // Both colliders must still exist; enter and stay also need the pair still current
            // (a handler before may have disabled one of them, which already ended the pair).
            if (!event.pair.a || !event.pair.b) continue;
            if (event.phase != Phase::Exit && m_pairs.find(event.key) == m_pairs.end()) continue;
            deliver(event.phase, event.pair.touch);
        }
    }

    std::map<Key, Pair> m_pairs;
    std::map<Key, Pair> m_building;
    std::vector<Event> m_spareEvents;  // the last step's events, kept for their storage
};

using ContactTracker = BasicContactTracker<Collider, ContactPoint>;

}  // namespace engine
