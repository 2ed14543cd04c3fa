#pragma once

#include "toolkit/TKBackdropViewSettings.h"

// The heavy grey blur under a resizing application's placeholder.
class KSAppBackdropViewSettings final : public TKBackdropViewSettings {
public:
    void setDefaultValues() override;
};
