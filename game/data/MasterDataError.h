#pragma once

#include <stdexcept>

namespace game {

// Master data that cannot be loaded or asked for: a resource that names no record kind, a row
// that does not parse, a kind loaded twice, or a kind asked for that was never loaded.
class MasterDataError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

}  // namespace game
