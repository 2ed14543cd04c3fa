/*
 * Carries a screenshot request from start to finish. The data source proposes screens, the
 * backlight host decides which of their displays may be captured, and a provider made for the
 * request supplies each picture and flasher. A captured screen is then flashed, saved and
 * announced to its scenes before the next one is taken, with sound and completion after the last.
 * The persistence coordinator outlasts the request, and its count of unfinished saves decides
 * whether the next request is accepted.
 */
#include "backlight/KSScreenshotManager.h"

#include "backlight/KSBacklightHost.h"
#include "backlight/KSScreenFlash.h"
#include "backlight/KSScreenshotManagerDataSource.h"
#include "backlight/KSScreenshotPersistenceCoordinator.h"
#include "backlight/KSScreenshotProvider.h"
#include "base/KSLog.h"
#include "base/KSShellServices.h"

#include "audio/SystemSoundServices.h"
#include "dispatch/DispatchQueue.h"
#include "toolkit/TKScreen.h"
#include "welkin/WKDisplayManager.h"
#include "welkin/WKSDisplay.h"
#include "welkin/WKScene.h"
#include "welkin/WKUIDidTakeScreenshotAction.h"

#include <utility>

namespace {

// The scene host's display that shows `screen`; nullptr for a screen of no
// connected display.
std::shared_ptr<WKSDisplay> displayForScreen(const std::shared_ptr<TKScreen>& screen) {
    // The search runs from display to screen, comparing pointers, and the first match wins.
    const auto displays = WKDisplayManager::sharedInstance();
    for (const std::shared_ptr<WKSDisplay>& display : displays->displays()) {
        if (displays->screenForDisplay(display) == screen) {
            return display;
        }
    }
    return nullptr;
}

} // namespace

KSScreenshotManager::KSScreenshotManager(std::shared_ptr<KSScreenshotManagerDataSourceProtocol> dataSource)
    : KSScreenshotManager(std::move(dataSource), std::make_shared<KSScreenshotPersistenceCoordinator>()) {}

KSScreenshotManager::KSScreenshotManager(
    std::shared_ptr<KSScreenshotManagerDataSourceProtocol> dataSource,
    std::shared_ptr<KSScreenshotPersistenceCoordinator> persistenceCoordinator)
    : _dataSource(std::move(dataSource)), _persistenceCoordinatorStorage(std::move(persistenceCoordinator)) {}

void KSScreenshotManager::saveScreenshots() {
    KS_ASSERT_MAIN_THREAD();
    saveScreenshotsWithCompletion(nullptr);
}

void KSScreenshotManager::saveScreenshotsWithCompletion(const Completion& completion) {
    KS_ASSERT_MAIN_THREAD();
    Screenshots screenshots;
    // Checked once for the whole request. Inside the loop it would see the save just started for
    // the first screen and refuse the second.
    if (_persistenceCoordinatorStorage->isSaving()) {
        KSLogCommon().error("Previous screenshot(s) are still being written");
        if (completion) {
            // A refused request still answers, with an empty list, so the caller can't tell it
            // from one that captured nothing.
            completion(screenshots);
        }
        return;
    }
    bool tookScreenshot = false;
    for (const std::shared_ptr<KSScreenshotProvider>& provider :
         _fetchEligibleScreenshotProvidersForSnapshotting()) {
        // Taken before this screen's flash is started below, which keeps the new white cover out
        // of its own picture.
        const std::shared_ptr<TKImage> image = provider->captureScreenshot();
        const std::shared_ptr<WKSDisplay> display = displayForScreen(provider->screen());
        // A failure costs just this screen its flash, save and action; the remaining screens are
        // still tried.
        if (!image || !display) {
            continue;
        }
        provider->flasher()->flashWhiteWithCompletion(nullptr);
        // The list serves the completion alone, so without one the pictures aren't gathered.
        if (completion) {
            screenshots.emplace_back(display, image);
        }
        _persistenceCoordinatorStorage->saveScreenshot(image);
        _sendScreenshotActionToScenesOfDisplay(display);
        tookScreenshot = true;
    }
    // Stays silent when no screen gave a picture.
    if (tookScreenshot) {
        SystemSoundServices::sharedInstance()->playSystemSoundWithBehaviorAndVibrationPattern(
            kScreenshotSoundID, 0, Value());
    }
    if (completion) {
        completion(screenshots);
    }
}

std::vector<std::shared_ptr<KSScreenshotProvider>>
KSScreenshotManager::_fetchEligibleScreenshotProvidersForSnapshotting() {
    std::vector<std::shared_ptr<KSScreenshotProvider>> providers;
    // Without a data source there are no screens, and the request ends as an empty one.
    if (!_dataSource) {
        return providers;
    }
    for (const std::shared_ptr<TKScreen>& screen :
         _dataSource->screenshotManagerDefaultScreensToScreenshot(*this)) {
        const std::shared_ptr<WKSDisplay> display = displayForScreen(screen);
        const auto& host = KSShellServices::current().backlight().backlightHost();
        std::string explanation;
        // With no display or no host there is nobody to ask, so the reason is set beforehand.
        // Otherwise the host is passed the string to explain a refusal. The condition below stops
        // early in the same order, so a null host isn't called.
        if (!display || !host) {
            explanation = KSBacklightHost::kNoSceneManagerExplanation;
        }
        if (!display || !host || !host->allowsScreenshotOfDisplay(display, &explanation)) {
            KSLogCommon().error("Unable to snapshot display: %{public}@ for reason: %{public}@",
                                display ? display->identifier() : std::string("(none)"), explanation);
            continue;
        }
        providers.push_back(_providerForScreen(screen));
    }
    return providers;
}

std::shared_ptr<KSScreenshotProvider>
KSScreenshotManager::_providerForScreen(const std::shared_ptr<TKScreen>& screen) const {
    // The main screen is recognised by pointer identity.
    if (screen == TKScreen::mainScreen()) {
        return std::make_shared<KSMainScreenScreenshotProvider>(screen);
    }
    return std::make_shared<KSDefaultScreenshotProvider>(screen);
}

void KSScreenshotManager::_sendScreenshotActionToScenesOfDisplay(
    const std::shared_ptr<WKSDisplay>& display) const {
    const auto& host = KSShellServices::current().backlight().backlightHost();
    // The picture has already been handed over for saving by now; without a host just the notice
    // to the scenes is left out.
    if (!host) {
        return;
    }
    for (const std::shared_ptr<WKScene>& scene : host->foregroundApplicationScenesOfDisplay(display)) {
        const auto action = std::make_shared<WKUIDidTakeScreenshotAction>();
        KSLogCommon().error("sending screenshot action to scene: %{public}@", scene->identifier());
        scene->sendActions({action});
    }
}
