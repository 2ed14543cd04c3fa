/*
 * Builds the styled keypad view, fades it in and out and ties the status bar assertion to its
 * visibility. Once the alert display is visible, the delegate decides whether the keypad shows by
 * itself; any other show or hide comes through setPasscodeViewsToVisibleAnimatedCompletion. That
 * method applies the new state inside an animation and settles focus and the dismissing flag in
 * its completion. While a hide runs, the flag makes the view report that it is not ready to be
 * removed.
 */
#include "lock/KSPasscodeEntryAlertView.h"

#include "lock/KSUIPasscodeViewWithLockScreenStyle.h"
#include "statusbar/KSAppStatusBarSettingsAssertion.h"

#include "kestrinefoundation/KSFFoyerPresentationGraphicsQuality.h"
#include "kestrineuiservices/KSUIPasscodeLockView.h"
#include "sillwork/SWAnimationSettings.h"
#include "sillwork/SWTimingFunction.h"
#include "sillwork/SWUIAnimationFactory.h"

namespace {
constexpr long kFullGraphicsQuality = 100;
}

std::shared_ptr<KSPasscodeEntryAlertView> KSPasscodeEntryAlertView::withFrame(const Rect& frame) {
    const auto view = std::make_shared<KSPasscodeEntryAlertView>(frame);
    // The constructor alone leaves _passcodeView null, and the layout and visibility methods use
    // it without a check, so the build has to run before the view is handed out.
    view->_build();
    return view;
}

// A hide normally gives the assertion back; this covers a view destroyed while its keypad is still
// shown.
KSPasscodeEntryAlertView::~KSPasscodeEntryAlertView() {
    if (_showStatusBarAssertion) {
        _showStatusBarAssertion->invalidate();
    }
}

void KSPasscodeEntryAlertView::_build() {
    _passcodeView =
        KSUIPasscodeViewWithLockScreenStyle::withFrameIncludeBlurPasscodeViewGenerator(bounds(), true,
                                                                                       _passcodeViewGenerator());
    addSubview(_passcodeView);
}

std::function<std::shared_ptr<KSUIPasscodeLockView>()> KSPasscodeEntryAlertView::_passcodeViewGenerator() const {
    return [] { return KSUIPasscodeLockViewFactory::passcodeLockViewForUsersCurrentStyle(); };
}

std::shared_ptr<KSUIPasscodeLockView> KSPasscodeEntryAlertView::passcodeLockView() const {
    return _passcodeView ? _passcodeView->passcodeView() : nullptr;
}

// Both calls of one show must pass the same `fullQuality`, since each branch changes different
// properties: hiding through the keypad's alpha and showing through the whole view's would leave
// the keypad at 0.
void KSPasscodeEntryAlertView::_applyVisibility(bool visible, bool fullQuality) {
    if (fullQuality) {
        _passcodeView->setBlurEnabled(visible);
        _passcodeView->passcodeView()->setAlpha(visible ? 1 : 0);
    } else {
        _passcodeView->setAlpha(visible ? 1 : 0);
    }
}

void KSPasscodeEntryAlertView::setPasscodeViewsToVisibleAnimatedCompletion(bool visible, bool /*animated*/,
                                                                          Completion completion) {
    // Set before the animation starts, so that isReadyToBeRemovedFromView is already false during
    // a hide; the completion clears it.
    _dismissing = !visible;
    const bool fullQuality = KSFFoyerPresentationGraphicsQuality() == kFullGraphicsQuality;
    if (visible) {
        // A show starts from hidden, whatever was on screen.
        _applyVisibility(false, fullQuality);
    }
    const auto settings = SWAnimationSettings::settingsWithDurationTimingFunction(
        kVisibilityAnimationDuration,
        SWTimingFunction::functionWithName(visible ? SWTimingFunctionName::EaseIn : SWTimingFunctionName::EaseOut));
    const std::weak_ptr<KSPasscodeEntryAlertView> weakSelf =
        sharedFromThis<KSPasscodeEntryAlertView>();
    SWUIAnimationFactory::animateWithSettingsActionsCompletion(
        settings,
        [weakSelf, visible, fullQuality] {
            const auto self = weakSelf.lock();
            if (!self) {
                return;
            }
            self->_applyVisibility(visible, fullQuality);
            // The check on the held assertion makes repeats harmless: a second show keeps the one
            // already taken, and a hide without a show has nothing to invalidate.
            if (visible && !self->_showStatusBarAssertion) {
                self->_showStatusBarAssertion = std::make_shared<KSAppStatusBarSettingsAssertion>(
                    false, kStatusBarAssertionLevel, "KSPasscodeEntryAlertView shows the passcode");
            } else if (!visible && self->_showStatusBarAssertion) {
                self->_showStatusBarAssertion->invalidate();
                self->_showStatusBarAssertion = nullptr;
            }
        },
        [weakSelf, visible, completion = std::move(completion)](bool finished) {
            if (const auto self = weakSelf.lock()) {
                // Cleared before _dismissAnimationCompleted, so a subclass's override already
                // finds the view ready to be removed. This happens whatever `finished` says.
                self->_dismissing = false;
                if (visible) {
                    self->passcodeLockView()->becomeFirstResponder();
                } else {
                    self->passcodeLockView()->resignFirstResponder();
                    self->_dismissAnimationCompleted();
                }
            }
            // Outside the check on the view: the caller hears the end even when the view went away
            // during the animation.
            if (completion) {
                completion(finished);
            }
        });
}

void KSPasscodeEntryAlertView::alertDisplayWillBecomeVisible() {
    passcodeLockView()->becomeFirstResponder();
}

// Without a delegate both answers count as true. When the delegate declines the automatic show,
// the keypad waits for an explicit call.
void KSPasscodeEntryAlertView::alertDisplayBecameVisible() {
    const auto delegate = _delegate.lock();
    const bool animate = !delegate || delegate->passcodeAlertViewShouldAnimatePresentation(*this);
    const bool show = !delegate || delegate->passcodeAlertViewShouldShowAutomaticallyWhenVisible(*this);
    if (show) {
        setPasscodeViewsToVisibleAnimatedCompletion(true, animate, nullptr);
    }
}

void KSPasscodeEntryAlertView::layoutForInterfaceOrientation(TKInterfaceOrientation /*orientation*/) {
    _passcodeView->setFrame(bounds());
}

void KSPasscodeEntryAlertView::layoutSubviews() {
    KSAlertView::layoutSubviews();
    _passcodeView->setFrame(bounds());
}
