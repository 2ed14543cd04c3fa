#pragma once

#include "toolkit/TKViewController.h"

// The common base of every lock-screen controller.
class KSLockScreenViewControllerBase : public TKViewController {
public:
    // Whether the controller shows the device's overheating screen. The base never does.
    virtual bool isShowingOverheatUI() const { return false; }
};
