#pragma once

#include "foundation/Object.h"

#include <cstdint>

// Bits of what is on screen when a plug-in's view comes up.
using KSUIPluginUIEnvironment = std::uint64_t;
inline constexpr KSUIPluginUIEnvironment KSUIPluginUIEnvironmentLockScreen = 1;
inline constexpr KSUIPluginUIEnvironment KSUIPluginUIEnvironmentNotificationCenter = 2;
inline constexpr KSUIPluginUIEnvironment KSUIPluginUIEnvironmentControlCenter = 4;

// Handed to a plug-in's view controller around its appearance and
// disappearance animations.
class KSUIPluginAppearanceContext final : public Object {
public:
    explicit KSUIPluginAppearanceContext(KSUIPluginUIEnvironment environment) : _environment(environment) {}

    KSUIPluginUIEnvironment uiEnvironment() const { return _environment; }
    // The plug-in's view covers the screen once up: the host may hide what lies below.
    bool hideOtherWindowsDuringAppearance() const { return _hideOtherWindows; }
    void setHideOtherWindowsDuringAppearance(bool hide) { _hideOtherWindows = hide; }

private:
    const KSUIPluginUIEnvironment _environment;
    bool _hideOtherWindows = false;
};
