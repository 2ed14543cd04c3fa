/*
 * Works out which status bar an application should have and pushes forced changes to its main
 * scene. The getters ask a chain of sources, where classic mode or a launch URL scheme can shut
 * out what the application set itself, and end at the bundle's own values. A style is then reduced
 * by the overrides the application may show. Held assertions live in a set and in a table by
 * override bit, which must change together. Forced hiding is a set of reasons whose first and last
 * entries reach the scene.
 */
#include "applications/KSApplicationStatusBar.h"

#include "applications/KSApplication.h"
#include "base/KSShellServices.h"

#include "applications/KSActivationSettings.h"
#include "applications/KSStateSettings.h"
#include "icons/KSModelsHost.h"

#include "dispatch/DispatchQueue.h"
#include "foundation/InternalInconsistencyException.h"
#include "kestrineservices/KSLoggingSubsystem.h"
#include "kestrineservices/KSSStatusBarStyleOverridesAssertion.h"
#include "searchui/QSUISearchResultURL.h"
#include "sillwork/SWAnimationSettings.h"
#include "toolkit/TKDrawingFence.h"
#include "toolkit/TKStatusBar.h"
#include "toolkit/TKStatusBarServer.h"
#include "toolkit/TKStatusBarStyleRequest.h"
#include "welkin/WKDisplayManager.h"
#include "welkin/WKSMutableSceneSettings.h"
#include "welkin/WKSSceneTransitionContext.h"
#include "welkin/WKScene.h"

#include <algorithm>

namespace {

// The toolkit's key of a status bar that starts hidden.
constexpr std::string_view kStatusBarHiddenKey = "TKStatusBarHidden";
// The device's maps application, which draws its own navigation bands.
constexpr std::string_view kMapsBundleIdentifier = "com.orvane.maps";

} // namespace

// Asks the most specific source first and returns at the first one that answers. The orientation
// matters to the bundle's answer alone; a search-result entry or a stored default holds for all
// orientations.
bool KSApplicationStatusBar::defaultStatusBarHiddenForOrientation(std::int64_t orientation) const {
    const Value& launchInfo = _application.info()->searchDomainLaunchInfo();
    const Value url = _application.objectForActivationSetting(kKSAppActivationSettingURL);
    if (launchInfo.isDictionary() && url.isString()) {
        if (const std::optional<std::string> domain = QSUISearchResultDomainForURL(url.stringValue())) {
            const Value& hidden = launchInfo[*domain][kStatusBarHiddenKey];
            // A number is accepted as well as a boolean, so 0 means shown and 1 means hidden. A
            // missing entry or one of another type falls through to the stored defaults.
            if (hidden.isBoolean() || hidden.isNumber()) {
                return hidden.boolValue();
            }
        }
    }
    const std::optional<std::string> scheme = _application.urlScheme();
    Value hidden = KSApplication::defaultValueForKeyBundleIdentifierURLSchemeOfType(KSDefaultStatusBarHiddenKey, _application.bundleIdentifier(),
                                                                     scheme, Value::Type::Boolean);
    // Without a scheme the first lookup was already the schemeless one, so a second would only
    // repeat it.
    if (hidden.isNull() && scheme) {
        hidden = KSApplication::defaultValueForKeyBundleIdentifierURLSchemeOfType(KSDefaultStatusBarHiddenKey, _application.bundleIdentifier(),
                                                                   std::nullopt, Value::Type::Boolean);
    }
    if (hidden.isBoolean()) {
        return hidden.boolValue();
    }
    // The local keeps the display manager alive while the call below uses a raw pointer to its
    // main display.
    const std::shared_ptr<WKDisplayManager> displays = WKDisplayManager::sharedInstance();
    return _application.info()->statusBarHiddenForInterfaceOrientationOnDisplay(orientation, displays->mainDisplay().get());
}

