#pragma once

#include "car/KSUICorvidScreenAnimationController.h"

// Draws nothing: it starts and reports finished at once, for a car change
// that must still run as an animation (an application that exited). No
// significant-animation notice, no alert items held back.
class KSUICorvidNullAnimationController final : public KSUICorvidScreenAnimationController {
public:
    using KSUICorvidScreenAnimationController::KSUICorvidScreenAnimationController;

protected:
    bool _isNullAnimation() const override { return true; }
};
