#pragma once

#include "sillwork/SWAbstractDefaultDomain.h"

// The sound settings. Absent keys read as the bound defaults.
class KSExternalSoundsDefaults final : public SWAbstractDefaultDomain {
public:
    KSExternalSoundsDefaults();

    bool keyboardPlaysSounds() const;
    void setKeyboardPlaysSounds(bool value);

private:
    void _bindAndRegisterDefaults() override;
};
