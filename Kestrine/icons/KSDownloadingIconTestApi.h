/*
 * Forwards to KSDownloadingIcon's private darkening step, which it can reach as a friend of that
 * class.
 */
#pragma once

#include "icons/KSDownloadingIcon.h"

// What tests reach inside KSDownloadingIcon.
class KSDownloadingIconTestApi {
public:
    static decltype(auto) darkenedIconImageForImage(const std::shared_ptr<TKImage>& image) {
        return KSDownloadingIcon::_darkenedIconImageForImage(image);
    }
};
