#pragma once

#include "rearward/RWSHistory.h"

#include <utility>
#include <vector>

namespace KSBacklightTesting {

// (factor, duration) of each factor request the event server took, oldest first.
inline std::vector<std::pair<double, double>> factorRequests() {
    std::vector<std::pair<double, double>> requests;
    for (const auto& record : RWSHistory::sharedInstance()->recordsForRequest("backlightFactor")) {
        requests.emplace_back(record.arguments["factor"].doubleValue(),
                              record.arguments["duration"].doubleValue());
    }
    return requests;
}

} // namespace KSBacklightTesting
