#pragma once

#include "toolkit/TKView.h"

// A plain view whose depth (its layer's z position) animates like its other
// properties when changed inside a view animation block. Main thread only.
class KSZoomableView : public TKView {
public:
    using TKView::TKView;

    double zPosition() const;
    void setZPosition(double zPosition) { setZPositionOfView(*this, zPosition); }
    // The same for any view's layer.
    static void setZPositionOfView(TKView& view, double zPosition);
};
