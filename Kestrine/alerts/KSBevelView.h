#pragma once

#include "toolkit/TKView.h"

// The frame of a picture in an alert: a one-point dark line round it with a
// faint light line below. Not opaque. Main thread only.
class KSBevelView final : public TKView {
public:
    using TKView::TKView;

    void drawRect(const Rect& rect) override;

protected:
    bool _drawsContent() const override { return true; }
};
