/*
 * Applies the icon parallax settings to the folder's scroll view and applies them again when a
 * setting changes. The effect is written by one of two calls on that view: the settings as they
 * stand, or the same settings with factor 0. After set-up, the held reasons decide which of the
 * two is in force.
 */
#include "base/KSShellServices.h"
#include "homescreen/KSRootFolderView.h"

#include "settings/KSAppParallaxSettings.h"
#include "settings/KSPrototypeController.h"
#include "settings/KSRootSettings.h"

#include "kestrinefoundation/KSFParallaxApplication.h"
#include "kestrinefoundation/KSFParallaxSettings.h"
#include "toolkit/TKScrollView.h"

// Part of the set-up: the pages take the icon-list parallax and follow its changes.
void KSRootFolderView::_setUpParallax() {
    _parallaxSettings =
        KSShellServices::current().settings().prototypeController()->rootSettings()->parallaxSettings()->iconSettings();
    // Stored before observing, because settingsChangedValueForKey compares the sender with
    // _parallaxSettings.
    _parallaxSettings->addKeyObserver(sharedFromThis<KSRootFolderView>());
    _configureParallax();
}

void KSRootFolderView::_configureParallax() {
    KSFApplyParallaxSettingsToView(*_parallaxSettings, scrollView());
}

void KSRootFolderView::_removeParallax() {
    KSFApplyParallaxSettingsToViewWithFactor(*_parallaxSettings, scrollView(), 0);
}

void KSRootFolderView::settingsChangedValueForKey(const std::shared_ptr<TKSettings>& settings, const std::string&) {
    if (settings != _parallaxSettings) {
        return;
    }
    // A held reason keeps the pages still; the new values show once it goes.
    if (isParallaxDisabled()) {
        _removeParallax();
    } else {
        _configureParallax();
    }
}

// Reasons add up: releasing one that is not held does nothing, and parallax returns when a release
// leaves isParallaxDisabled() false.
void KSRootFolderView::_setParallaxDisabledForReason(bool disabled, const std::string& reason) {
    if (disabled) {
        _parallaxDisabledReasons.insert(reason);
        _removeParallax();
    } else if (_parallaxDisabledReasons.erase(reason) > 0 && !isParallaxDisabled()) {
        _configureParallax();
    }
}
