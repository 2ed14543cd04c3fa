#include "foundation/SingletonRegistry.h"
#include "graphics/TKColor.h"
#include "graphics/TKPixelBuffer.h"
#include "graphics/TKPixelSurface.h"
#include "toolkit/TKBackdropView.h"
#include "toolkit/TKRenderer.h"
#include "toolkit/TKWindow.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

constexpr double kScale = 2;

// A board of checks in a shown window with two backdrops over it, both of
// `group` (none: no group), each with a tint of its own.
struct Board {
    std::shared_ptr<TKWindow> window = std::make_shared<TKWindow>();
    std::shared_ptr<TKView> board = std::make_shared<TKView>(Rect::make(0, 0, 100, 100));
    std::shared_ptr<TKBackdropView> lower;
    std::shared_ptr<TKBackdropView> upper;

    Board(const Rect& lowerFrame, const Rect& upperFrame, const std::string& group, bool withLower = true) {
        window->setHidden(false);
        window->addSubview(board);
        board->setBackgroundColor(TKColor::whiteColor());
        for (int row = 0; row < 10; ++row) {
            for (int column = 0; column < 10; ++column) {
                if ((row + column) % 2 == 0) {
                    auto check = std::make_shared<TKView>(Rect::make(column * 10, row * 10, 10, 10));
                    check->setBackgroundColor(TKColor::withRedGreenBlueAlpha(0.1, 0.2, 0.6, 1));
                    board->addSubview(check);
                }
            }
        }
        lower = backdrop(lowerFrame, TKColor::withRedGreenBlueAlpha(0.9, 0.3, 0.1, 0.5), group);
        upper = backdrop(upperFrame, TKColor::withWhiteAlpha(1, 0.2), group);
        if (withLower) {
            board->addSubview(lower);
        }
        board->addSubview(upper);
    }

    ~Board() { window->setHidden(true); }

    static std::shared_ptr<TKBackdropView> backdrop(const Rect& frame, std::shared_ptr<const TKColor> tint,
                                                    const std::string& group) {
        auto view = std::make_shared<TKBackdropView>(frame);
        view->setBlurRadius(3);
        view->setTintColor(std::move(tint));
        view->setGroupName(group);
        return view;
    }

    std::shared_ptr<TKPixelSurface> picture() const {
        return TKRenderer::surfaceWithLayerScale(board->layer(), kScale);
    }
};

TKPixel pixelAtPoint(const TKPixelSurface& surface, double x, double y) {
    return surface.pixelBuffer().pixelAt(int(x * kScale), int(y * kScale));
}

} // namespace

TEST(TKBackdropGroupTests, BackdropsOfOneNameShareOneGroupWhichGoesWithTheLastOfThem) {
    auto a = std::make_shared<TKBackdropView>();
    auto b = std::make_shared<TKBackdropView>();
    auto c = std::make_shared<TKBackdropView>();
    EXPECT_EQ(a->group(), nullptr);
    EXPECT_EQ(a->groupName(), "");
    a->setGroupName("centre");
    b->setGroupName("centre");
    c->setGroupName("folder");
    ASSERT_NE(a->group(), nullptr);
    EXPECT_EQ(a->group(), b->group());
    EXPECT_NE(a->group(), c->group());
    EXPECT_EQ(b->groupName(), "centre");

    const std::weak_ptr<TKBackdropGroup> centre = a->group();
    b->setGroupName("");
    EXPECT_EQ(b->group(), nullptr);
    EXPECT_EQ(TKBackdropGroup::named("centre"), a->group()) << "still held by the first";
    a.reset();
    EXPECT_TRUE(centre.expired()) << "no backdrop holds the name any more";
}

// The names are forgotten with the other singletons between tests, even
// while a backdrop still holds its group.
TEST(TKBackdropGroupTests, TheNamesAreForgottenWithTheSingletons) {
    auto held = std::make_shared<TKBackdropView>();
    held->setGroupName("centre");
    SingletonRegistry::resetAll();
    EXPECT_NE(TKBackdropGroup::named("centre"), held->group());
}

// Over one another, the upper backdrop of a group blurs what lies below both,
// as it would alone, not the lower one's tinted blur; without a group it does.
TEST(TKBackdropGroupTests, ABackdropOverAnotherOfItsGroupBlursWhatLiesBelowBoth) {
    const Rect lowerFrame = Rect::make(10, 10, 60, 60);
    const Rect upperFrame = Rect::make(40, 40, 50, 50);
    const auto grouped = Board(lowerFrame, upperFrame, "centre").picture();
    const auto alone = Board(lowerFrame, upperFrame, "centre", false).picture();
    const auto ungrouped = Board(lowerFrame, upperFrame, "").picture();
    ASSERT_TRUE(grouped && alone && ungrouped);
    for (const Point point : {Point{45, 45}, Point{60, 62}, Point{68, 50}}) {
        SCOPED_TRACE(testing::Message() << point.x << ", " << point.y);
        EXPECT_EQ(pixelAtPoint(*grouped, point.x, point.y), pixelAtPoint(*alone, point.x, point.y));
        EXPECT_NE(pixelAtPoint(*ungrouped, point.x, point.y), pixelAtPoint(*alone, point.x, point.y));
    }
    EXPECT_EQ(pixelAtPoint(*grouped, 20, 20), pixelAtPoint(*ungrouped, 20, 20)) << "the lower one as before";
}

