/*
 * Converts points and rectangles in layers, each built on the one below. At the bottom, the
 * frame-based functions turn, shift or scale by an explicit orientation and frame; the scene-based
 * ones take those two values from a scene's settings. Window and view functions go through the
 * toolkit's own point conversion, and the last four chain view, window, scene and device reference
 * space together. Point versions of the frame-based conversions wrap the point in an empty
 * rectangle, so the arithmetic lives in the rectangle versions alone. No state is kept between
 * calls.
 */
#include "scenes/KSCoordinateSpaceConversionUtilities.h"

#include "base/KSWindow.h"

#include "foundation/InternalInconsistencyException.h"
#include "toolkit/TKView.h"
#include "toolkit/TKWindow.h"
#include "welkin/WKProcess.h"
#include "welkin/WKScene.h"
#include "welkin/WKSSceneSettings.h"

#include <algorithm>
#include <cmath>

namespace {

// The shell's own scene keeps no up-to-date orientation in its settings.
bool isSystemApplicationScene(const WKScene& scene) {
    // A scene with no client process counts as an ordinary application scene.
    return scene.clientProcess() && scene.clientProcess()->isSystemApplicationProcess();
}

// The result is a borrowed pointer that doesn't keep the settings alive, so it is meant to be used
// at once and not stored. A null scene gives null before the assertion looks at it.
const WKSSceneSettings* settingsOfApplicationScene(const std::shared_ptr<WKScene>& scene) {
    if (!scene) return nullptr;
    KS_ASSERT(!isSystemApplicationScene(*scene),
              "Scene can't be of class WKSystemAppScene until we update their interface orientation accordingly!");
    return scene->settings().get();
}

// Value is deduced from the argument, so one template serves points and rectangles, and a missing
// scene or missing settings give the zero of that type. The conversion must take orientation,
// frame and value in that order, as the frame-based functions do; since those have distinct names
// and no overloads, they can be passed without a cast.
template <class Value, class Conversion>
Value overSceneSettings(const std::shared_ptr<WKScene>& scene, const Value& value, Conversion conversion) {
    const auto* settings = settingsOfApplicationScene(scene);
    return settings ? conversion(settings->interfaceOrientation(), settings->frame(), value) : Value{};
}

// A point is the origin of an empty rectangle.
Point pointOf(const Rect& rect) { return rect.origin; }
// The zero size matters: turning a rectangle that has extent makes a different corner its origin,
// while an empty one's origin is just the turned point.
Rect rectAt(const Point& point) { return Rect{point, Size{0, 0}}; }

// The signs are dropped so that a frame with a negative width or height still gives positive
// extents to scale by.
Size orientedSize(TKInterfaceOrientation orientation, const Size& frameSize) {
    const Size size = KSOrientedBoundsForFrameSize(orientation, frameSize).size;
    return Size{std::fabs(size.width), std::fabs(size.height)};
}

// A frame with no width or height gives 0 here instead of infinity or NaN.
double dividedOrZero(double value, double divisor) { return divisor == 0 ? 0 : value / divisor; }

// Accepts any two opposite corners in either order, because a conversion that turns the rectangle
// can swap which one is top left. Corners (10, 5) and (4, 9) give origin (4, 5) and size 6 by 4.
Rect cornersToRect(const Point& a, const Point& b) {
    return Rect::make(std::min(a.x, b.x), std::min(a.y, b.y), std::fabs(b.x - a.x), std::fabs(b.y - a.y));
}

// A null window and a window that isn't a KSWindow both end up as no scene, which the callers
// answer with zero.
std::shared_ptr<WKScene> sceneOfWindow(const std::shared_ptr<TKWindow>& window) {
    const auto shellWindow = std::dynamic_pointer_cast<KSWindow>(window);
    return shellWindow ? shellWindow->scene() : nullptr;
}

} // namespace

Rect KSOrientedBoundsForFrameSize(TKInterfaceOrientation orientation, const Size& size) {
    // A 400 by 800 frame has bounds of 800 by 400 in landscape. Any orientation that isn't
    // landscape, upside down included, keeps the size as it is.
    return TKInterfaceOrientationIsLandscape(orientation) ? Rect::make(0, 0, size.height, size.width)
                                                          : Rect::make(0, 0, size.width, size.height);
}

