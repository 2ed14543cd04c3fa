/*
 * Starts what the car's home screen offers beside ordinary icons: the now-playing application, the
 * car's own interface and the way back to the first icon page. _createFakeIconOperationController
 * registers two launch operations by identifier; one runs _launchNowPlaying, the other asks the
 * external device for the car's interface. _launchNowPlaying settles on one application and hands
 * it to KSWorkspaceLaunch. _scrollToFirstIconPageIfPossible holds the car's back button under a
 * requester name while it scrolls and for a moment after.
 */
#include "base/KSShellServices.h"
#include "car/KSCorvidScreenController.h"

#include "applications/KSActivationSettings.h"
#include "applications/KSApplication.h"
#include "applications/KSApplicationController.h"
#include "car/KSCorvidFakeIconOperationController.h"
#include "car/KSCorvidIconController.h"
#include "car/KSCorvidIconWindow.h"
#include "homescreen/KSFolderController.h"
#include "homescreen/KSFolderView.h"
#include "statusbar/KSMediaController.h"
#include "workspace/KSWorkspaceFunctions.h"

#include "audio/NowPlayingService.h"
#include "dispatch/DispatchQueue.h"
#include "kestrineservices/KSSCorvidIdentifiers.h"
#include "roadlink/RLCarDevice.h"
#include "sillwork/SWSettingFlag.h"
#include "welkin/WKWorkspaceLog.h"

namespace {

constexpr const char* kMusicNowPlayingURL = "music://cardisplay/show-now-playing";
constexpr const char* kHomeScreenAnimationRequester = "HomeScreenAnimation";
constexpr double kFirstPageBackHold = 0.5;

// The application of the process the now-playing service reports, playing
// or paused; nothing while it reports none.
std::shared_ptr<KSApplication> nowPlayingServiceApplication(const KSApplicationController& applications) {
    const std::int32_t pid = NowPlayingService::current()->state().applicationPID;
    return pid > 0 ? applications.applicationWithPid(pid) : nullptr;
}

} // namespace

std::shared_ptr<KSWindow>
KSCorvidScreenController::animationWindowForIconController(KSCorvidIconController&) {
    return _iconWindow;
}

// Builds the controller once; later calls return early, so no operation is added twice. The first
// block needs no controller because _launchNowPlaying is static. The second holds it weakly: this
// object owns the one that stores the block, and a strong capture would keep both alive.
void KSCorvidScreenController::_createFakeIconOperationController() {
    if (_fakeIconOperationController) {
        return;
    }
    _fakeIconOperationController = std::make_shared<KSCorvidFakeIconOperationController>();
    _fakeIconOperationController->addLaunchOperationWithDisplayID([] { _launchNowPlaying(); },
                                                                  std::string(KSCorvidNowPlayingIdentifier));
    const std::weak_ptr<KSCorvidScreenController> weakSelf = sharedFromThis<KSCorvidScreenController>();
    _fakeIconOperationController->addLaunchOperationWithDisplayID(
        [weakSelf] {
            const auto controller = weakSelf.lock();
            if (!controller) {
                return;
            }
            WKLogWorkspace().info("[KSCorvidScreenController] _createFakeIconOperationController: "
                                  "corvidScreen: requesting car ui");
            if (controller->_externalDevice) {
                controller->_externalDevice->requestCarUIForURL(std::nullopt);
            }
        },
        std::string(KSCorvidOEMIdentifier));
}

// Tries the media controller's application, then the one whose process the service reports, then
// the music application. With none of them it logs and launches nothing.
void KSCorvidScreenController::_launchNowPlaying() {
    const auto applications = KSShellServices::current().applications().applicationControllerIfExists();
    if (!applications) {
        return;
    }
    const auto music = applications->musicApplication();
    std::shared_ptr<KSApplication> application =
        KSShellServices::current().statusBar().mediaController()->nowPlayingApplication();
    if (!application) {
        // The media controller answers only for a running now-playing
        // application: a paused one in the background is the service's answer.
        application = nowPlayingServiceApplication(*applications);
        if (!application) {
            application = music;
        }
        if (!application) {
            WKLogWorkspace().info(
                "[KSCorvidScreenController] _launchNowPlaying: corvidScreen: nothing plays and no music "
                "application is installed");
            return;
        }
        // Only an application found by the fallbacks is marked here. The top-display code reads
        // this setting to show now playing for an application that may not appear on the car
        // screen itself.
        application->setFlagForActivationSetting(SWSettingFlagYes, kKSAppActivationSettingAsNowPlaying);
    }
    // The URL goes only with the music application, compared by pointer; another application is
    // launched without one.
    KSWorkspaceLaunch({.bundleIdentifier = application->bundleIdentifier(),
                       .source = KSLaunchSource::CorvidScreen,
                       .leafIdentifier = std::string(KSCorvidNowPlayingIdentifier),
                       .url = application == music ? std::optional<std::string>(kMusicNowPlayingURL) : std::nullopt});
}

// Returns true only if a scroll was started, which handleBackPress takes as the press being used
// up.
bool KSCorvidScreenController::_scrollToFirstIconPageIfPossible() {
    if (!_iconController || !_iconController->isLoaded()) {
        return false;
    }
    const auto folderController = _iconController->currentFolderController();
    const std::int64_t page = folderController ? folderController->currentPageIndex() : 0;
    // Without a folder controller the page is 0, so the test ends before the pointer is used.
    if (page <= 0 || page == KSFolderView::kNoPage || folderController->isScrolling()) {
        return false;
    }
    const std::string requester = _acBackRequesterWithBase(kHomeScreenAnimationRequester);
    const std::weak_ptr<KSCorvidScreenController> weakSelf = sharedFromThis<KSCorvidScreenController>();
    _iconController->scrollToIconListAtIndexAnimatedCompletion(0, true, [weakSelf, requester] {
        DispatchQueue::main()->after(kFirstPageBackHold, [weakSelf, requester] {
            if (const auto controller = weakSelf.lock()) {
                controller->_setACBackEnabledForRequester(true, requester);
            }
        });
    });
    // Added after the scroll call, yet still ahead of its removal: even a completion that ran at
    // once would only queue the removal half a second later.
    _setACBackEnabledForRequester(false, requester);
    return true;
}
