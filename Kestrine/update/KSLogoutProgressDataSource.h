#pragma once

#include "foundation/Value.h"

#include <memory>
#include <optional>
#include <vector>

class KSApplication;
class KSLogoutProgressAlertViewController;

// What the logout progress alert shows: the applications still saving, and,
// for its debug table, the tasks that hold the user switch.
class KSLogoutProgressDataSource {
public:
    virtual ~KSLogoutProgressDataSource() = default;

    virtual std::vector<std::shared_ptr<KSApplication>>
    pendingApplicationsForLogoutProgressAlertViewController(
        const std::shared_ptr<KSLogoutProgressAlertViewController>& controller) = 0;
    // Bundle identifier to blocking tasks; none from a source that keeps no tasks.
    virtual std::optional<Value> debugBlockingTasksForLogoutProgressAlertViewController(
        const std::shared_ptr<KSLogoutProgressAlertViewController>& /*controller*/) {
        return std::nullopt;
    }
};
