#pragma once

#include <string>
#include <string_view>

// Shell events and states that other processes follow as system-wide
// notifications. Events are posted; states are the 64-bit state of their
// notification (0 or 1).
inline constexpr std::string_view KSSEventObserverEventDimmed = "Dimmed";
inline constexpr std::string_view KSSEventObserverEventUndimmed = "Undimmed";
inline constexpr std::string_view KSSEventObserverEventUnlocked = "Unlocked";
inline constexpr std::string_view KSSEventObserverEventPellisUIBecameVisible = "PellisUIBecameVisible";
inline constexpr std::string_view KSSEventObserverEventPellisUIWasObscured = "PellisUIWasObscured";
inline constexpr std::string_view KSSEventObserverStateDimmedForLock = "DimmedForLock";
inline constexpr std::string_view KSSEventObserverStatePellisUIIsVisible = "PellisUIIsVisible";

// The system-wide notification name of an event or state:
// "com.orvane.kestrine.eventobserver.<event>".
inline std::string KSSEventObserverGetSystemNotificationFromEvent(std::string_view event) {
    return std::string("com.orvane.kestrine.eventobserver.").append(event);
}
