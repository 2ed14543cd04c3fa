/*
 * Shows a ring of small squares whose opacity falls from one to the next. Starting and stopping
 * only set the animating flag and the view's visibility, while drawRect paints the ring from the
 * style and the bounds.
 */
#include "toolkit/TKActivityIndicatorView.h"

#include "graphics/TKColor.h"
#include "graphics/TKGraphicsContext.h"
#include "graphics/TKGraphicsContextStack.h"

#include <cmath>
#include <numbers>

namespace {

constexpr int kSpokes = 12;

} // namespace

TKActivityIndicatorView::TKActivityIndicatorView(Style style)
    : TKView(Rect{{0, 0}, {style == Style::WhiteLarge ? 2 * kSide : kSide, style == Style::WhiteLarge ? 2 * kSide : kSide}}),
      _style(style) {
    // Matches the initial state: not animating, and hiding when stopped.
    setHidden(true);
}

void TKActivityIndicatorView::startAnimating() {
    _animating = true;
    setHidden(false);
}

void TKActivityIndicatorView::stopAnimating() {
    _animating = false;
    setHidden(_hidesWhenStopped);
}

void TKActivityIndicatorView::setHidesWhenStopped(bool hides) {
    _hidesWhenStopped = hides;
    // While animating, the new choice is only stored; stopAnimating applies it later.
    if (!_animating) {
        setHidden(hides);
    }
}

void TKActivityIndicatorView::drawRect(const Rect&) {
    const auto context = TKGraphicsGetCurrentContext();
    if (!context) {
        return;
    }
    const Rect bounds = this->bounds();
    const double radius = std::min(bounds.size.width, bounds.size.height) / 2;
    const Point centre{bounds.origin.x + bounds.size.width / 2, bounds.origin.y + bounds.size.height / 2};
    const double white = _style == Style::Gray ? 0.5 : 1;
    // For a 20-point side the radius is 10 and each square 2.5, with centres 7.5 from the middle,
    // so the squares stay inside the bounds.
    const double dot = radius / 4;
    // Each spoke a little fainter than the one before it.
    for (int spoke = 0; spoke < kSpokes; ++spoke) {
        const double angle = 2 * std::numbers::pi * spoke / kSpokes;
        const Point at{centre.x + std::cos(angle) * (radius - dot), centre.y + std::sin(angle) * (radius - dot)};
        // Opacity is 1 for spoke 0, 0.65 for spoke 6 and about 0.36 for spoke 11, so the last one
        // remains visible.
        context->setFillColor(*TKColor::withWhiteAlpha(white, 1.0 - 0.7 * spoke / kSpokes));
        context->fillRect({{at.x - dot / 2, at.y - dot / 2}, {dot, dot}});
    }
}
