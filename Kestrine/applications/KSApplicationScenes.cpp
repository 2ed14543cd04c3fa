/*
 * Answers questions about an application's scenes: their identifiers, the displays they may use,
 * the orientation to launch or activate in, and the main scene's first client settings. Scenes are
 * looked up in the shared scene manager on each call and not kept here, so results follow the
 * scene's present state. An orientation of 0 means none is known. Activation prefers the main
 * scene's current orientation and works out a launch orientation only when that is 0.
 */
#include "applications/KSApplicationScenes.h"

#include "applications/KSApplication.h"
#include "applications/KSApplicationController.h"
#include "base/KSColorHelpers.h"
#include "base/KSDeviceClass.h"
#include "base/KSShellServices.h"
#include "icons/KSModelsHost.h"

#include "foundation/InternalInconsistencyException.h"
#include "foundation/LogFormat.h"
#include "welkin/WKSDisplay.h"
#include "welkin/WKSMutableSceneClientSettings.h"
#include "welkin/WKSSceneClientSettings.h"
#include "welkin/WKSSceneSettings.h"
#include "welkin/WKScene.h"
#include "welkin/WKSceneHostManager.h"
#include "welkin/WKSceneManager.h"

namespace {

// Compares bundle identifiers, not object identity, so two records of one application match. A
// null `other` never matches.
bool isSameApplication(const KSApplication& application, const std::shared_ptr<KSApplication>& other) {
    return other && other->bundleIdentifier() == application.bundleIdentifier();
}

} // namespace

// Returns a mask in which bit n stands for orientation n. A Trellis-capable application gets 30,
// which is 2 + 4 + 8 + 16 and so covers orientations 1 to 4, whatever its info declares.
std::uint64_t KSApplicationScenes::_mainSceneSupportedInterfaceOrientations() const {
    if (_application.isTrellisCapable())
        return 30;
    std::uint64_t mask = _application.info()->supportedInterfaceOrientations();
    if (const auto scene = mainScene()) {
        const auto& client = scene->clientSettings();
        // For a Regalo-linked application the client's mask replaces the declared one; a client
        // mask of 0 counts as not set and leaves the declared mask in force.
        if (_application.info()->isRegaloLinked() && client && client->supportedInterfaceOrientations() != 0)
            mask = static_cast<std::uint64_t>(client->supportedInterfaceOrientations());
        // Adds the orientation the client reports now, even if the mask lacks it: mask 2 with
        // orientation 3 becomes 2 | 8 = 10.
        if (client && scene->settings() && scene->settings()->deviceOrientationEventsEnabled())
            mask |= std::uint64_t{1} << static_cast<std::int64_t>(client->interfaceOrientation());
    }
    return mask;
}

bool KSApplicationScenes::mainSceneSupportsInterfaceOrientation(std::int64_t orientation) const {
    // The check for a positive value comes first because shifting by a negative amount is
    // undefined, and because 0 is no orientation even if bit 0 is set. With mask 30, orientation 3
    // tests bit 8 and is supported.
    return orientation > 0 &&
           (_mainSceneSupportedInterfaceOrientations() & (std::uint64_t{1} << orientation)) != 0;
}

bool KSApplicationScenes::currentClassicModeShouldAllowLandscapeLaunching() const {
    const std::shared_ptr<KSModelsHost>& host = KSShellServices::current().icons().modelsHost();
    // The classic mode counts only when a host exists, its rotation style is not 0 and the device
    // is not a tablet. In the other cases the answer is true in any mode.
    if (!host || host->homeScreenRotationStyle() == 0 || KSDeviceIsTablet())
        return true;
    const std::int64_t mode = _application.classic().classicMode();
    return mode != 1 && mode != 2;
}

// May be called only while the main scene has no orientation;
// activationInterfaceOrientationForOrientation checks this first. A requested orientation of 0 is
// replaced by the host's reading of the device, and stays 0 without a host.
std::int64_t
KSApplicationScenes::_launchingInterfaceOrientationForOrientation(std::int64_t orientation) const {
    KS_ASSERT(currentInterfaceOrientation() == 0,
              "Don't calculate a launch orientation for a running app. Really.");
    const std::shared_ptr<KSModelsHost>& host = KSShellServices::current().icons().modelsHost();
    if (orientation == 0 && host)
        orientation = host->interfaceOrientationForCurrentDeviceOrientation();
    // A fullscreen scene takes the orientation only if the home screen rotates, the classic mode
    // permits it and the mask contains it. Orientation 3 against mask 2 fails, since 8 & 2 is 0,
    // and the default below is used. A scene that is not fullscreen takes any nonzero orientation
    // unchecked.
    if (mainSceneWantsFullscreen()) {
        if (host && host->homeScreenRotationStyle() != 0 &&
            currentClassicModeShouldAllowLandscapeLaunching() && orientation != 0 &&
            mainSceneSupportsInterfaceOrientation(orientation))
            return orientation;
    } else if (orientation != 0) {
        return orientation;
    }
    return _application.info()->defaults().interfaceOrientation;
}

void KSApplicationScenes::didCreateScene(const std::shared_ptr<WKScene>& scene) {
    if (!scene || !scene->hostManager()) {
        return;
    }
    // Only the main scene of a translucent application gets the non-opaque background; its other
    // scenes stay opaque.
    const bool opaque = scene->identifier() != _mainSceneID || !_application.isTranslucent();
    scene->hostManager()->setDefaultBackgroundColorWhileHosting(KSAppBackgroundColorForStyle(opaque));
}

