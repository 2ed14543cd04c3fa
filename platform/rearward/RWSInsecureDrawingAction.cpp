/*
 * Builds the action from its dictionary form and adds the process ids to the description it
 * inherits.
 */
#include "rearward/RWSInsecureDrawingAction.h"

#include <fmt/format.h>

std::shared_ptr<RWSInsecureDrawingAction> RWSInsecureDrawingAction::actionWithDictionary(const Value& dictionary) {
    const Value& ids = dictionary[kProcessIdsKey];
    if (!ids.isArray()) {
        return nullptr;
    }
    std::vector<std::int64_t> processIds;
    for (const Value& id : ids.arrayValue()) {
        // An entry that gives no integer is dropped without failing the rest: [12, "a", 40]
        // becomes 12 and 40.
        if (const std::optional<std::int64_t> pid = id.asInteger()) {
            processIds.push_back(*pid);
        }
    }
    // An empty array still makes an action, one with no ids.
    return std::make_shared<RWSInsecureDrawingAction>(std::move(processIds));
}

SWDescriptionBuilder RWSInsecureDrawingAction::succinctDescriptionBuilder() const {
    SWDescriptionBuilder builder = WKSAction::succinctDescriptionBuilder();
    builder.appendStringWithName(fmt::format("{}", fmt::join(_processIds, ", ")), "processIds");
    return builder;
}
