/*
 * Checks how an accelerator flag, a counter and a gear select one of three input triples out of a
 * tuning record. The table test feeds in a record of nine different numbers, so the triple that
 * comes back shows which row matched. A second test uses a default-constructed record and so fixes
 * the shipped default values.
 */
#include "game/ingame/DriveInputSelection.h"

#include <gtest/gtest.h>

namespace {

using game::DriveInput;
using game::Gear;

// Distinct values so every cell of the table shows which triple was chosen.
game::DriveParam Distinct() {
    game::DriveParam d;
    d.m_driveAccel = 1;
    d.m_driveFootBrake = 2;
    d.m_driveHandBrake = 3;
    d.m_reverseAccel = 4;
    d.m_reverseFootBrake = 5;
    d.m_reverseHandBrake = 6;
    d.m_brakeAccel = 7;
    d.m_brakeFootBrake = 8;
    d.m_brakeHandBrake = 9;
    return d;
}

struct SelectionCase {
    bool isAccel;
    int firstAccelCounter;
    Gear gear;
    DriveInput expected;
};

class DriveInputSelection : public ::testing::TestWithParam<SelectionCase> {};

TEST_P(DriveInputSelection, ChoosesTheTripleOfTheFirstMatchingRow) {
    const SelectionCase& c = GetParam();
    EXPECT_EQ(game::SelectDriveInput(c.isAccel, c.firstAccelCounter, c.gear, Distinct()), c.expected);
}

// These triples must stay in step with Distinct(), in the order accelerator, foot brake, hand
// brake.
const DriveInput kDrive{1, 2, 3};
const DriveInput kReverse{4, 5, 6};
const DriveInput kBrake{7, 8, 9};

// The rows fix the precedence. Without the accelerator the brake triple wins, whatever the counter
// or gear. With it, a counter of 1 gives the reverse triple even in Drive. At 0 or below the gear
// decides, so {true, -1, Drive} gives {1, 2, 3}.
INSTANTIATE_TEST_SUITE_P(Table, DriveInputSelection,
                         ::testing::Values(SelectionCase{false, 0, Gear::Drive, kBrake},
                                           SelectionCase{false, 3, Gear::Drive, kBrake},
                                           SelectionCase{false, -2, Gear::Reverse, kBrake},
                                           SelectionCase{true, 3, Gear::Drive, kReverse},
                                           SelectionCase{true, 1, Gear::Drive, kReverse},
                                           SelectionCase{true, 1, Gear::Reverse, kReverse},
                                           SelectionCase{true, 0, Gear::Drive, kDrive},
                                           SelectionCase{true, -1, Gear::Drive, kDrive},
                                           SelectionCase{true, 0, Gear::Reverse, kReverse},
                                           SelectionCase{true, -5, Gear::Reverse, kReverse}));

TEST(DriveInputSelectionDefaults, AreTheTuningRecordsTriples) {
    // Left unmodified on purpose: changing a default in the record must be matched here.
    game::DriveParam defaults;
    EXPECT_EQ(game::SelectDriveInput(true, 0, Gear::Drive, defaults), (DriveInput{0.2f, 0.2f, 0.0f}));
    EXPECT_EQ(game::SelectDriveInput(true, 0, Gear::Reverse, defaults), (DriveInput{-0.2f, -0.2f, 0.0f}));
    EXPECT_EQ(game::SelectDriveInput(false, 0, Gear::Drive, defaults), (DriveInput{0.0f, 0.0f, -0.3f}));
}

}  // namespace
