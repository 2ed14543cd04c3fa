#pragma once

#include "graphics/Geometry.h"
#include "graphics/InterfaceOrientation.h"

#include <memory>

class TKView;
class TKWindow;
class WKScene;

// Points and rectangles between the spaces the shell meets when it places
// things over scenes: a scene's own space (drawn in the interface
// orientation of its settings, from its own top left), the device reference
// space in which scene frames are given (the display's fixed portrait
// space), the normalized space of a scene (fractions of its bounds) and a
// view's or window's space. Plain value functions; nil inputs give the zero
// point or rectangle.

// The frame's size at the origin, width and height swapped in landscape.
Rect KSOrientedBoundsForFrameSize(TKInterfaceOrientation orientation, const Size& size);

// Frame-based: a frame in the device reference space, drawn in `orientation`.
Point KSConvertPointFromOrientedFrameToDeviceReferenceSpace(TKInterfaceOrientation orientation, const Rect& frame,
                                                            const Point& point);
Point KSConvertPointFromDeviceReferenceSpaceToOrientedFrame(TKInterfaceOrientation orientation, const Rect& frame,
                                                            const Point& point);
Rect KSConvertRectFromOrientedFrameToDeviceReferenceSpace(TKInterfaceOrientation orientation, const Rect& frame,
                                                          const Rect& rect);
Rect KSConvertRectFromDeviceReferenceSpaceToOrientedFrame(TKInterfaceOrientation orientation, const Rect& frame,
                                                          const Rect& rect);
Point KSConvertPointFromOrientedFrameToNormalizedSpace(TKInterfaceOrientation orientation, const Rect& frame,
                                                       const Point& point);
Point KSConvertPointFromNormalizedSpaceToOrientedFrame(TKInterfaceOrientation orientation, const Rect& frame,
                                                       const Point& point);
Rect KSConvertRectFromOrientedFrameToNormalizedSpace(TKInterfaceOrientation orientation, const Rect& frame,
                                                     const Rect& rect);
Rect KSConvertRectFromNormalizedSpaceToOrientedFrame(TKInterfaceOrientation orientation, const Rect& frame,
                                                     const Rect& rect);

// Scene-based: the frame-based ones over the scene's settings. The shell's
// own scene is refused (an assertion): the orientation in its settings is
// not kept up to date.
Point KSConvertPointFromSceneSpaceToDeviceReferenceSpace(const std::shared_ptr<WKScene>& scene, const Point& point);
Point KSConvertPointFromDeviceReferenceSpaceToSceneSpace(const std::shared_ptr<WKScene>& scene, const Point& point);
Rect KSConvertRectFromSceneSpaceToDeviceReferenceSpace(const std::shared_ptr<WKScene>& scene, const Rect& rect);
Rect KSConvertRectFromDeviceReferenceSpaceToSceneSpace(const std::shared_ptr<WKScene>& scene, const Rect& rect);
Point KSConvertPointFromSceneSpaceToNormalizedSceneSpace(const std::shared_ptr<WKScene>& scene, const Point& point);
Point KSConvertPointFromNormalizedSceneSpaceToSceneSpace(const std::shared_ptr<WKScene>& scene, const Point& point);
Rect KSConvertRectFromSceneSpaceToNormalizedSceneSpace(const std::shared_ptr<WKScene>& scene, const Rect& rect);
Rect KSConvertRectFromNormalizedSceneSpaceToSceneSpace(const std::shared_ptr<WKScene>& scene, const Rect& rect);

// A window's screen space (for a window of a scene, that scene's space).
Point KSConvertPointFromWindowToScreenSpace(const std::shared_ptr<TKWindow>& window, const Point& point);
Point KSConvertPointFromScreenSpaceToWindow(const std::shared_ptr<TKWindow>& window, const Point& point);
Rect KSConvertRectFromWindowToScreenSpace(const std::shared_ptr<TKWindow>& window, const Rect& rect);
Rect KSConvertRectFromScreenSpaceToWindow(const std::shared_ptr<TKWindow>& window, const Rect& rect);
Point KSConvertPointFromViewToScreenSpace(const std::shared_ptr<TKView>& view, const Point& point);
Point KSConvertPointFromScreenSpaceToView(const std::shared_ptr<TKView>& view, const Point& point);
Rect KSConvertRectFromViewToScreenSpace(const std::shared_ptr<TKView>& view, const Rect& rect);
Rect KSConvertRectFromScreenSpaceToView(const std::shared_ptr<TKView>& view, const Rect& rect);

// A view of a scene's window and the device reference space: through the
// window's scene (for the shell's own scene, through the window's interface
// orientation over the scene's frame). Zero for a view in no window or in a
// window without a scene.
Point KSConvertPointFromViewToDeviceReferenceSpace(const std::shared_ptr<TKView>& view, const Point& point);
Point KSConvertPointFromDeviceReferenceSpaceToView(const std::shared_ptr<TKView>& view, const Point& point);
Rect KSConvertRectFromViewToDeviceReferenceSpace(const std::shared_ptr<TKView>& view, const Rect& rect);
Rect KSConvertRectFromDeviceReferenceSpaceToView(const std::shared_ptr<TKView>& view, const Rect& rect);
