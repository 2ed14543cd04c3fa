/*
 * Forwards to private pause-cause helpers of KSLiveIconImageView, which makes this class a friend;
 * decltype(auto) keeps their exact return types.
 */
#pragma once

#include "icons/KSLiveIconImageView.h"

// What tests reach inside KSLiveIconImageView.
class KSLiveIconImageViewTestApi {
public:
    static decltype(auto) isPausedForCause(const KSLiveIconImageView& self, std::uint64_t causes) {
        return self._isPausedForCause(causes);
    }
    static decltype(auto) stringForPauseCause(std::uint64_t cause) {
        return KSLiveIconImageView::_stringForPauseCause(cause);
    }
};
