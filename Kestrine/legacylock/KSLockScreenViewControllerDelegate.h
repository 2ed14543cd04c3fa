#pragma once

#include "workspace/KSLockSource.h"
#include "workspace/KSUILockOptions.h"

#include <functional>
#include <string>

// What the older lock screen asks of the lock manager: to unlock from a
// source, and to judge a typed passcode or a fingerprint. The completions
// hear once whether the attempt succeeded.
class KSLockScreenViewControllerDelegate {
public:
    using AttemptCompletion = std::function<void(bool success)>;

    virtual ~KSLockScreenViewControllerDelegate() = default;
    virtual bool startUIUnlockFromSourceWithOptions(KSUnlockSource source,
                                                    const KSUIUnlockOptions& options) = 0;
    virtual void attemptUnlockWithPasscodeCompletion(const std::string& passcode, AttemptCompletion completion) = 0;
    virtual void attemptUnlockWithTesselCompletion(AttemptCompletion completion) = 0;
};
