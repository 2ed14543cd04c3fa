/*
 * Decides which compatibility mode an application runs in on this screen, and from that how it is
 * scaled and framed. The bundle's family bits and the sizes of its launch images are turned once
 * into _supportedTypes. defaultClassicMode() weighs those bits against the override, the opener's
 * request and the launch-interface rule, and classicMode() prefers the mode of the running
 * process. The scaling and frame questions build on classicMode(). The private mode helpers read
 * _supportedTypes directly, so the calculation has to run before them.
 */
#include "applications/KSApplicationClassicMode.h"

#include "applications/KSApplication.h"
#include "base/KSDeviceClass.h"
#include "base/KSShellServices.h"

#include "applications/KSApplicationInfo.h"
#include "applications/KSLaunchImageIngestor.h"
#include "base/KSScreenScale.h"
#include "applications/KSActivationSettings.h"
#include "icons/KSModelsHost.h"

#include "deviceinfo/DeviceInfo.h"
#include "foundation/Value.h"
#include "sillwork/SWPlatform.h"
#include "toolkit/TKScreen.h"
#include "vistage/VGApplicationSnapshot.h"
#include "vistage/VGApplicationSnapshotManifest.h"
#include "vistage/VGApplicationSnapshotPredicate.h"
#include "foundation/InternalInconsistencyException.h"
#include "welkin/WKSDisplay.h"
#include "welkin/WKSSceneClientSettings.h"
#include "welkin/WKSSceneSettings.h"
#include "welkin/WKScene.h"

#include <cmath>

namespace {

// The bundle launch images among a scene's snapshots.
constexpr std::uint64_t kLaunchImageContentTypeMask = 4;

constexpr std::uint32_t kType568 = 4;
constexpr std::uint32_t kType667 = 8;
constexpr std::uint32_t kType736 = 16;
constexpr std::uint32_t kType1366 = 1024;
// 4 | 8 | 16 = 28. An application that handles one of the larger phone sizes is taken to handle
// all three.
constexpr std::uint32_t kPhoneScreenTypes = kType568 | kType667 | kType736;

bool isTablet() {
    return KSDeviceIsTablet();
}

// A device that is neither a phone by this test nor a tablet falls through to the 568 answers in
// the functions below.
bool isPhoneClassDevice() {
    const std::int64_t deviceClass = SWPlatform::sharedInstance()->deviceClass();
    return deviceClass == 0 || deviceClass == 1;
}

// The height of the main screen's reference (portrait) bounds.
double referenceHeight() {
    return TKScreen::mainScreen()->bounds().height();
}

// Code outside the shell would ask the interface idiom; here the main screen's stands for it.
bool idiomIsTablet() {
    return TKScreen::mainScreen()->userInterfaceIdiom() == TKUserInterfaceIdiom::Pad;
}

bool isLandscape(std::int64_t orientation) {
    return orientation == 3 || orientation == 4;
}

} // namespace

