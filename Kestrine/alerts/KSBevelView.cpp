/*
 * Paints the frame as three fills, each covering part of the one before, so their order matters.
 */
#include "alerts/KSBevelView.h"

#include "graphics/TKColor.h"
#include "graphics/TKGraphicsContext.h"
#include "graphics/TKGraphicsContextStack.h"

void KSBevelView::drawRect(const Rect&) {
    const auto context = TKGraphicsGetCurrentContext();
    if (!context) {
        return;
    }
    const Rect bounds = this->bounds();
    context->setFillColor(*TKColor::withWhiteAlpha(1, 0.15));
    context->fillRect(bounds);
    context->setFillColor(*TKColor::withRedGreenBlueAlpha(16.0 / 255, 28.0 / 255, 60.0 / 255, 1));
    context->fillRect({bounds.origin, {bounds.size.width, bounds.size.height - 1}});
    context->setFillColor(*TKColor::whiteColor());
    // For 10 by 10 bounds at the origin, white covers columns 1 to 8 and rows 1 to 7, leaving dark
    // edges and the faint row 9.
    context->fillRect({{bounds.origin.x + 1, bounds.origin.y + 1}, {bounds.size.width - 2, bounds.size.height - 3}});
}
