#pragma once

#include "sillwork/SWAbstractDefaultDomain.h"

// The network settings. Absent keys read as the bound defaults.
class KSExternalWifiDefaults final : public SWAbstractDefaultDomain {
public:
    KSExternalWifiDefaults();

    bool wifiEnabled() const;
    void setWifiEnabled(bool value);

private:
    void _bindAndRegisterDefaults() override;
};