void KSApplicationClassicMode::_calculateSupportedTypesLazilyIfNecessary() const {
    if (_supportedTypesCalculated)
        return;
    // Set before the work, so the early return without a manifest also counts as done: the family
    // bits are then all that is known, and the lookup is not tried again.
    _supportedTypesCalculated = true;
    // The mask keeps any other bit of the bundle's value out, so screen sizes come from the code
    // below alone.
    _supportedTypes |= _application.info()->supportedTypes() & (KSApplicationTypePhone | KSApplicationTypeTablet);
    const bool phone = (_supportedTypes & KSApplicationTypePhone) != 0;
    const bool tablet = (_supportedTypes & KSApplicationTypeTablet) != 0;
    if (_application.info()->hasViewServiceEntitlement()) {
        // A view service is drawn at whatever size its host gives it.
        if (phone)
            _supportedTypes |= kPhoneScreenTypes;
        if (tablet)
            _supportedTypes |= kType1366;
    } else if (!_application.info()->usesVistage()) {
        const auto manifest = _application.snapshots().snapshotManifest();
        if (!manifest)
            return;
        auto predicate = VGApplicationSnapshotPredicate::predicate();
        predicate->setContentTypeMask(kLaunchImageContentTypeMask);
        const Value& version = DeviceInfo::capabilityAnswer("ProductVersion");
        // A version that is not a string leaves the predicate without a version requirement.
        predicate->setRequiredOSVersion(version.isString() ? std::optional(version.stringValue()) : std::nullopt);
        const auto launchImages =
            manifest->snapshotsForGroupIDMatchingPredicate(_application.scenes().mainSceneID(), predicate);
        const double height = referenceHeight();
        if (tablet) {
            if (isTablet() && height > 1024) {
                for (const auto& image : launchImages) {
                    if (image->referenceSize() == Size{1024, 1366}) {
                        _supportedTypes |= kType1366;
                        break;
                    }
                }
            }
        } else if (isPhoneClassDevice()) {
            const bool taller568 = height > 568;
            const bool taller667 = height > 667;
            for (const auto& image : launchImages) {
                const Size size = image->referenceSize();
                // On a 667-point screen a 375 x 667 image gives 28 and ends the search. A 320 x
                // 568 image gives just 4, and the loop goes on because a later image may still
                // give 28. A 414 x 736 image does not count there, since 667 > 667 is false.
                if ((taller667 && size == Size{414, 736}) || (taller568 && size == Size{375, 667})) {
                    _supportedTypes |= kPhoneScreenTypes;
                    break;
                }
                if (size == Size{320, 568})
                    _supportedTypes |= kType568;
            }
        }
    }
}

bool KSApplicationClassicMode::_supportsApplicationType(std::uint32_t mask) const {
    _calculateSupportedTypesLazilyIfNecessary();
    // One shared bit is enough; the mask need not be covered in full.
    return (_supportedTypes & mask) != 0;
}

// The comparisons are strict, so a height equal to a limit belongs to the smaller type: on phones
// 667 gives kType667 and 568 gives kType568, and a tablet of 1024 gives the plain tablet type.
std::uint32_t KSApplicationClassicMode::_supportedTypeForClassicModeNone() const {
    const double height = referenceHeight();
    if (isTablet())
        return height > 1024 ? kType1366 : KSApplicationTypeTablet;
    if (isPhoneClassDevice())
        return height > 667 ? kType736 : height > 568 ? kType667 : kType568;
    return kType568;
}

bool KSApplicationClassicMode::supportsClassicMode(std::int64_t mode) const {
    _calculateSupportedTypesLazilyIfNecessary();
    const bool tallTablet = isTablet() && referenceHeight() > 1024;
    switch (mode) {
    case 0:
        return _supportsApplicationType(_supportedTypeForClassicModeNone());
    case 1:
        return _supportsApplicationType(KSApplicationTypePhone);
    case 2:
        // On a tablet, mode 2 exists only above 1024 points; a smaller tablet runs phone
        // applications in mode 1.
        return _supportsApplicationType(kType568) && (!isTablet() || referenceHeight() > 1024);
    case 4:
        return _supportsApplicationType(KSApplicationTypeTablet) && tallTablet;
    default:
        // 3 is only ever given, never asked for.
        return false;
    }
}

// Needs _supportedTypes calculated beforehand. On a tablet 1366 high, a tablet application without
// kType1366 gets 4, while a phone application gets 3 with kType667, 2 with just kType568 and 1
// with neither. On a phone 736 high, an application with kType568 alone fails the first two tests
// and gets 2.
std::int64_t KSApplicationClassicMode::_classicModeFromSupportedTypes() const {
    const double height = referenceHeight();
    const auto has = [this](std::uint32_t type) { return (_supportedTypes & type) != 0; };
    if (isTablet()) {
        if (has(KSApplicationTypeTablet))
            return height > 1024 && !has(kType1366) ? 4 : 0;
        if (height > 1024)
            return has(kType667) ? 3 : has(kType568) ? 2 : 1;
        return 1;
    }
    if (isPhoneClassDevice()) {
        if (height > 667 && has(kType736))
            return 0;
        if (height > 568 && has(kType667))
            return 0;
        if (height > 568 && has(kType568))
            return 2;
    }
    return has(kType568) ? 0 : 1;
}

