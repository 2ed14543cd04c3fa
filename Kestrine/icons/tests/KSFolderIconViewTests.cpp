/*
 * Checks how a folder's icon view reacts to its icon, to edit mode and to a drop hovering over it.
 * A shared helper builds the folder, hands its icon to a view on the home screen and lays it out,
 * and the tests then drive that view directly. The fixture sets up the device first, before any
 * view is made.
 */
#include "icons/KSFolderIconView.h"

#include "DeviceScreenTestSupport.h"
#include "IconTestSupport.h"
#include "icons/KSFolder.h"
#include "icons/KSFolderIcon.h"
#include "icons/KSFolderIconBackgroundView.h"
#include "icons/KSFolderIconImageView.h"
#include "icons/KSIconViewLabel.h"

#include <gtest/gtest.h>

#include <stdexcept>

using namespace icontest;

namespace {

// A folder of nine-slot pages holding `count` applications, in its icon view on a home page.
std::shared_ptr<KSFolderIconView> folderIconViewHolding(std::size_t count) {
    auto folder = KSFolder::withMaxListCountMaxIconCountInLists(3, 9);
    folder->setDisplayName("Games");
    for (std::size_t i = 0; i < count; ++i) {
        folder->addIcon(app("app" + std::to_string(i)));
    }
    auto view = std::make_shared<KSFolderIconView>();
    view->setLocation(KSIconLocation::HomeScreen);
    // The location is set before the icon and the layout comes last, so the view is complete when
    // a test gets it.
    view->setIcon(KSFolderIcon::withFolder(folder));
    view->layoutIfNeeded();
    return view;
}

class KSFolderIconViewTests : public ::testing::Test {
protected:
    void SetUp() override { useDevice(1, {375, 667}, 2); }
};

TEST_F(KSFolderIconViewTests, ItShowsOnlyFolderIcons) {
    const auto view = folderIconViewHolding(2);
    EXPECT_TRUE(view->folder());
    EXPECT_NE(view->description().find(" Folder: "), std::string::npos);
    // The type is checked before anything is replaced, so the view keeps its folder icon after the
    // throw. Null is no wrong type: it simply clears the view.
    EXPECT_THROW(view->setIcon(app("notes")), std::invalid_argument);
    EXPECT_TRUE(view->folderIcon()) << "the refused icon is not taken";
    view->setIcon(nullptr);
    EXPECT_EQ(view->folder(), nullptr);
}

TEST_F(KSFolderIconViewTests, WhileEditingItTakesTapsAndIsGrabbedQuicklyAnywhere) {
    const auto view = folderIconViewHolding(2);
    EXPECT_TRUE(view->allowsTapWhileEditing());
    EXPECT_EQ(view->grabDurationForEvent(nullptr), 0.15);
    view->setLocation(KSIconLocation::Dock);
    EXPECT_EQ(view->grabDurationForEvent(nullptr), 0.15) << "the dock's immediate grab is not a folder's";
    EXPECT_FALSE(view->_canShowLabelAccessoryViewOfClass());
    EXPECT_FALSE(view->label().shouldShowLabelAccessoryView());
}

TEST_F(KSFolderIconViewTests, TheDropGlowIsItsOwnPlateGrown) {
    const auto view = folderIconViewHolding(2);
    const auto parent = std::make_shared<TKView>(Rect::make(0, 0, 200, 200));
    const auto other = std::make_shared<TKView>(Rect::make(0, 0, 10, 10));
    parent->addSubview(view);
    parent->addSubview(other);
    // Counted before the glow is prepared, so a glow view added at any later step would show up in
    // the comparison.
    const std::size_t viewsBefore = view->subviews().size();
    view->prepareDropGlow();
    EXPECT_EQ(parent->subviews().front(), view) << "it goes under its neighbours";
    ASSERT_TRUE(view->dropGlow());
    EXPECT_EQ(view->dropGlow(), view->iconBackgroundView());
    view->showDropGlow(true);
    // The background plate itself is scaled to 1.2 and serves as the glow, so removal has to bring
    // the scale back to 1 or the icon would keep a swollen plate.
    EXPECT_EQ(view->iconBackgroundView()->transform(), AffineTransform::makeScale(1.2, 1.2));
    EXPECT_EQ(view->subviews().size(), viewsBefore) << "no glow view is made";
    view->removeDropGlow();
    EXPECT_EQ(view->iconBackgroundView()->transform(), AffineTransform::makeScale(1, 1));
}

TEST_F(KSFolderIconViewTests, EditingShowsTheFirstGapAndLeavingShowsTheFirstPage) {
    // The first page is full, the gap is on the second.
    const auto view = folderIconViewHolding(11);
    ASSERT_EQ(view->visibleMiniIconListIndex(), 0u);
    view->setIsEditing(true);
    EXPECT_EQ(view->visibleMiniIconListIndex(), 1u);
    view->setIsEditing(false);
    EXPECT_EQ(view->visibleMiniIconListIndex(), 0u);
}

} // namespace
