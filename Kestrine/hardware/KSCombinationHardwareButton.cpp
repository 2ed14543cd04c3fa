#include "hardware/KSCombinationHardwareButton.h"

#include "base/KSShellServices.h"
#include "hardware/KSCombinationHardwareButtonActions.h"
#include "hardware/KSScreenshotGestureRecognizer.h"
#include "hardware/KSSystemGestureManager.h"

#include "kestrineservices/KSLoggingSubsystem.h"

#include "dispatch/DispatchQueue.h"

namespace {

constexpr KSSystemGestureType kScreenshotGestureType = 30;

} // namespace

std::shared_ptr<KSCombinationHardwareButton> KSCombinationHardwareButton::combinationHardwareButton(
    std::shared_ptr<KSScreenshotGestureRecognizer> screenshotGestureRecognizer,
    const std::shared_ptr<KSHomeHardwareButton>& homeHardwareButton,
    const std::shared_ptr<KSLockHardwareButton>& lockHardwareButton) {
    KS_ASSERT_MAIN_THREAD();
    auto button = std::make_shared<KSCombinationHardwareButton>(std::move(screenshotGestureRecognizer),
                                                                homeHardwareButton, lockHardwareButton);
    button->_configureGestureRecognizers();
    return button;
}

KSCombinationHardwareButton::KSCombinationHardwareButton(
    std::shared_ptr<KSScreenshotGestureRecognizer> screenshotGestureRecognizer,
    const std::shared_ptr<KSHomeHardwareButton>& homeHardwareButton,
    const std::shared_ptr<KSLockHardwareButton>& lockHardwareButton)
    : _buttonActions(std::make_shared<KSCombinationHardwareButtonActions>()),
      _screenshotGestureRecognizer(std::move(screenshotGestureRecognizer)),
      _homeHardwareButton(homeHardwareButton), _lockHardwareButton(lockHardwareButton) {
    _screenshotGestureRecognizer->setMaximumIntervalBetweenPresses(kMaximumIntervalBetweenPresses);
}

void KSCombinationHardwareButton::_configureGestureRecognizers() {
    const auto self = sharedFromThis<KSCombinationHardwareButton>();
    const std::weak_ptr<KSCombinationHardwareButton> weakSelf = self;
    _screenshotGestureRecognizer->addTargetAction(self, [weakSelf](TKGestureRecognizer& recognizer) {
        if (const auto button = weakSelf.lock()) {
            button->_screenshotGesture(recognizer);
        }
    });
    _screenshotGestureRecognizer->setDelegate(self);
    KSShellServices::current().hardware().mainDisplaySystemGestureManager()->addGestureRecognizerWithType(
        _screenshotGestureRecognizer, kScreenshotGestureType);
}

void KSCombinationHardwareButton::_screenshotGesture(TKGestureRecognizer& recognizer) {
    KSLogCommon().info("Take screenshot: %d", static_cast<int>(recognizer.state()));
    if (recognizer.state() == TKGestureRecognizerState::Ended) {
        _buttonActions->performTakeScreenshotAction();
    }
}

bool KSCombinationHardwareButton::gestureRecognizerShouldRecognizeSimultaneouslyWithGestureRecognizer(
    const std::shared_ptr<TKGestureRecognizer>& recognizer,
    const std::shared_ptr<TKGestureRecognizer>& otherRecognizer) {
    return recognizer == _screenshotGestureRecognizer || otherRecognizer == _screenshotGestureRecognizer;
}
