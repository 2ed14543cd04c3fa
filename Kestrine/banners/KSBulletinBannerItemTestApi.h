/*
 * Forwards tests to the item's private choice of default action and to the running of an action,
 * which has the same effects as a press on the banner.
 */
#pragma once

#include "banners/KSBulletinBannerItem.h"

// What tests reach inside KSBulletinBannerItem.
class KSBulletinBannerItemTestApi {
public:
    static decltype(auto) defaultBBAction(const KSBulletinBannerItem& self) {
        return self._defaultBBAction();
    }
    static decltype(auto) runBannerAction(const KSBulletinBannerItem& self,
                                          const std::optional<TDBulletinAction>& action,
                                          const Value& parameters) {
        return self._runBannerAction(action, parameters);
    }
};
