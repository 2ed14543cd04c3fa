#pragma once

#include "toolkit/TKPropertyAnimating.h"
#include "toolkit/TKView.h"

#include <memory>

// A still picture of an application that an animation moves, scales and
// fades in place of its live scene. It never takes touches. Only the zoom
// views' own builders make them. Its depth animates inside a view animation.
class KSZoomView : public TKView, public TKPropertyAnimating {
public:
    // The picture of an application with nothing to show: black, of the frame's size.
    static std::shared_ptr<KSZoomView> blackZoomViewWithFrame(const Rect& frame);

protected:
    struct ConstructionToken {
        explicit ConstructionToken() = default;
    };

public:
    KSZoomView(ConstructionToken, const Rect& frame);

private:
    // "zPosition" too.
    bool _shouldAnimatePropertyWithKey(const std::string& key) const override;
};
