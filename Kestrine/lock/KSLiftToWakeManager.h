#pragma once

#include "lock/KSLiftToWakeController.h"
#include "workspace/KSFoyerExternalEventHandling.h"

#include "foundation/Object.h"

#include <memory>
#include <string>

class KSBacklightController;
class KSLockScreenManager;
class Notification;

// Acts on lift to wake: a raise while locked asks the lock manager to unlock
// from the lift-to-wake source (which lights the lock screen, or unlocks when
// a rule allows); a put-down fades the screen out again, unless the screen
// was lit otherwise or the user has used the cover since. From the wake to
// the fade-out it is registered with the cover to count significant
// interactions. The lock manager owns it; main thread only.
class KSLiftToWakeManager final : public Object,
                                  public KSLiftToWakeObserver,
                                  public KSFoyerExternalEventHandling {
public:
    static std::shared_ptr<KSLiftToWakeManager> make();
    static std::shared_ptr<KSLiftToWakeManager>
    withLiftToWakeController(const std::shared_ptr<KSLiftToWakeController>& controller);
    ~KSLiftToWakeManager() override;

    const std::shared_ptr<KSLiftToWakeController>& liftToWakeController() const { return _liftToWakeController; }
    bool gestureWokeScreen() const { return _gestureWokeScreen; }
    bool significantUserInteractionOccuredSinceWake() const { return _significantUserInteractionOccuredSinceWake; }

    // A stand-in for the shared backlight controller; nil uses the shared one.
    void setBacklightController(std::shared_ptr<KSBacklightController> controller) {
        _accessorBacklightController = std::move(controller);
    }

    std::string description() const override;

    void liftToWakeControllerDidObserveTransition(KSLiftToWakeController& controller,
                                                  KSLiftToWakeTransition transition) override;

    std::string foyerIdentifier() const override { return "KSLiftToWakeManager"; }
    KSFoyerParticipantState participantState() const override;
    bool handleEvent(const std::shared_ptr<const KSFoyerEvent>& event) override;
    bool wouldHandleButtonEvent(const std::shared_ptr<const KSFoyerEvent>&) const override { return false; }

private:
    explicit KSLiftToWakeManager(std::shared_ptr<KSLiftToWakeController> controller)
        : _liftToWakeController(std::move(controller)) {}

    std::shared_ptr<KSLockScreenManager> _lockScreenManager() const;
    std::shared_ptr<KSBacklightController> _backlightController() const;

    void _backlightWillTurnOn(const Notification& notification);
    void _ignoredTransition(KSLiftToWakeTransition) {}
    void _wakeFromSleep();
    void _sleepIfStillUnused();

    std::shared_ptr<KSLiftToWakeController> _liftToWakeController;
    std::shared_ptr<KSBacklightController> _accessorBacklightController;
    bool _gestureWokeScreen = false;
    bool _significantUserInteractionOccuredSinceWake = false;
};