// --- Frame-based

Point KSConvertPointFromOrientedFrameToDeviceReferenceSpace(TKInterfaceOrientation orientation, const Rect& frame,
                                                            const Point& point) {
    return pointOf(KSConvertRectFromOrientedFrameToDeviceReferenceSpace(orientation, frame, rectAt(point)));
}

Point KSConvertPointFromDeviceReferenceSpaceToOrientedFrame(TKInterfaceOrientation orientation, const Rect& frame,
                                                            const Point& point) {
    return pointOf(KSConvertRectFromDeviceReferenceSpaceToOrientedFrame(orientation, frame, rectAt(point)));
}

// Turns first and shifts second. The turn works inside the frame's own area and needs its
// unswapped portrait size; only afterwards does the frame's origin place the result on the
// display. With a frame at (0, 400), a rectangle turned to origin (10, 20) ends at (10, 420).
Rect KSConvertRectFromOrientedFrameToDeviceReferenceSpace(TKInterfaceOrientation orientation, const Rect& frame,
                                                          const Rect& rect) {
    Rect result = TKRectFromInterfaceOrientationToPortrait(rect, frame.size, orientation);
    result.origin.x += frame.origin.x;
    result.origin.y += frame.origin.y;
    return result;
}

// Undoes the opposite conversion in reverse order, so the frame's origin comes off before the
// turn. Turning first would subtract the origin along the wrong axes in landscape.
Rect KSConvertRectFromDeviceReferenceSpaceToOrientedFrame(TKInterfaceOrientation orientation, const Rect& frame,
                                                          const Rect& rect) {
    Rect local = rect;
    local.origin.x -= frame.origin.x;
    local.origin.y -= frame.origin.y;
    return TKRectFromPortraitToInterfaceOrientation(local, frame.size, orientation);
}

Point KSConvertPointFromOrientedFrameToNormalizedSpace(TKInterfaceOrientation orientation, const Rect& frame,
                                                       const Point& point) {
    return pointOf(KSConvertRectFromOrientedFrameToNormalizedSpace(orientation, frame, rectAt(point)));
}

Point KSConvertPointFromNormalizedSpaceToOrientedFrame(TKInterfaceOrientation orientation, const Rect& frame,
                                                       const Point& point) {
    return pointOf(KSConvertRectFromNormalizedSpaceToOrientedFrame(orientation, frame, rectAt(point)));
}

// Only the frame's size counts, since an oriented frame's space starts at its own top left. For a
// 400 by 800 frame in landscape, a rectangle at (200, 100) sized 400 by 200 is divided by 800 and
// 400 and becomes origin (0.25, 0.25), size 0.5 by 0.5.
Rect KSConvertRectFromOrientedFrameToNormalizedSpace(TKInterfaceOrientation orientation, const Rect& frame,
                                                     const Rect& rect) {
    const Size bounds = orientedSize(orientation, frame.size);
    return Rect::make(dividedOrZero(rect.origin.x, bounds.width), dividedOrZero(rect.origin.y, bounds.height),
                      dividedOrZero(rect.size.width, bounds.width), dividedOrZero(rect.size.height, bounds.height));
}

// Multiplies by the same bounds the normalizing direction divides by, so the two must keep sharing
// orientedSize. A frame with no extent on an axis gives 0 there, and the original value can't be
// recovered.
Rect KSConvertRectFromNormalizedSpaceToOrientedFrame(TKInterfaceOrientation orientation, const Rect& frame,
                                                     const Rect& rect) {
    const Size bounds = orientedSize(orientation, frame.size);
    return Rect::make(rect.origin.x * bounds.width, rect.origin.y * bounds.height, rect.size.width * bounds.width,
                      rect.size.height * bounds.height);
}

// --- Scene-based: the frame-based conversion over the scene's settings

