#include "scenes/KSLayoutRole.h"

#include <array>
#include <string_view>
#include <vector>

namespace {

struct RoleNames {
    std::string_view key;
    std::string_view shortName;
};

constexpr std::array<RoleNames, 6> kRoleNames = {{
    {"undefined", "undefined"},
    {"KSLayoutBreadcrumbRole", "breadcrumb"},
    {"KSLayoutPrimaryRole", "primary"},
    {"KSLayoutSideRole", "side"},
    {"KSLayoutExternalInactivePrimaryRole", "externally-managed-primary"},
    {"KSLayoutExternalInactiveSideRole", "externally-managed-side"},
}};

const RoleNames* namesForRole(KSLayoutRole role) {
    const auto index = static_cast<std::int64_t>(role);
    return index >= 0 && index < static_cast<std::int64_t>(kRoleNames.size()) ? &kRoleNames[index] : nullptr;
}

// "none" for an empty mask; otherwise the names, which a mask of only
// undefined bits leaves empty.
std::string joinedOrNone(std::uint64_t mask, const std::vector<std::string_view>& names) {
    if (mask == 0) {
        return "none";
    }
    std::string joined;
    for (std::string_view name : names) {
        if (!joined.empty()) {
            joined += ", ";
        }
        joined += name;
    }
    return joined;
}

void enumerateRoles(std::int64_t first, std::int64_t last,
                    const std::function<void(KSLayoutRole role)>& block) {
    if (!block) {
        return;
    }
    for (std::int64_t role = first; role <= last; ++role) {
        block(static_cast<KSLayoutRole>(role));
    }
}

} // namespace

std::string KSStringFromLayoutRole(KSLayoutRole role) {
    const RoleNames* names = namesForRole(role);
    return std::string(names ? names->key : kRoleNames[0].key);
}

KSLayoutRole KSLayoutRoleFromString(std::string_view string) {
    KSLayoutRole found = KSLayoutRole::Undefined;
    KSEnumerateLayoutRoles([&](KSLayoutRole role) {
        if (namesForRole(role)->key == string) {
            found = role;
        }
    });
    return found;
}

bool KSLayoutRoleIsValid(KSLayoutRole role) {
    return KSLayoutRoleMaskForRole(role) != 0;
}

std::string KSLayoutRoleDescription(KSLayoutRole role) {
    const RoleNames* names = namesForRole(role);
    return names ? std::string(names->shortName) : std::string();
}

void KSEnumerateLocalLayoutRoles(const std::function<void(KSLayoutRole role)>& block) {
    enumerateRoles(1, 3, block);
}

void KSEnumerateExternalLayoutRoles(const std::function<void(KSLayoutRole role)>& block) {
    enumerateRoles(4, 5, block);
}

void KSEnumerateLayoutRoles(const std::function<void(KSLayoutRole role)>& block) {
    KSEnumerateLocalLayoutRoles(block);
    KSEnumerateExternalLayoutRoles(block);
}

KSLayoutRoleMask KSLayoutRoleMaskForRole(KSLayoutRole role) {
    const auto index = static_cast<std::int64_t>(role);
    return index >= 1 && index <= 5 ? KSLayoutRoleMask{1} << index : 0;
}

bool KSLayoutRoleMaskContainsRole(KSLayoutRoleMask mask, KSLayoutRole role) {
    const KSLayoutRoleMask bit = KSLayoutRoleMaskForRole(role);
    return bit != 0 && (mask & bit) != 0;
}

std::string KSLayoutRoleMaskDescription(KSLayoutRoleMask mask) {
    std::vector<std::string_view> names;
    KSEnumerateLayoutRoles([&](KSLayoutRole role) {
        if (KSLayoutRoleMaskContainsRole(mask, role)) {
            names.push_back(namesForRole(role)->shortName);
        }
    });
    return joinedOrNone(mask, names);
}

std::int64_t KSDisplayLayoutRoleForLayoutRole(KSLayoutRole role) {
    switch (role) {
    case KSLayoutRole::Primary:
        return 1;
    case KSLayoutRole::Side:
        return 2;
    default:
        return 0;
    }
}

std::string KSStringForLayoutAttributes(KSLayoutAttributes attributes) {
    std::vector<std::string_view> names;
    if (attributes & KSLayoutAttributePresentationAtAnySize) {
        names.push_back("trellisCapable");
    }
    if (attributes & KSLayoutAttributeDynamicResizing) {
        names.push_back("dynamicResizing");
    }
    return joinedOrNone(attributes, names);
}
