/*
 * Derives mask bits, angles, rotations, sizes and rect conversions from an interface orientation.
 * The portrait and landscape predicates define which values are valid, and the mask helpers rely
 * on that before shifting. The angle feeds a rotation, which OrientedToPortrait() places between
 * two translations; one rect conversion applies that transform and the other its inverse. The
 * functions keep no state.
 */
#include "graphics/InterfaceOrientation.h"

#include <numbers>

bool TKInterfaceOrientationIsValid(TKInterfaceOrientation orientation) {
    return TKInterfaceOrientationIsPortrait(orientation) || TKInterfaceOrientationIsLandscape(orientation);
}

std::string TKInterfaceOrientationName(TKInterfaceOrientation orientation) {
    switch (orientation) {
    case TKInterfaceOrientation::Unknown:
        return "Unknown";
    case TKInterfaceOrientation::Portrait:
        return "Portrait";
    case TKInterfaceOrientation::PortraitUpsideDown:
        return "PortraitUpsideDown";
    case TKInterfaceOrientation::LandscapeRight:
        return "LandscapeRight";
    case TKInterfaceOrientation::LandscapeLeft:
        return "LandscapeLeft";
    }
    // Reached only by integers outside the enumeration, since each named value returns above.
    return "Invalid (" + std::to_string(static_cast<int>(orientation)) + ")";
}

bool TKInterfaceOrientationIsPortrait(TKInterfaceOrientation orientation) {
    return orientation == TKInterfaceOrientation::Portrait ||
           orientation == TKInterfaceOrientation::PortraitUpsideDown;
}

bool TKInterfaceOrientationIsLandscape(TKInterfaceOrientation orientation) {
    return orientation == TKInterfaceOrientation::LandscapeRight ||
           orientation == TKInterfaceOrientation::LandscapeLeft;
}

TKInterfaceOrientationMask
TKInterfaceOrientationMaskForInterfaceOrientation(TKInterfaceOrientation orientation) {
    // Checked before the shift: Unknown would otherwise yield bit 1 << 0, and a negative or very
    // large value would make the shift undefined. LandscapeRight, 3, yields 8.
    if (!TKInterfaceOrientationIsValid(orientation)) {
        return 0;
    }
    return TKInterfaceOrientationMask{1} << static_cast<int>(orientation);
}

bool TKInterfaceOrientationMaskContainsInterfaceOrientation(TKInterfaceOrientationMask mask,
                                                            TKInterfaceOrientation orientation) {
    TKInterfaceOrientationMask bit = TKInterfaceOrientationMaskForInterfaceOrientation(orientation);
    // An invalid orientation has no bit, so it is in no mask, not even one whose lowest bit is
    // set.
    return bit != 0 && (mask & bit) != 0;
}

double TKInterfaceOrientationAngle(TKInterfaceOrientation orientation) {
    switch (orientation) {
    case TKInterfaceOrientation::PortraitUpsideDown:
        return std::numbers::pi;
    case TKInterfaceOrientation::LandscapeRight:
        return std::numbers::pi / 2;
    case TKInterfaceOrientation::LandscapeLeft:
        return -std::numbers::pi / 2;
    case TKInterfaceOrientation::Unknown:
    case TKInterfaceOrientation::Portrait:
        break;
    }
    // Stray integers match no case and end here too, so they get no turn, like Unknown and
    // Portrait.
    return 0;
}

double TKInterfaceOrientationRotationAngle(TKInterfaceOrientation from, TKInterfaceOrientation to) {
    // The difference is not wrapped to the shorter way round: from LandscapeLeft to
    // PortraitUpsideDown it is pi + pi/2 = 3pi/2, not -pi/2.
    return TKInterfaceOrientationAngle(to) - TKInterfaceOrientationAngle(from);
}

AffineTransform TKInterfaceOrientationTransform(TKInterfaceOrientation orientation) {
    return AffineTransform::makeRotation(TKInterfaceOrientationAngle(orientation));
}

Size TKSizeForInterfaceOrientation(const Size& portraitSize, TKInterfaceOrientation orientation) {
    if (TKInterfaceOrientationIsLandscape(orientation)) {
        return {portraitSize.height, portraitSize.width};
    }
    return portraitSize;
}

namespace {

// Oriented space to portrait space: the interface turns about its centre,
// which sits on the centre of the screen.
AffineTransform OrientedToPortrait(const Size& portraitScreenSize, TKInterfaceOrientation orientation) {
    Size orientedSize = TKSizeForInterfaceOrientation(portraitScreenSize, orientation);
    // The steps apply left to right: oriented centre to the origin, turn, then origin to the
    // portrait centre. The two centres differ in landscape. On a 320 by 480 screen in
    // LandscapeRight, (0, 0) goes to (-240, -160), turns to (160, -240) and lands on (320, 0), the
    // portrait top right.
    return AffineTransform::makeTranslation(-orientedSize.width / 2, -orientedSize.height / 2)
        .concat(TKInterfaceOrientationTransform(orientation))
        .concat(
            AffineTransform::makeTranslation(portraitScreenSize.width / 2, portraitScreenSize.height / 2));
}

} // namespace

Rect TKRectFromPortraitToInterfaceOrientation(const Rect& portraitRect, const Size& portraitScreenSize,
                                              TKInterfaceOrientation orientation) {
    // The linear part is a pure rotation with determinant 1, so invert() does not take its
    // unchanged path. On that 320 by 480 screen in LandscapeRight, the portrait top strip {{0, 0},
    // {320, 20}} becomes the left strip {{0, 0}, {20, 320}}.
    return OrientedToPortrait(portraitScreenSize, orientation).invert().applyToRect(portraitRect);
}

Rect TKRectFromInterfaceOrientationToPortrait(const Rect& orientedRect, const Size& portraitScreenSize,
                                              TKInterfaceOrientation orientation) {
    // Orientations turn by whole quarters, so the bounding box from applyToRect() is the turned
    // rect itself, with no added margin.
    return OrientedToPortrait(portraitScreenSize, orientation).applyToRect(orientedRect);
}
