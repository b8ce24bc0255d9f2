#pragma once

#include "game/data/MasterDataBase.h"

#include <cstdint>
#include <string>

namespace game {

// One skin: its id and its price in points (0: owned from the start). Rows are id,price;
// later fields are ignored.
class CharacterSkinMasterData : public MasterDataBase {
public:
    std::int32_t Id() const { return m_id; }
    void SetId(std::int32_t id) { m_id = id; }
    std::int32_t Price() const { return m_price; }
    void SetPrice(std::int32_t price) { m_price = price; }

    // A decimal 32-bit integer; blanks around it and a leading sign allowed. Throws
    // MasterDataError naming the field otherwise.
    static std::int32_t ParseField(const std::string& field, const char* column);

protected:
    void SetData() override;

private:
    std::int32_t m_id = 0;
    std::int32_t m_price = 0;
};

}  // namespace game
