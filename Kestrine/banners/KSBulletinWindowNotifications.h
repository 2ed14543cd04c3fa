#pragma once

#include "foundation/Value.h"
#include "graphics/Geometry.h"

#include <string>
#include <string_view>

// Posted in process by the banner container as a banner is about to come
// down or go away. The user info holds the presentation animator (an object
// that answers the transition duration also without a transition context)
// and, on presentation, the banner's frame in screen coordinates.
inline constexpr std::string_view KSBulletinWindowWillPresentBulletinNotification =
    "KSBulletinWindowWillPresentBulletinNotification";
inline constexpr std::string_view KSBulletinWindowWillDismissBulletinNotification =
    "KSBulletinWindowWillDismissBulletinNotification";
inline constexpr std::string_view KSBulletinPresentationAnimatorKey = "KSBulletinPresentationAnimator";
inline constexpr std::string_view KSBulletinPresentationFrameKey = "KSBulletinPresentationFrame";

// The frame as the user info carries it.
inline Value KSBulletinPresentationFrameValue(const Rect& frame) {
    return Value(Value::Dictionary{{"x", Value(frame.minX())},
                                   {"y", Value(frame.minY())},
                                   {"width", Value(frame.width())},
                                   {"height", Value(frame.height())}});
}

inline Rect KSBulletinPresentationFrameFromUserInfo(const Value& userInfo) {
    const Value& frame = userInfo[KSBulletinPresentationFrameKey];
    return Rect::make(frame["x"].doubleValue(), frame["y"].doubleValue(), frame["width"].doubleValue(),
                      frame["height"].doubleValue());
}
