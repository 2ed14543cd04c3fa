#pragma once

#include "foundation/Object.h"

#include <cstdint>
#include <memory>

class TKColor;

// How a status bar is asked to look: its style, whether it is the legacy
// bar, the legibility style of its items and their colour. An immutable
// record. A request of a double-height style (TKStatusBar) is double
// height; every style draws over the content except the opaque
// black one (2). Requests compare by value.
class TKStatusBarStyleRequest final : public Object {
public:
    static constexpr std::int64_t kOpaqueBlackStyle = 2;

    TKStatusBarStyleRequest(std::int64_t style, bool legacy, std::int64_t legibilityStyle,
                            std::shared_ptr<const TKColor> foregroundColor);

    std::int64_t style() const { return _style; }
    bool isLegacy() const { return _legacy; }
    std::int64_t legibilityStyle() const { return _legibilityStyle; }
    const std::shared_ptr<const TKColor>& foregroundColor() const { return _foregroundColor; }

    bool isDoubleHeight() const;
    bool isTranslucent() const { return _style != kOpaqueBlackStyle; }

    // Colours compare by value; two requests without a colour are equal.
    friend bool operator==(const TKStatusBarStyleRequest& a, const TKStatusBarStyleRequest& b);

private:
    std::int64_t _style;
    bool _legacy;
    std::int64_t _legibilityStyle;
    std::shared_ptr<const TKColor> _foregroundColor;
};
