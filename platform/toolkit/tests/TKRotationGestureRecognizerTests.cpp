/*
 * Turns two injected fingers about a fixed centre and checks the state, angle and velocity a
 * rotation recognizer reports. Each test shows a window, attaches the recognizer through the
 * shared gesture environment and then moves the fingers through the shared injector. One test
 * follows a turn from the first touch to its end, the other lifts a finger before the turn has
 * begun.
 */
#include "dispatch/RunLoop.h"
#include "toolkit/TKEventInjector.h"
#include "toolkit/TKGestureEnvironment.h"
#include "toolkit/TKRotationGestureRecognizer.h"
#include "toolkit/TKView.h"
#include "toolkit/TKWindow.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

namespace {

// Two fingers 40 points either side of (200, 300), on the line at `angle`.
Point fingerAt(double angle, double side) {
    // At angle 0 the fingers are at (160, 300) for side -1 and (240, 300) for side 1. The centre
    // is fixed, so once both have moved the line has turned without growing or shifting.
    return {200 + side * 40 * std::cos(angle), 300 + side * 40 * std::sin(angle)};
}

} // namespace

TEST(TKRotationGestureRecognizerTest, TurnsWithTheLineBetweenTwoFingersPastAHalfTurn) {
    const auto window = std::make_shared<TKWindow>();
    window->setHidden(false);
    const auto view = std::make_shared<TKView>(Rect::make(50, 100, 300, 400));
    window->addSubview(view);
    std::vector<TKGestureRecognizerState> states;
    const auto rotation = std::make_shared<TKRotationGestureRecognizer>(
        nullptr, [&](TKGestureRecognizer& recognizer) { states.push_back(recognizer.state()); });
    TKGestureEnvironment::sharedInstance()->addGestureRecognizerToView(rotation, view);

    auto& injector = *TKEventInjector::sharedInstance();
    const long first = *injector.touchDown(fingerAt(0, -1));
    const long second = *injector.touchDown(fingerAt(0, 1));
    injector.touchMove(second, fingerAt(0.04, 1));
    injector.touchMove(first, fingerAt(0.04, -1));
    EXPECT_EQ(rotation->state(), TKGestureRecognizerState::Possible) << "within the hysteresis";

    // Seven steps of half a radian: across the half turn, where the angle of the line wraps.
    for (int step = 1; step <= 7; ++step) {
        injector.touchMove(first, fingerAt(0.5 * step, -1));
        injector.touchMove(second, fingerAt(0.5 * step, 1));
        // Time has to pass between the steps for the velocity checked below to mean anything.
        RunLoop::advance(0.01);
    }
    EXPECT_EQ(rotation->state(), TKGestureRecognizerState::Changed);
    // 3.5 is past pi, where atan2 alone would give about -2.78, so the turn has to be followed
    // from move to move. The first 0.04 radians, spent in the hysteresis, count as well.
    EXPECT_NEAR(rotation->rotation(), 3.5, 1e-9);
    EXPECT_GT(rotation->velocity(), 0);

    rotation->setRotation(0);
    // The line goes back from 3.5 to 3.25 radians, and from the 0 just set that makes -0.25.
    injector.touchMove(first, fingerAt(3.25, -1));
    injector.touchMove(second, fingerAt(3.25, 1));
    EXPECT_NEAR(rotation->rotation(), -0.25, 1e-9) << "measured from where it was set";

    // One finger leaves no line to measure, so the first lift already ends the gesture.
    injector.touchUp(first);
    EXPECT_EQ(states.back(), TKGestureRecognizerState::Ended);
    injector.touchUp(second);
}

TEST(TKRotationGestureRecognizerTest, LiftingAFingerBeforeItBeganFailsIt) {
    const auto window = std::make_shared<TKWindow>();
    window->setHidden(false);
    const auto rotation = std::make_shared<TKRotationGestureRecognizer>();
    TKGestureEnvironment::sharedInstance()->addGestureRecognizerToView(rotation, window);
    auto& injector = *TKEventInjector::sharedInstance();
    const long first = *injector.touchDown(fingerAt(0, -1));
    const long second = *injector.touchDown(fingerAt(0, 1));
    injector.touchMove(second, fingerAt(0.03, 1));
    // With one finger moved to 0.03 and the other still at 0, the line has turned by about 0.015
    // radians, too little to begin.
    injector.touchUp(first);
    EXPECT_EQ(rotation->state(), TKGestureRecognizerState::Failed);
    // The failure stands while a finger is still down; lifting the last one resets the recognizer.
    injector.touchUp(second);
    EXPECT_EQ(rotation->state(), TKGestureRecognizerState::Possible) << "reset for the next gesture";
    EXPECT_EQ(rotation->rotation(), 0);
}
