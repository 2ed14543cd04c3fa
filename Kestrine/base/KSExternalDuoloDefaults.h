#pragma once

#include "sillwork/SWAbstractDefaultDomain.h"

#include <optional>
#include <string>
#include <vector>

// Usage prediction's settings. Absent keys read as the bound defaults.
class KSExternalDuoloDefaults final : public SWAbstractDefaultDomain {
public:
    KSExternalDuoloDefaults();

    std::optional<std::vector<std::string>> duoloWhitelistedApps() const;

private:
    void _bindAndRegisterDefaults() override;
};
