#pragma once

#include "sillwork/SWAbstractDefaultDomain.h"

// The store-demo settings. Absent keys read as the bound defaults.
class KSExternalDemoDefaults final : public SWAbstractDefaultDomain {
public:
    KSExternalDemoDefaults();

    bool shouldLockIconsInStoreDemoMode() const;

private:
    void _bindAndRegisterDefaults() override;
};