std::int64_t KSApplicationStatusBar::defaultStatusBarStyle() const {
    // An unzoomed classic application gets 0 before any stored value is read, so a stored style
    // cannot change it.
    if (_application.classic().isClassic() && !_application.classic().classicAppZoomedIn()) {
        return 0;
    }
    // The lookup passes no scheme because statusBarStyle() tries the scheme's own value before it
    // falls back to this method.
    const Value style = KSApplication::defaultValueForKeyBundleIdentifierURLSchemeOfType(KSDefaultStatusBarStyleKey, _application.bundleIdentifier(),
                                                                          std::nullopt, Value::Type::Integer);
    return style.isNumber() ? style.integerValue() : _application.info()->defaultStatusBarStyle();
}

std::int64_t KSApplicationStatusBar::statusBarStyle() const {
    // Classic applications are settled here, so neither state settings nor stored defaults affect
    // them.
    if (_application.classic().isClassic()) {
        return _application.classic().includesStatusBarInClassicJail() ? 0 : 1;
    }
    const std::optional<std::string> scheme = _application.urlScheme();
    // The two branches exclude each other. With a launch scheme the style the application set is
    // not consulted, even when nothing is stored for that scheme; the schemeless default comes
    // next.
    if (!scheme) {
        const Value style = _application.objectForStateSetting(kKSStateSettingStatusBarStyle);
        if (style.isNumber()) {
            return style.integerValue();
        }
    } else {
        const Value style = KSApplication::defaultValueForKeyBundleIdentifierURLSchemeOfType(KSDefaultStatusBarStyleKey,
                                                                              _application.bundleIdentifier(), scheme,
                                                                              Value::Type::Integer);
        if (style.isNumber()) {
            return style.integerValue();
        }
    }
    return defaultStatusBarStyle();
}

// Starts from the overrides the status bar server reports and clears bits in steps. No step adds a
// bit, so their order does not change the result. With overrides 2049 and 2048 suppressed, 1 is
// left for the toolkit to combine with the requested style.
std::int64_t KSApplicationStatusBar::effectiveStatusBarStyleWithStyle(std::int64_t style) const {
    std::uint32_t overrides = TKStatusBarServer::styleOverrides();
    // The scheme is optional, and an absent one compares unequal to "search", so a launch without
    // a URL also passes this test.
    if (_application.info()->behavesAsCaller() && _application.urlScheme() != "search") {
        const std::shared_ptr<KSModelsHost>& host = KSShellServices::current().icons().modelsHost();
        if (host && (host->isInCall() || host->isInVidlink())) {
            overrides = 0;
        }
    }
    if (_application.bundleIdentifier() == kMapsBundleIdentifier) {
        overrides &= ~(TKStatusBar::kStyleOverrideNavigationPaused | TKStatusBar::kStyleOverrideHearingAid);
    }
    if (_application.isNowRecordingApplication()) {
        overrides &= ~TKStatusBar::kStyleOverrideRecording;
    }
    // The signed mask is cast before it is inverted. A value of -1 becomes all ones, its
    // complement is 0, and no override is left.
    overrides &= ~static_cast<std::uint32_t>(_styleOverridesToSuppress);
    overrides &= ~_application.info()->ignoredStatusBarStyleOverrides();
    return TKStatusBar::defaultStyleForRequestedStyleStyleOverrides(style, overrides);
}

std::shared_ptr<const TKStatusBarStyleRequest> KSApplicationStatusBar::statusBarStyleRequestWithStyle(std::int64_t style) const {
    return std::make_shared<const TKStatusBarStyleRequest>(style, _application.info()->isStatusBarLegacy(), 0, nullptr);
}

// The given bits go to the toolkit unfiltered. The clearing done in
// effectiveStatusBarStyleWithStyle() is not applied, so a bit suppressed for the application still
// counts here.
std::shared_ptr<const TKStatusBarStyleRequest>
KSApplicationStatusBar::statusBarEffectiveStyleRequestWithStyleOverrides(std::uint32_t styleOverrides) const {
    return statusBarStyleRequestWithStyle(TKStatusBar::defaultStyleForRequestedStyleStyleOverrides(statusBarStyle(),
                                                                                                   styleOverrides));
}

std::int64_t KSApplicationStatusBar::corvidStatusBarStyle() const {
    const Value style = _application.objectForStateSetting(kKSStateSettingCorvidStatusBarStyle);
    return style.isNumber() ? style.integerValue() : kDefaultCorvidStatusBarStyle;
}

