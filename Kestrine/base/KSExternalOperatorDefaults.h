#pragma once

#include "foundation/Value.h"
#include "sillwork/SWAbstractDefaultDomain.h"

// The network operator's settings. Absent keys read as the bound defaults.
class KSExternalOperatorDefaults final : public SWAbstractDefaultDomain {
public:
    KSExternalOperatorDefaults();

    Value statusBarImageDictionaries() const;

private:
    void _bindAndRegisterDefaults() override;
};
