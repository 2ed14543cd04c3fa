#pragma once

#include <cstdint>

// The usage pages and usages of the keyboard-class events the event server
// delivers. The shell routes on (page << 16) | usage; these are the ones it
// knows. Pages 0x0B and 0x0C are the telephony and consumer pages; the pages
// from 0xFF00 up belong to this device's own buttons and accessories.

inline constexpr std::uint32_t kRWSHIDPageGenericDesktop = 0x01;
inline constexpr std::uint32_t kRWSHIDPageTelephony = 0x0B;
inline constexpr std::uint32_t kRWSHIDPageConsumer = 0x0C;
// The device's brightness keys.
inline constexpr std::uint32_t kRWSHIDPageVendorBrightness = 0xFF01;
// A headset plugged in or pulled out.
inline constexpr std::uint32_t kRWSHIDPageVendorHeadset = 0xFF07;
// A magnetic cover or latching case: the usage is the cover state.
inline constexpr std::uint32_t kRWSHIDPageVendorCover = 0xFF09;
// The home button's touch sensor: a finger resting on the button, without
// pressing it (usage kRWSHIDUsageVendorHomeButtonTouch).
inline constexpr std::uint32_t kRWSHIDPageVendorHomeButtonTouch = 0xFF0A;
inline constexpr std::uint32_t kRWSHIDUsageVendorHomeButtonTouch = 0x01;

// Telephony page.
inline constexpr std::uint32_t kRWSHIDUsageTelephonyFlash = 0x21;  // the headset button
inline constexpr std::uint32_t kRWSHIDUsageTelephonyDrop = 0x26;   // a car's end-call key
inline constexpr std::uint32_t kRWSHIDUsageTelephonyRinger = 0x2E; // the ringer switch: down = on

// Consumer page.
inline constexpr std::uint32_t kRWSHIDUsageConsumerPower = 0x30; // the lock (sleep/wake) button
inline constexpr std::uint32_t kRWSHIDUsageConsumerMenu = 0x40;  // the home button
inline constexpr std::uint32_t kRWSHIDUsageConsumerBrightnessUp = 0x6F;
inline constexpr std::uint32_t kRWSHIDUsageConsumerBrightnessDown = 0x70;
inline constexpr std::uint32_t kRWSHIDUsageConsumerPlay = 0xB0;
inline constexpr std::uint32_t kRWSHIDUsageConsumerPause = 0xB1;
inline constexpr std::uint32_t kRWSHIDUsageConsumerFastForward = 0xB3;
inline constexpr std::uint32_t kRWSHIDUsageConsumerRewind = 0xB4;
inline constexpr std::uint32_t kRWSHIDUsageConsumerNextTrack = 0xB5;
inline constexpr std::uint32_t kRWSHIDUsageConsumerPreviousTrack = 0xB6;
inline constexpr std::uint32_t kRWSHIDUsageConsumerRandomPlay = 0xB9;
inline constexpr std::uint32_t kRWSHIDUsageConsumerRepeat = 0xBC;
inline constexpr std::uint32_t kRWSHIDUsageConsumerPlaybackSpeed = 0xBE;
inline constexpr std::uint32_t kRWSHIDUsageConsumerPlaybackSpeedNormal = 0xCA;
inline constexpr std::uint32_t kRWSHIDUsageConsumerPlaybackSpeedFast = 0xCB;
inline constexpr std::uint32_t kRWSHIDUsageConsumerPlayPause = 0xCD;
inline constexpr std::uint32_t kRWSHIDUsageConsumerVoiceCommand = 0xCF;
inline constexpr std::uint32_t kRWSHIDUsageConsumerMute = 0xE2;
inline constexpr std::uint32_t kRWSHIDUsageConsumerVolumeUp = 0xE9;
inline constexpr std::uint32_t kRWSHIDUsageConsumerVolumeDown = 0xEA;
inline constexpr std::uint32_t kRWSHIDUsageConsumerSlideshow = 0x1B1;
inline constexpr std::uint32_t kRWSHIDUsageConsumerSearch = 0x221;
inline constexpr std::uint32_t kRWSHIDUsageConsumerHome = 0x223; // a keyboard's or a car's home key
inline constexpr std::uint32_t kRWSHIDUsageConsumerBack = 0x224; // a car's back key
inline constexpr std::uint32_t kRWSHIDUsageConsumerLikeTrack = 0x25B;
inline constexpr std::uint32_t kRWSHIDUsageConsumerBanTrack = 0x25C;
inline constexpr std::uint32_t kRWSHIDUsageConsumerAddToWishList = 0x262;

// Vendor brightness page.
inline constexpr std::uint32_t kRWSHIDUsageVendorBrightnessUp = 0x20;
inline constexpr std::uint32_t kRWSHIDUsageVendorBrightnessDown = 0x21;

// Vendor headset page.
inline constexpr std::uint32_t kRWSHIDUsageVendorHeadsetAvailability = 0x01;

// Vendor cover page: the usage is the state the cover reports.
inline constexpr std::uint32_t kRWSHIDUsageVendorCoverOpen = 0x01;
inline constexpr std::uint32_t kRWSHIDUsageVendorCoverClosed = 0x02;

// The routing key of a page and usage.
constexpr std::uint32_t RWSHIDUsageKey(std::uint32_t usagePage, std::uint32_t usage) {
    return (usagePage << 16) | usage;
}
