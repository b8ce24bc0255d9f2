#pragma once

#include "engine/serialization/DecodeResult.h"
#include "engine/serialization/NrbfGraph.h"

#include <cstdint>
#include <span>

namespace engine::nrbf {

// Reads a binary object-graph stream from its first byte up to the message-end record;
// whatever follows that record (the zero fill of a stored buffer) is ignored. Any record
// sequence a conforming writer produces reads; a stream that ends early, holds an unknown
// record or breaks the format is a BadStream error naming the byte offset.
class Reader {
public:
    static DecodeResult<Graph> Read(std::span<const std::uint8_t> bytes);
};

}  // namespace engine::nrbf
