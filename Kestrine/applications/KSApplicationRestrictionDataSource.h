#pragma once

#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

class KSApplication;

// What the restriction controller asks of the registry of applications while
// it works out which applications are restricted. Main thread only.
class KSApplicationRestrictionDataSource {
public:
    virtual ~KSApplicationRestrictionDataSource() = default;

    virtual std::shared_ptr<KSApplication>
    applicationWithBundleIdentifier(std::string_view bundleIdentifier) const = 0;
    virtual std::vector<std::shared_ptr<KSApplication>> allApplications() const = 0;
    virtual std::vector<std::string> allBundleIdentifiers() const = 0;
    // Internal and system applications that stay available whatever the restrictions.
    virtual std::vector<std::string> alwaysAvailableApplicationBundleIdentifiers() const = 0;
    // The device-management profiles changed: the visibility overrides are read again.
    virtual void noteNeedsToRefreshVisiblityOverrides() = 0;
    // Applications that hide their own icons through their visibility override.
    virtual std::set<std::string> bundleIdentifiersWithVisibilityOverrideHidden() = 0;
};
