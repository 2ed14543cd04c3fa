#pragma once

#include "graphics/Geometry.h"

#include <functional>

// What a host gives a floating video on screen: it places the video's view,
// runs the library's start, stop and rotation animations in its own window
// and answers taps. Frames are in the screen's fixed (portrait) reference
// space. Main thread only.
class HGPictureInPictureContentContainer {
public:
    using Completion = std::function<void(bool finished)>;
    using Handler = std::function<void()>;

    virtual ~HGPictureInPictureContentContainer() = default;

    // The view controller's preferred content size changed (a new aspect).
    virtual void preferredContentSizeDidChangeForPictureInPictureViewController() = 0;
    // The floating window is about to grow out of the application's own
    // video at `frame`: the host puts the content there and calls the handler.
    virtual void prepareStartAnimationWithInitialLayerFrameCompletionHandler(const Rect& frame,
                                                                             Handler completionHandler) = 0;
    // The host moves the content to its place, running `animationHandler` in
    // the same animation, then calls the completion.
    virtual void performStartAnimationWithAnimationHandlerCompletionHandler(Handler animationHandler,
                                                                            Completion completionHandler) = 0;
    // The content goes back into the application's video at `frame`.
    virtual void performStopAnimationWithFinalLayerFrameAnimationHandlerCompletionHandler(
        const Rect& frame, Handler animationHandler, Completion completionHandler) = 0;
    // The video turns: 0 a quarter turn by -pi/2, 1 by +pi/2, 3 a half turn
    // by +pi, anything else by -pi.
    virtual void performRotateAnimationWithRotationCompletionHandler(long rotation,
                                                                     Handler completionHandler) = 0;
    // A tap or a double tap on the content: whether the host took it.
    virtual bool handleTapGesture() = 0;
    virtual bool handleDoubleTapGesture() = 0;
};
