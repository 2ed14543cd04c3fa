/*
 * Merges and prints window-level ranges; merging two invalid ranges gives back `other`, still
 * invalid.
 */
#include "scenes/KSWindowLevelRange.h"

#include "foundation/LogFormat.h"

#include <algorithm>

KSWindowLevelRange KSWindowLevelRange::unionWith(const KSWindowLevelRange& other) const {
    if (!isValid()) {
        return other;
    }
    if (!other.isValid()) {
        return *this;
    }
    // (10, 20) and (30, 40) give (10, 40).
    return {std::min(start, other.start), std::max(end, other.end)};
}

std::string KSWindowLevelRange::description() const {
    return LogFormat::format("(%.f, %.f)", {start, end});
}
