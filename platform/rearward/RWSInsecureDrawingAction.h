#pragma once

#include "welkin/WKSAction.h"

#include "foundation/Value.h"

#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

// Sent by the event and display server to the system application: these
// processes drew into the screen while it showed secure content.
class RWSInsecureDrawingAction : public WKSAction {
public:
    // The name under which the action travels in a batch of actions.
    static constexpr std::string_view kActionType = "RWSInsecureDrawingAction";
    static constexpr std::string_view kProcessIdsKey = "ProcessIds";

    explicit RWSInsecureDrawingAction(std::vector<std::int64_t> processIds) : _processIds(std::move(processIds)) {}

    // The action a dictionary describes: kProcessIdsKey, an array of integers
    // (other entries are skipped). nullptr when the array is missing.
    static std::shared_ptr<RWSInsecureDrawingAction> actionWithDictionary(const Value& dictionary);

    const std::vector<std::int64_t>& processIds() const { return _processIds; }

    SWDescriptionBuilder succinctDescriptionBuilder() const override;

private:
    const std::vector<std::int64_t> _processIds;
};
