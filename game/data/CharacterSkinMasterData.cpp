/*
 * Converts the leading fields of a master-data row into a skin's id and price, refusing text that
 * does not fit 32 bits.
 */
#include "game/data/CharacterSkinMasterData.h"

#include "engine/serialization/TextForms.h"
#include "game/data/MasterDataError.h"

#include <fmt/format.h>

#include <limits>

namespace game {

std::int32_t CharacterSkinMasterData::ParseField(const std::string& field, const char* column) {
    auto value = engine::TextForms::ParseInt64(field);
    // Parsed as 64 bits so the range can be tested before the cast: 2147483648 parses, but exceeds
    // the maximum of 2147483647 and throws.
    const bool inRange = value && value.Value() >= std::numeric_limits<std::int32_t>::min() &&
                         value.Value() <= std::numeric_limits<std::int32_t>::max();
    if (!inRange) throw MasterDataError(fmt::format("{} \"{}\" is not a 32-bit integer", column, field));
    return static_cast<std::int32_t>(value.Value());
}

void CharacterSkinMasterData::SetData() {
    // The id has to be taken before the price, matching the column order.
    m_id = ParseField(_extractData.CurrentElement(), "Id");
    m_price = ParseField(_extractData.CurrentElement(), "Price");
}

}  // namespace game
