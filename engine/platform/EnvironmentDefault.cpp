#include "engine/platform/EnvironmentDefault.h"

#include <cstdlib>
#include <utility>

namespace engine {

EnvironmentDefault::EnvironmentDefault(std::string name, const std::string& value) : m_name(std::move(name)) {
    // The last argument 0 keeps a value the user gave.
    m_inEffect = std::getenv(m_name.c_str()) == nullptr && setenv(m_name.c_str(), value.c_str(), 0) == 0;
}

EnvironmentDefault::~EnvironmentDefault() { Restore(); }

void EnvironmentDefault::Restore() {
    if (m_inEffect) unsetenv(m_name.c_str());
    m_inEffect = false;
}

}  // namespace engine
