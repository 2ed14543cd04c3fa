/*
 * Compares, hashes and prints status bar settings by their hidden flag and style, and tests them
 * against a state mask.
 */
#include "vistage/VGMutableStatusBarSettings.h"

#include <fmt/format.h>

bool VGMutableStatusBarSettings::isEqual(const Object& other) const {
    const auto* settings = dynamic_cast<const VGMutableStatusBarSettings*>(&other);
    return settings && settings->_hidden == _hidden && settings->_style == _style;
}

std::size_t VGMutableStatusBarSettings::hash() const {
    // Uses the same two fields as isEqual, so equal settings hash alike.
    return std::hash<std::int64_t>()(_style) ^ (_hidden ? 1 : 0);
}

std::string VGMutableStatusBarSettings::description() const {
    return fmt::format("<VGMutableStatusBarSettings: hidden = {}; style = {}>", _hidden ? "YES" : "NO",
                       _style);
}

bool VGStatusBarStateMaskMatchesSettings(std::uint64_t mask,
                                         const std::shared_ptr<const VGMutableStatusBarSettings>& settings) {
    // A mask of 2 has only bit 1 set: it admits a shown bar and refuses a hidden one.
    return !settings || (mask & (std::uint64_t{1} << settings->statusBarState())) != 0;
}
