/*
 * Draws identifiers from one atomic counter, so concurrent callers do not share an increment.
 */
#include "toolkit/TKContextIdentifier.h"

#include <atomic>

std::uint32_t TKMakeContextIdentifier() {
    static std::atomic<std::uint32_t> next{1};
    std::uint32_t identifier = next++;
    // Skip 0 when the count wraps.
    while (identifier == 0) {
        identifier = next++;
    }
    return identifier;
}
