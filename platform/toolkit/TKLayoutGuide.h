#pragma once

#include "foundation/Object.h"
#include "graphics/Geometry.h"

class TKView;

// A rectangle of a view's space that takes part in layout without a view of
// its own. The owning view keeps its guides; a guide belongs to one view at a
// time, and to none once that view is gone. Main thread only.
class TKLayoutGuide : public Object {
public:
    // Not owned.
    TKView* owningView() const { return _owningView; }
    // In the owning view's coordinates.
    const Rect& layoutFrame() const { return _layoutFrame; }
    void setLayoutFrame(const Rect& frame) { _layoutFrame = frame; }

private:
    friend class TKView;

    TKView* _owningView = nullptr;
    Rect _layoutFrame;
};