// Apart, the backdrops of a group draw what they drew without one.
TEST(TKBackdropGroupTests, BackdropsOfAGroupApartDrawAsWithoutOne) {
    const Rect lowerFrame = Rect::make(0, 0, 30, 30);
    const Rect upperFrame = Rect::make(60, 60, 40, 40);
    const auto grouped = Board(lowerFrame, upperFrame, "centre").picture();
    const auto ungrouped = Board(lowerFrame, upperFrame, "").picture();
    ASSERT_TRUE(grouped && ungrouped);
    EXPECT_TRUE(grouped->pixelBuffer() == ungrouped->pixelBuffer());
}

// The copy of what lay below the first backdrop of a group is made only while
// another of the group is drawn: one hidden, fully transparent, under a hidden
// view or in a hidden window asks for none.
TEST(TKBackdropGroupTests, OnlyAnotherBackdropThatIsDrawnKeepsWhatLayBelowTheFirst) {
    enum class Other { Drawn, Hidden, Transparent, UnderAHiddenView, InAHiddenWindow, InNoWindow };
    for (const Other other :
         {Other::Drawn, Other::Hidden, Other::Transparent, Other::UnderAHiddenView, Other::InAHiddenWindow,
          Other::InNoWindow}) {
        SCOPED_TRACE(static_cast<int>(other));
        auto window = std::make_shared<TKWindow>();
        window->setHidden(other == Other::InAHiddenWindow);
        auto holder = std::make_shared<TKView>(Rect::make(0, 0, 100, 100));
        auto first = std::make_shared<TKBackdropView>(Rect::make(0, 0, 50, 50));
        auto second = std::make_shared<TKBackdropView>(Rect::make(0, 0, 50, 50));
        first->setGroupName("centre");
        second->setGroupName("centre");
        window->addSubview(first);
        if (other != Other::InNoWindow) {
            window->addSubview(holder);
        }
        holder->addSubview(second);
        holder->setHidden(other == Other::UnderAHiddenView);
        second->setHidden(other == Other::Hidden);
        second->setAlpha(other == Other::Transparent ? 0 : 1);

        EXPECT_EQ(first->group()->hasAnotherDrawn(*first), other == Other::Drawn);
        window->setHidden(true);
    }
}

// Two translucent views one over the other, each drawn apart and each with a
// backdrop of one group over a rectangle of its own: each blurs its own, as
// without a group, though the second is drawn where the first was.
TEST(TKBackdropGroupTests, BackdropsOfAGroupInTwoTranslucentViewsEachBlurTheirOwn) {
    const auto pictureWith = [](const std::string& group) {
        auto window = std::make_shared<TKWindow>();
        window->setHidden(false);
        auto board = std::make_shared<TKView>(Rect::make(0, 0, 100, 100));
        board->setBackgroundColor(TKColor::whiteColor());
        window->addSubview(board);
        const auto translucent = [&](const Rect& square, std::shared_ptr<const TKColor> colour,
                                     const Rect& over) {
            auto view = std::make_shared<TKView>(Rect::make(0, 0, 100, 100));
            view->setAlpha(0.6);
            auto filled = std::make_shared<TKView>(square);
            filled->setBackgroundColor(std::move(colour));
            view->addSubview(filled);
            view->addSubview(Board::backdrop(over, TKColor::withWhiteAlpha(1, 0.2), group));
            board->addSubview(view);
        };
        translucent(Rect::make(0, 0, 50, 100), TKColor::withRedGreenBlueAlpha(0.9, 0.1, 0.1, 1),
                    Rect::make(10, 10, 30, 30));
        translucent(Rect::make(0, 50, 100, 50), TKColor::withRedGreenBlueAlpha(0.1, 0.1, 0.9, 1),
                    Rect::make(20, 60, 30, 30));
        auto picture = TKRenderer::surfaceWithLayerScale(board->layer(), kScale);
        window->setHidden(true);
        return picture;
    };
    const auto grouped = pictureWith("centre");
    const auto ungrouped = pictureWith("");
    ASSERT_TRUE(grouped && ungrouped);
    EXPECT_EQ(pixelAtPoint(*grouped, 35, 75), pixelAtPoint(*ungrouped, 35, 75))
        << "the second over its own blue";
    EXPECT_TRUE(grouped->pixelBuffer() == ungrouped->pixelBuffer());
}
