#pragma once

#include "foundation/Value.h"
#include "kestrinefoundation/KSAbstractDefaults.h"

#include <optional>
#include <string>

// What one start of the shell leaves for the next.
// Stored in the shell's own domain, each under its property's name.
class KSBootDefaults final : public KSAbstractDefaults {
public:
    std::optional<std::string> lastRestoreIdentifier() const;
    void setLastRestoreIdentifier(const std::optional<std::string>& value);
    std::optional<std::string> lastSystemBuildVersion() const;
    void setLastSystemBuildVersion(const std::optional<std::string>& value);
    bool comingFromUserPowerDown() const;
    void setComingFromUserPowerDown(bool value);
    bool fromOTASoftwareUpdate() const;
    void setFromOTASoftwareUpdate(bool value);
    Value bootTransitionContext() const;
    void setBootTransitionContext(const Value& value);
    bool dontLockAfterCrash() const;
    bool recordBootTimeTillDidFinishLaunching() const;
    bool hasCompletedSynchronizingCloudCriticalData() const;
    void setHasCompletedSynchronizingCloudCriticalData(bool value);

private:
    void _bindAndRegisterDefaults() override;
};