bool KSApplicationStatusBar::statusBarHiddenForOrientation(std::int64_t orientation) const {
    const SWSettingFlag hidden = _application.flagForStateSetting(kKSStateSettingStatusBarHidden);
    // Not set differs from no: an explicit no returns false here, while an unset flag goes on to
    // the defaults. A launch scheme passes over the flag, as statusBarStyle() passes over the set
    // style.
    if (hidden != SWSettingFlagNotSet && !_application.urlScheme()) {
        return SWSettingFlagIsYes(hidden);
    }
    return defaultStatusBarHiddenForOrientation(orientation);
}

std::int64_t KSApplicationStatusBar::statusBarOrientation() const {
    // An activation notes its orientation as a flag, a turn of the application as a number.
    if (const SWSettingFlag flag = _application.flagForStateSetting(kKSStateSettingStatusBarOrientation);
        flag != SWSettingFlagNotSet) {
        return flag;
    }
    // The same setting is read again as a number once no flag was found. If that is missing too,
    // the scenes supply the activation orientation.
    const Value orientation = _application.objectForStateSetting(kKSStateSettingStatusBarOrientation);
    return orientation.isNumber()
               ? orientation.integerValue()
               : _application.scenes().activationInterfaceOrientationForCurrentOrientation();
}

void KSApplicationStatusBar::setForceSuppressStatusBarOverrides(std::int32_t styleOverrides) {
    // The mask is written to the scene and not remembered here, so a call made without a main
    // scene has no later effect.
    const std::shared_ptr<WKScene> scene = _application.scenes().mainScene();
    if (!scene) {
        return;
    }
    scene->updateSettingsWithBlock([&](WKSMutableSceneSettings& settings) {
        settings.setStatusBarStyleOverridesToSuppress(static_cast<std::uint32_t>(styleOverrides));
    });
}

// --- Status-bar style overrides

namespace {

// Tests one bit and ignores the others: an assertion with 2052 (2048 + 4) qualifies, one with 4
// does not.
bool carriesBackgroundLocation(const KSSStatusBarStyleOverridesAssertion& assertion) {
    return (assertion.statusBarStyleOverrides() & KSApplicationStatusBar::kBackgroundLocationStatusBarStyleOverride) != 0;
}

} // namespace

void KSApplicationStatusBar::takeStatusBarStyleOverridesAssertion(
    const std::shared_ptr<KSSStatusBarStyleOverridesAssertion>& assertion) {
    // The set and the table have no lock; staying on the main thread is what keeps them in step.
    KS_ASSERT_MAIN_THREAD();
    // The insert doubles as the duplicate check. Stopping here keeps an assertion already held
    // from being added to the table a second time.
    if (!assertion || !_assertions.insert(assertion).second) {
        return;
    }
    const std::uint32_t newlyHeld =
        KSStatusBarStyleOverridesAddAssertion(assertion, _assertionsByStyleOverride);
    // Tests the bits the table reports as newly held, not the assertion's own, so a second
    // background-location assertion does not list the application again.
    if ((newlyHeld & kBackgroundLocationStatusBarStyleOverride) != 0) {
        if (const std::shared_ptr<KSModelsHost>& host = KSShellServices::current().icons().modelsHost()) {
            host->setApplicationNowLocating(_application.sharedFromThis<KSApplication>(), true);
        }
    }
}

void KSApplicationStatusBar::releaseStatusBarStyleOverridesAssertion(
    const std::shared_ptr<KSSStatusBarStyleOverridesAssertion>& assertion) {
    KS_ASSERT_MAIN_THREAD();
    // Releasing an assertion that is not held stops here, so the table is left alone and the
    // locating mark stays as it was.
    if (!assertion || _assertions.erase(assertion) == 0) {
        return;
    }
    const std::uint32_t emptied =
        KSStatusBarStyleOverridesRemoveAssertion(assertion, _assertionsByStyleOverride);
    // Both tests are needed: this assertion must carry the bit, and its removal must have emptied
    // that bit's entry. While another holder remains, the application stays listed.
    if (carriesBackgroundLocation(*assertion) && (emptied & kBackgroundLocationStatusBarStyleOverride) != 0) {
        if (const std::shared_ptr<KSModelsHost>& host = KSShellServices::current().icons().modelsHost()) {
            host->setApplicationNowLocating(_application.sharedFromThis<KSApplication>(), false);
        }
    }
}

