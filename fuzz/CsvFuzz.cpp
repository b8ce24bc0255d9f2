// CSV rows against a plain splitter (lines at CR LF, CR or LF; fields at commas; a final line
// break starts no line), then each row after the header as a skin record of the master data:
// it reads, or is refused as a field that does not parse or a row that is too short.
#include "FuzzCheck.h"
#include "game/data/CsvManager.h"
#include "game/data/MasterDataError.h"
#include "game/data/MasterDataFactoryTable.h"

#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace {

std::vector<std::vector<std::string>> PlainSplit(std::string_view text) {
    std::vector<std::string> lines;
    std::string line;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\r' || text[i] == '\n') {
            lines.push_back(line);
            line.clear();
            if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
        } else {
            line += text[i];
        }
    }
    if (!line.empty()) lines.push_back(line);
    std::vector<std::vector<std::string>> rows;
    for (const std::string& each : lines) {
        std::vector<std::string> fields(1);
        for (char c : each) {
            if (c == ',') {
                fields.emplace_back();
            } else {
                fields.back() += c;
            }
        }
        rows.push_back(fields);
    }
    return rows;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string_view text(reinterpret_cast<const char*>(data), size);
    const auto rows = game::CsvManager::CreateRowDataList(text);
    FUZZ_CHECK(rows == PlainSplit(text));
    static const game::MasterDataFactoryTable::Entry* skins = game::MasterDataFactoryTable::Find("CharacterSkinMasterData");
    FUZZ_CHECK(skins != nullptr);
    for (std::size_t i = 1; i < rows.size(); ++i) {
        try {
            skins->create()->Initialize(rows[i]);
        } catch (const game::MasterDataError&) {
        } catch (const std::out_of_range&) {
        }
    }
    return 0;
}
