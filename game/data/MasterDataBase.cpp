/*
 * Starts a fresh cursor over the row before the derived class's SetData reads from it.
 */
#include "game/data/MasterDataBase.h"

namespace game {

void MasterDataBase::Initialize(std::vector<std::string> rowData) {
    _extractData = ExtractStringArray(std::move(rowData));
    SetData();
}

}  // namespace game
