/*
 * Carries a tap through to a launch in stages. The tap records the icon as highlighted and hands a
 * closure to the current folder controller, or runs it at once when there is none. That closure
 * parks the icon for a retry, waits for its quick actions to go, or calls launchIcon, which puts
 * the real work into a named workspace event. Closures that may run late hold this controller
 * weakly and the icon strongly. Paths that give up the launch clear the highlight; a launch that
 * the launcher accepts leaves it set.
 */
#include "homescreen/KSIconLaunchController.h"

#include "homescreen/KSFolderController.h"
#include "homescreen/KSIconController.h"
#include "homescreen/KSIconQuickActionController.h"

#include "applications/KSApplication.h"
#include "applications/KSLaunchIntent.h"
#include "base/KSLog.h"
#include "icons/KSApplicationIcon.h"
#include "icons/KSFolder.h"
#include "icons/KSIcon.h"
#include "icons/KSIconView.h"
#include "icons/KSIconViewMap.h"
#include "workspace/KSLauncher.h"
#include "workspace/KSWorkspaceHomeFunctions.h"

#include "dispatch/DispatchQueue.h"
#include "sillwork/SWEventQueueEvent.h"
#include "sillwork/SWTimer.h"
#include "welkin/WKWorkspaceEventQueue.h"

#include <utility>

KSIconLaunchController::KSIconLaunchController(KSIconController& icons, KSLauncher& launcher)
    : _icons(icons), _launcher(launcher) {}

KSIconLaunchController::~KSIconLaunchController() {
    if (_launchRetryTimer) _launchRetryTimer->invalidate();
}

void KSIconLaunchController::clearHighlightedIcon() {
    KS_ASSERT_MAIN_THREAD();
    // The member is emptied before the view is touched, so a nested call finds nothing left to
    // clear. An icon without a mapped view is simply forgotten.
    if (const auto icon = std::exchange(_highlightedIcon, nullptr)) {
        const auto& map = _icons.homescreenIconViewMap();
        if (const auto view = map ? map->mappedIconViewForIcon(icon) : nullptr) view->setHighlighted(false);
    }
}

void KSIconLaunchController::_cancelPendingLaunchRetry() {
    if (const auto timer = std::exchange(_launchRetryTimer, nullptr)) timer->invalidate();
}

void KSIconLaunchController::_scheduleLaunchRetry() {
    // Dropping the earlier timer first keeps at most one retry pending.
    _cancelPendingLaunchRetry();
    _launchRetryTimer = std::make_shared<SWTimer>("KSIconControllerLaunchRetry");
    const std::weak_ptr<KSIconLaunchController> weakSelf = _icons.sharedPart(*this);
    _launchRetryTimer->scheduleWithFireIntervalQueueHandler(kLaunchRetryDelay, DispatchQueue::main(),
                                                            [weakSelf](SWTimer&) {
                                                                if (const auto self = weakSelf.lock()) {
                                                                    // Passing no icon makes launchIcon take the parked
                                                                    // one. It does not look at termination assertions,
                                                                    // so the retry goes ahead even if the application is
                                                                    // still terminating, and is not repeated.
                                                                    self->launchIcon(nullptr, KSLaunchSource::HomeScreen);
                                                                }
                                                            });
}

