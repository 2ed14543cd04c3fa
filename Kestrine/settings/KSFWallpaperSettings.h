#pragma once

#include "knobworks/KWSModuleProvider.h"
#include "toolkit/TKSettingsSubclass.h"

#include <memory>

// The tunable settings of the wallpaper views of the shell's foundation library: a settings object of
// the toolkit's kind, not one of the shell's own (KSUISettings). It lives with
// the shell's settings until that library has a place in the platform; so far
// it has no values.
class KSFWallpaperSettings final : public TKSettingsSubclass<KSFWallpaperSettings>, public KWSModuleProvider {
public:
    // "Wallpaper", with "Restore Defaults".
    std::shared_ptr<KWSModule> classSettingsControllerModule() const override;
};