std::int64_t KSApplicationClassicMode::_pad_classicModeFromVistage() const {
    if (_application.info()->disablesClassicMode() || !isTablet())
        return 0;
    return referenceHeight() > 1024 && !_application.info()->isRegaloLinked() ? 4 : 0;
}

std::int64_t KSApplicationClassicMode::_phone_on_pad_classicModeFromVistage() const {
    return isTablet() && referenceHeight() > 1024 ? 3 : 1;
}

// -1 means that the rule does not apply, unlike 0, which is a firm answer of no compatibility
// mode. An application that disables classic mode comes under the rule as well, and as a phone
// application on a tablet it still gets 1 or 3.
std::int64_t KSApplicationClassicMode::_classicModeFromVistage() const {
    // An application with a launch interface lays itself out at any size.
    if (!_application.info()->disablesClassicMode() && !_application.info()->usesVistage())
        return -1;
    if (idiomIsTablet()) {
        return (_supportedTypes & KSApplicationTypeTablet) ? _pad_classicModeFromVistage()
                                                           : _phone_on_pad_classicModeFromVistage();
    }
    // A phone application on a phone runs at its own size.
    return 0;
}

std::int64_t KSApplicationClassicMode::_classicModeFromStateOverrides() const {
    if (!(_supportedTypes & KSApplicationTypePhone))
        return -1;
    const Value requested = _application.objectForActivationSetting(kKSAppActivationSettingClassicOverride);
    const std::int64_t mode = requested.isNumber() ? requested.integerValue() : 0;
    // A stored 0 and a value that is not a number both read as no request, so the setting cannot
    // force mode 0.
    return mode != 0 ? mode : -1;
}

std::int64_t KSApplicationClassicMode::defaultClassicMode() const {
    // Compared with -1, so an override of 0 holds too. Returning here also skips the launch image
    // lookup.
    if (_defaultClassicModeOverride != -1)
        return _defaultClassicModeOverride;
    _calculateSupportedTypesLazilyIfNecessary();
    const std::int64_t fromVistage = _classicModeFromVistage();
    const std::int64_t fromTypes = _classicModeFromSupportedTypes();
    const std::int64_t fromOverrides = _classicModeFromStateOverrides();
    if (fromOverrides != -1)
        return fromOverrides;
    if (fromVistage != -1)
        return fromVistage;
    return fromTypes != -1 ? fromTypes : 0;
}

std::int64_t KSApplicationClassicMode::classicMode() const {
    // A mode held by the lifecycle wins, so a later change of the default does not alter how a
    // running process is laid out.
    return _application.lifecycle()._currentClassicMode() != -1
               ? _application.lifecycle()._currentClassicMode()
               : defaultClassicMode();
}

bool KSApplicationClassicMode::_classicAppScaledOnPhone() const {
    return isClassic() && isPhoneClassDevice() && referenceHeight() > 568;
}

bool KSApplicationClassicMode::_classicAppScaledPhoneOnPad() const {
    return isClassic() && isTablet() && !_classicAppScaledPadOnPad();
}

bool KSApplicationClassicMode::classicAppScaled() const {
    // Has to come first: classicMode() may calculate the types, and merely asking would then set
    // off the launch image lookup.
    if (!_supportedTypesCalculated)
        return false;
    return _classicAppScaledOnPhone() || _classicAppScaledPadOnPad() || _classicAppScaledPhoneOnPad();
}

bool KSApplicationClassicMode::classicAppFullScreen() const {
    // Drawing a picture needs the screens the application supports: known from here on.
    _calculateSupportedTypesLazilyIfNecessary();
    return classicAppScaled() && _supportsApplicationType(kType568) && !_classicAppScaledPhoneOnPad();
}

