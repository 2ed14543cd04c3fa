#pragma once

#include "settings/KSAnimationCurveSettings.h"
#include "settings/KSAnimationSettings.h"
#include "settings/KSUISettingsSubclass.h"

#include "knobworks/KWSChoiceRow.h"

#include <cstdint>
#include <memory>
#include <string>

class KWSModule;

// The tunable settings of the app switcher: its style, the wallpaper behind
// the deck and on its home-screen card, the constants of the deck's card
// geometry, the spring of inserted cards, the pressure-press edge gesture
// that flips to the previous application, the parts of the switcher left
// out, and the side-by-side swap's animation.
class KSAppSwitcherSettings : public KSUISettingsSubclass<KSAppSwitcherSettings> {
public:
    // Bits of simplicityOptions.
    static constexpr std::int64_t kSimplicityNoSnapshots = 1;
    static constexpr std::int64_t kSimplicityNoStatusBars = 2;
    static constexpr std::int64_t kSimplicityNoLabels = 4;
    static constexpr std::int64_t kSimplicityNoIcons = 8;
    static constexpr std::int64_t kSimplicityNoBlurs = 16;

    // 0 the deck, 1 the minimal table; any other value is the deck.
    Setting<std::int64_t> switcherStyle{this, "switcherStyle"};
    Setting<std::int64_t> deckSwitcherBackgroundWallpaperStyle{this, "deckSwitcherBackgroundWallpaperStyle"};
    // For the switcher-background wallpaper styles (26 to 28).
    Setting<double> deckSwitcherBackgroundSaturationDeltaFactor{this, "deckSwitcherBackgroundSaturationDeltaFactor"};
    Setting<double> deckSwitcherBackgroundDarkeningFactor{this, "deckSwitcherBackgroundDarkeningFactor"};
    Setting<double> deckSwitcherBackgroundBlurRadius{this, "deckSwitcherBackgroundBlurRadius"};
    // The home screen's card in the deck; the factor and radius are for the
    // switcher-foreground wallpaper styles (29 to 31).
    Setting<std::int64_t> deckSwitcherForegroundWallpaperStyle{this, "deckSwitcherForegroundWallpaperStyle"};
    Setting<double> deckSwitcherForegroundSaturationDeltaFactor{this, "deckSwitcherForegroundSaturationDeltaFactor"};
    Setting<double> deckSwitcherForegroundBlurRadius{this, "deckSwitcherForegroundBlurRadius"};
    Setting<double> deckSwitcherForegroundDarkeningFactor{this, "deckSwitcherForegroundDarkeningFactor"};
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
    // The pressure-press edge gesture: translations are fractions of the
    // container's width, the region one of the main screen's width.
    Setting<bool> useSphelGesture{this, "useSphelGesture"};
    Setting<double> translateProgress{this, "translateProgress"};
    Setting<double> minTranslation{this, "minTranslation"};
    Setting<double> maxPopTranslation{this, "maxPopTranslation"};
    // 0 reads as the default 0.8 (commitToNextAppTranslationOrDefault).
    Setting<double> commitToNextAppTranslation{this, "commitToNextAppTranslation"};
    Setting<double> nextAppPopScale{this, "nextAppPopScale"};
    Setting<double> sphelGestureRegionMax{this, "sphelGestureRegionMax"};
    Setting<bool> forceDrivesInitialProgress{this, "forceDrivesInitialProgress"};
    Setting<double> panHysteresis{this, "panHysteresis"};
    Setting<bool> playInitialHaptic{this, "playInitialHaptic"};
    Setting<bool> playCommitHaptic{this, "playCommitHaptic"};
    Setting<bool> canPop{this, "canPop"};
    Setting<double> dismissAnimationMass{this, "dismissAnimationMass"};
    Setting<double> dismissAnimationStiffness{this, "dismissAnimationStiffness"};
    Setting<double> dismissAnimationDamping{this, "dismissAnimationDamping"};
    Setting<double> dismissAnimationEpsilon{this, "dismissAnimationEpsilon"};
    Setting<double> presentAnimationMass{this, "presentAnimationMass"};
    Setting<double> presentAnimationStiffness{this, "presentAnimationStiffness"};
    Setting<double> presentAnimationDamping{this, "presentAnimationDamping"};
    // Container widths taken off a forward throw's projected distance.
    Setting<double> additionalThrowDisplacement{this, "additionalThrowDisplacement"};
    Setting<std::int64_t> simplicityOptions{this, "simplicityOptions"};
    // The swap of one application for another, side by side.
    Child<KSAnimationSettings> dosidoAnimationSettings{this, "dosidoAnimationSettings"};

