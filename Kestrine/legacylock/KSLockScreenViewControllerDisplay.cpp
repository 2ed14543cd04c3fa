// What the older lock screen's time, date, status bar and slide-to-unlock
// text show, and the legibility everything is drawn in: each follows from
// the overlays, the plug-ins, the charging view and the media controls.
#include "base/KSShellServices.h"
#include "legacylock/KSLockScreenViewController.h"

#include "legacylock/KSLockOverlayContext.h"
#include "legacylock/KSLockOverlayView.h"
#include "legacylock/KSLockOverlayViewController.h"
#include "legacylock/KSLockScreenDateViewController.h"
#include "legacylock/KSLockScreenDeviceBlockViewController.h"
#include "legacylock/KSLockScreenFullscreenBulletinAlerts.h"
#include "legacylock/KSLockScreenFullscreenBulletinViewController.h"
#include "legacylock/KSLockScreenGreetelViewController.h"
#include "legacylock/KSLockScreenNotificationListController.h"
#include "legacylock/KSLockScreenPlugin.h"
#include "legacylock/KSLockScreenTemperatureWarningViewController.h"
#include "legacylock/KSLockScreenTimerViewController.h"
#include "legacylock/KSLockScreenView.h"
#include "lock/KSScreenFadeAnimationController.h"
#include "statusbar/KSAppStatusBarSettings.h"
#include "statusbar/KSAppStatusBarSettingsAssertion.h"
#include "wallpaper/KSWallpaperController.h"
#include "workspace/KSWorkspaceAlertFunctions.h"

#include "base/KSLog.h"
#include "kestrinefoundation/KSFLockScreenDateSubtitleView.h"
#include "kestrineui/KSLockScreenPluginAppearance.h"
#include "kestrineui/KSLockScreenPluginController.h"
#include "toolkit/TKLegibilitySettings.h"

namespace {

// Two places use this: the date view, when it stays visible under or behind something else, and
// the status bar during a thermal warning.
constexpr double kDimmedContentOpacity = 0.4;
constexpr std::int64_t kLockVariant = 0;

// A null plug-in hides nothing, so callers can pass activeLockScreenPlugin() straight in without a
// check.
bool hides(const std::shared_ptr<KSLockScreenPlugin>& plugin, std::int64_t element) {
    return plugin && plugin->isElementHidden(element);
}

// The text a plug-in puts under the date; none when it puts none there.
std::optional<std::string> textUnderDate(const std::shared_ptr<KSLockScreenPlugin>& plugin) {
    // An override can exist for this element and still carry no text; both cases come out as no
    // text.
    const auto override = plugin ? plugin->overrideForElement(KSLockScreenPlugin::kElementTextUnderDate) : std::nullopt;
    return override ? override->text : std::nullopt;
}

} // namespace

// The tests run from strongest to weakest: whatever takes the date's place gives 0, whatever
// merely competes with it gives 0.4, and otherwise the date is fully opaque. The order decides
// ties: with a greetel and a fullscreen bulletin both up, the result is 0, not 0.4.
double KSLockScreenViewController::_effectiveOpacityForVisibleDateView() const {
    // The charging controller alone does not hide the date; it must be showing its battery at the
    // moment.
    const bool batteryShown = _chargingViewController && _chargingViewController->batteryVisible();
    if (_thermalWarningController ||
        hides(activeLockScreenPlugin(), KSLockScreenPlugin::kElementTimeAndDate) || batteryShown ||
        _greetelController || _resetRestoreViewController || _passcodeOverlayViewController)
        return 0;
    if (_fullscreenBulletins->controller() || _infoOverlayViewController)
        return kDimmedContentOpacity;
    // Dimming asks the displayed plug-in about its background, while the hiding test above asks
    // the active plug-in.
    const auto displayed = _pluginManager ? _pluginManager->displayedPlugin() : nullptr;
    if (_blockedController ||
        (displayed && displayed->appearance()->backgroundStyle() == KSLockScreenPlugin::kDarkBackgroundStyle))
        return kDimmedContentOpacity;
    return 1;
}

// This decides the subtitle, not the opacity, and is stricter: an active timer or the mere
// existence of a charging controller turns the subtitle off, even when the battery is no longer
// visible and the opacity is back at 1.
bool KSLockScreenViewController::_shouldShowDate() const {
    return !(_timerViewController && _timerViewController->isTimerActive()) && !_chargingViewController &&
           !_resetRestoreViewController && !hides(activeLockScreenPlugin(), KSLockScreenPlugin::kElementTimeAndDate) &&
           !_greetelController && !_passcodeOverlayViewController;
}

// The charging text gives way whenever the active plug-in puts its own text under the date.
bool KSLockScreenViewController::_shouldShowChargingText() const {
    return !textUnderDate(activeLockScreenPlugin());
}

