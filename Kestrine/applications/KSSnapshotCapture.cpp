/*
 * Fills a new manifest record from three sources: the snapshot's context for scene, size and
 * expiry, the context's or the scene's settings for orientation and frame, and the live scene for
 * display and status bar. The scene is looked up before the record is made, so none is created for
 * a scene that is gone.
 */
#include "applications/KSSnapshotCapture.h"

#include "foundation/Clock.h"
#include "vistage/VGApplicationSnapshot.h"
#include "vistage/VGApplicationSnapshotManifest.h"
#include "vistage/VGMutableStatusBarSettings.h"
#include "welkin/WKSDisplay.h"
#include "welkin/WKSSceneClientSettings.h"
#include "welkin/WKSSceneSettings.h"
#include "welkin/WKScene.h"
#include "welkin/WKSceneManager.h"
#include "welkin/WKSceneSnapshot.h"
#include "welkin/WKSceneSnapshotContext.h"

std::shared_ptr<VGApplicationSnapshot>
ks_createSnapshotForSceneSnapshotWithName(const VGApplicationSnapshotManifest& manifest,
                                          const WKSceneSnapshot& sceneSnapshot,
                                          const std::optional<std::string>& name) {
    const WKSceneSnapshotContext& context = *sceneSnapshot.context();
    std::shared_ptr<WKSceneManager> sceneManager = WKSceneManager::sharedInstanceIfExists();
    std::shared_ptr<WKScene> scene =
        sceneManager ? sceneManager->sceneWithIdentifier(context.sceneID()) : nullptr;
    if (!scene) {
        return nullptr;
    }
    std::shared_ptr<VGApplicationSnapshot> snapshot = manifest.createSnapshotWithGroupID(context.sceneID());
    snapshot->setName(VGApplicationSnapshot::normalizeSnapshotName(name));

    // What the picture shows is what the context's settings say; a context
    // without its own settings shows the scene as it is.
    const std::shared_ptr<const WKSSceneSettings>& settings =
        context.settings() ? context.settings() : scene->settings();
    const auto orientation = static_cast<std::int64_t>(settings->interfaceOrientation());
    // An orientation of 0 is stored as 1; other values pass unchanged.
    snapshot->setInterfaceOrientation(orientation == 0 ? 1 : orientation);
    snapshot->setReferenceSize(context.frame().size);
    const Size displaySize = scene->display()->referenceBounds().size;
    // Only sizes are compared, and exactly: a frame as large as the display counts as full screen
    // wherever its origin lies.
    snapshot->setFullScreen(settings->frame().size.width == displaySize.width &&
                            settings->frame().size.height == displaySize.height);
    snapshot->setContentType(0);

    std::optional<Date> expiration = context.expirationDate();
    // Reads back the flag and the normalized name, so both must be set before this point. The
    // limit only shortens: a context expiring in 600 seconds is cut to 480, one expiring in 100
    // keeps its date, and one with no expiry gets 480.
    if (!snapshot->isFullScreen() && !snapshot->name()) {
        const Date latest =
            Clock::current().now().dateByAddingTimeInterval(KSSnapshotCapturePartialExpirationInterval);
        if (!expiration || *expiration > latest) {
            expiration = latest;
        }
    }
    snapshot->setExpirationDate(expiration);

    if (const std::shared_ptr<const WKSSceneClientSettings>& clientSettings = scene->clientSettings()) {
        auto statusBar = std::make_shared<VGMutableStatusBarSettings>();
        statusBar->setHidden(clientSettings->statusBarHidden());
        statusBar->setStyle(clientSettings->statusBarStyle());
        snapshot->setStatusBarSettings(std::move(statusBar));
        const std::uint32_t statusBarContext = clientSettings->statusBarContextID();
        // All three must hold: the scene has a status bar context, the bar is not hidden, and that
        // context was not excluded from the picture.
        snapshot->setHoldsStatusBar(statusBarContext != 0 && !clientSettings->statusBarHidden() &&
                                    !context.excludedContextIDs().contains(statusBarContext));
        snapshot->setCompatibilityMode(clientSettings->compatibilityMode());
        snapshot->setBackgroundStyle(clientSettings->backgroundStyle());
    }
    return snapshot;
}
