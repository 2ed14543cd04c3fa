#pragma once

#include "sillwork/SWAbstractDefaultDomain.h"

#include <optional>
#include <string>

// The first-run setup application's settings. Absent keys read as the bound defaults.
class KSExternalSetupDefaults final : public SWAbstractDefaultDomain {
public:
    KSExternalSetupDefaults();

    bool isDeviceSetup() const;
    void setDeviceSetup(bool value);
    std::optional<std::string> setupState() const;

private:
    void _bindAndRegisterDefaults() override;
};
