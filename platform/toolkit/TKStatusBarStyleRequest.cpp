#include "toolkit/TKStatusBarStyleRequest.h"

#include "graphics/TKColor.h"

TKStatusBarStyleRequest::TKStatusBarStyleRequest(std::int64_t style, bool legacy, std::int64_t legibilityStyle,
                                                 std::shared_ptr<const TKColor> foregroundColor)
    : _style(style), _legacy(legacy), _legibilityStyle(legibilityStyle), _foregroundColor(std::move(foregroundColor)) {}
