#pragma once

namespace game {

// Store-wide operations on saved progress.
class SaveDataManager {
public:
    // Asks the store to write itself to disk (a checkpoint; every write is already durable).
    static bool Save();
    // Deletes every key of the store.
    static bool DeleteAll();
};

}  // namespace game
