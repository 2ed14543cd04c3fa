#pragma once

#include "alerts/KSAlertView.h"

#include <functional>
#include <memory>

class KSAppStatusBarSettingsAssertion;
class KSPasscodeEntryAlertView;
class KSUIPasscodeLockView;
class KSUIPasscodeViewWithLockScreenStyle;

// What the passcode entry alert's view asks its owner; both answer true by default.
class KSPasscodeEntryAlertViewDelegate {
public:
    virtual ~KSPasscodeEntryAlertViewDelegate() = default;
    virtual bool passcodeAlertViewShouldShowAutomaticallyWhenVisible(KSPasscodeEntryAlertView&) { return true; }
    virtual bool passcodeAlertViewShouldAnimatePresentation(KSPasscodeEntryAlertView&) { return true; }
};

// The passcode entry alert's view: the styled keypad filling the view. It
// fades the keypad in and out (at full cover-page graphics quality the
// backdrop's blur comes and goes with it; below it the whole styled view
// fades) and keeps the status bar shown while the keypad is. Main thread only.
class KSPasscodeEntryAlertView : public KSAlertView {
public:
    using Completion = std::function<void(bool finished)>;
    static constexpr TimeInterval kVisibilityAnimationDuration = 0.4;
    static constexpr unsigned kStatusBarAssertionLevel = 5;

    static std::shared_ptr<KSPasscodeEntryAlertView> withFrame(const Rect& frame);
    explicit KSPasscodeEntryAlertView(const Rect& frame) : KSAlertView(frame) {}
    ~KSPasscodeEntryAlertView() override;

    void setDelegate(const std::shared_ptr<KSPasscodeEntryAlertViewDelegate>& delegate) { _delegate = delegate; }
    const std::shared_ptr<KSUIPasscodeViewWithLockScreenStyle>& passcodeView() const { return _passcodeView; }
    std::shared_ptr<KSUIPasscodeLockView> passcodeLockView() const;

    // Always over 0.4 s: the keypad must never pop in or out under a finger.
    void setPasscodeViewsToVisibleAnimatedCompletion(bool visible, bool animated, Completion completion);
    bool isDismissing() const { return _dismissing; }
    bool holdsStatusBarAssertion() const { return _showStatusBarAssertion != nullptr; }

    void alertDisplayWillBecomeVisible() override;
    void alertDisplayBecameVisible() override;
    bool isReadyToBeRemovedFromView() const override { return !_dismissing; }
    void layoutForInterfaceOrientation(TKInterfaceOrientation orientation) override;
    void layoutSubviews() override;

protected:
    // The keypad of the user's passcode kind; subclasses may make another.
    virtual std::function<std::shared_ptr<KSUIPasscodeLockView>()> _passcodeViewGenerator() const;
    virtual void _dismissAnimationCompleted() {}

private:
    void _build();
    void _applyVisibility(bool visible, bool fullQuality);

    std::shared_ptr<KSUIPasscodeViewWithLockScreenStyle> _passcodeView;
    bool _dismissing = false;
    std::shared_ptr<KSAppStatusBarSettingsAssertion> _showStatusBarAssertion;
    std::weak_ptr<KSPasscodeEntryAlertViewDelegate> _delegate;
};