    // Whether any of the given simplicity bits is set.
    bool shouldSimplifyForOptions(std::int64_t options) const { return (simplicityOptions() & options) != 0; }
    // Whether the minimal table switcher is chosen; every other style is the deck.
    bool usesMinimalSwitcher() const { return switcherStyle() == 1; }
    static constexpr double kDefaultCommitToNextAppTranslation = 0.8;
    double commitToNextAppTranslationOrDefault() const {
        const double translation = commitToNextAppTranslation();
        return translation == 0 ? kDefaultCommitToNextAppTranslation : translation;
    }

    // "App Switcher": style, the gesture, both wallpapers, the deck's layout,
    // title opacity, simplicity, the insert spring, the swap's animation and
    // a restore of the defaults.
    static std::shared_ptr<KWSModule> settingsControllerModule();

    // Does not call KSUISettings's, so the object does not follow prototyping changes.
    void setDefaultValues() override {
        switcherStyle = 0;
        deckSwitcherForegroundWallpaperStyle = 30;
        deckSwitcherForegroundSaturationDeltaFactor = 1.8;
        deckSwitcherForegroundBlurRadius = 30;
        deckSwitcherForegroundDarkeningFactor = 0;
        deckSwitcherBackgroundWallpaperStyle = 26;
        deckSwitcherBackgroundSaturationDeltaFactor = 1.0;
        deckSwitcherBackgroundBlurRadius = 60;
        deckSwitcherBackgroundDarkeningFactor = 0.2;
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
        useSphelGesture = true;
        translateProgress = 0.4;
        minTranslation = 0.1;
        maxPopTranslation = 0.2;
        commitToNextAppTranslation = kDefaultCommitToNextAppTranslation;
        nextAppPopScale = 1.3;
        sphelGestureRegionMax = 0.33;
        forceDrivesInitialProgress = false;
        panHysteresis = 25;
        playInitialHaptic = true;
        playCommitHaptic = true;
        canPop = true;
        dismissAnimationMass = 3;
        dismissAnimationStiffness = 800;
        dismissAnimationDamping = 75;
        dismissAnimationEpsilon = 0.015;
        presentAnimationMass = 3;
        presentAnimationStiffness = 800;
        presentAnimationDamping = 75;
        additionalThrowDisplacement = 2.3;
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

// The editor's choices of a wallpaper style: 0 to 31 but 13, by title.
class KSWallpaperStyleChoiceRow : public KWSChoiceRow {
public:
    using KWSChoiceRow::KWSChoiceRow;
    static std::shared_ptr<KWSChoiceRow> rowWithTitleValueKeyPath(std::string title, std::string valueKeyPath);
};

// The editor's saturation factors, from "Desaturate" (0) to "ExtraStrong" (2).
class KSSaturationDeltaChoiceRow : public KWSChoiceRow {
public:
    using KWSChoiceRow::KWSChoiceRow;
    static std::shared_ptr<KWSChoiceRow> rowWithTitleValueKeyPath(std::string title, std::string valueKeyPath);
};

// The editor's blur radii, from "None" (0) to "ExtraExtraExtraLarge" (120).
class KSBlurRadiusChoiceRow : public KWSChoiceRow {
public:
    using KWSChoiceRow::KWSChoiceRow;
    static std::shared_ptr<KWSChoiceRow> rowWithTitleValueKeyPath(std::string title, std::string valueKeyPath);
};
