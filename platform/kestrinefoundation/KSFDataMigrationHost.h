#pragma once

#include "foundation/Object.h"

#include <memory>
#include <string>
#include <vector>

// The data-migration host, simulated: a migration asked for with a reason
// runs to its end before the call returns; a forced data recovery leaves the
// key bag needing none. Each reason is remembered for diagnostics and tests.
// A singleton of the registry; main thread only.
class KSFDataMigrationHost final : public Object {
public:
    static constexpr const char* kForceDataRecoveryReason = "Force data recovery";

    static std::shared_ptr<KSFDataMigrationHost> sharedInstance();

    void performMigrationWithReason(const std::string& reason);
    const std::vector<std::string>& performedMigrationReasons() const { return _reasons; }

private:
    std::vector<std::string> _reasons;
};
