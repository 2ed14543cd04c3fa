/*
 * Shows the blocked-device overlay and rewrites its subtitle from a repeating main-queue timer,
 * which starts when the view is about to appear and stops once it has disappeared.
 */
#include "legacylock/KSLockScreenDeviceBlockViewController.h"

#include "cover/KSFoyerDeviceBlockViewController.h"
#include "icons/KSIconStrings.h"
#include "legacylock/KSLockOverlayView.h"
#include "kestrineuiservices/KSUILegibilityLabel.h"

#include "dispatch/DispatchQueue.h"
#include "sillwork/SWTimer.h"
#include "toolkit/TKScreen.h"

KSLockScreenDeviceBlockViewController::~KSLockScreenDeviceBlockViewController() {
    if (_blockTimer)
        _blockTimer->invalidate();
}

void KSLockScreenDeviceBlockViewController::loadView() {
    const auto screen = TKScreen::mainScreen();
    const auto view = KSLockOverlayView::withFrameStyle(screen ? screen->bounds() : Rect{}, 2);
    // The cover pages' blocked card words the block the same way.
    view->titleLabel()->setText(KSFoyerDeviceBlockViewController::titleText());
    // Filled in here because the first tick comes only a full interval, 1 second, after start.
    view->subtitleLabel()->setText(KSFoyerDeviceBlockViewController::subtitleText());
    setView(view);
}

void KSLockScreenDeviceBlockViewController::viewWillAppear(bool animated) {
    start();
    KSLockOverlayViewController::viewWillAppear(animated);
}

void KSLockScreenDeviceBlockViewController::viewDidDisappear(bool animated) {
    KSLockOverlayViewController::viewDidDisappear(animated);
    // Only invalidated, not released: start schedules the same timer object again at the next
    // appearance.
    if (_blockTimer)
        _blockTimer->invalidate();
}

void KSLockScreenDeviceBlockViewController::start() {
    if (!_blockTimer)
        _blockTimer = std::make_shared<SWTimer>("KSLockScreenDeviceBlockViewController");
    // start may be called while the countdown is running; cancelling first leaves one schedule,
    // counted from the latest call.
    _blockTimer->invalidate();
    // The controller owns the timer, so a strong capture in the handler would form a cycle and the
    // destructor would not run.
    const std::weak_ptr<KSLockScreenDeviceBlockViewController> weakSelf =
        sharedFromThis<KSLockScreenDeviceBlockViewController>();
    _blockTimer->scheduleRepeatingWithFireIntervalRepeatIntervalQueueHandler(
        kUpdateInterval, kUpdateInterval, DispatchQueue::main(), [weakSelf](SWTimer&) {
            if (const auto self = weakSelf.lock())
                self->_updateSubtitle();
        });
}

bool KSLockScreenDeviceBlockViewController::isCountingDown() const { return _blockTimer && _blockTimer->isScheduled(); }

void KSLockScreenDeviceBlockViewController::_updateSubtitle() {
    // The remaining time is not kept here: each tick asks for the whole text anew, so a late tick
    // does not make the countdown drift.
    if (const auto view = overlayView())
        view->subtitleLabel()->setText(KSFoyerDeviceBlockViewController::subtitleText());
}

std::string KSLockScreenDeviceBlockViewController::slideToUnlockText() const {
    return KSIconLocalizedString("AWAY_LOCK_EMERGENCY_LABEL");
}
