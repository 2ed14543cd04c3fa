#pragma once

#include "lock/KSTesselUnlockTrigger.h"

// With lift to wake on: a match during a home-button press, or after a
// press was released with the screen still on and nothing significant done
// since, dismisses; a match on a screen woken by lifting only authenticates.
// It never fires by itself.
class KSHomeButtonPressTesselUnlockTrigger final : public KSTesselUnlockTrigger {
public:
    bool bioUnlock() override;
    void screenOff() override;
    void significantUserInteractionOccurred() override;
    void menuButtonDown() override;
    void menuButtonUp() override;

    bool isMenuButtonDown() const { return _menuButtonDown; }
    bool isPrimed() const { return _primed; }

    SWDescriptionBuilder succinctDescriptionBuilder() const override;

private:
    bool _menuButtonDown = false;
    bool _primed = false;
};
