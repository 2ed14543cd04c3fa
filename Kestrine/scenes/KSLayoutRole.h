#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

// The places a display's layout gives to what it shows. The local roles
// (breadcrumb, primary, side) are the shell's own; the externally managed
// ones belong to displays another system drives.
enum class KSLayoutRole : std::int64_t {
    Undefined = 0,
    Breadcrumb = 1,
    Primary = 2,
    Side = 3,
    ExternalInactivePrimary = 4,
    ExternalInactiveSide = 5,
};

// A set of roles: bit 1 << role for each.
using KSLayoutRoleMask = std::uint64_t;

// Layout attributes of an element: bits that may be combined.
using KSLayoutAttributes = std::uint64_t;
inline constexpr KSLayoutAttributes KSLayoutAttributeNone = 0;
// May be shown at any size, beside another application.
inline constexpr KSLayoutAttributes KSLayoutAttributePresentationAtAnySize = 1;
inline constexpr KSLayoutAttributes KSLayoutAttributeDynamicResizing = 2;

// "KSLayoutPrimaryRole" and so on; "undefined" for a value beyond the roles.
// The keys under which transition contexts keep their entities.
std::string KSStringFromLayoutRole(KSLayoutRole role);
// The role whose string form is exactly `string`; Undefined for any other.
KSLayoutRole KSLayoutRoleFromString(std::string_view string);
// Roles 1 to 5.
bool KSLayoutRoleIsValid(KSLayoutRole role);
// "primary" and so on for 0 to 5; empty for a value beyond the roles, which has no name.
std::string KSLayoutRoleDescription(KSLayoutRole role);
// Roles 1, 2 and 3, in that order; an empty block is not called.
void KSEnumerateLocalLayoutRoles(const std::function<void(KSLayoutRole role)>& block);
// Roles 4 and 5, in that order; an empty block is not called.
void KSEnumerateExternalLayoutRoles(const std::function<void(KSLayoutRole role)>& block);
// Roles 1 to 5, in order; an empty block is not called.
void KSEnumerateLayoutRoles(const std::function<void(KSLayoutRole role)>& block);
// 1 << role for roles 1-5, else 0.
KSLayoutRoleMask KSLayoutRoleMaskForRole(KSLayoutRole role);
bool KSLayoutRoleMaskContainsRole(KSLayoutRoleMask mask, KSLayoutRole role);
// "none" for 0, or the short names of the roles in the mask joined by ", "
// (empty when it holds no role's bit).
std::string KSLayoutRoleMaskDescription(KSLayoutRoleMask mask);
// The role as the scene host's published layout numbers it: primary 1, side 2, any other 0.
std::int64_t KSDisplayLayoutRoleForLayoutRole(KSLayoutRole role);
// "none" for 0, or "trellisCapable" and "dynamicResizing" joined by ", "
// (empty when neither bit is set).
std::string KSStringForLayoutAttributes(KSLayoutAttributes attributes);
