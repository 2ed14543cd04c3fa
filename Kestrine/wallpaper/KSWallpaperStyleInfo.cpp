/*
 * Each priority has its own slot with a style request and a valid flag, and a single walk from the
 * highest number down serves both the search for the top request and the description. Setting or
 * removing a request touches that slot alone. The look last applied is a separate field which does
 * not follow by itself, so after a change it can differ from the top request.
 */
#include "wallpaper/KSWallpaperStyleInfo.h"

#include "foundation/InternalInconsistencyException.h"

#include <fmt/core.h>

namespace {

// -1 fails this test, so a result of highestValidPriority must be checked before it is used to
// fetch a request.
bool isValidPriority(std::int64_t priority) {
    return priority >= 0 && priority < KSWallpaperStylePriorityCount;
}

} // namespace

KSWallpaperStyleInfo::PriorityInfo KSWallpaperStyleInfo::priorityInfoForPriority(std::int64_t priority) const {
    KS_ASSERT(isValidPriority(priority), "Bad index to priorityInfoAtIndex:");
    return _priorityInfo[static_cast<std::size_t>(priority)];
}

void KSWallpaperStyleInfo::setPriorityInfoForPriority(const PriorityInfo& info, std::int64_t priority) {
    KS_ASSERT(isValidPriority(priority), "Bad index to setPriorityInfo:atIndex:");
    _priorityInfo[static_cast<std::size_t>(priority)] = info;
}

void KSWallpaperStyleInfo::removePriorityInfoForPriority(std::int64_t priority) {
    KS_ASSERT(isValidPriority(priority), "Bad index to removePriorityInfoForPriority:");
    _priorityInfo[static_cast<std::size_t>(priority)].valid = false;
}

void KSWallpaperStyleInfo::enumerateValidPrioritiesUsingBlock(
    const std::function<void(std::int64_t priority, bool& stop)>& block) const {
    bool stop = false;
    // With Default and Alert valid, the block gets 11, then 0. The flag is tested before each
    // step, so a block that sets it is not called again.
    for (std::int64_t priority = KSWallpaperStylePriorityCount - 1; priority >= 0 && !stop; --priority) {
        if (_priorityInfo[static_cast<std::size_t>(priority)].valid) block(priority, stop);
    }
}

std::int64_t KSWallpaperStyleInfo::highestValidPriority() const {
    std::int64_t highest = -1;
    enumerateValidPrioritiesUsingBlock([&](std::int64_t priority, bool& stop) {
        highest = priority;
        stop = true;
    });
    return highest;
}

std::string KSWallpaperStyleInfo::description() const {
    std::string text = fmt::format("<{}: {}; styleTransitionState = {}; priorityInfo = {{", className(),
                                   static_cast<const void*>(this),
                                   KSStringFromWallpaperStyleTransitionState(_styleTransitionState));
    enumerateValidPrioritiesUsingBlock([&](std::int64_t priority, bool&) {
        text += fmt::format("\n\t{} = {};", KSStringFromWallpaperStylePriority(priority),
                            KSStringFromWallpaperStyleTransitionState(
                                _priorityInfo[static_cast<std::size_t>(priority)].styleTransitionState));
    });
    return text + "\n}>";
}
