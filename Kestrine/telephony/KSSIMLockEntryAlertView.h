#pragma once

#include "alerts/KSAlertView.h"
#include "kestrineuiservices/KSUIPasscodeLockView.h"
#include "telephony/KSSIMLockEntryViewInterface.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

class TKLabel;

// The SIM PIN entry view of the SIM entry alert: a SIM-lock keypad under a
// status title and subtitle. The entered PIN goes to the telephony server's
// SIM support; its answer comes back through the SIM lock manager, which
// drives the view into its success or failure state. Main thread only.
class KSSIMLockEntryAlertView : public KSAlertView,
                                public KSUIPasscodeLockViewDelegate,
                                public KSSIMLockEntryViewInterface {
public:
    static std::shared_ptr<KSSIMLockEntryAlertView>
    withFrameLanguageCode(const Rect& frame, std::optional<std::string> languageCode);
    KSSIMLockEntryAlertView(const Rect& frame, std::optional<std::string> languageCode)
        : KSAlertView(frame), _languageCode(std::move(languageCode)) {}

    std::string localizedStringWithKey(std::string_view key) const override;
    std::optional<std::string> titleText() const override;
    std::optional<std::string> label() const override;
    void setupCurrentLockAttemptState() override;
    void setupUnlockAttemptState() override;
    void setupFailureState() override;
    void setupSuccess() override;
    void alertDisplayWillBecomeVisible() override;

    void passcodeLockViewPasscodeDidChange(KSUIPasscodeLockView&) override {}
    void passcodeLockViewPasscodeEntered(KSUIPasscodeLockView&) override { _unlock(); }
    void passcodeLockViewPasscodeEnteredViaTessel(KSUIPasscodeLockView&) override {}
    void passcodeLockViewCancelButtonPressed(KSUIPasscodeLockView&) override { dismiss(); }
    void passcodeLockViewEmergencyCallButtonPressed(KSUIPasscodeLockView&) override {}

    const std::shared_ptr<KSUIPasscodeLockView>& _passcodeView() const { return _passcodeLockView; }
    // The status shown above the keypad.
    std::string statusTitle() const;
    std::string statusSubtitle() const;

protected:
    // The entry alert's SIM status.
    std::int64_t _alertStatus() const;
    // "PIN_ATTEMPT_REMAINING" for one, the "PIN_ATTEMPTS_REMAINING" format for more, none for none.
    std::optional<std::string> _attemptsRemainingLabel(std::int32_t count) const;
    void _setStatus(const std::optional<std::string>& title, const std::optional<std::string>& subtitle,
                    bool interaction);
    virtual void _unlock();

private:
    void _build();
    void _doUnlock();

    std::optional<std::string> _languageCode;
    std::optional<std::string> _code;
    std::shared_ptr<KSUIPasscodeLockView> _passcodeLockView;
    std::shared_ptr<TKLabel> _titleLabel;
    std::shared_ptr<TKLabel> _subtitleLabel;

    template <class View>
    friend std::shared_ptr<View> KSMakeSIMLockEntryView(const Rect&, std::optional<std::string>);
};

// Makes and builds an entry view of kind `View`.
template <class View>
std::shared_ptr<View> KSMakeSIMLockEntryView(const Rect& frame, std::optional<std::string> languageCode) {
    auto view = std::make_shared<View>(frame, std::move(languageCode));
    view->_build();
    return view;
}
