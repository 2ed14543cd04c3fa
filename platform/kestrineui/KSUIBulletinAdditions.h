#pragma once

#include "tidings/TDBulletin.h"

#include <algorithm>
#include <optional>
#include <vector>

// What the shell UI library reads of a bulletin beyond its fields.

// The default action, unless a lock-screen plug-in carries it out.
inline std::optional<TDBulletinAction> ks_nonPluginDefaultAction(const TDBulletin& bulletin) {
    if (!bulletin.defaultAction || bulletin.defaultAction->pluginAction)
        return std::nullopt;
    return bulletin.defaultAction;
}

// The supplementary actions a compact presentation (a banner, a row) has
// room for: the first two.
inline std::vector<TDBulletinAction> ks_minimalSupplementaryActions(const TDBulletin& bulletin) {
    const auto& actions = bulletin.supplementaryActions;
    return {actions.begin(),
            actions.begin() + static_cast<std::ptrdiff_t>(std::min<std::size_t>(2, actions.size()))};
}

inline bool ks_shouldSuppressMessageForPrivacy(const TDBulletin& bulletin) {
    return bulletin.suppressesMessageForPrivacy;
}
