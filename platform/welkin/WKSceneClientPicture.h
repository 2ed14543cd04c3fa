#pragma once

#include "graphics/Geometry.h"
#include "graphics/InterfaceOrientation.h"

#include <memory>
#include <string>
#include <string_view>

class TKColor;
class TKPixelSurface;
struct ApplicationScreen;

// The pictures a simulated application draws into its scene, so that what
// is on screen can be told apart: the whole scene in the application's own
// colour with its name and the number of the frame, and a status bar as a
// dark band along the top of the interface; an application with screens
// draws the one it is on, with its button. Each surface covers the scene's
// frame in the display's fixed portrait space at `scale` pixels per point;
// the interface is turned into it for `orientation`. nullptr (logged) for a
// frame size that makes no pixels. `reuse`, when given, is a surface that no
// one else holds: when it has the frame's size it is cleared and drawn into
// again instead of a new one being made.
class WKSceneClientPicture {
public:
    // The status bar's height in points.
    static constexpr double kStatusBarHeight = 20;

    // A colour of its own for each application, the same on every run:
    // opaque, in whole 8-bit steps.
    static std::shared_ptr<const TKColor> colorForBundleIdentifier(std::string_view bundleIdentifier);

    static std::shared_ptr<TKPixelSurface> contentSurface(const Size& frameSize, double scale,
                                                          TKInterfaceOrientation orientation,
                                                          const TKColor& color, const std::string& name,
                                                          long frameNumber,
                                                          std::shared_ptr<TKPixelSurface> reuse = nullptr,
                                                          bool reuseShowsThisPicture = false);
    // One of the application's screens (ApplicationBehavior::screens) in its
    // colour: the title and the message, then the button near the bottom.
    static std::shared_ptr<TKPixelSurface> screenSurface(const Size& frameSize, double scale,
                                                         TKInterfaceOrientation orientation,
                                                         const TKColor& color,
                                                         const ApplicationScreen& screen);
    // Where a screen's button lies in the interface of that size, in points;
    // a tap inside it moves on.
    static Rect buttonFrameForInterfaceSize(const Size& interfaceSize);
    // A point of the portrait frame in the interface turned for `orientation`.
    static Point interfacePointForFramePoint(const Point& point, const Size& frameSize,
                                             TKInterfaceOrientation orientation);
    // Transparent but for the band; a way back, when it has a title, is
    // drawn below its left end as "◀ Title".
    static std::shared_ptr<TKPixelSurface> statusBarSurface(const Size& frameSize, double scale,
                                                            TKInterfaceOrientation orientation,
                                                            const std::string& breadcrumbTitle = {},
                                                            std::shared_ptr<TKPixelSurface> reuse = nullptr);
    // Where the way back lies in the interface of that size, in points.
    static Rect breadcrumbFrameForInterfaceSize(const Size& interfaceSize);
};
