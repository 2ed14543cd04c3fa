#pragma once

#include "settings/KSUISettingsSubclass.h"

#include <cstdint>

// The tunable settings of legibility over wallpapers: how strong the shadow
// under icon labels is on dark (style 1) and light (style 2) wallpapers.
class KSLegibilitySettings : public KSUISettingsSubclass<KSLegibilitySettings> {
public:
    Setting<double> iconLabelDarkShadowStrength{this, "iconLabelDarkShadowStrength"};
    Setting<double> iconLabelLightShadowStrength{this, "iconLabelLightShadowStrength"};
    Setting<double> statusTextDarkShadowStrength{this, "statusTextDarkShadowStrength"};
    Setting<double> statusTextLightShadowStrength{this, "statusTextLightShadowStrength"};
    Setting<double> appIconGrabberDarkShadowStrength{this, "appIconGrabberDarkShadowStrength"};
    Setting<double> appIconGrabberLightShadowStrength{this, "appIconGrabberLightShadowStrength"};
    Setting<double> logoutButtonTextDarkShadowStrength{this, "logoutButtonTextDarkShadowStrength"};
    Setting<double> logoutButtonTextLightShadowStrength{this, "logoutButtonTextLightShadowStrength"};
    Setting<double> logoutButtonGlyphDarkShadowStrength{this, "logoutButtonGlyphDarkShadowStrength"};
    Setting<double> logoutButtonGlyphLightShadowStrength{this, "logoutButtonGlyphLightShadowStrength"};
    Setting<double> userPictureDarkShadowStrength{this, "userPictureDarkShadowStrength"};
    Setting<double> userPictureLightShadowStrength{this, "userPictureLightShadowStrength"};
    Setting<double> timeDarkShadowStrength{this, "timeDarkShadowStrength"};
    Setting<double> timeLightShadowStrength{this, "timeLightShadowStrength"};
    Setting<double> dateDarkShadowStrength{this, "dateDarkShadowStrength"};
    Setting<double> dateLightShadowStrength{this, "dateLightShadowStrength"};
    Setting<double> timerTextDarkShadowStrength{this, "timerTextDarkShadowStrength"};
    Setting<double> timerTextLightShadowStrength{this, "timerTextLightShadowStrength"};
    Setting<double> timerDialDarkShadowStrength{this, "timerDialDarkShadowStrength"};
    Setting<double> timerDialLightShadowStrength{this, "timerDialLightShadowStrength"};

    // Does not call KSUISettings's, so the object does not follow prototyping changes.
    void setDefaultValues() override {
        iconLabelDarkShadowStrength = 0.3;
        iconLabelLightShadowStrength = 0;
        statusTextDarkShadowStrength = 0.35;
        statusTextLightShadowStrength = 0.35;
        appIconGrabberDarkShadowStrength = 0.35;
        appIconGrabberLightShadowStrength = 0.75;
        logoutButtonTextDarkShadowStrength = 0.35;
        logoutButtonTextLightShadowStrength = 0.35;
        logoutButtonGlyphDarkShadowStrength = 0.35;
        logoutButtonGlyphLightShadowStrength = 0.75;
        userPictureDarkShadowStrength = 0.15;
        userPictureLightShadowStrength = 0.15;
        timeDarkShadowStrength = 0.25;
        timeLightShadowStrength = 0.25;
        dateDarkShadowStrength = 0.35;
        dateLightShadowStrength = 0.35;
        timerTextDarkShadowStrength = 0.35;
        timerTextLightShadowStrength = 0.35;
        timerDialDarkShadowStrength = 0.15;
        timerDialLightShadowStrength = 0.15;
    }

    // The dark-shadow strength for style 1, the light one for style 2, 0 for any other style.
    double iconLabelStrengthForStyle(std::int64_t style) const {
        return _strengthForStyle(style, iconLabelDarkShadowStrength, iconLabelLightShadowStrength);
    }
    // The same rule for the cover's status text, application grabber, logout button and user picture.
    double statusTextStrengthForStyle(std::int64_t style) const {
        return _strengthForStyle(style, statusTextDarkShadowStrength, statusTextLightShadowStrength);
    }
    double appIconGrabberStrengthForStyle(std::int64_t style) const {
        return _strengthForStyle(style, appIconGrabberDarkShadowStrength, appIconGrabberLightShadowStrength);
    }
    double logoutButtonTextStrengthForStyle(std::int64_t style) const {
        return _strengthForStyle(style, logoutButtonTextDarkShadowStrength, logoutButtonTextLightShadowStrength);
    }
    double logoutButtonGlyphStrengthForStyle(std::int64_t style) const {
        return _strengthForStyle(style, logoutButtonGlyphDarkShadowStrength, logoutButtonGlyphLightShadowStrength);
    }
    double userPictureStrengthForStyle(std::int64_t style) const {
        return _strengthForStyle(style, userPictureDarkShadowStrength, userPictureLightShadowStrength);
    }
    // The lock screen's time and the date under it.
    double timeStrengthForStyle(std::int64_t style) const {
        return _strengthForStyle(style, timeDarkShadowStrength, timeLightShadowStrength);
    }
    double dateStrengthForStyle(std::int64_t style) const {
        return _strengthForStyle(style, dateDarkShadowStrength, dateLightShadowStrength);
    }
    // The lock screen's countdown line and the dial beside it.
    double timerTextStrengthForStyle(std::int64_t style) const {
        return _strengthForStyle(style, timerTextDarkShadowStrength, timerTextLightShadowStrength);
    }
    double timerDialStrengthForStyle(std::int64_t style) const {
        return _strengthForStyle(style, timerDialDarkShadowStrength, timerDialLightShadowStrength);
    }

private:
    static double _strengthForStyle(std::int64_t style, const Setting<double>& dark, const Setting<double>& light) {
        if (style == 1) return dark();
        if (style == 2) return light();
        return 0;
    }
};
