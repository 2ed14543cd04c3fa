#include "core/KSNowLocatingApps.h"

#include "applications/KSApplication.h"
#include "workspace/KSWorkspaceFunctions.h"

#include "dispatch/DispatchQueue.h"

#include <algorithm>

namespace {

bool contains(const std::vector<std::shared_ptr<KSApplication>>& applications,
              const std::shared_ptr<KSApplication>& application) {
    return std::find(applications.begin(), applications.end(), application) != applications.end();
}

} // namespace

void KSNowLocatingApps::add(const std::shared_ptr<KSApplication>& application) {
    KS_ASSERT_MAIN_THREAD();
    _applications.push_back(application);
}

void KSNowLocatingApps::remove(const std::shared_ptr<KSApplication>& application) {
    KS_ASSERT_MAIN_THREAD();
    std::erase(_applications, application);
}

void KSNowLocatingApps::didEnterForeground(const std::shared_ptr<KSApplication>& application) {
    KS_ASSERT_MAIN_THREAD();
    const std::vector<std::shared_ptr<KSApplication>> foreground = KSWorkspaceForegroundApplications();
    if (!contains(_applications, application) || !contains(foreground, application)) {
        return;
    }
    std::vector<std::shared_ptr<KSApplication>> reordered;
    std::vector<std::shared_ptr<KSApplication>> moved;
    for (const auto& listed : _applications) {
        if (!contains(foreground, listed)) {
            reordered.push_back(listed);
        } else if (listed != application && !contains(moved, listed)) {
            moved.push_back(listed);
        }
    }
    reordered.insert(reordered.end(), moved.begin(), moved.end());
    reordered.push_back(application);
    _applications = std::move(reordered);
}

std::shared_ptr<KSApplication> KSNowLocatingApps::leastRecentlyForeground() const {
    KS_ASSERT_MAIN_THREAD();
    const std::vector<std::shared_ptr<KSApplication>> foreground = KSWorkspaceForegroundApplications();
    for (const auto& listed : _applications) {
        if (!contains(foreground, listed)) {
            return listed;
        }
    }
    return nullptr;
}
