/*
 * Remembers, per application bundle identifier, the alert that the car shows in place of that
 * application. The setter writes one shared map and the getter reads it, so callers anywhere see
 * the same entries. No lock guards the map, and no alert is kept alive by it.
 */
#include "applications/KSApplicationAlertImpersonation.h"

#include "applications/KSApplication.h"

#include "foundation/InternalInconsistencyException.h"
#include "foundation/Object.h"
#include "foundation/SingletonRegistry.h"

#include <map>
#include <string>

namespace {

// The car's impersonating alerts by application bundle identifier.
class KSApplicationAlertImpersonators final : public Object {
public:
    static std::shared_ptr<KSApplicationAlertImpersonators> sharedInstance() {
        return SharedInstance<KSApplicationAlertImpersonators>::get(
            [] { return std::make_shared<KSApplicationAlertImpersonators>(); });
    }

    // Keyed by identifier and not by record, so an entry stays valid when the application's
    // KSApplication is replaced.
    std::map<std::string, std::weak_ptr<KSAlert>> alerts;
};

} // namespace

std::shared_ptr<KSAlert> KSApplicationAlertImpersonatorForWorkspaceType(const KSApplication& application,
                                                                         std::int64_t workspaceType) {
    if (workspaceType != kKSWorkspaceTypeCorvid) {
        return nullptr;
    }
    const auto& alerts = KSApplicationAlertImpersonators::sharedInstance()->alerts;
    const auto found = alerts.find(application.bundleIdentifier());
    // An entry whose alert is gone stays in the map; lock() then gives nullptr, the same answer as
    // for no entry.
    return found == alerts.end() ? nullptr : found->second.lock();
}

void KSApplicationSetAlertImpersonatorForWorkspaceType(const KSApplication& application,
                                                       const std::shared_ptr<KSAlert>& alert,
                                                       std::int64_t workspaceType) {
    if (workspaceType == kKSWorkspaceTypeMain || workspaceType == kKSWorkspaceTypeExternal) {
        return;
    }
    // Types 0 and 3 have returned by now, so type 1, for example, fails here.
    KS_ASSERT(workspaceType == kKSWorkspaceTypeCorvid,
              "Alerts impersonating apps at this time is only supported on Corvid.");
    auto& alerts = KSApplicationAlertImpersonators::sharedInstance()->alerts;
    if (alert) {
        alerts[application.bundleIdentifier()] = alert;
    } else {
        alerts.erase(application.bundleIdentifier());
    }
}
