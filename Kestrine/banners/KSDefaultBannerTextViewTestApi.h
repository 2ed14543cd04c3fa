/*
 * Static forwarders that give tests the private fonts, composed title and frame calculations of
 * the text view, which names this class as a friend. They hold no state: each passes its arguments
 * straight on, so a test sees the same values the view itself computes.
 */
#pragma once

#include "banners/KSDefaultBannerTextView.h"

// What tests reach inside KSDefaultBannerTextView.
class KSDefaultBannerTextViewTestApi {
public:
    static decltype(auto) secondaryTextFont() { return KSDefaultBannerTextView::_secondaryTextFont(); }
    static decltype(auto) defaultRelevanceDateFont() {
        return KSDefaultBannerTextView::_defaultRelevanceDateFont();
    }
    // decltype(auto) keeps the const reference the view returns; plain auto would hand back a new
    // shared_ptr instead.
    static decltype(auto) primaryTextAttributedString(const KSDefaultBannerTextView& self) {
        return self._primaryTextAttributedString();
    }
    static decltype(auto) primaryTextBaselineForBounds(const KSDefaultBannerTextView& self,
                                                       const Rect& bounds) {
        return self._primaryTextBaselineForBounds(bounds);
    }
    static decltype(auto) primaryTextRectForBounds(const KSDefaultBannerTextView& self, const Rect& bounds) {
        return self._primaryTextRectForBounds(bounds);
    }
    static decltype(auto) subtitleTextRectForBounds(const KSDefaultBannerTextView& self, const Rect& bounds) {
        return self._subtitleTextRectForBounds(bounds);
    }
    static decltype(auto) secondaryTextRectForBoundsText(const KSDefaultBannerTextView& self,
                                                         const Rect& bounds, const TKAttributedString* text) {
        return self._secondaryTextRectForBoundsText(bounds, text);
    }
};
