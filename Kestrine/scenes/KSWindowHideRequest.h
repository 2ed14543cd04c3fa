#pragma once

#include "scenes/KSWindowLevelRange.h"

#include "foundation/Object.h"

#include <memory>
#include <mutex>
#include <string>

// What one client of the window hiding manager asks for: the range of window
// levels to hide, and why (free text from the client). Safe from any thread.
class KSWindowHideRequest final : public Object {
public:
    static std::shared_ptr<KSWindowHideRequest>
    hideRequestWithWindowLevelRangeReason(KSWindowLevelRange range, std::string reason);

    KSWindowHideRequest(KSWindowLevelRange range, std::string reason);

    KSWindowLevelRange windowLevelRange() const;
    void setWindowLevelRange(KSWindowLevelRange range);
    std::string reason() const;
    void setReason(std::string reason);

    // "<KSWindowHideRequest: range = (10, 20); reason = tunnel>"
    std::string description() const override;

private:
    mutable std::mutex _mutex;
    KSWindowLevelRange _windowLevelRange;
    std::string _reason;
};
