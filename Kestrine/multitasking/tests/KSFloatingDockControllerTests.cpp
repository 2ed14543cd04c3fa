#include "multitasking/KSFloatingDockController.h"
#include "multitasking/tests/KSTabletWorkspaceTesting.h"

#include "applications/KSApplication.h"
#include "core/KSCommonInitialize.h"
#include "icons/KSApplicationIcon.h"

#include "toolkit/TKImageView.h"
#include "toolkit/TKView.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

// The dock floated over an application: which swipes bring it, and where
// an icon dragged out of it opens its application.

class KSFloatingDockControllerTestApi {
public:
    // The icon at `index` picked up and let go at `location`, in the dock's window.
    static void dragIconTo(KSFloatingDockController& dock, std::size_t index, const Point& location) {
        dock._draggedItem = &dock._items.at(index);
        dock._draggedView = TKImageView::withImage(nullptr);
        dock._plate->superview()->addSubview(dock._draggedView);
        dock._drop(location);
    }
    static Rect windowBounds(const KSFloatingDockController& dock) { return dock._plate->superview()->bounds(); }
};

namespace {

using KSTestDevice::application;

constexpr const char* kPrimary = "com.example.primary";
constexpr const char* kSide = "com.example.side";

class KSFloatingDockControllerTests : public KSTabletWorkspaceTest {
protected:
    void SetUp() override {
        KSCommonInitialize();
        installApplications({application(kPrimary, true), application(kSide, true)});
        launch(kPrimary);
        dock = KSFloatingDockController::withHooks({
            .dockIcons =
                [this] {
                    return std::vector<std::shared_ptr<KSIcon>>{
                        KSApplicationIcon::withApplication(registry->applicationWithBundleIdentifier(kSide))};
                },
            .mayShow = [this] { return mayShow; },
            .openBeside =
                [this](const std::shared_ptr<KSApplication>& application) {
                    opened.push_back(application->bundleIdentifier());
                    return true;
                },
        });
    }
    void TearDown() override { dock->hide(); }

    bool mayShow = true;
    std::vector<std::string> opened;
    std::shared_ptr<KSFloatingDockController> dock;
};

} // namespace

TEST_F(KSFloatingDockControllerTests, OnlyASwipeThatLeavesTheControlCentreClosedBringsTheDock) {
    struct Case {
        const char* name;
        bool presentedFirst;
        bool settlesOpen;
        bool mayShow;
        bool shows;
    };
    for (const Case& c : {Case{"a short swipe", true, false, true, true},
                          Case{"a swipe that opens the centre", true, true, true, false},
                          Case{"the open centre pushed closed", false, false, true, false},
                          Case{"a short swipe with nothing to float over", true, false, false, false}}) {
        SCOPED_TRACE(c.name);
        mayShow = c.mayShow;
        if (c.presentedFirst) {
            dock->controlCenterWillPresent();
        }
        dock->controlCenterWillFinishTransitionOpenWithDuration(c.settlesOpen, 0.3);
        EXPECT_EQ(dock->isShowing(), c.shows);
        dock->hide();
    }
}

TEST_F(KSFloatingDockControllerTests, AnIconLetGoNearTheSideEdgeOpensBesideAndTheDockGoes) {
    ASSERT_TRUE(dock->show());
    const Rect bounds = KSFloatingDockControllerTestApi::windowBounds(*dock);
    KSFloatingDockControllerTestApi::dragIconTo(*dock, 0, {bounds.midX(), bounds.midY()});
    EXPECT_TRUE(opened.empty()) << "let go in the middle, the icon goes back";
    EXPECT_TRUE(dock->isShowing());

    KSFloatingDockControllerTestApi::dragIconTo(
        *dock, 0, {bounds.maxX() - KSFloatingDockController::kSideDropZoneWidth / 2, bounds.midY()});
    EXPECT_EQ(opened, std::vector<std::string>{kSide});
    EXPECT_FALSE(dock->isShowing());
}
