#include "engine/platform/Platform.h"

#include <chrono>

namespace engine {

std::int64_t Platform::LocalTimeMilliseconds() const {
    using namespace std::chrono;
    return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

}  // namespace engine
