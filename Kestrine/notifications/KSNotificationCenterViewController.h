#pragma once

#include "toolkit/TKViewController.h"

#include <memory>

// The pull-down sheet: a dimmed plate over the whole screen, laid out for
// its container. Main thread only.
class KSNotificationCenterViewController final : public TKViewController {
public:
    void loadView() override;
};