Point KSConvertPointFromSceneSpaceToDeviceReferenceSpace(const std::shared_ptr<WKScene>& scene, const Point& point) {
    // Orientation and frame are read at the time of the call, so a result is stale once the
    // scene's settings change.
    return overSceneSettings(scene, point, KSConvertPointFromOrientedFrameToDeviceReferenceSpace);
}

Point KSConvertPointFromDeviceReferenceSpaceToSceneSpace(const std::shared_ptr<WKScene>& scene, const Point& point) {
    return overSceneSettings(scene, point, KSConvertPointFromDeviceReferenceSpaceToOrientedFrame);
}

Rect KSConvertRectFromSceneSpaceToDeviceReferenceSpace(const std::shared_ptr<WKScene>& scene, const Rect& rect) {
    return overSceneSettings(scene, rect, KSConvertRectFromOrientedFrameToDeviceReferenceSpace);
}

Rect KSConvertRectFromDeviceReferenceSpaceToSceneSpace(const std::shared_ptr<WKScene>& scene, const Rect& rect) {
    return overSceneSettings(scene, rect, KSConvertRectFromDeviceReferenceSpaceToOrientedFrame);
}

Point KSConvertPointFromSceneSpaceToNormalizedSceneSpace(const std::shared_ptr<WKScene>& scene, const Point& point) {
    return overSceneSettings(scene, point, KSConvertPointFromOrientedFrameToNormalizedSpace);
}

Point KSConvertPointFromNormalizedSceneSpaceToSceneSpace(const std::shared_ptr<WKScene>& scene, const Point& point) {
    return overSceneSettings(scene, point, KSConvertPointFromNormalizedSpaceToOrientedFrame);
}

Rect KSConvertRectFromSceneSpaceToNormalizedSceneSpace(const std::shared_ptr<WKScene>& scene, const Rect& rect) {
    return overSceneSettings(scene, rect, KSConvertRectFromOrientedFrameToNormalizedSpace);
}

Rect KSConvertRectFromNormalizedSceneSpaceToSceneSpace(const std::shared_ptr<WKScene>& scene, const Rect& rect) {
    return overSceneSettings(scene, rect, KSConvertRectFromNormalizedSpaceToOrientedFrame);
}

// --- Windows and views

Point KSConvertPointFromWindowToScreenSpace(const std::shared_ptr<TKWindow>& window, const Point& point) {
    return window ? window->convertPointToScreen(point) : Point{};
}

Point KSConvertPointFromScreenSpaceToWindow(const std::shared_ptr<TKWindow>& window, const Point& point) {
    return window ? window->convertPointFromScreen(point) : Point{};
}

Rect KSConvertRectFromWindowToScreenSpace(const std::shared_ptr<TKWindow>& window, const Rect& rect) {
    if (!window) return Rect{};
    // Converts the top left and bottom right corners alone. That is enough while the window maps
    // to the screen by shifts, scales and quarter turns; any other angle would need all four
    // corners.
    return cornersToRect(window->convertPointToScreen(rect.origin),
                         window->convertPointToScreen(Point{rect.maxX(), rect.maxY()}));
}

Rect KSConvertRectFromScreenSpaceToWindow(const std::shared_ptr<TKWindow>& window, const Rect& rect) {
    if (!window) return Rect{};
    return cornersToRect(window->convertPointFromScreen(rect.origin),
                         window->convertPointFromScreen(Point{rect.maxX(), rect.maxY()}));
}

Point KSConvertPointFromViewToScreenSpace(const std::shared_ptr<TKView>& view, const Point& point) {
    // A null view and a view outside any window take the same early exit.
    const auto window = view ? view->window() : nullptr;
    if (!window) return Point{};
    // A null target view stands for the window's own space, which is what the next conversion
    // expects.
    return KSConvertPointFromWindowToScreenSpace(window, view->convertPointToView(point, nullptr));
}

Point KSConvertPointFromScreenSpaceToView(const std::shared_ptr<TKView>& view, const Point& point) {
    if (!view) return Point{};
    const auto window = view->window();
    // A view in no window doesn't return early: the zero point takes the place of the window
    // point, and the answer is wherever the view puts that point in its own space.
    const Point inWindow = window ? KSConvertPointFromScreenSpaceToWindow(window, point) : Point{};
    return view->convertPointFromView(inWindow, nullptr);
}

