#include "core/Kestrine.h"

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

void Kestrine::addNowLocatingApp(const std::shared_ptr<KSApplication>& application) {
    KS_ASSERT_MAIN_THREAD();
    _nowLocatingApps.push_back(application);
}

void Kestrine::removeNowLocatingApp(const std::shared_ptr<KSApplication>& application) {
    KS_ASSERT_MAIN_THREAD();
    std::erase(_nowLocatingApps, application);
}

void Kestrine::nowLocatingAppDidEnterForeground(const std::shared_ptr<KSApplication>& application) {
    KS_ASSERT_MAIN_THREAD();
    const std::vector<std::shared_ptr<KSApplication>> foreground = KSWorkspaceForegroundApplications();
    if (!contains(_nowLocatingApps, application) || !contains(foreground, application)) {
        return;
    }
    std::vector<std::shared_ptr<KSApplication>> reordered;
    std::vector<std::shared_ptr<KSApplication>> moved;
    for (const auto& listed : _nowLocatingApps) {
        if (!contains(foreground, listed)) {
            reordered.push_back(listed);
        } else if (listed != application && !contains(moved, listed)) {
            moved.push_back(listed);
        }
    }
    reordered.insert(reordered.end(), moved.begin(), moved.end());
    reordered.push_back(application);
    _nowLocatingApps = std::move(reordered);
}

std::shared_ptr<KSApplication> Kestrine::leastRecentlyForegroundLocatingApp() const {
    KS_ASSERT_MAIN_THREAD();
    const std::vector<std::shared_ptr<KSApplication>> foreground = KSWorkspaceForegroundApplications();
    for (const auto& listed : _nowLocatingApps) {
        if (!contains(foreground, listed)) {
            return listed;
        }
    }
    return nullptr;
}
