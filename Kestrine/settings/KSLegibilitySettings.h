#pragma once

#include "settings/KSUISettingsSubclass.h"

#include <cstdint>
#include <memory>

// The tunable settings of legibility over wallpapers: how strong the shadow
// under each piece of text or glyph the shell draws over a wallpaper is, on
// dark (style 1) and light (style 2) wallpapers. Its defaults do not reach
// KSUISettings's, so it does not follow prototyping changes.
class KSLegibilitySettings : public KSUISettingsSubclass<KSLegibilitySettings> {
public:
    Setting<double> slideToUnlockDarkShadowStrength{this, "slideToUnlockDarkShadowStrength"};
    Setting<double> slideToUnlockLightShadowStrength{this, "slideToUnlockLightShadowStrength"};
    Setting<double> appIconGrabberDarkShadowStrength{this, "appIconGrabberDarkShadowStrength"};
    Setting<double> appIconGrabberLightShadowStrength{this, "appIconGrabberLightShadowStrength"};
    Setting<double> timeDarkShadowStrength{this, "timeDarkShadowStrength"};
    Setting<double> timeLightShadowStrength{this, "timeLightShadowStrength"};
    Setting<double> dateDarkShadowStrength{this, "dateDarkShadowStrength"};
    Setting<double> dateLightShadowStrength{this, "dateLightShadowStrength"};
    Setting<double> statusTextDarkShadowStrength{this, "statusTextDarkShadowStrength"};
    Setting<double> statusTextLightShadowStrength{this, "statusTextLightShadowStrength"};
    Setting<double> iconLabelDarkShadowStrength{this, "iconLabelDarkShadowStrength"};
    Setting<double> iconLabelLightShadowStrength{this, "iconLabelLightShadowStrength"};
    Setting<double> folderTitleDarkShadowStrength{this, "folderTitleDarkShadowStrength"};
    Setting<double> folderTitleLightShadowStrength{this, "folderTitleLightShadowStrength"};
    Setting<double> timerTextDarkShadowStrength{this, "timerTextDarkShadowStrength"};
    Setting<double> timerTextLightShadowStrength{this, "timerTextLightShadowStrength"};
    Setting<double> timerDialDarkShadowStrength{this, "timerDialDarkShadowStrength"};
    Setting<double> timerDialLightShadowStrength{this, "timerDialLightShadowStrength"};
    Setting<double> logoutButtonGlyphDarkShadowStrength{this, "logoutButtonGlyphDarkShadowStrength"};
    Setting<double> logoutButtonGlyphLightShadowStrength{this, "logoutButtonGlyphLightShadowStrength"};
    Setting<double> logoutButtonTextDarkShadowStrength{this, "logoutButtonTextDarkShadowStrength"};
    Setting<double> logoutButtonTextLightShadowStrength{this, "logoutButtonTextLightShadowStrength"};
    Setting<double> userPictureDarkShadowStrength{this, "userPictureDarkShadowStrength"};
    Setting<double> userPictureLightShadowStrength{this, "userPictureLightShadowStrength"};

    void setDefaultValues() override;

    // Each element's dark-shadow strength for style 1, its light one for
    // style 2, 0 for any other style.
    double slideToUnlockStrengthForStyle(std::int64_t style) const {
        return _strengthForStyle(style, slideToUnlockDarkShadowStrength, slideToUnlockLightShadowStrength);
    }
    double appIconGrabberStrengthForStyle(std::int64_t style) const {
        return _strengthForStyle(style, appIconGrabberDarkShadowStrength, appIconGrabberLightShadowStrength);
    }
    double timeStrengthForStyle(std::int64_t style) const {
        return _strengthForStyle(style, timeDarkShadowStrength, timeLightShadowStrength);
    }
    double dateStrengthForStyle(std::int64_t style) const {
        return _strengthForStyle(style, dateDarkShadowStrength, dateLightShadowStrength);
    }
    double statusTextStrengthForStyle(std::int64_t style) const {
        return _strengthForStyle(style, statusTextDarkShadowStrength, statusTextLightShadowStrength);
    }
    double iconLabelStrengthForStyle(std::int64_t style) const {
        return _strengthForStyle(style, iconLabelDarkShadowStrength, iconLabelLightShadowStrength);
    }
    double folderTitleStrengthForStyle(std::int64_t style) const {
        return _strengthForStyle(style, folderTitleDarkShadowStrength, folderTitleLightShadowStrength);
    }
    double timerTextStrengthForStyle(std::int64_t style) const {
        return _strengthForStyle(style, timerTextDarkShadowStrength, timerTextLightShadowStrength);
    }
    double timerDialStrengthForStyle(std::int64_t style) const {
        return _strengthForStyle(style, timerDialDarkShadowStrength, timerDialLightShadowStrength);
    }
    double logoutButtonGlyphStrengthForStyle(std::int64_t style) const {
        return _strengthForStyle(style, logoutButtonGlyphDarkShadowStrength, logoutButtonGlyphLightShadowStrength);
    }
    double logoutButtonTextStrengthForStyle(std::int64_t style) const {
        return _strengthForStyle(style, logoutButtonTextDarkShadowStrength, logoutButtonTextLightShadowStrength);
    }
    double userPictureStrengthForStyle(std::int64_t style) const {
        return _strengthForStyle(style, userPictureDarkShadowStrength, userPictureLightShadowStrength);
    }

    // "Legibility Settings": one section, "Lock Screen Settings", with a dark
    // and a light slider (0 to 5) for each element but the timer's two. No
    // "Restore Defaults" row.
    static std::shared_ptr<KWSModule> settingsControllerModule();

private:
    static double _strengthForStyle(std::int64_t style, const Setting<double>& dark, const Setting<double>& light) {
        if (style == 1) return dark();
        if (style == 2) return light();
        return 0;
    }
};