void KSIconLaunchController::iconWasTapped(const std::shared_ptr<KSIcon>& icon) {
    KS_ASSERT_MAIN_THREAD();
    if (!icon) return;
    // Must precede the assignment: once the member names the new icon, the old icon's view could
    // no longer be found to unhighlight.
    clearHighlightedIcon();
    _highlightedIcon = icon;
    // A new tap supersedes one still waiting, so both the timer and the parked icon go.
    _cancelPendingLaunchRetry();
    _launchingIcon = nullptr;
    if (!icon->launchEnabled()) {
        clearHighlightedIcon();
        return;
    }
    const std::weak_ptr<KSIconLaunchController> weakSelf = _icons.sharedPart(*this);
    const auto handler = [weakSelf, icon] {
        const auto self = weakSelf.lock();
        if (!self) return;
        const auto applicationIcon = std::dynamic_pointer_cast<KSApplicationIcon>(icon);
        const auto application = applicationIcon ? applicationIcon->application() : nullptr;
        // The icon is parked and the highlight kept: tapped at 0 s, it is tried again at 1 s.
        if (application && application->lifecycle().isAnyTerminationAssertionHeld()) {
            self->_launchingIcon = icon;
            self->_scheduleLaunchRetry();
            return;
        }
        // A folder whose own quick actions show opens once they have gone.
        auto& quickActions = self->_icons.quickActions();
        const auto& firmpressView = quickActions.appIconFirmpressIconView();
        // The quick actions must belong to this very icon; those of another icon do not hold the
        // launch back.
        if (icon->isFolderIcon() && quickActions.isPeekingOrShowing() && firmpressView &&
            firmpressView->icon() == icon) {
            quickActions.dismissIfNecessaryAnimatedWithCompletionHandler(true, [weakSelf, icon] {
                if (const auto self = weakSelf.lock()) self->launchIcon(icon, KSLaunchSource::HomeScreen);
            });
            return;
        }
        self->launchIcon(icon, KSLaunchSource::HomeScreen);
    };
    if (const auto folder = _icons.currentFolderController()) {
        folder->prepareToLaunchTappedIcon(icon, handler);
    } else {
        handler();
    }
}

void KSIconLaunchController::launchIcon(const std::shared_ptr<KSIcon>& requested, KSLaunchSource source) {
    KS_ASSERT_MAIN_THREAD();
    _cancelPendingLaunchRetry();
    // Copied before the member is cleared, since `requested` may be a reference to that same
    // member, as launchingIcon() returns it.
    const std::shared_ptr<KSIcon> icon = requested ? requested : _launchingIcon;
    _launchingIcon = nullptr;
    if (!icon || _icons.isScrolling() || !icon->launchEnabled()) {
        if (icon) KSLogIcon().info("Not launching %@: the pages scroll or the icon cannot launch", icon->description());
        clearHighlightedIcon();
        return;
    }
    const auto queue = WKWorkspaceEventQueue::sharedInstance();
    // Leaves at most one launch waiting under this name: of two quick taps, the later one wins.
    queue->cancelEventsWithName(kLaunchIconEventName);
    const std::weak_ptr<KSIconLaunchController> weakSelf = _icons.sharedPart(*this);
    queue->executeOrAppendEvent(SWEventQueueEvent::eventWithNameHandler(kLaunchIconEventName, [weakSelf, icon, source] {
        const auto self = weakSelf.lock();
        if (!self) return;
        if (const auto folder = icon->folder()) {
            // Checked when the event runs, not when it was queued, because the home screen may
            // have changed in between.
            if (!KSWorkspaceIsIdleOnHomeScreen(false)) {
                KSLogIcon().info("Not launching %@: the home screen is not idle", icon->description());
                self->clearHighlightedIcon();
                return;
            }
            self->openOrCloseFolderOfIcon(icon, *folder);
            return;
        }
        // The launcher alone decides whether the workspace takes the launch.
        const std::shared_ptr<const KSLaunchIntent> intent = icon->launchIntentFromSource(source);
        if (!intent) {
            // An icon that opens no application (a download) answers the tap itself.
            icon->launchFromLocationContext(KSIconLocation::HomeScreen, nullptr);
            self->clearHighlightedIcon();
            return;
        }
        self->_icons.removeAllIconAnimations();
        // A refused launch would otherwise leave the icon highlighted with nothing to follow.
        if (!self->_launcher.launch(intent)) self->clearHighlightedIcon();
    }));
}

void KSIconLaunchController::openOrCloseFolderOfIcon(const std::shared_ptr<KSIcon>& icon, const KSFolder& folder) {
    if (folder.isOpen()) {
        _icons.popExpandedIconWithTransitionRequestAnimatedCompletion(nullptr, true, nullptr);
    } else {
        _icons.pushExpandedIconWithTransitionRequestAnimatedCompletion(icon, nullptr, true, nullptr);
    }
}
