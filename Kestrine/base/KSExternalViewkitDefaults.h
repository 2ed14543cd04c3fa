#pragma once

#include "sillwork/SWAbstractDefaultDomain.h"

// The UI toolkit's settings. Absent keys read as the bound defaults.
class KSExternalViewkitDefaults final : public SWAbstractDefaultDomain {
public:
    KSExternalViewkitDefaults();

    bool fakeForegroundTransitionForBackgroundFetch() const;

private:
    void _bindAndRegisterDefaults() override;
};
