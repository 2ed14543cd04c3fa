#pragma once

#include "statusbar/KSBaseStatusBarChangeAssertion.h"

// While held, the status-bar manager leaves the status bar's alpha as it is;
// when the last one ends, the alpha the assertions chose is applied.
class KSDisableAppStatusBarAlphaChangesAssertion final : public KSBaseStatusBarChangeAssertion {
public:
    explicit KSDisableAppStatusBarAlphaChangesAssertion(std::string reason);
    ~KSDisableAppStatusBarAlphaChangesAssertion() override;

    void invalidate() override;

private:
    bool _valid = true;
};
