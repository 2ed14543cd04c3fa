#pragma once

#include "graphics/Geometry.h"

#include <cstdint>
#include <memory>

class KSApplication;
class WKSDisplay;

// How one application is laid out when it was made for other screens than
// this device's (its compatibility mode, called classic): the mode a launch
// gives it, the screens it supports, whether it is scaled or zoomed in, and
// where its picture lies inside the screen. The screen-size bits (4 the
// 320 x 568 phone, 8 the 375 x 667 one, 16 the 414 x 736 one, 1024 the
// 1024 x 1366 tablet) come from the launch images, once, on first need. Made
// by its KSApplication and reached through KSApplication::classic().
class KSApplicationClassicMode {
public:
    explicit KSApplicationClassicMode(KSApplication& application) : _application(application) {}
    KSApplicationClassicMode(const KSApplicationClassicMode&) = delete;
    KSApplicationClassicMode& operator=(const KSApplicationClassicMode&) = delete;

    // The compatibility mode: the running process's, else the default one.
    // A record in a compatibility mode is classic.
    std::int64_t classicMode() const;
    bool isClassic() const { return classicMode() > 0; }
    // isClassic, but false while the supported types are not known yet, so that
    // asking does not work them out.
    bool isAlreadyKnownToBeClassic() const { return _supportedTypesCalculated && isClassic(); }
    // The mode a launch gives the application: the default override, else the
    // one its opener asked for (activation setting 20, phone applications
    // only), else the launch-interface rule, else the one its supported
    // screens give.
    std::int64_t defaultClassicMode() const;
    // -1 for none.
    std::int64_t defaultClassicModeOverride() const { return _defaultClassicModeOverride; }
    void setDefaultClassicModeOverride(std::int64_t mode) { _defaultClassicModeOverride = mode; }
    // Whether the application can run in `mode` on this device.
    bool supportsClassicMode(std::int64_t mode) const;

    bool classicAppPhoneAppRunningOnPad() const { return _classicAppScaledPhoneOnPad(); }
    // false until the supported types are known.
    bool classicAppScaled() const;
    // Scaled to the full screen: a scaled 320 x 568 application that is not a
    // phone application on a tablet.
    bool classicAppFullScreen() const;
    bool classicAppRequiresHiDPI() const;
    bool classicAppZoomedIn() const;
    bool classicAppZoomedInOrRequiresHiDPI() const { return classicAppZoomedIn() || classicAppRequiresHiDPI(); }
    // The status bar is drawn inside the compatibility frame: a classic
    // application anywhere but on a tablet, or a tablet application scaled on a larger tablet.
    bool includesStatusBarInClassicJail() const;
    // The bundle turns the compatibility frame off, and `display` is a car display.
    bool disablesJailForDisplay(const std::shared_ptr<const WKSDisplay>& display) const;
    bool classicDefaultStatusBarHidden() const;
    // The mode the main scene's client settings carry: 0 outside a
    // compatibility mode, 2 zoomed in, else 1.
    std::int64_t mainSceneCompatibilityMode() const;
    // Where a classic application's picture lies inside `bounds` in
    // `orientation`, and at what scale (written to `scaleFactor` when given):
    // the bounds themselves and 1 outside a compatibility mode.
    Rect snapshotFrameForClassicInsideBoundsForOrientationScaleFactor(const Rect& bounds, std::int64_t orientation,
                                                                      double* scaleFactor) const;

private:
    friend class KSApplicationTestApi;

    bool _supportsApplicationType(std::uint32_t mask) const;
    std::int64_t _classicModeFromVistage() const;
    std::int64_t _pad_classicModeFromVistage() const;
    std::int64_t _phone_on_pad_classicModeFromVistage() const;
    std::int64_t _classicModeFromSupportedTypes() const;
    std::int64_t _classicModeFromStateOverrides() const;
    // The supported type that running without a compatibility mode needs here.
    std::uint32_t _supportedTypeForClassicModeNone() const;
    // The supported types, from the launch images on first need.
    void _calculateSupportedTypesLazilyIfNecessary() const;
    bool _classicAppScaledOnPhone() const;
    bool _classicAppScaledPhoneOnPad() const;
    bool _classicAppScaledPadOnPad() const { return classicMode() == 4; }

    KSApplication& _application;
    std::int64_t _defaultClassicModeOverride = -1;
    // The bundle's family bits, completed by _calculateSupportedTypesLazilyIfNecessary.
    mutable std::uint32_t _supportedTypes = 0;
    mutable bool _supportedTypesCalculated = false;
};
