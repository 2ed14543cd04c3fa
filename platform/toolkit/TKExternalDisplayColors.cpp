/*
 * Builds the teal on first use and shares that one colour from then on.
 */
#include "toolkit/TKExternalDisplayColors.h"

#include "graphics/TKColor.h"

std::shared_ptr<const TKColor> TKExternalDisplayTealColor() {
    static const std::shared_ptr<const TKColor> teal = TKColor::withRedGreenBlueAlpha(0.0, 0.6, 0.62, 1.0);
    return teal;
}
