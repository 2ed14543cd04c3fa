/*
 * Builds the request, leaves the double-height test to TKStatusBar, and compares two requests
 * member by member.
 */
#include "toolkit/TKStatusBarStyleRequest.h"

#include "graphics/TKColor.h"
#include "toolkit/TKStatusBar.h"

TKStatusBarStyleRequest::TKStatusBarStyleRequest(std::int64_t style, bool legacy, std::int64_t legibilityStyle,
                                                 std::shared_ptr<const TKColor> foregroundColor)
    : _style(style), _legacy(legacy), _legibilityStyle(legibilityStyle), _foregroundColor(std::move(foregroundColor)) {}

bool TKStatusBarStyleRequest::isDoubleHeight() const {
    return TKStatusBar::isDoubleHeightStyle(static_cast<long>(_style));
}

bool operator==(const TKStatusBarStyleRequest& a, const TKStatusBarStyleRequest& b) {
    // Equal pointers cover both a shared colour and two absent ones. Past that, both must exist
    // before either is dereferenced, so a colour against none is unequal.
    const bool sameColor = a._foregroundColor == b._foregroundColor ||
                           (a._foregroundColor && b._foregroundColor && *a._foregroundColor == *b._foregroundColor);
    return a._style == b._style && a._legacy == b._legacy && a._legibilityStyle == b._legibilityStyle && sameColor;
}
