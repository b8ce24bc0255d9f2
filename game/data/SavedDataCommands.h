#pragma once

#include "game/data/SavedValueTable.h"

#include <ostream>
#include <string_view>

namespace game {

// Saved progress from the command line, through the save records and the current engine's
// preference store.

// Prints every saved value, one "key = value" a line, decoded by its save record's type
// (lists as [3, 1], durations and date-times in their text forms); an absent key prints its
// default followed by " (default)"; a value that does not decode prints "key: damaged (reason)"
// as its line. Keys in the store that no save record names follow, marked " (unknown key)".
// Returns 0, or 1 when a value did not decode or the store could not be opened (the reason
// is printed).
int PrintSavedValues(std::ostream& out);

// Writes one "key=value" (lists as [3,1], booleans as true/false) through its save record.
// An unknown key, a missing "=", a value that does not parse or lies outside the limits (a
// stage outside 1..stageMax) is reported on error and nothing is written. Returns 0 on
// success, 1 otherwise.
int WriteSavedValue(std::string_view assignment, const SavedValueLimits& limits, std::ostream& error);

}  // namespace game
