#pragma once

#include "sillwork/SWAbstractDefaultDomain.h"

// The phone application's settings. Absent keys read as the bound defaults.
class KSExternalPhoneDefaults final : public SWAbstractDefaultDomain {
public:
    KSExternalPhoneDefaults();

    bool hideMyPhoneNumber() const;
    void setHideMyPhoneNumber(bool value);

private:
    void _bindAndRegisterDefaults() override;
};
