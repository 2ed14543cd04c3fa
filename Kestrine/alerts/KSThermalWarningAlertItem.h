#pragma once

#include "alerts/KSAlertItem.h"

#include <cstdint>
#include <memory>
#include <string>

class KSThermalWarningAlertItem;

// Hears how the user answered a warning that the device is too warm.
class KSThermalWarningAlertItemDelegate {
public:
    virtual ~KSThermalWarningAlertItemDelegate() = default;
    virtual void thermalWarningAlertDidTriggerAction(KSThermalWarningAlertItem& alert, std::int32_t action) = 0;
};

// Warns that the device is overheating and offers to cool it down. Unanswered
// for 30 s it cools down by itself. Only the first answer reaches the
// delegate: ignore (1), cool down (2) or the automatic cool-down (3).
class KSThermalWarningAlertItem final : public KSAlertItem {
public:
    static constexpr std::int32_t kActionNone = 0;
    static constexpr std::int32_t kActionIgnore = 1;
    static constexpr std::int32_t kActionCoolDown = 2;
    static constexpr std::int32_t kActionAutoCoolDown = 3;
    static constexpr double kAutoCoolDownDelay = 30.0;
    static constexpr std::uint32_t kSoundDuringCall = 1006;
    static constexpr std::uint32_t kVibrationSound = 4095;

    explicit KSThermalWarningAlertItem(const std::shared_ptr<KSThermalWarningAlertItemDelegate>& delegate);

    // No answer yet.
    bool isWaitingForResponse() const { return _actionTaken == kActionNone; }
    std::int32_t actionTaken() const { return _actionTaken; }
    // "Ignore", "CoolDown", "AutoCoolDown", else "Unknown".
    static std::string nameOfAction(std::int32_t action);

    std::string alertTitle() const override;
    std::string alertMessage() const override;
    // Title and message; when not locked, the ignore and cool-down buttons.
    void configureRequirePasscodeForActions(bool locked, bool requirePasscodeForActions) override;
    bool undimsScreen() const override { return isWaitingForResponse(); }
    bool unlocksScreen() const override { return isWaitingForResponse(); }

    // Takes the warning down for a button and reports its action.
    void dismissAlertCooldown(std::int32_t action);
    // While waiting, the automatic cool-down is set for 30 s and, with the
    // screen off or a call under way, the warning sounds.
    void willActivate() override;
    void didDeactivateForReason(KSAlertItemDeactivateReason reason) override;

protected:
    void _playPresentationSound() override;

private:
    void _autoCoolDown();
    void _tryToSendAction(std::int32_t action);

    std::weak_ptr<KSThermalWarningAlertItemDelegate> _delegate;
    std::int32_t _actionTaken = kActionNone;
    // Bumped to call off a scheduled automatic cool-down.
    std::uint64_t _autoCoolDownGeneration = 0;
};
