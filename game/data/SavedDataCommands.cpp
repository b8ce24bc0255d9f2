/*
 * Shows and changes saved progress as text, going through the entries of SavedValueTable so that
 * decoding, parsing and limits stay with them. Printing walks the table first and then the store's
 * own keys, to catch those the table does not know. Writing splits the assignment, finds the entry
 * and calls its write function, then looks at the store's failure count and the captured log,
 * because the entry's result covers only parse and limit errors. Both commands return 0 or 1 as an
 * exit status and turn a PreferenceStoreError into a printed line.
 */
#include "game/data/SavedDataCommands.h"

#include "engine/core/Log.h"

#include "engine/engine/Engine.h"
#include "game/data/SavedValueTable.h"

#include <fmt/format.h>

namespace game {

namespace {

std::string_view Trim(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
    return text;
}

// Shows a value no entry describes, so the kind recorded in the store picks the getter. A key
// without a kind is treated as Other and gets the placeholder text.
std::string RawValue(const engine::PreferenceStore& store, const std::string& key) {
    switch (store.KindOf(key).value_or(engine::PreferenceKind::Other)) {
        case engine::PreferenceKind::Int: return std::to_string(store.GetInt(key));
        case engine::PreferenceKind::Float: return fmt::format("{}", store.GetFloat(key));
        case engine::PreferenceKind::String: return store.GetString(key);
        case engine::PreferenceKind::Other: break;
    }
    return "<value of unknown kind>";
}

std::string KnownKeyList() {
    std::string keys;
    for (const auto& entry : SavedValueTable::Entries()) keys += (keys.empty() ? "" : ", ") + entry.key;
    return keys;
}

// Keeps the log off standard error while it lives.
class QuietLog {
public:
    // The earlier setting is remembered and put back by the destructor, so an early return or an
    // exception cannot leave printing switched off, and nested uses restore correctly.
    QuietLog() : m_printing(engine::Log::PrintsToStandardError()) { engine::Log::SetPrintToStandardError(false); }
    ~QuietLog() { engine::Log::SetPrintToStandardError(m_printing); }
    // A copy would restore the setting a second time, possibly after someone else had changed it.
    QuietLog(const QuietLog&) = delete;
    QuietLog& operator=(const QuietLog&) = delete;

private:
    bool m_printing;
};

}  // namespace

int PrintSavedValues(std::ostream& out) {
    try {
        engine::PreferenceStore& store = engine::Engine::Current().Preferences();
        bool allDecoded = true;
        for (const auto& entry : SavedValueTable::Entries()) {
            const SavedValueTable::Reading reading = entry.read();
            // Once false this stays false, so one damaged value makes the result 1 while the
            // remaining entries are still printed.
            allDecoded = allDecoded && !reading.isError;
            if (reading.isError) {
                out << entry.key << ": damaged (" << reading.text << ")\n";
            } else {
                out << entry.key << " = " << reading.text << (reading.isDefault ? " (default)" : "") << '\n';
            }
        }
        // Unknown keys are listed for information and do not affect the return value.
        for (const std::string& key : store.Keys()) {
            if (SavedValueTable::Find(key) == nullptr) out << key << " = " << RawValue(store, key) << " (unknown key)\n";
        }
        return allDecoded ? 0 : 1;
    } catch (const engine::PreferenceStoreError& error) {
        out << "error: " << error.what() << '\n';
        return 1;
    }
}

int WriteSavedValue(std::string_view assignment, const SavedValueLimits& limits, std::ostream& error) {
    // Only the first equals sign splits: "k = a=b" gives the key "k" after trimming and the value
    // " a=b". The value is passed on untrimmed, as the entry's write function trims it itself.
    const std::size_t equals = assignment.find('=');
    if (equals == std::string_view::npos) {
        error << fmt::format("error: \"{}\" is not key=value\n", assignment);
        return 1;
    }
    const std::string_view key = Trim(assignment.substr(0, equals));
    const SavedValueTable::Entry* entry = SavedValueTable::Find(key);
    if (entry == nullptr) {
        error << fmt::format("error: \"{}\" is not a saved value (known keys: {})\n", key, KnownKeyList());
        return 1;
    }
    try {
        // The save records do not return the store's answer; a refused write is counted by the
        // store and reported here once, not also printed by the log.
        engine::PreferenceStore& store = engine::Engine::Current().Preferences();
        // The count may already be above zero from earlier writes, so only a change across this
        // write means that this write failed.
        const std::uint64_t failuresBefore = store.FailureCount();
        std::vector<std::string> errors;
        {
            // The capture must enclose the write to see the errors it logs, and its texts are
            // copied out before the scope ends and destroys it.
            engine::LogCapture refusals;
            QuietLog quiet;
            auto failure = entry->write(assignment.substr(equals + 1), limits);
            if (failure) {
                error << "error: " << *failure << '\n';
                return 1;
            }
            errors = refusals.Texts(engine::LogKind::Error);
        }
        // The store's own failure is checked first and returns at once, so a refusal that also
        // reached the log is reported a single time.
        if (store.FailureCount() != failuresBefore) {
            error << "error: " << store.LastFailure() << '\n';
            return 1;
        }
        // Catches an error that was logged during the write without raising the store's failure
        // count; the first one is enough for the report.
        if (!errors.empty()) {
            error << "error: " << errors.front() << '\n';
            return 1;
        }
        return 0;
    } catch (const engine::PreferenceStoreError& failure) {
        error << "error: " << failure.what() << '\n';
        return 1;
    }
}

}  // namespace game
