/*
 * Forwards to the two private overlay functions of KSIconImageView, which it may call as a friend;
 * decltype(auto) passes their return types through unchanged.
 */
#pragma once

#include "icons/KSIconImageView.h"

// What tests reach inside KSIconImageView.
class KSIconImageViewTestApi {
public:
    static decltype(auto) iconBasicOverlayImageForFormat(int format) {
        return KSIconImageView::_iconBasicOverlayImageForFormat(format);
    }
    static decltype(auto) iconSquareOverlayImageForFormat(int format) {
        return KSIconImageView::_iconSquareOverlayImageForFormat(format);
    }
};