std::shared_ptr<WKScene> KSApplicationScenes::mainScene() const {
    const std::shared_ptr<WKSceneManager> sceneManager = WKSceneManager::sharedInstanceIfExists();
    return sceneManager ? sceneManager->sceneWithIdentifier(_mainSceneID) : nullptr;
}

// Gives 0 if there is no main scene or it has no settings, which callers read as not yet having an
// orientation.
std::int64_t KSApplicationScenes::currentInterfaceOrientation() const {
    const std::shared_ptr<WKScene> scene = mainScene();
    return scene && scene->settings() ? static_cast<std::int64_t>(scene->settings()->interfaceOrientation())
                                      : 0;
}

std::int64_t
KSApplicationScenes::activationInterfaceOrientationForOrientation(std::int64_t orientation) const {
    // A scene that already has an orientation keeps it and the request is ignored. This also meets
    // the condition that the launch calculation asserts.
    if (const std::int64_t current = currentInterfaceOrientation(); current != 0) {
        return current;
    }
    return _launchingInterfaceOrientationForOrientation(orientation);
}

// The main display's scene is named by the bundle identifier alone; other types append " - " and
// the display type's name. This keeps one application's scenes on different display types apart,
// but two displays of the same type share an identifier.
std::string KSApplicationScenes::_sceneIdentifierForDisplayType(std::int64_t type) const {
    KS_ASSERT(WKSDisplayTypeIsValid(type),
              LogFormat::format("type(%li) must pass WKSDisplayTypeIsValid", {type}));
    const auto displayType = static_cast<WKSDisplayType>(type);
    if (displayType == WKSDisplayType::Main) {
        return _application.bundleIdentifier();
    }
    return _application.bundleIdentifier() + " - " + WKSDisplay::nameForDisplayType(displayType);
}

std::string
KSApplicationScenes::sceneIdentifierForDisplay(const std::shared_ptr<const WKSDisplay>& display) const {
    KS_PARAMETER_ASSERT(display);
    return _sceneIdentifierForDisplayType(static_cast<std::int64_t>(display->type()));
}

std::string KSApplicationScenes::carSceneID() const {
    return _sceneIdentifierForDisplayType(static_cast<std::int64_t>(WKSDisplayType::Car));
}

std::shared_ptr<WKScene> KSApplicationScenes::carScene() const {
    const std::shared_ptr<WKSceneManager> sceneManager = WKSceneManager::sharedInstanceIfExists();
    return sceneManager ? sceneManager->sceneWithIdentifier(carSceneID()) : nullptr;
}

bool KSApplicationScenes::canAccessDisplay(const std::shared_ptr<const WKSDisplay>& display) const {
    if (!display) {
        return false;
    }
    // May be null; the media output and music cases then refuse access, while the other cases do
    // not need it.
    const std::shared_ptr<KSApplicationController> applications =
        KSShellServices::current().applications().applicationControllerIfExists();
    switch (display->type()) {
    case WKSDisplayType::Main:
    case WKSDisplayType::External:
        return true;
    case WKSDisplayType::ProcessOwned:
        // A record without a process (pid -1) never matches.
        return _application.pid() > 0 && _application.pid() == display->processIdentifier();
    case WKSDisplayType::MediaOutput:
        return applications && isSameApplication(_application, applications->tunaraOutApplication());
    case WKSDisplayType::Music:
        return applications && isSameApplication(_application, applications->musicApplication());
    // Display types not listed above are refused, the car display among them, although carSceneID
    // can name a scene for it.
    default:
        return false;
    }
}

// Fills a new object on each call from the application's present state. The orientation comes from
// `settings`, not from the current scene, and decides whether the status bar starts hidden.
std::shared_ptr<WKSMutableSceneClientSettings>
KSApplicationScenes::mainSceneInitialClientSettingsWithSettings(const WKSSceneSettings& settings) const {
    const auto orientation = static_cast<std::int64_t>(settings.interfaceOrientation());
    auto clientSettings = std::make_shared<WKSMutableSceneClientSettings>();
    clientSettings->setStatusBarStyle(_application.statusBar().statusBarStyle());
    clientSettings->setStatusBarHidden(_application.statusBar().statusBarHiddenForOrientation(orientation));
    clientSettings->setDefaultStatusBarStyle(_application.statusBar().defaultStatusBarStyle());
    clientSettings->setDefaultStatusBarHidden(
        _application.statusBar().defaultStatusBarHiddenForOrientation(orientation));
    double expiration = 0;
    const std::optional<std::string> launchImage =
        _application.snapshots().defaultPNGNameFromSuspensionSettingsWithExpiration(&expiration);
    clientSettings->setDefaultPNGName(launchImage.value_or(std::string()));
    // The expiration is passed on only with an image name; without one the client gets an empty
    // name and a time of 0.
    clientSettings->setDefaultPNGExpirationTime(launchImage ? expiration : 0);
    clientSettings->setCompatibilityMode(_application.classic().mainSceneCompatibilityMode());
    clientSettings->setInterfaceOrientation(settings.interfaceOrientation());
    clientSettings->setProximityDetectionModes(1);
    clientSettings->setBackgroundStyle(_application.info()->defaultBackgroundStyle());
    return clientSettings;
}

// Trellis capability alone decides this, so in the fullscreen branch of the launch calculation the
// mask is never the fixed 30 but comes from the info and the client.
bool KSApplicationScenes::mainSceneWantsFullscreen() const {
    return !_application.isTrellisCapable();
}
