/*
 * Composes the location that opens each content error, leaving out whichever of object, component
 * and field are empty.
 */
#include "engine/content/LoadContext.h"

namespace engine {

std::string LoadContext::Where() const {
    std::string where = file;
    if (!objectPath.empty()) where += ": object '" + objectPath + "'";
    if (!component.empty()) where += ", component '" + component + "'";
    if (!field.empty()) where += ", field '" + field + "'";
    return where;
}

}  // namespace engine
