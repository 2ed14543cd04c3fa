#pragma once

#include "toolkit/TKView.h"

#include <memory>
#include <string>

class TKImage;
class TKImageView;

// A thin light line, drawn from a cached image one point wide with one clear
// point above and below the line.
class KSHighlightView : public TKView {
public:
    // The alpha is clamped to 0 ... 1.
    static std::shared_ptr<KSHighlightView> withFrameHighlightAlphaHighlightHeight(const Rect& frame,
                                                                                 double highlightAlpha,
                                                                                 double highlightHeight);
    KSHighlightView(const Rect& frame, double highlightAlpha, double highlightHeight);

    double highlightAlpha() const { return _highlightAlpha; }
    double highlightHeight() const { return _highlightHeight; }

    void layoutSubviews() override;

private:
    std::shared_ptr<TKImageView> _highlight;
    double _highlightAlpha;
    double _highlightHeight;

    friend class KSHighlightViewTestApi;
    // The image for a line of that height and alpha, made once and kept in the
    // shell's persistent image cache under "highlight-<alpha>a-<height>h".
    static std::shared_ptr<TKImage> _highlightImageWithHeightAlpha(double height, double alpha);
    static std::string _highlightImageKey(double height, double alpha);
};
