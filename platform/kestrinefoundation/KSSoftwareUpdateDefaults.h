#pragma once

#include "foundation/Value.h"
#include "kestrinefoundation/KSAbstractDefaults.h"

#include <optional>
#include <string>

// Software-update state.
// Stored in the shell's own domain, each under its property's name.
class KSSoftwareUpdateDefaults final : public KSAbstractDefaults {
public:
    Value softwareUpdateState() const;
    void setSoftwareUpdateState(const Value& value);
    std::optional<std::string> lastOSVersion() const;
    void setLastOSVersion(const std::optional<std::string>& value);
    // The stored last OS version as it is, of whatever type.
    Value storedLastOSVersion() const;

    // Removes the update badge that older builds kept in the shell's own domain.
    void clearLegacyBadgePreference();

private:
    void _bindAndRegisterDefaults() override;
};
