/*
 * Turns requests into engine actions: it records a failed run, vets web addresses before the
 * running engine's platform opens them, and answers reachability queries. When an address is not
 * opened, a failed check, an absent engine and a platform error all end in the same logged
 * message. A forced reachability takes precedence over probing.
 */
#include "engine/platform/Application.h"

#include "engine/core/Log.h"
#include "engine/engine/Engine.h"

#include <algorithm>
#include <cctype>

namespace engine {

namespace {

constexpr const char* kNotWebAddress = "only http and https addresses are opened";
constexpr const char* kNoHost = "the address names no host";
constexpr const char* kBadCharacters = "the address contains spaces or control characters";

std::string LowerCase(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

}  // namespace

// A later failure leaves the first reason in place but can still ask to quit.
void Application::Fail(std::string reason) {
    if (!m_failureReason) m_failureReason = std::move(reason);
    if (m_quitOnFailure) Quit();
}

std::string Application::CheckWebAddress(const std::string& url) {
    // Taken as unsigned, UTF-8 bytes from 0x80 up pass; as negative chars they would fall under
    // the 0x20 limit.
    bool badCharacter = std::any_of(url.begin(), url.end(), [](unsigned char c) { return c <= 0x20 || c == 0x7F; });
    if (badCharacter) return kBadCharacters;
    std::size_t colon = url.find(':');
    if (colon == std::string::npos) return kNotWebAddress;
    std::string scheme = LowerCase(url.substr(0, colon));
    if (scheme != "http" && scheme != "https") return kNotWebAddress;
    if (url.compare(colon + 1, 2, "//") != 0) return kNoHost;
    std::size_t hostStart = colon + 3;
    std::size_t hostEnd = url.find_first_of("/?#", hostStart);
    if (hostEnd == hostStart || hostStart >= url.size()) return kNoHost;
    return {};
}

bool Application::OpenUrl(const std::string& url) {
    std::string problem = CheckWebAddress(url);
    if (problem.empty()) {
        Engine* engine = Engine::CurrentOrNull();
        if (engine == nullptr) problem = "no engine is running";
        else if (engine->GetPlatform().OpenUrl(url, problem)) return true;
    }
    Log::ErrorFormat(kUrlRefusedFormat, url, problem);
    return false;
}

NetworkReachability Application::Reachability() const {
    if (m_forcedReachability) return *m_forcedReachability;
    Engine* engine = Engine::CurrentOrNull();
    return engine != nullptr ? engine->GetPlatform().ProbeNetwork() : ProbeNetworkInterfaces();
}

}  // namespace engine
