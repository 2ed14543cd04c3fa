/*
 * Builds a one-line text of the unlock options that are set, in the fixed order of a table of
 * names and values.
 */
#include "workspace/KSUILockOptions.h"

#include <array>
#include <utility>

std::string KSUIUnlockOptions::description() const {
    const std::array<std::pair<const char*, bool>, 4> options = {{
        {"KSUIUnlockOptionsTurnOnScreenFirstKey", turnOnScreenFirst},
        {"KSUIUnlockOptionsStartFadeInAnimation", startFadeInAnimation},
        {"KSUIUnlockOptionsNoPasscodeAnimationKey", noPasscodeAnimation},
        {"KSUIUnlockOptionsBypassPasscodeKey", bypassPasscode},
    }};
    std::string text = "{";
    for (const auto& [key, set] : options) {
        if (set) {
            // A size above 1 means an entry already follows the brace, so the first gets no
            // separator.
            text += (text.size() > 1 ? "; " : "") + std::string(key) + " = true";
        }
    }
    return text + "}";
}
