#pragma once

#include "engine/content/Asset.h"

#include <fmt/format.h>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace game {

// The small CSV reader behind master data. Lines end at LF, CR or CR LF (a final line break
// starts no line); fields are split at every comma, with no quoting, escaping or trimming; an
// empty line is a row with one empty field.
class CsvManager {
public:
    using Row = std::vector<std::string>;

    // Every line as a row; the header is not removed here.
    static std::vector<Row> CreateRowDataList(std::string_view text);
    static std::vector<Row> LoadFromTextAsset(const engine::TextAsset& csvFile);
    // The text resource at fileName; nothing when it is missing or not a text resource.
    static std::optional<std::vector<Row>> LoadFromResources(const std::string& fileName);
    // The file DataDir()/fileName.csv; throws engine::ContentError naming it when it cannot be read.
    static std::vector<Row> LoadFromDataFolder(const std::string& fileName);

    // One line: each value's text followed by a comma, then every comma at the end removed.
    static std::string CreateCsv(const std::vector<std::string>& args);
    template <typename... Args>
    static std::string CreateCsvOf(const Args&... args) {
        return CreateCsv(std::vector<std::string>{fmt::format("{}", args)...});
    }
};

}  // namespace game
