#include "applications/KSApplication.h"
#include "base/KSShellServices.h"

#include "applications/KSActivationSettings.h"
#include "applications/KSStateSettings.h"
#include "icons/KSModelsHost.h"

#include "searchui/QSUISearchResultURL.h"
#include "toolkit/TKStatusBar.h"
#include "toolkit/TKStatusBarServer.h"
#include "toolkit/TKStatusBarStyleRequest.h"
#include "welkin/WKDisplayManager.h"
#include "welkin/WKSMutableSceneSettings.h"
#include "welkin/WKScene.h"

namespace {

// The toolkit's key of a status bar that starts hidden.
constexpr std::string_view kStatusBarHiddenKey = "TKStatusBarHidden";
// The device's maps application, which draws its own navigation bands.
constexpr std::string_view kMapsBundleIdentifier = "com.orvane.maps";

} // namespace

bool KSApplication::defaultStatusBarHiddenForOrientation(std::int64_t orientation) const {
    const Value& launchInfo = _searchDomainLaunchInfo();
    const Value url = objectForActivationSetting(kKSAppActivationSettingURL);
    if (launchInfo.isDictionary() && url.isString()) {
        if (const std::optional<std::string> domain = QSUISearchResultDomainForURL(url.stringValue())) {
            const Value& hidden = launchInfo[*domain][kStatusBarHiddenKey];
            if (hidden.isBoolean() || hidden.isNumber()) {
                return hidden.boolValue();
            }
        }
    }
    const std::optional<std::string> scheme = urlScheme();
    Value hidden = defaultValueForKeyBundleIdentifierURLSchemeOfType(KSDefaultStatusBarHiddenKey, _bundleIdentifier,
                                                                     scheme, Value::Type::Boolean);
    if (hidden.isNull() && scheme) {
        hidden = defaultValueForKeyBundleIdentifierURLSchemeOfType(KSDefaultStatusBarHiddenKey, _bundleIdentifier,
                                                                   std::nullopt, Value::Type::Boolean);
    }
    if (hidden.isBoolean()) {
        return hidden.boolValue();
    }
    const std::shared_ptr<WKDisplayManager> displays = WKDisplayManager::sharedInstance();
    return _appInfo->statusBarHiddenForInterfaceOrientationOnDisplay(orientation, displays->mainDisplay().get());
}

std::int64_t KSApplication::defaultStatusBarStyle() const {
    if (isClassic() && !classicAppZoomedIn()) {
        return 0;
    }
    const Value style = defaultValueForKeyBundleIdentifierURLSchemeOfType(KSDefaultStatusBarStyleKey, _bundleIdentifier,
                                                                          std::nullopt, Value::Type::Integer);
    return style.isNumber() ? style.integerValue() : _appInfo->defaultStatusBarStyle();
}

std::int64_t KSApplication::statusBarStyle() const {
    if (isClassic()) {
        return includesStatusBarInClassicJail() ? 0 : 1;
    }
    const std::optional<std::string> scheme = urlScheme();
    if (!scheme) {
        const Value style = objectForStateSetting(kKSStateSettingStatusBarStyle);
        if (style.isNumber()) {
            return style.integerValue();
        }
    } else {
        const Value style = defaultValueForKeyBundleIdentifierURLSchemeOfType(KSDefaultStatusBarStyleKey,
                                                                              _bundleIdentifier, scheme,
                                                                              Value::Type::Integer);
        if (style.isNumber()) {
            return style.integerValue();
        }
    }
    return defaultStatusBarStyle();
}

std::int64_t KSApplication::effectiveStatusBarStyleWithStyle(std::int64_t style) const {
    std::uint32_t overrides = TKStatusBarServer::styleOverrides();
    if (behavesLikePhone() && urlScheme() != "search") {
        const std::shared_ptr<KSModelsHost>& host = KSShellServices::current().modelsHost();
        if (host && (host->isInCall() || host->isInVidlink())) {
            overrides = 0;
        }
    }
    if (_bundleIdentifier == kMapsBundleIdentifier) {
        overrides &= ~(TKStatusBar::kStyleOverrideNavigationPaused | TKStatusBar::kStyleOverrideHearingAid);
    }
    if (isNowRecordingApplication()) {
        overrides &= ~TKStatusBar::kStyleOverrideRecording;
    }
    overrides &= ~static_cast<std::uint32_t>(_statusBarStyleOverridesToSuppress);
    overrides &= ~_appInfo->ignoredStatusBarStyleOverrides();
    return TKStatusBar::defaultStyleForRequestedStyleStyleOverrides(style, overrides);
}

std::shared_ptr<const TKStatusBarStyleRequest> KSApplication::statusBarStyleRequestWithStyle(std::int64_t style) const {
    return std::make_shared<const TKStatusBarStyleRequest>(style, usesLegacyStatusBar(), 0, nullptr);
}

std::shared_ptr<const TKStatusBarStyleRequest>
KSApplication::statusBarEffectiveStyleRequestWithStyleOverrides(std::uint32_t styleOverrides) const {
    return statusBarStyleRequestWithStyle(TKStatusBar::defaultStyleForRequestedStyleStyleOverrides(statusBarStyle(),
                                                                                                   styleOverrides));
}

std::int64_t KSApplication::corvidStatusBarStyle() const {
    const Value style = objectForStateSetting(kKSStateSettingCorvidStatusBarStyle);
    return style.isNumber() ? style.integerValue() : kDefaultCorvidStatusBarStyle;
}

bool KSApplication::statusBarHiddenForOrientation(std::int64_t orientation) const {
    const SWSettingFlag hidden = flagForStateSetting(kKSStateSettingStatusBarHidden);
    if (hidden != SWSettingFlagNotSet && !urlScheme()) {
        return SWSettingFlagIsYes(hidden);
    }
    return defaultStatusBarHiddenForOrientation(orientation);
}

std::int64_t KSApplication::statusBarOrientation() const {
    // An activation notes its orientation as a flag, a turn of the application as a number.
    if (const SWSettingFlag flag = flagForStateSetting(kKSStateSettingStatusBarOrientation);
        flag != SWSettingFlagNotSet) {
        return flag;
    }
    const Value orientation = objectForStateSetting(kKSStateSettingStatusBarOrientation);
    return orientation.isNumber() ? orientation.integerValue() : activationInterfaceOrientationForCurrentOrientation();
}

void KSApplication::setForceSuppressStatusBarOverrides(std::int32_t styleOverrides) {
    const std::shared_ptr<WKScene> scene = mainScene();
    if (!scene) {
        return;
    }
    scene->updateSettingsWithBlock([&](WKSMutableSceneSettings& settings) {
        settings.setStatusBarStyleOverridesToSuppress(static_cast<std::uint32_t>(styleOverrides));
    });
}
