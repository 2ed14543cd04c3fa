#include "homescreen/KSHomeScreenView.h"

#include "toolkit/TKWindow.h"

#include <gtest/gtest.h>

#include <memory>

// Outside a window the view keeps the frame it is given; put into one, it
// takes the window's bounds, and keeps them whatever frame it is given there.
TEST(KSHomeScreenViewTests, InAWindowItTakesTheWindowsBounds) {
    const auto view = std::make_shared<KSHomeScreenView>(Rect{});
    view->setFrame(Rect::make(10, 20, 30, 40));
    EXPECT_EQ(view->frame(), Rect::make(10, 20, 30, 40));

    const auto window = std::make_shared<TKWindow>(Rect::make(0, 0, 375, 667));
    window->addSubview(view);
    EXPECT_EQ(view->frame(), window->bounds());
    view->setFrame(Rect::make(0, 100, 375, 300));
    EXPECT_EQ(view->frame(), window->bounds());

    view->removeFromSuperview();
    view->setFrame(Rect::make(1, 2, 3, 4));
    EXPECT_EQ(view->frame(), Rect::make(1, 2, 3, 4));
}
