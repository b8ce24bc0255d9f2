#pragma once

#include "engine/engine/EngineSystem.h"
#include "engine/platform/SdkCallRecord.h"

#include <string>
#include <vector>

namespace engine {

// The stand-in attribution SDK: it records the developer key and the receiver's object name
// and sends nothing anywhere. A developer key is 22 letters and digits; any other gets a warning.
class AttributionKit : public EngineSystem {
public:
    // The receiver component the SDK's callbacks go to, by the name of the object carrying it.
    static constexpr const char* kReceiverClassName = "AttributionKitReceiver";
    static constexpr std::size_t kDeveloperKeyLength = 22;
    static constexpr const char* kBadKeyFormat =
        "AttributionKit: the developer key '{0}' is not 22 letters and digits";

    static AttributionKit& Shared();
    // True for 22 ASCII letters and digits.
    static bool IsWellFormedKey(const std::string& key);

    void SetDeveloperKey(const std::string& key);
    void Init(const std::string& developerKey, const std::string& receiverObjectName);

    const std::vector<std::string>& Calls() const { return m_calls.Calls(); }
    const std::string& DeveloperKey() const { return m_developerKey; }
    const std::string& ReceiverObjectName() const { return m_receiverObjectName; }
    bool IsInitialised() const { return m_initialised; }

private:
    void Record(std::string call) { m_calls.Record(std::move(call)); }
    void CheckKey(const std::string& key) const;

    std::string m_developerKey;
    std::string m_receiverObjectName;
    bool m_initialised = false;
    SdkCallRecord m_calls{"AttributionKit"};
};

}  // namespace engine
