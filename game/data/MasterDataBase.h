#pragma once

#include "game/framework/ExtractStringArray.h"

#include <string>
#include <vector>

namespace game {

// Base of every master-data record kind: a record is made from one CSV row.
class MasterDataBase {
public:
    virtual ~MasterDataBase() = default;

    // Sets the cursor to the first field of rowData and reads the record's values. Throws
    // MasterDataError for a field that does not parse and std::out_of_range for a row with
    // fewer fields than the record reads.
    void Initialize(std::vector<std::string> rowData);

protected:
    // Reads the record's values from _extractData, one field per read, in column order.
    virtual void SetData() = 0;

    ExtractStringArray _extractData{std::vector<std::string>{}};
};

}  // namespace game
