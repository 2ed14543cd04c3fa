#pragma once

#include "toolkit/TKView.h"

#include <memory>

// A copy of the picture the device shows while it starts: the maker's mark
// in the middle of an otherwise plain screen, white on black or black on
// white. Main thread only.
class KSUIOrvaneLogoView : public TKView {
public:
    static constexpr double kMarkDiameter = 80;

    KSUIOrvaneLogoView(const Rect& frame, bool white);

    bool isWhite() const { return _white; }
    void drawRect(const Rect& rect) override;

protected:
    bool _drawsContent() const override { return true; }

private:
    bool _white;
};
