/*
 * Checks a scoped default for an environment variable: it sets the variable only if it was unset
 * and puts things back when it ends. The variable belongs to the whole process, so each test sets
 * its starting state and clears it afterwards.
 */
#include "engine/platform/EnvironmentDefault.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

namespace {

constexpr const char* kVariable = "ROADWHEEL_ENVIRONMENT_DEFAULT_TEST";

// Keeps an unset variable (nullopt) apart from one that is set but blank, which getenv reports as
// a valid pointer.
std::optional<std::string> Value() {
    const char* value = std::getenv(kVariable);
    return value ? std::optional<std::string>(value) : std::nullopt;
}

void SetValue(const std::optional<std::string>& value) {
    if (value) {
        setenv(kVariable, value->c_str(), 1);
    } else {
        unsetenv(kVariable);
    }
}

// The value before, the value expected while the default lives, and whether the default took hold.
// The value before must also be back afterwards.
struct DefaultCase {
    std::optional<std::string> before;
    std::optional<std::string> whileAlive;
    bool inEffect;
};

}  // namespace

TEST(EnvironmentDefault, AnUnsetVariableHoldsTheDefaultWhileItLivesAndOneTheUserSetIsKept) {
    const DefaultCase cases[] = {
        {std::nullopt, "/dev/null", true},
        {"/home/player/.XCompose", "/home/player/.XCompose", false},
        {"", "", false},
    };
    for (const DefaultCase& c : cases) {
        SetValue(c.before);
        {
            engine::EnvironmentDefault scoped(kVariable, "/dev/null");
            EXPECT_EQ(Value(), c.whileAlive) << c.before.value_or("(unset)");
            EXPECT_EQ(scoped.InEffect(), c.inEffect) << c.before.value_or("(unset)");
        }
        EXPECT_EQ(Value(), c.before) << c.before.value_or("(unset)");
    }
    unsetenv(kVariable);
}

// Restore ends the default early. The destructor must then leave the variable alone, or it would
// wipe out the value set after the restore.
TEST(EnvironmentDefault, AfterRestoreAValueSetLaterOutlivesTheDefault) {
    unsetenv(kVariable);
    {
        engine::EnvironmentDefault scoped(kVariable, "/dev/null");
        scoped.Restore();
        EXPECT_EQ(Value(), std::nullopt);
        EXPECT_FALSE(scoped.InEffect());
        setenv(kVariable, "later", 1);
    }
    EXPECT_EQ(Value(), std::optional<std::string>("later"));
    unsetenv(kVariable);
}
