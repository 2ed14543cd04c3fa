#pragma once

#include "scenes/KSDisplayItem.h"
#include "toolkit/TKScreen.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

inline constexpr double kDeckWidth = 375;
inline constexpr double kDeckHeight = 667;

// A deck layout of `Layout`'s kind over a phone screen of kDeckWidth x
// kDeckHeight points, holding five applications until a test says otherwise.
template <typename Layout>
class KSDeckLayoutTestFixture : public ::testing::Test {
protected:
    void SetUp() override {
        _previousScreen = TKScreen::mainScreen();
        TKScreen::setMainScreen(
            TKScreen::withSizeScaleIdiom({kDeckWidth, kDeckHeight}, 2, TKUserInterfaceIdiom::Phone));
        layout.bounds = Rect::make(0, 0, kDeckWidth, kDeckHeight);
        setApps(5);
    }
    void TearDown() override { TKScreen::setMainScreen(_previousScreen); }

    void setApps(std::size_t count) {
        layout.displayItems.clear();
        for (std::size_t i = 0; i < count; ++i) {
            layout.displayItems.push_back(KSDisplayItem::displayItemWithTypeDisplayIdentifier(
                KSDisplayItemTypeApp, "com.example.app" + std::to_string(i)));
        }
    }

    Layout layout;
    std::shared_ptr<TKScreen> _previousScreen;
};
