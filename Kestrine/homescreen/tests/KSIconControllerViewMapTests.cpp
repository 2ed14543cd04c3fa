/*
 * Checks how many icon views the home screen's view map delegate asks to have prepared, and how
 * many recycled ones it lets a map keep. The first test runs a table of shapes through layOut,
 * which boots a fresh shell and imports a matching icon state, and then reads the counts through
 * prepared. The other tests put their questions to the delegate over the layout that SetUp boots.
 * The controller is replaced by layOut, so a delegate or map taken from it earlier belongs to the
 * previous shell.
 */
#include "homescreen/KSHomeScreenIconViewMapDelegate.h"
#include "homescreen/KSIconController.h"
#include "homescreen/tests/KSHomeScreenTestSupport.h"
#include "icons/KSFolderIconView.h"
#include "icons/KSIconAccessoryViewMap.h"
#include "icons/KSIconLabelAccessoryViewMap.h"
#include "icons/KSIconView.h"
#include "icons/KSIconViewMap.h"
#include "testsupport/KSTestShell.h"

#include "dispatch/RunLoop.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <typeindex>
#include <vector>

using namespace hometest;

namespace {

// A layout named by counts: the dock's icons, then each page's plain icons
// and, last on a page, a folder with that many icons on each of its pages.
struct PageShape {
    // No folder pages means no folder at all: {7} is seven plain icons, while {5, {9, 4}} is five
    // icons and then one folder of 13 on two pages.
    PageShape(std::size_t icons, std::vector<std::size_t> folderPages = {})
        : icons(icons), folderPages(std::move(folderPages)) {}
    std::size_t icons;
    std::vector<std::size_t> folderPages;
};

// The expected iconViews include icons inside a folder; folderIconViews counts the folders' own
// icons on the pages.
struct PreparedViewsCase {
    const char* name;
    std::size_t dock;
    std::vector<PageShape> pages;
    std::size_t iconViews;
    std::size_t folderIconViews;
};

class KSIconControllerViewMapTests : public ::testing::Test {
protected:
    // Declared first, so that it goes last; each layout boots a shell afresh.
    std::optional<KSTestShell> shell{std::in_place};

    void SetUp() override {
        controller = showIdleHomeScreen(*shell, 1, {375, 667}, 2);
        ASSERT_TRUE(controller);
    }

    // The home screen of a phone with just the applications the shape lays
    // out, in order (an application left out would be placed after them).
    void layOut(std::size_t dock, const std::vector<PageShape>& pages) {
        // A dock of 2 and one page {5, {9, 4}} need 2 + 5 + 13 = 20 applications. The profile list
        // is then cut or padded to just that number before the shell boots.
        std::size_t needed = dock;
        for (const PageShape& shape : pages) {
            needed += shape.icons;
            for (const std::size_t count : shape.folderPages) needed += count;
        }
        shell.emplace();
        controller = showIdleHomeScreen(*shell, 1, {375, 667}, 2, [needed](std::vector<ApplicationProfile>& profiles) {
            profiles.resize(std::min(profiles.size(), needed));
            for (std::size_t i = profiles.size(); i < needed; ++i) {
                profiles.push_back(KSTestDevice::application(appID(i)));
            }
        });
        ASSERT_TRUE(controller);
        std::size_t next = 0;
        const auto leaves = [&next](std::size_t count) {
            Value::Array list;
            for (std::size_t i = 0; i < count; ++i) list.push_back(leaf(next++));
            return list;
        };
        // The dock's list stands first even when it is empty. Without it, a shape with a dock of 0
        // would have its first page read as the dock.
        Value::Array state{Value(leaves(dock))};
        for (const PageShape& shape : pages) {
            Value::Array page = leaves(shape.icons);
            if (!shape.folderPages.empty()) {
                Value::Array folderLists;
                for (const std::size_t count : shape.folderPages) folderLists.push_back(Value(leaves(count)));
                page.push_back(Value{{"listType", "folder"},
                                     {"displayName", "Many"},
                                     {"iconLists", Value(std::move(folderLists))}});
            }
            state.push_back(Value(std::move(page)));
        }
        ASSERT_TRUE(controller->importIconState(Value(std::move(state))));
    }

