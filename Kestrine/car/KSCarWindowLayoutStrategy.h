#pragma once

#include "base/KSWindowLayoutStrategy.h"

#include "foundation/Object.h"
#include "graphics/Geometry.h"

#include <cstdint>
#include <memory>

class KSCorvidSessionConfiguring;

// The kinds of window on a car screen.
enum class KSCarWindowLayout : std::uint64_t {
    Content = 1,    // beside the status bar, where it is
    NowPlaying = 2, // the same size, at the origin, clipped
    Alert = 3,      // the same size, at the origin
    FullScreen = 4, // the whole screen, clipped
};

// Places a car window: the car status bar runs down the driver's side, 44
// points wide, and content windows stand beside it.
class KSCarWindowLayoutStrategy : public Object, public KSWindowLayoutStrategy {
public:
    static constexpr double kStatusBarWidth = 44;

    // The configuration is required.
    static std::shared_ptr<KSCarWindowLayoutStrategy>
    strategyWithConfigurationLayout(std::shared_ptr<KSCorvidSessionConfiguring> configuration,
                                    KSCarWindowLayout layout);
    KSCarWindowLayoutStrategy(std::shared_ptr<KSCorvidSessionConfiguring> configuration,
                              KSCarWindowLayout layout);

    // Left 44 for a left-hand drive car, right 44 for a right-hand drive one.
    static EdgeInsets statusBarEdgeInsetsForConfiguration(const KSCorvidSessionConfiguring* configuration);

    KSCarWindowLayout layout() const { return _layout; }
    // The frame in the bounds of `screenBounds`.
    Rect frameForScreenBounds(const Rect& screenBounds) const;

    Rect frameForWindow(const KSWindow& window) const override;
    bool shouldClipForWindow(const KSWindow& window) const override;

private:
    bool _isLayoutBoundsOnly() const {
        return _layout == KSCarWindowLayout::NowPlaying || _layout == KSCarWindowLayout::Alert;
    }

    const std::shared_ptr<KSCorvidSessionConfiguring> _configuration;
    const KSCarWindowLayout _layout;
};
