#pragma once

#include "engine/engine/Engine.h"

#include <iterator>

namespace game {

// A uniformly chosen element of a sequence, from the engine's random generator.
class SequenceExtensions {
public:
    // The empty value of the element type for an empty sequence.
    template <typename Sequence>
    static auto GetRandom(const Sequence& sequence) -> std::decay_t<decltype(*std::begin(sequence))> {
        using Element = std::decay_t<decltype(*std::begin(sequence))>;
        auto count = static_cast<int>(std::distance(std::begin(sequence), std::end(sequence)));
        if (count == 0) return Element{};
        int index = engine::Engine::Current().GetRandom().Range(0, count);
        return *std::next(std::begin(sequence), index);
    }
};

}  // namespace game
