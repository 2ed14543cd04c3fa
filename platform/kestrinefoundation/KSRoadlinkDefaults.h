#pragma once

#include "kestrinefoundation/KSAbstractDefaults.h"

#include <optional>
#include <string>

// The car display's stored state.
// Stored in the shell's own domain, each under its property's name.
class KSRoadlinkDefaults final : public KSAbstractDefaults {
public:
    std::optional<std::string> roadlinkStartApplicationIdentifier() const;
    void setRoadlinkStartApplicationIdentifier(const std::optional<std::string>& value);
    std::optional<std::string> roadlinkEndApplicationIdentifier() const;
    void setRoadlinkEndApplicationIdentifier(const std::optional<std::string>& value);

private:
    void _bindAndRegisterDefaults() override;
};
