/*
 * Stores the developer key and receiver name and keeps a record of the calls that set them. Both
 * setters record first, then check the key, then store it, so a malformed key brings a warning but
 * is still kept.
 */
#include "engine/platform/attribution/AttributionKit.h"

#include "engine/core/Log.h"
#include "engine/engine/Engine.h"

#include <algorithm>
#include <cctype>

namespace engine {

AttributionKit& AttributionKit::Shared() {
    AttributionKit* kit = Engine::Current().System<AttributionKit>();
    Log::Assert(kit != nullptr, "the engine has no attribution kit");
    return *kit;
}

bool AttributionKit::IsWellFormedKey(const std::string& key) {
    // The lambda takes unsigned char because isalnum is undefined for negative values; the 128
    // bound shuts out letters that a locale might add.
    return key.size() == kDeveloperKeyLength &&
           std::all_of(key.begin(), key.end(), [](unsigned char c) { return std::isalnum(c) != 0 && c < 128; });
}

void AttributionKit::CheckKey(const std::string& key) const {
    if (!IsWellFormedKey(key)) Log::WarningFormat(kBadKeyFormat, key);
}

void AttributionKit::SetDeveloperKey(const std::string& key) {
    Record("SetDeveloperKey " + key);
    CheckKey(key);
    m_developerKey = key;
}

void AttributionKit::Init(const std::string& developerKey, const std::string& receiverObjectName) {
    Record("Init " + developerKey + " " + receiverObjectName);
    // A key already checked by SetDeveloperKey is not checked again, so passing the same bad key
    // to both warns once.
    if (developerKey != m_developerKey) CheckKey(developerKey);
    m_developerKey = developerKey;
    m_receiverObjectName = receiverObjectName;
    m_initialised = true;
}

}  // namespace engine