// The first rule that applies wins, so the order of the returns is the priority.
double KSLockScreenViewController::_effectiveVisibleStatusBarAlpha() const {
    const auto fade = KSShellServices::current().lock().screenFadeAnimationControllerIfExists();
    // During a fade-in the alpha already held by the current assertion is returned, so an update
    // in the middle of the fade does not change it.
    if (fade && fade->isFadeInAnimationInProgress() && _statusBarSettingsAssertion)
        return _statusBarSettingsAssertion->settings()->alpha();
    // The status bar stays dimly visible during a thermal warning, although the date view gets 0
    // in the same state.
    if (_thermalWarningController)
        return kDimmedContentOpacity;
    // An active plug-in settles the matter with 0 or 1; the greetel, blocked and date rules below
    // are then not consulted.
    if (const auto plugin = activeLockScreenPlugin())
        return hides(plugin, KSLockScreenPlugin::kElementStatusBar) ? 0 : 1;
    // A greetel or a block keeps the status bar at 1, where following the date would give 0 or
    // 0.4.
    return _greetelController || _blockedController ? 1 : _effectiveOpacityForVisibleDateView();
}

// The first controller present decides, even when it has no text of its own: a blocked screen
// without text does not fall back to the plug-in's label.
std::optional<std::string> KSLockScreenViewController::effectiveCustomSlideToUnlockText() {
    if (_blockedController)
        return _blockedController->slideToUnlockText();
    if (_thermalWarningController)
        return _thermalWarningController->slideToUnlockText();
    if (_greetelController)
        return _greetelController->slideToUnlockText();
    if (_fullscreenBulletins->controller())
        return _fullscreenBulletins->controller()->slideToUnlockText();
    const auto plugin = activeLockScreenPlugin();
    if (const auto action = plugin ? plugin->unlockAction() : nullptr)
        return action->label();
    return std::nullopt;
}

// The status bar shows the time exactly when the active plug-in hides the large one.
bool KSLockScreenViewController::shouldShowLockStatusBarTime() const {
    return hides(activeLockScreenPlugin(), KSLockScreenPlugin::kElementTimeAndDate);
}

void KSLockScreenViewController::_updateDateTimerStatusBarAndLockSlider() {
    if (_dateViewController) {
        _dateViewController->setContentAlphaWithSubtitleVisible(_effectiveOpacityForVisibleDateView(),
                                                                _shouldShowDate());
        const auto text = textUnderDate(activeLockScreenPlugin());
        const auto date = _dateViewController->dateViewIfExists();
        // A subtitle view of another class casts to null and so counts as not showing the text,
        // which gets it replaced.
        const auto shown =
            std::dynamic_pointer_cast<KSFLockScreenDateSubtitleView>(date ? date->customSubtitleView() : nullptr);
        // With no text the custom view is removed; with unchanged text it is kept, so repeated
        // updates do not rebuild it.
        if (!text)
            _dateViewController->setCustomSubtitleView(nullptr);
        else if (!shown || shown->string() != *text)
            _dateViewController->setCustomSubtitleView(KSFLockScreenDateSubtitleView::withStringAccessoryView(*text, nullptr));
    }
    // The status bar is shared, so its alpha is set from here only while this screen is the active
    // alert. A visible charging view forces 0 over every other rule.
    if (KSWorkspaceActiveAlert().get() == this)
        _setupAlphaStatusBarAssertion(_chargingViewControllerVisible ? 0 : _effectiveVisibleStatusBarAlpha());
    const auto view = lockScreenViewIfLoaded();
    // The text is left alone while it shakes; a change that falls in that time waits for a later
    // update.
    if (view && !view->slideToUnlock().isShakingSlideToUnlockText())
        view->slideToUnlock().setCustomSlideToUnlockText(effectiveCustomSlideToUnlockText());
}

// --- Legibility

std::shared_ptr<const TKLegibilitySettings> KSLockScreenViewController::_notificationListLegibilitySettings() const {
    // A list that is hidden or empty must not determine the colours, so null passes the choice on
    // to the next source.
    if (_activePluginHidesNotificationList() || !_notificationController || !_notificationController->hasAnyContent())
        return nullptr;
    return KSLockScreenLegibilitySettingsForVariant(kLockVariant);
}

std::shared_ptr<const TKLegibilitySettings> KSLockScreenViewController::_pluginLegibilitySettings() const {
    const auto displayed = _pluginManager ? _pluginManager->displayedPlugin() : nullptr;
    return displayed ? displayed->appearance()->legibilitySettings() : nullptr;
}

// The sources are asked in order: top overlay, notification list, displayed plug-in, wallpaper.
// Null from one means the next is tried.
std::shared_ptr<const TKLegibilitySettings> KSLockScreenViewController::legibilitySettings() const {
    const auto top = _topOverlay();
    const auto overlayView = top && top->viewController() ? top->viewController()->overlayView() : nullptr;
    if (auto settings = overlayView ? overlayView->legibilitySettings() : nullptr) {
        KSLogCommon().info("Using overlay settings: %@", settings);
        return settings;
    }
    if (auto settings = _notificationListLegibilitySettings()) {
        KSLogCommon().info("Using notification list settings: %@", settings);
        return settings;
    }
    if (auto settings = _pluginLegibilitySettings()) {
        KSLogCommon().info("Using plugin settings: %@", settings);
        return settings;
    }
    const auto wallpaper = KSShellServices::current().wallpaper().wallpaperControllerIfExists();
    if (auto settings = wallpaper ? wallpaper->legibilitySettingsForVariant(kLockVariant) : nullptr) {
        KSLogCommon().info("Using wallpaper settings: %@", settings);
        return settings;
    }
    // The fallback guarantees callers a non-null result even with no wallpaper controller.
    auto settings = std::make_shared<const TKLegibilitySettings>(0, nullptr);
    KSLogCommon().info("Using default settings: %@", settings);
    return settings;
}
