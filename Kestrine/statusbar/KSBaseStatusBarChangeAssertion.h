#pragma once

#include "foundation/Object.h"

#include <string>

// Freezes one property of the shell's own status bar while it is held; the
// kinds register with the status-bar manager themselves. Main thread.
class KSBaseStatusBarChangeAssertion : public Object {
public:
    const std::string& reason() const { return _reason; }

    // Does nothing here; the kinds unregister.
    virtual void invalidate() {}
    // "<KSDisableAppStatusBarAlphaChangesAssertion:0x... = reason:lock>"
    std::string description() const override;

protected:
    explicit KSBaseStatusBarChangeAssertion(std::string reason) : _reason(std::move(reason)) {}

private:
    std::string _reason;
};

// While held, the manager leaves the status bar's user-interaction flag as it
// is. Ending it re-applies nothing: whoever wants touches back sets the flag
// again.
class KSDisableAppStatusBarUserInteractionChangesAssertion final : public KSBaseStatusBarChangeAssertion {
public:
    explicit KSDisableAppStatusBarUserInteractionChangesAssertion(std::string reason);
    ~KSDisableAppStatusBarUserInteractionChangesAssertion() override;

    void invalidate() override;
};