    std::size_t prepared(std::type_index viewClass) {
        return controller->iconViewMapDelegate().viewMapNumberOfViewsToPrepareOfClass(
            *controller->homescreenIconViewMap(), viewClass);
    }

    std::shared_ptr<KSIconController> controller;
};

} // namespace

// The folder of four pages gives 2 + 5 + 27 = 34: three of its pages count, not the last 4 icons.
// With folders on two pages only the larger adds its icons, 1 + 1 + 4 = 6, yet both folder icons
// count. Above the limit, 4 + 71 + 27 = 102 is cut to 85.
TEST_F(KSIconControllerViewMapTests, ViewsArePreparedForTheDockTheWidestThreePagesAndTheLargestFolder) {
    // The phone's pages hold 24 icons, its folder pages 9; the limit is the
    // dock's 4, three pages and a folder page: 85.
    const std::vector<PreparedViewsCase> cases = {
        {"three pages", 4, {{20}, {24}, {10}}, 58, 0},
        {"one page", 3, {{7}}, 10, 0},
        {"pages beyond the window", 2, {{5}, {24}, {1}, {1}, {1}}, 32, 0},
        {"a folder of four pages", 2, {{5, {9, 9, 9, 4}}}, 34, 1},
        {"folders on two pages", 0, {{1, {2}}, {1, {3, 1}}}, 6, 2},
        {"above the limit", 4, {{23, {9, 9, 9}}, {24}, {24}}, 85, 1},
    };
    for (const PreparedViewsCase& each : cases) {
        SCOPED_TRACE(each.name);
        layOut(each.dock, each.pages);
        RunLoop::advance(1);
        EXPECT_EQ(prepared(typeid(KSIconView)), each.iconViews);
        EXPECT_EQ(prepared(typeid(KSFolderIconView)), each.folderIconViews);
        EXPECT_EQ(prepared(typeid(TKView)), 0u) << "no other class is prepared";
    }
}

TEST_F(KSIconControllerViewMapTests, PlainAndFolderIconViewsArePrepared) {
    const std::vector<KSViewClass> classes =
        controller->iconViewMapDelegate().viewMapShouldPrepareViewsOfClasses(*controller->homescreenIconViewMap());
    ASSERT_EQ(classes.size(), 2u);
    EXPECT_EQ(classes[0].type, std::type_index(typeid(KSIconView)));
    EXPECT_EQ(classes[1].type, std::type_index(typeid(KSFolderIconView)));
}

TEST_F(KSIconControllerViewMapTests, EachHomeScreenMapKeepsAsManyRecycledViewsAsItsScreensShow) {
    const std::type_index anyClass = typeid(KSIconView);
    auto& badges = KSIconAccessoryViewMap::homescreenMap();
    auto& labels = KSIconLabelAccessoryViewMap::homescreenMap();
    KSHomeScreenIconViewMapDelegate& delegate = controller->iconViewMapDelegate();
    EXPECT_EQ(badges.delegate().get(), &delegate) << "the badge map is the home screen's too";
    EXPECT_EQ(labels.delegate().get(), &delegate);
    // 4 + 3 * 24 + 9 = 85, the same limit that caps the prepared views.
    EXPECT_EQ(delegate.viewMapMaxRecycledViewsOfClass(*controller->homescreenIconViewMap(), anyClass), 85u);
    EXPECT_EQ(delegate.viewMapMaxRecycledViewsOfClass(labels, anyClass), 85u);
    EXPECT_EQ(delegate.viewMapMaxRecycledViewsOfClass(badges, anyClass), 4u + 24u) << "the dock and one page";
    // A map that is not one of the home screen's own gets no allowance, though its class is that
    // of the badge map.
    KSIconAccessoryViewMap other;
    EXPECT_EQ(delegate.viewMapMaxRecycledViewsOfClass(other, anyClass), 0u);
}
