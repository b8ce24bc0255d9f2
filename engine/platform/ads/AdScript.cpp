/*
 * Turns the "adAgent" settings object into an AdScript. FromJson starts from a script holding the
 * defaults and hands its fields one by one to a SectionReader, which overwrites a field only when
 * its key is present and valid. The first bad value throws a ContentError, so the caller gets a
 * complete script or none.
 */
#include "engine/platform/ads/AdScript.h"

#include "engine/content/ContentError.h"

namespace engine {

namespace {

// Holds references only, so the section and file name must outlive the reader. Each reading method
// leaves its output untouched when the key is absent, which is how the defaults survive.
class SectionReader {
public:
    SectionReader(const nlohmann::json& section, const std::string& file) : m_section(section), m_file(file) {}

    // The key is given relative to the section: "bannerHeight" is reported as
    // 'adAgent.bannerHeight'.
    [[noreturn]] void Fail(const std::string& key, const std::string& what) const {
        throw ContentError(m_file + ": key 'adAgent." + key + "': " + what);
    }
    void Bool(const char* key, bool& out) const {
        if (!m_section.contains(key)) return;
        if (!m_section[key].is_boolean()) Fail(key, "expected true or false");
        out = m_section[key].get<bool>();
    }
    // Whole numbers pass too, so 5 is read as 5.0; 0 is refused.
    void Positive(const char* key, float& out) const {
        if (!m_section.contains(key)) return;
        if (!m_section[key].is_number() || m_section[key].get<float>() <= 0.0f) Fail(key, "expected a positive number");
        out = m_section[key].get<float>();
    }
    template <ListedEnum E>
    void Name(const char* key, E& out) const {
        if (!m_section.contains(key)) return;
        const auto& value = m_section[key];
        // Collects the names passed over, so that when nothing matches the message lists them all.
        // A value that isn't a string matches none and ends in the same failure.
        std::string names;
        for (std::size_t i = 0; i < EnumTraits<E>::values.size(); ++i) {
            if (value.is_string() && value.get<std::string>() == EnumTraits<E>::names[i]) {
                out = EnumTraits<E>::values[i];
                return;
            }
            names += (i == 0 ? "" : ", ") + std::string(EnumTraits<E>::names[i]);
        }
        Fail(key, "expected one of " + names);
    }
    void Limits(std::map<std::string, int>& out) const {
        if (!m_section.contains("placements")) return;
        const auto& placements = m_section["placements"];
        if (!placements.is_object()) Fail("placements", "expected an object of placement names");
        for (const auto& [name, placement] : placements.items()) {
            // Built before the checks so that an error names the placement, as in
            // 'adAgent.placements.shop.limit'.
            const std::string key = "placements." + name + ".limit";
            if (!placement.is_object() || !placement.contains("limit")) Fail(key, "expected {\"limit\": count}");
            const auto& limit = placement["limit"];
            // A number written as 2.0 is not an integer to the JSON library and is refused.
            if (!limit.is_number_integer() || limit.get<int>() < 0) Fail(key, "expected a count of 0 or more");
            out[name] = limit.get<int>();
        }
    }

private:
    const nlohmann::json& m_section;
    const std::string& m_file;
};

}  // namespace

AdScript AdScript::FromJson(const nlohmann::json& section, const std::string& file) {
    AdScript script;
    SectionReader reader(section, file);
    if (!section.is_object()) reader.Fail("", "expected an object");
    reader.Bool("rewardedAvailable", script.rewardedAvailable);
    reader.Bool("rewardedShowFails", script.rewardedShowFails);
    reader.Bool("interstitialLoadFails", script.interstitialLoadFails);
    reader.Bool("interstitialShowFails", script.interstitialShowFails);
    reader.Name("rewardedEventOrder", script.rewardedEventOrder);
    reader.Positive("countdownSeconds", script.countdownSeconds);
    reader.Positive("bannerHeight", script.bannerHeight);
    reader.Limits(script.placementLimits);
    if (section.contains("network")) {
        // Name needs a plain enum to write to. The optional is filled only when the key exists, so
        // an empty one means the reachability is not forced.
        NetworkReachability network{};
        reader.Name("network", network);
        script.network = network;
    }
    return script;
}

}  // namespace engine
