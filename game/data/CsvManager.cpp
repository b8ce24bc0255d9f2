/*
 * Splits text into rows of string fields and joins values back into a line. The loaders differ in
 * where the text comes from, a given asset, a resource or a file in the data folder, and each
 * hands it to CreateRowDataList. A missing resource is an empty result, whereas an unreadable file
 * throws.
 */
#include "game/data/CsvManager.h"

#include "engine/content/ResourceFolder.h"
#include "engine/engine/Engine.h"

#include <algorithm>

namespace game {

std::vector<CsvManager::Row> CsvManager::CreateRowDataList(std::string_view text) {
    std::vector<Row> rows;
    // One row per LF plus one for an unended last line. Text broken by CR alone is undercounted,
    // and the vector then simply grows.
    rows.reserve(static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n')) + 1);
    // One pass over the text; each row reserves as many fields as the row before it had.
    std::size_t fieldCount = 1;
    Row row;
    row.reserve(fieldCount);
    std::size_t fieldStart = 0;
    std::size_t i = 0;
    const std::size_t size = text.size();
    while (i < size) {
        const char c = text[i];
        if (c == ',') {
            row.emplace_back(text.substr(fieldStart, i - fieldStart));
            // Steps past the comma and starts the next field there: "a,,b" has fields starting at
            // 0, 2 and 3, giving a, an empty field and b.
            fieldStart = ++i;
        } else if (c == '\n' || c == '\r') {
            row.emplace_back(text.substr(fieldStart, i - fieldStart));
            fieldCount = row.size();
            rows.push_back(std::move(row));
            row = Row();
            row.reserve(fieldCount);
            // CR LF is one break. Stepping over the CR alone would let the LF add a row with one
            // empty field.
            i += (c == '\r' && i + 1 < size && text[i + 1] == '\n') ? 2 : 1;
            fieldStart = i;
        } else {
            ++i;
        }
    }
    // A final line break starts no line; text after the last one is the last line.
    if (fieldStart < size || !row.empty()) {
        // The remainder is empty when the text ends in a comma, so "a," still gives two fields, a
        // and an empty one.
        row.emplace_back(text.substr(fieldStart));
        rows.push_back(std::move(row));
    }
    return rows;
}

std::vector<CsvManager::Row> CsvManager::LoadFromTextAsset(const engine::TextAsset& csvFile) {
    return CreateRowDataList(csvFile.Text());
}

std::optional<std::vector<CsvManager::Row>> CsvManager::LoadFromResources(const std::string& fileName) {
    auto asset = engine::Engine::Current().Resources().TryLoad<engine::TextAsset>(fileName);
    if (!asset) return std::nullopt;
    return LoadFromTextAsset(*asset);
}

std::vector<CsvManager::Row> CsvManager::LoadFromDataFolder(const std::string& fileName) {
    const auto file = engine::Engine::Current().DataDir() / (fileName + ".csv");
    return CreateRowDataList(engine::ReadTextFile(file));
}

std::string CsvManager::CreateCsv(const std::vector<std::string>& args) {
    std::string line;
    // The values a, empty, b, empty build "a,,b,,", which is trimmed to "a,,b": inner empty values
    // survive, those at the end do not.
    for (const std::string& value : args) line += fmt::format("{},", value);
    while (!line.empty() && line.back() == ',') line.pop_back();
    return line;
}

}  // namespace game
