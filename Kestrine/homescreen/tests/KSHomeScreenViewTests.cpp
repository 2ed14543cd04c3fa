#include "homescreen/KSFolderContainerView.h"
#include "homescreen/KSHomeScreenView.h"
#include "icons/KSIconView.h"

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

// The content view lays its folder levels out at once when it turns between
// portrait and landscape (not for a half turn), and an icon view put into it
// stands in front of what is there, wherever it was put.
TEST(KSIconContentViewTests, ItLaysOutAtOnceOnAQuarterTurnAndKeepsIconViewsInFront) {
    const auto content = std::make_shared<KSIconContentView>(TKInterfaceOrientation::Portrait, 20);
    EXPECT_TRUE(content->clipsToBounds());
    const auto child = KSFolderContainerView::make(nullptr, 20);
    content->setChildFolderContainerView(child);
    content->setFrame(Rect::make(0, 0, 667, 375));
    content->setOrientation(TKInterfaceOrientation::PortraitUpsideDown);
    EXPECT_NE(child->frame(), content->bounds()) << "a half turn waits for the next layout";
    content->setOrientation(TKInterfaceOrientation::LandscapeLeft);
    EXPECT_EQ(content->orientation(), TKInterfaceOrientation::LandscapeLeft);
    EXPECT_EQ(child->frame(), content->bounds());

    const auto icon = std::make_shared<KSIconView>();
    content->insertSubviewAtIndex(icon, 0);
    EXPECT_EQ(content->subviews().back(), icon);
    const auto plain = std::make_shared<TKView>();
    content->insertSubviewAtIndex(plain, 0);
    EXPECT_EQ(content->subviews().front(), plain) << "other views go where they are put";
}
