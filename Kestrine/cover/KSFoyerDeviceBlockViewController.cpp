/*
 * Words the blocked-device card from the lock-out controller's state and rewrites its subtitle on
 * a repeating main-queue timer. Loading the view sets the first texts; an appearance schedules the
 * timer and a disappearance invalidates it, the timer object being kept for the next round.
 * Nothing about the block is cached, so a tick reads the reason and the remaining time afresh.
 * Nothing here dismisses the card when the block ends; KSFoyerDeviceStateCards does that on its
 * update.
 */
#include "cover/KSFoyerDeviceBlockViewController.h"

#include "base/KSDeviceClass.h"
#include "workspace/KSFoyerAction.h"
#include "workspace/KSFoyerBehavior.h"

#include "icons/KSIconStrings.h"

#include "dispatch/DispatchQueue.h"
#include "kestrinefoundation/KSFLockOutController.h"
#include "sillwork/SWPlatform.h"
#include "sillwork/SWTimer.h"

#include <cmath>

namespace {

// The subtitle follows the block by the second.
constexpr double kUpdateInterval = 1;
constexpr double kSecondsPerMinute = 60;

} // namespace

KSFoyerDeviceBlockViewController::~KSFoyerDeviceBlockViewController() {
    if (_blockTimer) {
        _blockTimer->invalidate();
    }
}

bool KSFoyerDeviceBlockViewController::_isTablet() {
    return KSDeviceIsTablet();
}

std::string KSFoyerDeviceBlockViewController::titleText() {
    return KSIconStringWithName(KSIconLocalizedString("DEVICE_BLOCKED_TITLE"),
                                SWPlatform::sharedInstance()->localizedProductName());
}

std::string KSFoyerDeviceBlockViewController::subtitleText() {
    const auto lockOut = KSFLockOutController::sharedInstance();
    // The reason is tested first, so its text takes the place of whatever time is left.
    if (lockOut->attemptsUncountableReason()) {
        return KSIconLocalizedString("DEVICE_BLOCKED_ATTEMPTS_UNCOUNTABLE");
    }
    const double remaining = lockOut->blockTimeRemaining();
    // A negative time is worded as a block without a countdown. It must be caught here, because
    // the rounding below would turn it into one minute.
    if (remaining < 0) {
        return KSIconLocalizedString("DEVICE_BLOCKED_UNTIL_FREED");
    }
    // Rounds up so that the text does not promise less than the time left: 61 s gives 2 minutes,
    // 60 s gives 1, and 0 s would give 0 but is raised to 1.
    const auto minutes = static_cast<long long>(std::max(1.0, std::ceil(remaining / kSecondsPerMinute)));
    if (minutes == 1) {
        return KSIconLocalizedString("DEVICE_BLOCKED_TRY_AGAIN_IN_ONE_MINUTE");
    }
    return KSIconStringWithName(KSIconLocalizedString("DEVICE_BLOCKED_TRY_AGAIN_IN_MINUTES"),
                                std::to_string(minutes));
}

void KSFoyerDeviceBlockViewController::aggregateBehavior(KSFoyerBehavior& behavior) {
    KSFoyerModalViewControllerBase::aggregateBehavior(behavior);
    behavior.addRestrictedCapabilities(KSFoyerCapabilityUnlock);
}

void KSFoyerDeviceBlockViewController::viewDidLoad() {
    const auto card = modalView();
    card->setTitleText(titleText());
    card->setSubtitleText(subtitleText());
    if (!_isTablet()) {
        card->setSecondaryActionButtonText(KSIconLocalizedString("FOYER_BLOCK_EMERGENCY_BUTTON"));
    }
    KSFoyerModalViewControllerBase::viewDidLoad();
}

void KSFoyerDeviceBlockViewController::viewWillAppear(bool animated) {
    KSFoyerModalViewControllerBase::viewWillAppear(animated);
    if (!_blockTimer) {
        _blockTimer = std::make_shared<SWTimer>("KSFoyerDeviceBlockViewController");
    }
    // The controller owns the timer, so a strong capture in the handler would keep both alive and
    // the destructor would not run.
    const std::weak_ptr<KSFoyerDeviceBlockViewController> weakSelf =
        sharedFromThis<KSFoyerDeviceBlockViewController>();
    // The first tick comes one interval after this call; until then the card keeps the subtitle it
    // had.
    _blockTimer->scheduleRepeatingWithFireIntervalRepeatIntervalQueueHandler(
        kUpdateInterval, kUpdateInterval, DispatchQueue::main(), [weakSelf](SWTimer&) {
            if (const auto self = weakSelf.lock()) {
                self->_updateText();
            }
        });
}

void KSFoyerDeviceBlockViewController::viewDidDisappear(bool animated) {
    KSFoyerModalViewControllerBase::viewDidDisappear(animated);
    if (_blockTimer) {
        _blockTimer->invalidate();
    }
}

// False before the first appearance, when no timer has been made yet.
bool KSFoyerDeviceBlockViewController::isUpdatingText() const {
    return _blockTimer && _blockTimer->isScheduled();
}

void KSFoyerDeviceBlockViewController::_updateText() {
    if (const auto card = modalView()) {
        card->setSubtitleText(subtitleText());
    }
}

void KSFoyerDeviceBlockViewController::handleSecondaryActionForView(KSFoyerModalView&) {
    sendAction(KSFoyerAction::actionWithType(KSFoyerActionType::EmergencyDialer));
}
