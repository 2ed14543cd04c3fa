#pragma once

#include "graphics/AffineTransform.h"
#include "graphics/Geometry.h"

#include <string>

// The orientation of the interface relative to the device held upright.
// Landscape right has the device's bottom (its home button) on the right of
// the interface; the interface is turned a quarter turn clockwise on the screen.
enum class TKInterfaceOrientation {
    Unknown = 0,
    Portrait = 1,
    PortraitUpsideDown = 2,
    LandscapeRight = 3,
    LandscapeLeft = 4,
};

// Orientation masks: one bit per orientation, 1 << orientation.
using TKInterfaceOrientationMask = unsigned long;
constexpr TKInterfaceOrientationMask TKInterfaceOrientationMaskPortrait = 1 << 1;
constexpr TKInterfaceOrientationMask TKInterfaceOrientationMaskPortraitUpsideDown = 1 << 2;
constexpr TKInterfaceOrientationMask TKInterfaceOrientationMaskLandscapeRight = 1 << 3;
constexpr TKInterfaceOrientationMask TKInterfaceOrientationMaskLandscapeLeft = 1 << 4;
constexpr TKInterfaceOrientationMask TKInterfaceOrientationMaskLandscape =
    TKInterfaceOrientationMaskLandscapeRight | TKInterfaceOrientationMaskLandscapeLeft;
constexpr TKInterfaceOrientationMask TKInterfaceOrientationMaskAll =
    TKInterfaceOrientationMaskPortrait | TKInterfaceOrientationMaskPortraitUpsideDown |
    TKInterfaceOrientationMaskLandscape;
constexpr TKInterfaceOrientationMask TKInterfaceOrientationMaskAllButUpsideDown =
    TKInterfaceOrientationMaskAll & ~TKInterfaceOrientationMaskPortraitUpsideDown;

// 1 to 4; anything else (0, or a stray integer) is not an orientation, and
// every helper below treats it as portrait without a turn.
bool TKInterfaceOrientationIsValid(TKInterfaceOrientation orientation);
// "Unknown", "Portrait", "PortraitUpsideDown", "LandscapeRight", "LandscapeLeft";
// "Invalid (n)" for a value outside the enumeration.
std::string TKInterfaceOrientationName(TKInterfaceOrientation orientation);
bool TKInterfaceOrientationIsPortrait(TKInterfaceOrientation orientation);
bool TKInterfaceOrientationIsLandscape(TKInterfaceOrientation orientation);

// The orientation's bit; 0 for an orientation that is not valid.
TKInterfaceOrientationMask
TKInterfaceOrientationMaskForInterfaceOrientation(TKInterfaceOrientation orientation);
bool TKInterfaceOrientationMaskContainsInterfaceOrientation(TKInterfaceOrientationMask mask,
                                                            TKInterfaceOrientation orientation);

// The turn of the interface from portrait: 0 for portrait, pi upside down,
// +pi/2 landscape right, -pi/2 landscape left, 0 for anything else.
double TKInterfaceOrientationAngle(TKInterfaceOrientation orientation);
// The turn that takes an interface in `from` to `to`: angle(to) - angle(from),
// in -3pi/2...3pi/2.
double TKInterfaceOrientationRotationAngle(TKInterfaceOrientation from, TKInterfaceOrientation to);
// The rotation by the orientation's angle (exact for quarter turns).
AffineTransform TKInterfaceOrientationTransform(TKInterfaceOrientation orientation);

// The portrait size as seen in the orientation: width and height swap in landscape.
Size TKSizeForInterfaceOrientation(const Size& portraitSize, TKInterfaceOrientation orientation);

// Rects between the fixed portrait space of a screen (whose portrait size is
// `portraitScreenSize`) and the space of the interface in an orientation,
// both with their origin at their own top left. The two are inverses.
Rect TKRectFromPortraitToInterfaceOrientation(const Rect& portraitRect, const Size& portraitScreenSize,
                                              TKInterfaceOrientation orientation);
Rect TKRectFromInterfaceOrientationToPortrait(const Rect& orientedRect, const Size& portraitScreenSize,
                                              TKInterfaceOrientation orientation);
