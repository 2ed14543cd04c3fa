#pragma once

#include "settings/KSAnimationCurveSettings.h"
#include "settings/KSAnimationSettings.h"
#include "settings/KSUISettingsSubclass.h"

#include <cstdint>

// The tunable settings of the app switcher: its style, the deck's background
// and the constants of the deck's card geometry.
class KSAppSwitcherSettings : public KSUISettingsSubclass<KSAppSwitcherSettings> {
public:
    // Bits of simplicityOptions.
    static constexpr std::int64_t kSimplicityNoSnapshots = 1;
    static constexpr std::int64_t kSimplicityNoStatusBars = 2;
    static constexpr std::int64_t kSimplicityNoLabels = 4;
    static constexpr std::int64_t kSimplicityNoIcons = 8;
    static constexpr std::int64_t kSimplicityNoBlurs = 16;

    // 0 the deck, 1 the minimal table.
    Setting<std::int64_t> switcherStyle{this, "switcherStyle"};
    Setting<std::int64_t> deckSwitcherBackgroundWallpaperStyle{this, "deckSwitcherBackgroundWallpaperStyle"};
    Setting<double> deckSwitcherBackgroundDarkeningFactor{this, "deckSwitcherBackgroundDarkeningFactor"};
    Setting<double> deckSwitcherBackgroundBlurRadius{this, "deckSwitcherBackgroundBlurRadius"};
    // The home screen's card in the deck.
    Setting<std::int64_t> deckSwitcherForegroundWallpaperStyle{this, "deckSwitcherForegroundWallpaperStyle"};
    Setting<bool> clipStatusBarArea{this, "clipStatusBarArea"};
    Setting<double> aExpLayoutCoeff{this, "aExpLayoutCoeff"};
    Setting<double> bExpLayoutCoeff{this, "bExpLayoutCoeff"};
    Setting<double> depthPadding{this, "depthPadding"};
    Setting<bool> useTitleOpacityPrototypeSettings{this, "useTitleOpacityPrototypeSettings"};
    Setting<double> titleOpacityACoeff{this, "titleOpacityACoeff"};
    Setting<double> titleOpacityBCoeff{this, "titleOpacityBCoeff"};
    Setting<double> titleOpacityCCoeff{this, "titleOpacityCCoeff"};
    Setting<double> titleOpacityDCoeff{this, "titleOpacityDCoeff"};
    Setting<double> insertMass{this, "insertMass"};
    Setting<double> insertStiffness{this, "insertStiffness"};
    Setting<double> insertDamping{this, "insertDamping"};
    Setting<std::int64_t> simplicityOptions{this, "simplicityOptions"};
    // The swap of one application for another, side by side.
    Child<KSAnimationSettings> dosidoAnimationSettings{this, "dosidoAnimationSettings"};

    // Whether any of the given simplicity bits is set.
    bool shouldSimplifyForOptions(std::int64_t options) const { return (simplicityOptions() & options) != 0; }

    // Does not call KSUISettings's, so the object does not follow prototyping changes.
    void setDefaultValues() override {
        switcherStyle = 0;
        deckSwitcherBackgroundWallpaperStyle = 26;
        deckSwitcherBackgroundDarkeningFactor = 0.2;
        deckSwitcherBackgroundBlurRadius = 60;
        deckSwitcherForegroundWallpaperStyle = 30;
        clipStatusBarArea = false;
        aExpLayoutCoeff = -18;
        bExpLayoutCoeff = 9;
        depthPadding = 0.13;
        useTitleOpacityPrototypeSettings = false;
        titleOpacityACoeff = 0.17;
        titleOpacityBCoeff = 8;
        titleOpacityCCoeff = 0.015;
        titleOpacityDCoeff = 40;
        insertMass = 3;
        insertStiffness = 10000;
        insertDamping = 500;
        simplicityOptions = 0;
        auto& dosido = *dosidoAnimationSettings();
        dosido.animationType = KSAnimationSettings::kAnimationTypeSpring;
        dosido.delay = 0.0;
        dosido.duration = 0.58;
        dosido.mass = 4.0;
        dosido.stiffness = 1000.0;
        dosido.damping = 500.0;
        dosido.curve = KSAnimationCurveSettings::kCurveEaseIn;
    }
};
