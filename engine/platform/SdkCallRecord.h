#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace engine {

// What a stand-in SDK was told, in order: kept for tests, written to the log as info, and to the
// trace as "sdk NAME: CALL", so a replayed session shows every SDK call at its time.
class SdkCallRecord {
public:
    static constexpr const char* kTraceFormat = "sdk {0}: {1}";

    explicit SdkCallRecord(std::string sdkName) : m_sdkName(std::move(sdkName)) {}

    void Record(std::string call);
    const std::vector<std::string>& Calls() const { return m_calls; }

private:
    std::string m_sdkName;
    std::vector<std::string> m_calls;
};

}  // namespace engine
