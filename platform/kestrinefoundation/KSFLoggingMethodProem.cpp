#include "kestrinefoundation/KSFLoggingMethodProem.h"

#include "foundation/Object.h"
#include "sillwork/SWPrettyFunctionName.h"

#include <fmt/format.h>

std::string KSFLoggingMethodProem(const Object* object, const std::source_location& where) {
    std::string method = SWPrettyFunctionName(where.function_name());
    if (!object) {
        return method;
    }
    return fmt::format("{} {}", object->Object::description(), method);
}
