#pragma once

#include "foundation/Value.h"
#include "graphics/Geometry.h"

#include <string_view>

// Posted on the default notification centre before the software keyboard's
// frame changes (it slides in, out or resizes). The user info holds, under
// TKKeyboardFrameEndUserInfoKey, the frame it ends at in the main screen's
// coordinates as a dictionary of "x", "y", "width" and "height", and under
// TKKeyboardAnimationDurationUserInfoKey the duration of its move in seconds.
// A keyboard that has slid off has its top edge at the screen's height.
inline constexpr std::string_view TKKeyboardWillChangeFrameNotification = "TKKeyboardWillChangeFrameNotification";
// Posted before the keyboard slides away, and before it turns with its window;
// their user info has the same keys as a frame change.
inline constexpr std::string_view TKKeyboardDidShowNotification = "TKKeyboardDidShowNotification";
inline constexpr std::string_view TKKeyboardWillHideNotification = "TKKeyboardWillHideNotification";
inline constexpr std::string_view TKKeyboardWillRotateNotification = "TKKeyboardWillRotateNotification";
inline constexpr std::string_view TKKeyboardFrameEndUserInfoKey = "TKKeyboardFrameEndUserInfoKey";
// True when the keyboard moves because its window rotates.
inline constexpr std::string_view TKKeyboardFromRotationUserInfoKey = "TKKeyboardFromRotationUserInfoKey";
inline constexpr std::string_view TKKeyboardAnimationDurationUserInfoKey = "TKKeyboardAnimationDurationUserInfoKey";

// The frame under TKKeyboardFrameEndUserInfoKey of such a notification's user info.
inline Rect TKKeyboardFrameEndFromUserInfo(const Value& userInfo) {
    const Value& frame = userInfo[TKKeyboardFrameEndUserInfoKey];
    return Rect::make(frame["x"].doubleValue(), frame["y"].doubleValue(), frame["width"].doubleValue(),
                      frame["height"].doubleValue());
}
