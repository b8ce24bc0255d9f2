#pragma once

#include "engine/core/Handle.h"
#include "engine/physics/Contact.h"

#include <cstdint>
#include <functional>
#include <map>
#include <utility>
#include <vector>

namespace engine {

class Collider;

// The touching pairs of colliders, step by step: each step's overlap set is compared with the
// last one to make enter, stay and exit events (triggers) and begin, stay and end events
// (solid contacts). Pairs are ordered by the colliders' creation serials, so events come in
// the same order every run. A handler may disable or destroy colliders: events of pairs that
// are gone by then are skipped.
class ContactTracker {
public:
    enum class Phase { Enter, Stay, Exit };

    // One touching pair of this step, as seen from collider a (normals point towards a).
    struct Touch {
        Collider* a = nullptr;
        Collider* b = nullptr;
        bool trigger = false;
        std::vector<ContactPoint> points;
    };
    // Delivers one event of a pair to both sides. velocityOf gives a collider's body velocity.
    using Deliver = std::function<void(Phase, const Touch&)>;

    // Starts a new overlap set for this step.
    void BeginStep();
    // Adds a touching point of two colliders (normal from b towards a).
    void AddPoint(Collider& a, Collider& b, bool trigger, const ContactPoint& pointTowardsA);
    // Compares the new set with the last one and delivers the events.
    void EndStep(const Deliver& deliver);
    // Ends every pair of collider at once (it is being disabled or destroyed); deliver may be empty.
    void Forget(Collider& collider, const Deliver& deliver);

    std::size_t PairCount() const { return m_pairs.size(); }
    bool Touching(const Collider& a, const Collider& b) const;

private:
    using Key = std::pair<std::uint64_t, std::uint64_t>;
    struct Pair {
        Touch touch;
        Handle<Collider> a;
        Handle<Collider> b;
    };
    struct Event {
        Phase phase;
        Key key;
        Pair pair;
    };
    static Key KeyOf(const Collider& a, const Collider& b);
    void DeliverAll(std::vector<Event>& events, const Deliver& deliver);

    std::map<Key, Pair> m_pairs;
    std::map<Key, Pair> m_building;
};

}  // namespace engine
