#pragma once

#include "telephony/KSSIMLockEntryAlertView.h"

#include <cstdint>
#include <string>

// The PUK entry view: the PUK, then a new PIN twice. Mismatched new PINs
// never reach the telephony server.
class KSSIMLockPUKEntryAlertView final : public KSSIMLockEntryAlertView {
public:
    static std::shared_ptr<KSSIMLockEntryAlertView>
    withFrameLanguageCode(const Rect& frame, std::optional<std::string> languageCode);
    using KSSIMLockEntryAlertView::KSSIMLockEntryAlertView;

    std::optional<std::string> titleText() const override;
    std::optional<std::string> label() const override;
    void setupSuccess() override;
    void setupFailureState() override;

    // 0 enter the PUK, 1 enter a new PIN, 2 confirm the new PIN.
    std::int32_t state() const { return _state; }

protected:
    void _unlock() override;

private:
    void _attemptPUKUnlock();

    std::int32_t _state = 0;
    std::string _enteredPUKCode;
    std::string _newPIN;
};
