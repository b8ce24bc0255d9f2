#pragma once

#include <string>

namespace engine {

// Gives an environment variable a value for as long as it lives, unless the user has set the
// variable already; the environment is as it was again after Restore() or the destructor.
// The environment is not guarded: make and restore it while no other thread reads it.
class EnvironmentDefault {
public:
    EnvironmentDefault(std::string name, const std::string& value);
    ~EnvironmentDefault();
    EnvironmentDefault(const EnvironmentDefault&) = delete;
    EnvironmentDefault& operator=(const EnvironmentDefault&) = delete;

    void Restore();
    // True while this default is the variable's value (it was not set before).
    bool InEffect() const { return m_inEffect; }

private:
    std::string m_name;
    bool m_inEffect = false;
};

}  // namespace engine
