#pragma once

#include "search/KSSearchEtceteraModes.h"

#include "graphics/Geometry.h"

#include <memory>

class KSSearchEtceteraLayoutView;
class KSViewControllerTransitionContext;
class TKView;
class TKViewControllerContextTransitioning;

// The nearest ancestor of `view`, starting with its superview, whose
// superview is `container`; none when `view` is the container or no such
// ancestor exists.
std::shared_ptr<TKView> KSSearchEtceteraAncestorThatIsASubviewOfView(const std::shared_ptr<TKView>& view,
                                                                     const std::shared_ptr<TKView>& container);
// A plain view of `view`'s bounds showing the view as drawn now (nothing for
// a view outside a window). Main thread only.
std::shared_ptr<TKView> KSSearchEtceteraSnapshotViewOfView(const std::shared_ptr<TKView>& view);
// `rect`, in `view`'s bounds space, in its screen's fixed (portrait)
// coordinates: the box of its corners; `rect` itself outside a window.
Rect KSSearchEtceteraScreenRectOfRectInView(const Rect& rect, const TKView& view);
// The other way: a rect in the screen's fixed coordinates in `view`'s bounds space.
Rect KSSearchEtceteraRectInViewOfScreenRect(const Rect& rect, const TKView& view);
// How every search animator starts: the context must be the shell's and its
// container a layout view (both programming errors otherwise); a transition
// to the layout view's own mode completes at once, and one not animated sets
// the mode and completes. Answers whether the animator still has to animate.
bool KSSearchEtceteraBeginTransition(const std::shared_ptr<TKViewControllerContextTransitioning>& context,
                                     KSSearchEtceteraViewControllerModes destinationMode,
                                     std::shared_ptr<KSViewControllerTransitionContext>& shellContext,
                                     std::shared_ptr<KSSearchEtceteraLayoutView>& layoutView);
