/*
 * Turns a recognizer's stylus permission off twice and then on twice, checking that the list of
 * allowed touch types changes once in either direction while the direct and indirect types stay.
 */
#include "hardware/KSSystemGestureRecognizerDelegate.h"

#include "toolkit/TKGestureRecognizer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

TEST(KSSetStylusTouchesAllowed, AddsOrRemovesOnlyTheStylus) {
    TKGestureRecognizer recognizer;
    const auto styluses = [&] {
        const auto& types = recognizer.allowedTouchTypes();
        return std::count(types.begin(), types.end(), TKTouchType::Stylus);
    };
    KSSetStylusTouchesAllowed(recognizer, false);
    EXPECT_EQ(recognizer.allowedTouchTypes(), (std::vector<TKTouchType>{TKTouchType::Direct, TKTouchType::Indirect}));
    KSSetStylusTouchesAllowed(recognizer, false);
    EXPECT_EQ(recognizer.allowedTouchTypes(), (std::vector<TKTouchType>{TKTouchType::Direct, TKTouchType::Indirect}));
    // The second call must find the stylus already listed; a blind append would leave two stylus
    // entries and four types.
    KSSetStylusTouchesAllowed(recognizer, true);
    KSSetStylusTouchesAllowed(recognizer, true);
    EXPECT_EQ(styluses(), 1);
    EXPECT_EQ(recognizer.allowedTouchTypes().size(), 3u);
}