void KSApplicationStatusBar::invalidateStatusBarStyleOverridesAssertions() {
    KS_ASSERT_MAIN_THREAD();
    if (_assertions.empty()) {
        return;
    }
    const std::shared_ptr<KSModelsHost>& host = KSShellServices::current().icons().modelsHost();
    if (host) {
        // The host receives the held set itself, so this has to come before the set is cleared.
        host->invalidateStatusBarStyleOverridesAssertions(_assertions);
    }
    // Has to be worked out before the clear below, since an empty set would give false and leave
    // the application listed as locating.
    const bool wasLocating = std::ranges::any_of(
        _assertions, [](const auto& assertion) { return carriesBackgroundLocation(*assertion); });
    if (wasLocating) {
        if (host) {
            host->setApplicationNowLocating(_application.sharedFromThis<KSApplication>(), false);
        }
    }
    // Both containers are emptied together; a later release of one of these assertions then finds
    // nothing and returns early.
    _assertions.clear();
    _assertionsByStyleOverride.clear();
}

// Reasons are counted by name, not by call. Hiding for "a" and then "b" changes the scene once, at
// "a"; removing "a" changes nothing, and removing "b" restores the bar. Hiding twice for "a" needs
// a single removal.
void KSApplicationStatusBar::setStatusBarForceHiddenForReasonAnimationSettings(
    bool hidden, const std::string& reason, const std::shared_ptr<const SWAnimationSettings>& animationSettings) {
    if (reason.empty()) {
        RaiseInternalInconsistency("Invalid parameter not satisfying: reason");
    }
    if (hidden) {
        // Must be read before emplace(), which makes the optional present and would turn this
        // false.
        const bool first = !_forceHiddenReasons;
        if (first) {
            _forceHiddenReasons.emplace();
        }
        _forceHiddenReasons->insert(reason);
        if (first) {
            _updateSceneForcingStatusBarHidden(true, animationSettings);
        }
        return;
    }
    if (_forceHiddenReasons) {
        _forceHiddenReasons->erase(reason);
    }
    // A removal with no reasons held also gets here and writes false to the scene. Removing an
    // unknown reason while others remain does not.
    if (!_forceHiddenReasons || _forceHiddenReasons->empty()) {
        // Resetting, rather than keeping an empty set, is what makes isStatusBarForceHidden()
        // false and lets the next reason count as the first.
        _forceHiddenReasons.reset();
        _updateSceneForcingStatusBarHidden(false, animationSettings);
    }
}

void KSApplicationStatusBar::_updateSceneForcingStatusBarHidden(
    bool hidden, const std::shared_ptr<const SWAnimationSettings>& animationSettings) {
    const std::shared_ptr<WKScene> scene = _application.scenes().mainScene();
    // Without a main scene nothing is sent, though the caller has already recorded the change of
    // reasons.
    if (!scene) {
        return;
    }
    KSLogCommon().info("Force hiding the status bar: %d for %@ with animationSettings=%{public}@", hidden,
                       _application.description(), animationSettings ? animationSettings->description() : std::string("(null)"));
    // The block captures this method's parameters by reference, so it is valid only while this
    // call is running.
    scene->updateSettingsWithTransitionBlock(
        [&](WKSMutableSceneSettings& settings) -> std::shared_ptr<WKSSceneTransitionContext> {
            settings.setForcedStatusBarForegroundTransparent(hidden);
            // A null context carries no animation, but the new setting has already been made
            // above.
            if (!animationSettings) {
                return nullptr;
            }
            // The bar fades in the frame of the shell's own drawing.
            auto context = std::make_shared<WKSSceneTransitionContext>();
            context->setAnimationSettings(animationSettings);
            context->setAnimationFence(TKDrawingFence::synchronizedDrawingFence());
            return context;
        });
}

