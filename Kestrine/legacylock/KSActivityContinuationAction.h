#pragma once

#include "welkin/WKSActivityContinuationAction.h"

// The shell's activity-continuation action, made where the shell offers an
// activity to continue. Only the host's own kind travels to applications, so
// the workspace turns it into one before delivery.
class KSActivityContinuationAction final : public WKSActivityContinuationAction {
public:
    using WKSActivityContinuationAction::WKSActivityContinuationAction;
};
