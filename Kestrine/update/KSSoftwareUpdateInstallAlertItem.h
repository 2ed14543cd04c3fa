#pragma once

#include "update/KSBaseSoftwareUpdateAlertItem.h"
#include "update/KSSoftwareUpdateTypes.h"

#include <memory>
#include <optional>
#include <string>

class KSSoftwareUpdateInstallOperationLifeCycleHandler;
class RunLoopTimer;
class SUAutoInstallOperation;
class SUDownload;

// The install alert of a downloaded update, in one of three styles: telling
// of an automatic download (with details), offering installation with a
// 10-second countdown that installs when it runs out, or without one. Its
// remind-me-later and details buttons bring it back after the default
// duration. With a night operation offered, its later button installs in the
// night window instead, after the passcode when one is set; the operation
// is cancelled when the item goes without the user choosing it. Main thread
// only.
class KSSoftwareUpdateInstallAlertItem final : public KSBaseSoftwareUpdateAlertItem {
public:
    static constexpr int kCountdownSeconds = 10;

    KSSoftwareUpdateInstallAlertItem(std::shared_ptr<SUDownload> download, KSSoftwareUpdateInstallAlertStyle style,
                                     const std::shared_ptr<KSSoftwareUpdateController>& controller,
                                     std::shared_ptr<SUAutoInstallOperation> tryTonightOperation,
                                     std::optional<KSSoftwareUpdateInstallOptions> installOptions);
    // Without a countdown and without options.
    KSSoftwareUpdateInstallAlertItem(std::shared_ptr<SUDownload> download,
                                     const std::shared_ptr<KSSoftwareUpdateController>& controller);
    ~KSSoftwareUpdateInstallAlertItem() override;

    KSSoftwareUpdateInstallAlertStyle style() const { return _style; }
    const std::shared_ptr<SUDownload>& download() const { return _download; }
    int secondsLeft() const { return _secondsLeft; }
    bool isCountingDown() const { return _countdownTimer != nullptr; }
    // The offered night operation; none once handed on or cancelled.
    std::shared_ptr<SUAutoInstallOperation> tryTonightOperation() const;
    bool choseInstallTonight() const { return _choseInstallTonight; }

    std::string alertTitle() const override;
    std::string alertMessage() const override;
    bool shouldShowInLockScreen() const override;
    bool undimsScreen() const override;
    bool dismissOnLock() const override { return false; }
    bool allowMenuButtonDismissal() const override { return false; }
    bool allowLockScreenDismissal() const override { return false; }
    void performUnlockAction() override;
    std::string lockLabel() const override;
    std::string shortLockLabel() const override;
    void configureRequirePasscodeForActions(bool locked, bool requirePasscodeForActions) override;
    void _setOccluded(bool occluded) override;
    void willDeactivateForReason(KSAlertItemDeactivateReason reason) override;
    std::string description() const override;

    // The dismissal brings the install alert back after the default duration.
    void scheduleInstallAlertRepopOnDismissWithReason(const std::optional<std::string>& reason);

private:
    bool _countsDown() const { return _style == KSSoftwareUpdateInstallAlertStyle::InstallWithCountdown; }
    // A deferring button: the dismissal brings the alert back, naming the button.
    void _deferFromButton(const std::string& button);
    void _startCountdown();
    void _stopCountdown();
    std::string _countdownMessage() const;
    void _updateCountdownMessage();
    std::string _styleName() const;
    void _showInstallTonight();

    std::shared_ptr<SUDownload> _download;
    KSSoftwareUpdateInstallAlertStyle _style;
    std::optional<KSSoftwareUpdateInstallOptions> _installOptions;
    std::shared_ptr<KSSoftwareUpdateInstallOperationLifeCycleHandler> _tryTonightHandler;
    bool _choseInstallTonight = false;
    std::shared_ptr<RunLoopTimer> _countdownTimer;
    int _secondsLeft = 0;
    bool _repopOnDismiss = false;
    std::string _repopReason;

    friend class KSSoftwareUpdateInstallAlertItemTestApi;

    // Installs now, from the countdown or from the button.
    void _installUpdateNowFromTimer(bool fromTimer);
    // One tick of the countdown.
    void _countdownTimerFired();
    // The later button with a night operation offered.
    void _attemptInstallTonight();
};
