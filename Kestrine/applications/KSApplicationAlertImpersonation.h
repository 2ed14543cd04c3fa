#pragma once

#include <cstdint>
#include <memory>

class KSAlert;
class KSApplication;

// The workspace kinds an alert can stand in for an application on.
inline constexpr std::int64_t kKSWorkspaceTypeMain = 0;
inline constexpr std::int64_t kKSWorkspaceTypeCorvid = 2;
inline constexpr std::int64_t kKSWorkspaceTypeExternal = 3;

// The alert recorded as impersonating the application on a workspace of the
// type, or nullptr. Only the car workspace (type 2) keeps one: the car shows
// the alert instead of a scene of the application. Held weakly. Main thread
// only.
std::shared_ptr<KSAlert> KSApplicationAlertImpersonatorForWorkspaceType(const KSApplication& application,
                                                                         std::int64_t workspaceType);
// Records the alert (nullptr removes it). Types 0 and 3 are ignored; any
// other type but 2 is a programming error.
void KSApplicationSetAlertImpersonatorForWorkspaceType(const KSApplication& application,
                                                       const std::shared_ptr<KSAlert>& alert,
                                                       std::int64_t workspaceType);
