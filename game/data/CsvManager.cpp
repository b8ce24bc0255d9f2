#include "game/data/CsvManager.h"

#include "engine/content/ResourceFolder.h"
#include "engine/engine/Engine.h"

namespace game {

namespace {

CsvManager::Row SplitFields(std::string_view line) {
    CsvManager::Row fields;
    std::size_t start = 0;
    while (true) {
        const std::size_t comma = line.find(',', start);
        if (comma == std::string_view::npos) {
            fields.emplace_back(line.substr(start));
            return fields;
        }
        fields.emplace_back(line.substr(start, comma - start));
        start = comma + 1;
    }
}

}  // namespace

std::vector<CsvManager::Row> CsvManager::CreateRowDataList(std::string_view text) {
    std::vector<Row> rows;
    std::size_t start = 0;
    while (start < text.size()) {
        const std::size_t end = text.find_first_of("\r\n", start);
        if (end == std::string_view::npos) {
            rows.push_back(SplitFields(text.substr(start)));
            break;
        }
        rows.push_back(SplitFields(text.substr(start, end - start)));
        start = end + (text[end] == '\r' && end + 1 < text.size() && text[end + 1] == '\n' ? 2 : 1);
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
    for (const std::string& value : args) line += fmt::format("{},", value);
    while (!line.empty() && line.back() == ',') line.pop_back();
    return line;
}

}  // namespace game