Rect KSConvertRectFromViewToScreenSpace(const std::shared_ptr<TKView>& view, const Rect& rect) {
    if (!view) return Rect{};
    // A missing window needs no check here, because the window conversion answers a null window
    // with the zero rectangle.
    return KSConvertRectFromWindowToScreenSpace(view->window(), view->convertRectToView(rect, nullptr));
}

Rect KSConvertRectFromScreenSpaceToView(const std::shared_ptr<TKView>& view, const Rect& rect) {
    if (!view) return Rect{};
    // Without a window the inner conversion gives the zero rectangle, which is then still
    // converted into the view's space.
    return view->convertRectFromView(KSConvertRectFromScreenSpaceToWindow(view->window(), rect), nullptr);
}

// Goes from the view to its window's screen space, which for a scene's window is the scene's
// space, and from there to the device. A non-null scene implies a non-null window, so the window
// can be used below without another check.
Point KSConvertPointFromViewToDeviceReferenceSpace(const std::shared_ptr<TKView>& view, const Point& point) {
    const auto window = view ? view->window() : nullptr;
    const auto scene = sceneOfWindow(window);
    if (!scene) return Point{};
    const Point inScene = KSConvertPointFromViewToScreenSpace(view, point);
    // The shell's scene has to branch off before the scene-based function, whose assertion would
    // refuse it. The window's orientation replaces the one in the settings, while the frame still
    // comes from them.
    if (isSystemApplicationScene(*scene)) {
        return KSConvertPointFromOrientedFrameToDeviceReferenceSpace(window->interfaceOrientation(),
                                                                     scene->settings()->frame(), inScene);
    }
    return KSConvertPointFromSceneSpaceToDeviceReferenceSpace(scene, inScene);
}

Point KSConvertPointFromDeviceReferenceSpaceToView(const std::shared_ptr<TKView>& view, const Point& point) {
    const auto window = view ? view->window() : nullptr;
    const auto scene = sceneOfWindow(window);
    if (!scene) return Point{};
    // Same choice as in the opposite direction, but made first, because the path now runs from the
    // device through the scene to the view.
    const Point inScene = isSystemApplicationScene(*scene)
                              ? KSConvertPointFromDeviceReferenceSpaceToOrientedFrame(
                                    window->interfaceOrientation(), scene->settings()->frame(), point)
                              : KSConvertPointFromDeviceReferenceSpaceToSceneSpace(scene, point);
    return KSConvertPointFromScreenSpaceToView(view, inScene);
}

Rect KSConvertRectFromViewToDeviceReferenceSpace(const std::shared_ptr<TKView>& view, const Rect& rect) {
    const auto window = view ? view->window() : nullptr;
    const auto scene = sceneOfWindow(window);
    if (!scene) return Rect{};
    const Rect inScene = KSConvertRectFromViewToScreenSpace(view, rect);
    // Both branches must treat the shell's scene as the point version does, or a rectangle and its
    // own origin would land in different places.
    if (isSystemApplicationScene(*scene)) {
        return KSConvertRectFromOrientedFrameToDeviceReferenceSpace(window->interfaceOrientation(),
                                                                    scene->settings()->frame(), inScene);
    }
    return KSConvertRectFromSceneSpaceToDeviceReferenceSpace(scene, inScene);
}

Rect KSConvertRectFromDeviceReferenceSpaceToView(const std::shared_ptr<TKView>& view, const Rect& rect) {
    const auto window = view ? view->window() : nullptr;
    const auto scene = sceneOfWindow(window);
    if (!scene) return Rect{};
    // Device to scene comes first, with the orientation source chosen by the kind of scene; the
    // view step after it is common to both.
    const Rect inScene = isSystemApplicationScene(*scene)
                             ? KSConvertRectFromDeviceReferenceSpaceToOrientedFrame(window->interfaceOrientation(),
                                                                                    scene->settings()->frame(), rect)
                             : KSConvertRectFromDeviceReferenceSpaceToSceneSpace(scene, rect);
    return KSConvertRectFromScreenSpaceToView(view, inScene);
}
