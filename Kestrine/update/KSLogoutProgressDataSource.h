#pragma once

#include <memory>
#include <vector>

class KSApplication;
class KSLogoutProgressAlertViewController;

// What the logout progress alert shows: the applications still saving.
class KSLogoutProgressDataSource {
public:
    virtual ~KSLogoutProgressDataSource() = default;

    virtual std::vector<std::shared_ptr<KSApplication>>
    pendingApplicationsForLogoutProgressAlertViewController(
        const std::shared_ptr<KSLogoutProgressAlertViewController>& controller) = 0;
};
