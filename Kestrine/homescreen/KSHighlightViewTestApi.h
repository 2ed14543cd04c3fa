/*
 * Forwards to the private static functions that build the image and its cache key, which the
 * friend declaration allows, so both can be called without making a view.
 */
#pragma once

#include "homescreen/KSHighlightView.h"

// What tests reach inside KSHighlightView.
class KSHighlightViewTestApi {
public:
    static decltype(auto) highlightImageWithHeightAlpha(double height, double alpha) {
        return KSHighlightView::_highlightImageWithHeightAlpha(height, alpha);
    }
    static decltype(auto) highlightImageKey(double height, double alpha) {
        return KSHighlightView::_highlightImageKey(height, alpha);
    }
};