bool KSApplicationClassicMode::classicAppZoomedIn() const {
    if (!_classicAppScaledPhoneOnPad() || _application.info()->requiresHiDPI())
        return false;
    const Value stored = KSApplication::defaultValueForKeyBundleIdentifierURLSchemeOfType(KSClassicAppZoomedInKey, _application.bundleIdentifier(),
                                                                           std::nullopt, std::nullopt);
    // Without a usable stored value the application is zoomed in; a stored false goes on to the
    // last test.
    if (!stored.isNumber() && !stored.isBoolean())
        return true;
    if (stored.boolValue())
        return true;
    // Asked to stay small, it still fills a tablet whose pixels are points.
    return isTablet() && KSScreenScale() == 1.0;
}

Rect KSApplicationClassicMode::snapshotFrameForClassicInsideBoundsForOrientationScaleFactor(const Rect& bounds,
                                                                                  std::int64_t orientation,
                                                                                  double* scaleFactor) const {
    if (scaleFactor)
        *scaleFactor = 1;
    if (!isClassic())
        return bounds;
    // isClassic() may have answered from the running process without calculating anything.
    // classicAppScaled() would then say false, and the factor would stay 1.
    _calculateSupportedTypesLazilyIfNecessary();
    Size launch = _application.defaultLaunchingSizeForScreen(*TKScreen::mainScreen());
    // The launching size is upright, so it is turned to match landscape bounds.
    if (isLandscape(orientation))
        launch = Size{launch.height, launch.width};
    double factor = 1;
    if (classicAppPhoneAppRunningOnPad()) {
        factor = classicAppZoomedInOrRequiresHiDPI() ? 2 : 1;
    } else if (classicAppScaled() && launch.width > 0 && launch.height > 0) {
        // Portrait compares widths and landscape heights, which gives the same factor both ways:
        // 320 x 568 in 375 x 667 gives 375 / 320 = 1.171875, and 568 x 320 in 667 x 375 gives it
        // again.
        factor = isLandscape(orientation) ? bounds.height() / launch.height : bounds.width() / launch.width;
    }
    if (factor != 1) {
        // With a factor of 1.171875 the height 568 becomes 665.625 and rounds to 666. That is 1
        // short of 667, so the height is set to 667 below and no thin strip is left.
        launch = Size{std::round(launch.width * factor), std::round(launch.height * factor)};
        // A scale that falls short of the bounds by less than a point fills them.
        if (const double short_ = bounds.width() - launch.width; short_ > 0 && short_ <= 1) {
            launch.width = bounds.width();
        } else if (const double shortHeight = bounds.height() - launch.height; shortHeight > 0 && shortHeight <= 1) {
            launch.height = bounds.height();
        }
        if (scaleFactor)
            *scaleFactor = factor;
    }
    // Centred, with the origin rounded down to whole points: 640 x 1136 in bounds of 1024 x 1366
    // at the origin lies at (192, 115).
    return Rect{{std::floor(bounds.midX() - launch.width / 2), std::floor(bounds.midY() - launch.height / 2)}, launch};
}



std::int64_t KSApplicationClassicMode::mainSceneCompatibilityMode() const {
    if (!isClassic())
        return 0;
    return classicAppZoomedIn() ? 2 : 1;
}

bool KSApplicationClassicMode::includesStatusBarInClassicJail() const {
    return isClassic() && (!idiomIsTablet() || classicMode() > 3);
}

bool KSApplicationClassicMode::disablesJailForDisplay(const std::shared_ptr<const WKSDisplay>& display) const {
    // Without a display the answer is false, so the frame stays on.
    return _application.info()->disablesScreenJail() && display && display->isCarDisplay();
}

bool KSApplicationClassicMode::classicDefaultStatusBarHidden() const {
    return _application.info()->defaults().statusBarHidden;
}

bool KSApplicationClassicMode::classicAppRequiresHiDPI() const {
    return isClassic() && _application.info()->requiresHiDPI();
}
