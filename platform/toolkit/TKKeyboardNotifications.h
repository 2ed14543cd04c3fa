#pragma once

#include "foundation/Value.h"
#include "graphics/Geometry.h"
#include "toolkit/TKViewAnimation.h"

#include <string_view>

// Posted on the default notification centre before the software keyboard's
// frame changes (it slides in, out or resizes). The user info holds, under
// TKKeyboardFrameEndUserInfoKey, the frame it ends at in the main screen's
// coordinates as a dictionary of "x", "y", "width" and "height", and under
// TKKeyboardAnimationDurationUserInfoKey the duration of its move in seconds.
// A keyboard that has slid off has its top edge at the screen's height.
inline constexpr std::string_view TKKeyboardWillChangeFrameNotification = "TKKeyboardWillChangeFrameNotification";
// Posted by the software keyboard before it slides in and before it slides
// away (TKKeyboardWillHideNotification), and before it turns with its window;
// their user info has the same keys as a frame change, and the keyboard's
// own posts add the curve of its slide under TKKeyboardAnimationCurveUserInfoKey.
inline constexpr std::string_view TKKeyboardWillShowNotification = "TKKeyboardWillShowNotification";
inline constexpr std::string_view TKKeyboardDidShowNotification = "TKKeyboardDidShowNotification";
inline constexpr std::string_view TKKeyboardWillHideNotification = "TKKeyboardWillHideNotification";
inline constexpr std::string_view TKKeyboardWillRotateNotification = "TKKeyboardWillRotateNotification";
inline constexpr std::string_view TKKeyboardFrameEndUserInfoKey = "TKKeyboardFrameEndUserInfoKey";
// True when the keyboard moves because its window rotates.
inline constexpr std::string_view TKKeyboardFromRotationUserInfoKey = "TKKeyboardFromRotationUserInfoKey";
inline constexpr std::string_view TKKeyboardAnimationDurationUserInfoKey = "TKKeyboardAnimationDurationUserInfoKey";
// The curve as a number (TKViewAnimationOptions shifted down by 16: 0 ease in
// and out, 1 ease in, 2 ease out, 3 linear).
inline constexpr std::string_view TKKeyboardAnimationCurveUserInfoKey = "TKKeyboardAnimationCurveUserInfoKey";

// The frame under TKKeyboardFrameEndUserInfoKey of such a notification's user info.
inline Rect TKKeyboardFrameEndFromUserInfo(const Value& userInfo) {
    const Value& frame = userInfo[TKKeyboardFrameEndUserInfoKey];
    return Rect::make(frame["x"].doubleValue(), frame["y"].doubleValue(), frame["width"].doubleValue(),
                      frame["height"].doubleValue());
}

// The animation options that move with the keyboard: its curve from the user info (ease in and out without one).
inline TKViewAnimationOptions TKKeyboardAnimationCurveOptionsFromUserInfo(const Value& userInfo) {
    const auto curve = userInfo[TKKeyboardAnimationCurveUserInfoKey].asInteger().value_or(0);
    return curve >= 0 && curve <= 3 ? static_cast<TKViewAnimationOptions>(curve) << 16
                                    : TKViewAnimationOptionCurveEaseInOut;
}
