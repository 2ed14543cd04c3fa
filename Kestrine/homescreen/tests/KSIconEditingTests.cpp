/*
 * Drives the home screen's editing mode with injected touches, button presses and direct
 * controller calls, then compares the icon model, the views and the posted notifications. Most
 * tests share a fixture with a fixed layout: pressAndHold lifts an icon, dragTo moves the finger,
 * touchUp drops, and RunLoop::advance lets time pass between these steps. Time matters as much as
 * position, since the same touch can drop into a folder, open it or turn a page depending on how
 * long it rests. Tests that need other applications, or a plain boot, build their own shell.
 */
#include "base/KSShellServices.h"
#include "homescreen/KSIconController.h"
#include "homescreen/KSIconLaunchController.h"
#include "homescreen/KSIconBadgeSettings.h"

#include "applications/KSApplicationPlaceholder.h"
#include "homescreen/KSApplicationPlaceholderController.h"

#include "alerts/KSAlertController.h"
#include "alerts/KSAlertItemsController.h"
#include "alerts/KSDeleteIconAlertItem.h"
#include "alerts/KSSharedModalAlertItemPresenter.h"

#include "homescreen/KSDockIconListView.h"
#include "homescreen/KSFolderContainerView.h"
#include "homescreen/KSHomeScreenWindow.h"
#include "homescreen/KSIconListView.h"
#include "homescreen/KSRootFolderController.h"
#include "homescreen/KSUIController.h"
#include "homescreen/tests/KSHomeScreenTestSupport.h"
#include "icons/KSCloseBoxView.h"
#include "icons/KSFolder.h"
#include "icons/KSFolderIcon.h"
#include "icons/KSIconIndexPath.h"
#include "icons/KSIconListModel.h"
#include "icons/KSIconModel.h"
#include "icons/KSIconModelStore.h"
#include "icons/KSIconView.h"
#include "icons/KSIconViewMap.h"
#include "icons/KSLeafIcon.h"
#include "icons/KSPlaceholderIcon.h"
#include "icons/KSRootFolder.h"
#include "icons/tests/DeviceScreenTestSupport.h"
#include "lock/KSLockScreenManager.h"
#include "lock/KSUserAuthenticationController.h"
#include "praxwarden/PWProfileConnection.h"
#include "settings/KSIconColorSettings.h"
#include "settings/KSPrototypeController.h"
#include "settings/KSRootSettings.h"
#include "testsupport/KSTestDevice.h"
#include "testsupport/KSTestShell.h"
#include "workspace/KSMainWorkspace.h"
#include "workspace/KSWorkspaceFunctions.h"
#include "workspace/KSWorkspaceHomeFunctions.h"
#include "workspace/KSWorkspacePowerFunctions.h"

#include "accounts/AccountStore.h"
#include "dispatch/RunLoop.h"
#include "foundation/UserDefaults.h"
#include "shopfront/SFAccountStore.h"
#include "toolkit/TKStoreDemoMode.h"
#include "toolkit/TKImageView.h"
#include "toolkit/TKLayer.h"
#include "foundation/NotificationCenter.h"
#include "rearward/RWSHIDEventServer.h"
#include "toolkit/TKEventInjector.h"
#include "toolkit/TKHapticEngine.h"
#include "welkin/WKApplicationLibrary.h"
#include "tidings/TDBulletinServer.h"
#include "kestrinefoundation/KSNotificationDefaults.h"
#include "base/KSDefaults.h"
#include "kestrinefoundation/KSLocalDefaults.h"

#include "foundation/Clock.h"
#include "homescreen/KSIconControllerTestApi.h"
#include "icons/KSIconViewTestApi.h"

#include <gtest/gtest.h>

#include <algorithm>

#include <optional>
#include <string>
#include <vector>

namespace {

using hometest::appID;
using hometest::kFolderZoomTime;

// Counts the posts of one in-process notification.
struct NotificationCounter {
    // The callback holds this, so a counter has to stay in one place while it is registered. Posts
    // made before construction are not counted, which lets a test start counting halfway through.
    explicit NotificationCounter(const char* name) {
        observer = NotificationCenter::defaultCenter()->addObserverForName(
            name, nullptr, nullptr, [this](const Notification& notification) {
                ++count;
                objects.push_back(notification.object());
            });
    }
    ~NotificationCounter() { NotificationCenter::defaultCenter()->removeObserver(observer); }
    std::shared_ptr<Object> observer;
    int count = 0;
    // One entry per post, in order, so front() is the object of the first post. The shared
    // pointers also keep those objects alive until the counter goes.
    std::vector<std::shared_ptr<Object>> objects;
};

// An unlocked phone on its home screen: the dock holds apps 0 and 1, the first
// page apps 2 to 9 and, last, a folder holding apps 10 and 11; the second page
// app 12.
class KSIconEditingTests : public ::testing::Test {
protected:
    // Declared first, so that it goes last.
    KSTestShell shell;

    void SetUp() override {
        controller = hometest::showIdleHomeScreen(shell, 1, {375, 667}, 2);
        ASSERT_NE(controller, nullptr);
        ASSERT_TRUE(controller->isEditingAllowed());
        page = controller->rootIconListAtIndex(0);
        ASSERT_NE(page, nullptr);
        // Eight applications and the folder. Tests count on this order: slot n of the first page
        // holds app n + 2 for n from 0 to 7, and slot 8 holds the folder. So pressing slot 1 lifts
        // app 3.
        ASSERT_EQ(page->icons().size(), 9u);
    }

    std::shared_ptr<KSIcon> icon(std::size_t i) const { return controller->model()->leafIconForIdentifier(appID(i)); }
    // Null when no view is mapped for the icon, as for a folder icon that has been replaced on its
    // page.
    std::shared_ptr<KSIconView> viewOf(const std::shared_ptr<KSIcon>& icon) const {
        return controller->homescreenIconViewMap()->mappedIconViewForIcon(icon);
    }
    // The centre of a slot of the first page, moved by dx, on the screen.
    Point screenPointOfSlot(std::size_t index, double dx = 0) const {
        // The point comes from the page's grid and not from a view, so it also works for a slot
        // whose icon is lifted away. It is converted at the moment of the call, so a point worked
        // out before the page scrolls no longer marks that slot afterwards.
        const Point center = page->centerForIconCoordinate(page->coordinateForIconAtIndex(index));
        return page->convertPointToView({center.x + dx, center.y}, nullptr);
    }
    std::vector<std::string> identifiersOf(const KSIconListView& list) const {
        std::vector<std::string> identifiers;
        for (const auto& entry : list.icons()) {
            const auto identifier = entry->leafIdentifier();
            // An entry that is neither an application nor a folder, such as the placeholder of a
            // lifted icon, is named by its node identifier. It then shows up as a difference in a
            // comparison instead of vanishing from the list.
            identifiers.push_back(identifier ? *identifier : entry->isFolderIcon() ? "folder" : KSNodeIdentifierDescription(entry->nodeIdentifier()));
        }
        return identifiers;
    }
    // A long press on the slot that grabs its icon: down, then held.
    long pressAndHold(std::size_t index) const {
        // Uses EXPECT and a fallback of 0 because the ASSERT macros return without a value and so
        // cannot stand in a function that returns one. A press that failed is reported here, and
        // the test goes on.
        const auto finger = TKEventInjector::sharedInstance()->touchDown(screenPointOfSlot(index));
        EXPECT_TRUE(finger.has_value());
        RunLoop::advance(1);
        return finger.value_or(0);
    }
    // Lifts the slot's icon and holds it over the page's folder (its last
    // slot) until the folder has sprung open under it.
    long liftOntoTheFolder(std::size_t index) const {
        // The index must not be 8, the folder's own slot. The lifted icon leaves a placeholder
        // behind, so the page keeps nine entries and the folder is still in slot 8 when the finger
        // gets there.
        const long finger = pressAndHold(index);
        dragTo(finger, screenPointOfSlot(index), screenPointOfSlot(8));
        // The three parts follow one another: the wait before the folder reacts, its blink, and
        // the opening zoom. A shorter wait would return with the folder still opening.
        RunLoop::advance(KSIconDragAndDrop::kFolderSpringloadDelay + 0.6 + kFolderZoomTime);
        return finger;
    }
    // Drops the first page's first icon (app 2) on its fourth (app 5): the
    // folder of both made in the fourth slot, which then opens (and behind
    // it the page closes the gap the first icon left).
    std::shared_ptr<KSFolderIcon> dropTheFirstIconOnTheFourth() const {
        const long finger = pressAndHold(0);
        dragTo(finger, screenPointOfSlot(0), screenPointOfSlot(3));
        // Long enough for the icon below to become the recipient, yet short of the spring-load.
        // Held longer, the folder would be made and opened under the finger, and the release would
        // be a drop inside it.
        RunLoop::advance(0.2);
        EXPECT_EQ(controller->dragAndDrop().recipientIcon(), icon(5));
        TKEventInjector::sharedInstance()->touchUp(finger);
        RunLoop::advance(kFolderZoomTime);
        // Searched by content because the slot number has changed by now. The folder is made in
        // slot 3, and once the gap at slot 0 closes it stands in slot 2. App 5 tells it from the
        // standard folder, which holds apps 10 and 11.
        for (const auto& entry : page->model()->icons()) {
            if (const auto folderIcon = std::dynamic_pointer_cast<KSFolderIcon>(entry);
                folderIcon && folderIcon->folder()->indexPathForIcon(*icon(5))) {
                return folderIcon;
            }
        }
        return nullptr;
    }
    // Opens the folder, lifts its first icon (app 10) and holds it out
    // below the folder's box until the folder starts to close; the finger,
    // none when any of that failed.
    std::optional<long> dragTheFolderIconOutUntilItsFolderCloses(const std::shared_ptr<KSFolderIcon>& folderIcon) const {
        // Failures come back as an empty optional, so the calling test has to assert on it before
        // using the finger. On success the finger is still down and app 10 still lifted, and the
        // caller must release it.
        controller->launching().iconWasTapped(folderIcon);
        RunLoop::advance(kFolderZoomTime);
        const auto list = controller->currentFolderIconList();
        if (!controller->hasOpenFolder() || !list || !list->containsIcon(icon(10).get())) return std::nullopt;
        const Point start = list->convertPointToView(list->centerForIconCoordinate(list->coordinateForIconAtIndex(0)), nullptr);
        const auto finger = TKEventInjector::sharedInstance()->touchDown(start);
        if (!finger) return std::nullopt;
        RunLoop::advance(1);
        if (controller->dragAndDrop().grabbedIcon() != icon(10))
            return std::nullopt;
        dragTo(*finger, start, {187, 620});
        // Polls for up to 2 s and stops at the first step that sees the close under way. A fixed
        // wait could run past the end of the close, and the callers need to act while it is going
        // on.
        for (int step = 0; step < 40 && !controller->closingFolder(); ++step) RunLoop::advance(0.05);
        if (controller->closingFolder() != folderIcon->folder()) return std::nullopt;
        return finger;
    }
    // Moves the finger in small steps so every step is a drag report.
    static void dragTo(long finger, const Point& from, const Point& to, int steps = 8) {
        // Starts at 1 because the finger is already at the starting point, and the last step lands
        // exactly on the target. From x = 0 to 80 in 8 steps the reports are 10, 20 and so on up
        // to 80. No time passes here, so callers advance the run loop to let a rest take effect.
        // The starting point must be where the finger last was, or the first step becomes a jump.
        for (int step = 1; step <= steps; ++step) {
            const double f = static_cast<double>(step) / steps;
            TKEventInjector::sharedInstance()->touchMove(finger, {from.x + (to.x - from.x) * f, from.y + (to.y - from.y) * f});
        }
    }

    std::shared_ptr<KSIconController> controller;
    // The first page, fetched once in SetUp and kept while its icons change, so checks through it
    // see the current layout.
    std::shared_ptr<KSIconListView> page;
};

} // namespace

TEST_F(KSIconEditingTests, ALongPressEntersEditingAndLiftsTheIconOutOfItsSlot) {
    NotificationCounter editing(KSIconController::kEditingStateChangedNotification);
    const auto haptics = TKHapticEngine::sharedInstance();
    // The haptic engine is shared and its list of patterns only grows during the test, so the
    // comparison below takes just the part added after this size.
    const std::size_t playedBefore = haptics->playedPatterns().size();
    const auto pressed = icon(3);
    const long finger = pressAndHold(1);

    EXPECT_TRUE(controller->isEditing());
    EXPECT_EQ(editing.count, 1);
    EXPECT_EQ(std::vector<std::string>(haptics->playedPatterns().begin() + static_cast<long>(playedBefore),
                                       haptics->playedPatterns().end()),
              std::vector<std::string>{"impact.behavior.100"})
        << "the press that starts editing taps once, at full weight; the grab that follows does not";
    EXPECT_EQ(controller->dragAndDrop().grabbedIcon(), pressed);
    // The placeholder is a real entry of the model. It stands in for the lifted icon, so the icons
    // after it keep their slots until the drag goes elsewhere.
    EXPECT_EQ(page->model()->iconAtIndex(1), KSPlaceholderIcon::grabbedIconPlaceholder()) << "the slot is held";
    const auto view = viewOf(pressed);
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->superview(), controller->contentView()) << "the icon floats over the page";
    EXPECT_TRUE(view->isGrabbed());
    EXPECT_TRUE(viewOf(icon(2))->isJittering());
    EXPECT_TRUE(viewOf(icon(0))->isJittering()) << "the dock edits too";

    // Let go without moving: back to its own slot.
    NotificationCounter dropped(KSIconDragAndDrop::kDidFinishDroppingNotification);
    // The finger never moved, so the placeholder is still at index 1 and the drop has to undo the
    // lift completely: model entry, superview, origin and grabbed state.
    TKEventInjector::sharedInstance()->touchUp(finger);
    RunLoop::advance(1);
    EXPECT_EQ(controller->dragAndDrop().grabbedIcon(), nullptr);
    EXPECT_EQ(page->model()->iconAtIndex(1), pressed);
    EXPECT_EQ(view->superview(), page);
    EXPECT_EQ(view->frame().origin, page->originForIconAtIndex(1));
    EXPECT_FALSE(view->isGrabbed());
    EXPECT_TRUE(view->isJittering()) << "still editing";
    ASSERT_EQ(dropped.count, 1);
    EXPECT_EQ(dropped.objects.front(), pressed);
    EXPECT_EQ(editing.count, 1);

    // A long press while editing only grabs.
    const std::size_t playedWhileEditing = haptics->playedPatterns().size();
    // Editing is already on here, so this press has no state change to announce. The number of
    // patterns played must stay the same although the icon is lifted and dropped again.
    TKEventInjector::sharedInstance()->touchUp(pressAndHold(1));
    RunLoop::advance(1);
    EXPECT_EQ(haptics->playedPatterns().size(), playedWhileEditing);
}

TEST_F(KSIconEditingTests, DraggingMovesTheIconAndTheHomeButtonEndsEditingAndSaves) {
    const auto moved = icon(2);
    const long finger = pressAndHold(0);
    ASSERT_EQ(controller->dragAndDrop().grabbedIcon(), moved);

    // Right of the middle of the third icon: after it.
    dragTo(finger, screenPointOfSlot(0), screenPointOfSlot(2, 25));
    RunLoop::advance(0.5);
    // After slot 2 would be index 3, but the lifted icon's own entry at index 0 has gone, which
    // moves the others down by one. Apps 3 and 4 now take 0 and 1, and the placeholder takes 2.
    EXPECT_EQ(page->model()->indexForIcon(KSPlaceholderIcon::grabbedIconPlaceholder().get()), 2u);
    EXPECT_EQ(identifiersOf(*page)[0], appID(3)) << "the others made room";
    TKEventInjector::sharedInstance()->touchUp(finger);
    RunLoop::advance(1);
    const std::vector<std::string> expected{appID(3), appID(4), appID(2), appID(5), appID(6),
                                            appID(7), appID(8), appID(9), "folder"};
    EXPECT_EQ(identifiersOf(*page), expected);
    EXPECT_EQ(viewOf(moved)->frame().origin, page->originForIconAtIndex(2));

    NotificationCounter editing(KSIconController::kEditingStateChangedNotification);
    // Editing is ended by a direct call here. The path from the physical button has its own test,
    // APressOfTheHomeButtonEndsEditing.
    controller->setIsEditing(false);
    EXPECT_FALSE(controller->isEditing());
    EXPECT_EQ(editing.count, 1);
    EXPECT_FALSE(viewOf(moved)->isJittering());
    KSIconModelStoreError error;
    // Read back from the store and not from the live model, so this proves that leaving editing
    // has written the layout out.
    const Value saved = controller->model()->store()->loadCurrentIconState(&error);
    const Value& firstPage = saved["iconLists"][0];
    // The size is asserted first because the next line reads the third entry. The dock is not part
    // of this list, so its indices are the page's own slots: 0 and 1 are apps 3 and 4, and 2 is
    // the moved app.
    ASSERT_GE(firstPage.arrayValue().size(), 3u) << saved.description();
    EXPECT_EQ(firstPage[2].asString().value_or(""), appID(2)) << "the saved layout has the move";
}

TEST_F(KSIconEditingTests, HoldingTheIconAtThePageEdgeCarriesItToTheNextPage) {
    const auto moved = icon(4);
    const long finger = pressAndHold(2);
    const Point edge = page->convertPointToView({page->bounds().width() - 5, screenPointOfSlot(0).y}, nullptr);
    dragTo(finger, screenPointOfSlot(2), edge);
    // Half a second beyond the delay allows one page step and its scroll. The placeholder moves
    // along with the page shown, so it must have left the first page before the icon is dropped.
    RunLoop::advance(KSFolderController::kAutoScrollDelay + 0.5);
    EXPECT_EQ(controller->currentIconListIndex(), 1);
    const auto second = controller->rootIconListAtIndex(1);
    EXPECT_TRUE(second->containsIcon(KSPlaceholderIcon::grabbedIconPlaceholder().get()));
    EXPECT_FALSE(page->containsIcon(KSPlaceholderIcon::grabbedIconPlaceholder().get()));

    // Away from the edge before the next step, then let go.
    dragTo(finger, edge, second->convertPointToView(second->centerForIconCoordinate({2, 2}), nullptr));
    // The second page held just app 12, so the drop point lies beyond its icons. The check is
    // therefore that the page contains the icon, not that it takes a given slot.
    TKEventInjector::sharedInstance()->touchUp(finger);
    RunLoop::advance(1);
    EXPECT_TRUE(second->containsIcon(moved.get()));
    EXPECT_FALSE(page->containsIcon(moved.get()));
    EXPECT_EQ(page->icons().size(), 8u) << "the first page closed the gap";
}

TEST_F(KSIconEditingTests, ReleasingOverAFolderPutsTheIconIntoIt) {
    const auto folderIcon = std::dynamic_pointer_cast<KSFolderIcon>(page->icons().back());
    ASSERT_NE(folderIcon, nullptr);
    const auto moved = icon(5);
    const long finger = pressAndHold(3);
    dragTo(finger, screenPointOfSlot(3), screenPointOfSlot(8));
    // After 0.2 s the folder is marked as the recipient and its spring-load timer is running, but
    // it has not opened yet. The release has to come in this window.
    RunLoop::advance(0.2);
    EXPECT_EQ(controller->dragAndDrop().recipientIcon(), folderIcon);
    ASSERT_NE(viewOf(folderIcon)->dropGlow(), nullptr);
    EXPECT_TRUE(controller->dragAndDrop().hasFolderSpringloadTimer());

    // The release must put the icon away and also stop the timer. The second that follows gives a
    // timer left running the chance to show itself by opening the folder.
    TKEventInjector::sharedInstance()->touchUp(finger);
    RunLoop::advance(1);
    EXPECT_TRUE(folderIcon->folder()->indexPathForIcon(*moved).has_value());
    EXPECT_FALSE(page->containsIcon(moved.get()));
    EXPECT_EQ(controller->dragAndDrop().recipientIcon(), nullptr);
    EXPECT_FALSE(controller->dragAndDrop().hasFolderSpringloadTimer());
    EXPECT_FALSE(controller->hasOpenFolder()) << "released before the spring-load";
}

TEST_F(KSIconEditingTests, ReleasingOverAnApplicationFliesBothIconsIntoANewFolderOneAfterTheOtherThenOpensIt) {
    const auto moved = icon(5);
    const auto recipient = icon(6);
    const long finger = pressAndHold(3);
    dragTo(finger, screenPointOfSlot(3), screenPointOfSlot(4));
    RunLoop::advance(0.2);
    ASSERT_EQ(controller->dragAndDrop().recipientIcon(), recipient);
    // No time is advanced before the checks that follow, because the folder and its contents are
    // put in place by the release itself. What takes time afterwards is just the pictures' flight.
    TKEventInjector::sharedInstance()->touchUp(finger);

    // The recipient stood in slot 4, yet the folder is found at index 3, because the lifted icon's
    // entry before it no longer counts in this list.
    const auto folderIcon = std::dynamic_pointer_cast<KSFolderIcon>(page->icons()[3]);
    ASSERT_NE(folderIcon, nullptr) << "the folder takes the recipient's slot";
    EXPECT_TRUE(folderIcon->folder()->indexPathForIcon(*moved).has_value());
    EXPECT_TRUE(folderIcon->folder()->indexPathForIcon(*recipient).has_value());
    const auto folderView = viewOf(folderIcon);
    ASSERT_NE(folderView, nullptr);
    std::vector<std::shared_ptr<TKView>> flying;
    for (const auto& subview : folderView->subviews()) {
        // The flying pictures are picked out by type among the folder view's direct subviews.
        // Their order matters below, where the first one found is expected to leave first.
        if (std::dynamic_pointer_cast<TKImageView>(subview)) flying.push_back(subview);
    }
    ASSERT_EQ(flying.size(), 2u) << "one picture per icon";
    // The presentation layer tells where a picture is at this moment, so two readings at different
    // times show whether it has started to move.
    const Rect firstStart = flying[0]->layer()->presentationLayer()->frame();
    const Rect secondStart = flying[1]->layer()->presentationLayer()->frame();
    // Counted from the release, the checks fall at 0.15 s, 0.65 s and 0.75 s. At 0.15 s one
    // picture has left, while the other waits for 0.2 s. At 0.65 s both are still there, and at
    // 0.75 s both are gone and the folder has begun to open.
    RunLoop::advance(0.15);
    EXPECT_NE(flying[0]->layer()->presentationLayer()->frame(), firstStart) << "the first is on its way";
    EXPECT_EQ(flying[1]->layer()->presentationLayer()->frame(), secondStart) << "the second starts 0.2 s later";
    RunLoop::advance(0.5);
    EXPECT_FALSE(controller->isTransitioning()) << "the fly-in takes 0.7 s";
    EXPECT_NE(flying[1]->superview(), nullptr);
    RunLoop::advance(0.1);
    EXPECT_EQ(flying[0]->superview(), nullptr);
    EXPECT_EQ(flying[1]->superview(), nullptr);
    EXPECT_TRUE(controller->isTransitioning()) << "then the new folder opens";
    RunLoop::advance(hometest::kFolderZoomTime);
    ASSERT_TRUE(controller->hasOpenFolder());
    EXPECT_EQ(controller->openFolderController()->folder(), folderIcon->folder());
}

TEST_F(KSIconEditingTests, EditingFollowsPolicyLocksAndClosesBoxesAsAsked) {
    // This one counter runs through the whole test and ends at 6: on, off, on, off, on, and off by
    // the lock. The second call in a row with true adds nothing.
    NotificationCounter editing(KSIconController::kEditingStateChangedNotification);
    controller->setIsEditing(true);
    controller->setIsEditing(true);
    EXPECT_EQ(editing.count, 1) << "only changes are announced";

    // Installed applications can be removed: their icons show close boxes.
    EXPECT_TRUE(KSIconViewTestApi::isShowingCloseBox(*viewOf(icon(2))));
    EXPECT_TRUE(controller->uninstalling().allowsUninstall());

    // Device management forbids removals: no boxes, unless shown everywhere.
    PWProfileConnection::sharedConnection()->setEffectiveBoolValueForSetting(PWRestrictedBoolValue::No,
                                                                             PWFeatureAppRemovalAllowed);
    // The answer changes at once, while the boxes are looked at after editing has been left and
    // entered again. The half second between lets the leaving finish first.
    EXPECT_FALSE(controller->uninstalling().allowsUninstall());
    controller->setIsEditing(false);
    RunLoop::advance(0.5);
    controller->setIsEditing(true);
    EXPECT_FALSE(KSIconViewTestApi::isShowingCloseBox(*viewOf(icon(2))));
    const auto colors = KSShellServices::current().settings().prototypeController()->rootSettings()->iconColorSettings();
    // Set on the shell's shared settings object, so it is put back by hand at the end of this
    // part. The removal ban stays in force, which is why a box can show while a tap on it must
    // have no effect.
    colors->closeBoxesEverywhere = true;
    controller->setIsEditing(false);
    controller->setIsEditing(true);
    const auto view = viewOf(icon(2));
    ASSERT_TRUE(KSIconViewTestApi::isShowingCloseBox(*view));
    // Sends the button's own action, as a finished tap inside it would, without needing a point on
    // the screen.
    view->closeBox()->sendActionsForControlEvents(TKControlEventTouchUpInside);
    EXPECT_TRUE(page->containsIcon(icon(2).get())) << "such a box removes nothing";
    colors->closeBoxesEverywhere = false;

    // Posting the notification is enough to stand for the lock. Editing must end on hearing it,
    // with no lock screen brought up.
    NotificationCenter::defaultCenter()->post(std::string(KSLockScreenUIWillLockNotification));
    EXPECT_FALSE(controller->isEditing());
    EXPECT_EQ(editing.count, 6);
}

// Asks the page directly what a drag at a given point would do, while app 2 stays lifted and its
// slot 0 is held. The finger itself does not move, so one case does not affect the next.
TEST_F(KSIconEditingTests, TheProposedOrderOfADragOverAPage) {
    const long finger = pressAndHold(0);
    const auto grabbed = controller->dragAndDrop().grabbedIcon();
    ASSERT_NE(grabbed, nullptr);
    struct Case {
        const char* name;
        std::size_t slot;
        double dx;
        KSIconProposedOrder order;
    };
    const Case cases[] = {
        {"the middle of an icon", 2, 0, KSIconProposedOrder::Overlapping},
        {"left of the middle", 2, -20, KSIconProposedOrder::Before},
        {"right of the middle", 2, 20, KSIconProposedOrder::After},
        {"the held slot", 0, 0, KSIconProposedOrder::Unchanged},
        {"past the last icon", 12, 0, KSIconProposedOrder::MoveOutOfTheWay},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Point center = page->centerForIconCoordinate(page->coordinateForIconAtIndex(c.slot));
        std::size_t index = 0;
        KSIconProposedOrder order = KSIconProposedOrder::Unchanged;
        // Takes a point in the page's own coordinates, unlike the injected touches, which use the
        // screen's.
        const auto hit = page->iconAtPointIndexProposedOrder({center.x + c.dx, center.y}, &index, &order, grabbed);
        EXPECT_EQ(order, c.order) << (hit ? hit->description() : "none");
        // The index names the slot that was hit, on whichever side the order points. Left and
        // right of slot 2 both report 2, and an empty slot 12 reports 12 although the last icon is
        // in slot 8.
        EXPECT_EQ(index, c.slot);
    }
    TKEventInjector::sharedInstance()->touchUp(finger);
    RunLoop::advance(1);
}

TEST_F(KSIconEditingTests, AFolderOpensAndClosesAsAnInnerControllerOfTheChain) {
    const auto folderIcon = std::dynamic_pointer_cast<KSFolderIcon>(page->icons().back());
    ASSERT_NE(folderIcon, nullptr);
    const auto& root = controller->_rootFolderController();
    // A tap on a folder icon works as a switch: it opens a closed folder and closes an open one.
    // The test uses the same call for both below.
    controller->launching().iconWasTapped(folderIcon);
    RunLoop::advance(kFolderZoomTime);

    ASSERT_TRUE(controller->hasOpenFolder());
    // Kept as a shared pointer so that the controller can still be asked after the folder has
    // closed and the root controller has let go of it.
    const auto open = controller->openFolderController();
    ASSERT_NE(open, nullptr);
    EXPECT_EQ(open->folder(), folderIcon->folder());
    EXPECT_EQ(root->innerFolderController(), open);
    EXPECT_EQ(root->deepestFolderController(), open);
    EXPECT_EQ(open->outerFolderController(), root);
    EXPECT_EQ(open->folderDelegate().get(), root.get()) << "the outer controller hears the inner one";
    EXPECT_EQ(root->containerView()->childFolderContainerView(), open->containerView());
    EXPECT_TRUE(open->isOpen());
    EXPECT_TRUE(folderIcon->folder()->isOpen());
    EXPECT_EQ(root->folderControllerForFolder(folderIcon->folder()), open);
    EXPECT_EQ(controller->currentFolderIconList()->icons().size(), 2u);

    // Editing is set through the icon controller while the folder is open, so the root has to pass
    // it on to the inner controller. It is switched off again before the folder is closed.
    controller->setIsEditing(true);
    EXPECT_TRUE(open->isEditing()) << "the state reaches the inner controller";
    controller->setIsEditing(false);

    EXPECT_FALSE(folderIcon->shouldAnimateProgress());
    // A tap on the open folder's icon closes it; the home button does too.
    controller->launching().iconWasTapped(folderIcon);
    RunLoop::advance(kFolderZoomTime);
    EXPECT_FALSE(controller->hasOpenFolder());
    controller->launching().iconWasTapped(folderIcon);
    RunLoop::advance(kFolderZoomTime);
    ASSERT_TRUE(controller->hasOpenFolder());
    controller->handleHomeButtonTap();
    RunLoop::advance(kFolderZoomTime);
    EXPECT_FALSE(controller->hasOpenFolder());
    // Closing has to undo the links made on opening at each level: the controller chain, the
    // container views, and the open state of both folder and controller.
    EXPECT_EQ(root->innerFolderController(), nullptr);
    EXPECT_EQ(root->containerView()->childFolderContainerView(), nullptr);
    EXPECT_FALSE(folderIcon->folder()->isOpen());
    EXPECT_FALSE(open->isOpen());
}

TEST_F(KSIconEditingTests, HoveringOverAFolderOpensItUnderTheLiftedIconWhichThenDropsInside) {
    const auto folderIcon = std::dynamic_pointer_cast<KSFolderIcon>(page->icons().back());
    ASSERT_NE(folderIcon, nullptr);
    const auto moved = icon(6);
    const long finger = liftOntoTheFolder(4);
    ASSERT_TRUE(controller->hasOpenFolder()) << "after the wait and the blink";
    EXPECT_EQ(controller->openFolderController()->folder(), folderIcon->folder());
    EXPECT_EQ(controller->dragAndDrop().grabbedIcon(), moved) << "still lifted";
    // Once the folder has opened, its icon is no longer the target of the drop. The release now
    // goes to a slot inside the open folder.
    EXPECT_EQ(controller->dragAndDrop().recipientIcon(), nullptr);

    TKEventInjector::sharedInstance()->touchUp(finger);
    RunLoop::advance(1);
    EXPECT_TRUE(folderIcon->folder()->indexPathForIcon(*moved).has_value());
    EXPECT_TRUE(controller->currentFolderIconList()->containsIcon(moved.get()));
    EXPECT_FALSE(page->containsIcon(moved.get()));
    // The page's held slot has to go as well. Checking just the moved icon would miss a
    // placeholder left behind in the model.
    EXPECT_FALSE(page->containsIcon(KSPlaceholderIcon::grabbedIconPlaceholder().get()));
}

// Held at the open folder's edge, the lifted icon steps onto the folder's next
// page and, let go there without moving on, lands on that page, where its
// slot was kept.
TEST_F(KSIconEditingTests, AnIconCarriedOntoTheOpenFoldersSecondPageLandsThere) {
    const auto folder = std::dynamic_pointer_cast<KSFolderIcon>(page->icons().back())->folder();
    const auto moved = icon(6);
    const long finger = liftOntoTheFolder(4);
    ASSERT_TRUE(controller->hasOpenFolder());
    const auto open = controller->openFolderController();
    // The folder holds two icons, which fit on one page. The second page is there because of the
    // lifted icon and gives it somewhere to step to.
    ASSERT_EQ(open->iconListViewCount(), 2u) << "the lifted icon has room on a new page";
    ASSERT_EQ(open->currentPageIndex(), 0);
    const auto first = open->iconListViewAtIndex(0);
    // Five points inside the right edge of the folder's page and not of the screen, at the height
    // of coordinate {1, 1}.
    const Point edge = first->convertPointToView(
        {first->bounds().width() - 5, first->centerForIconCoordinate({1, 1}).y}, nullptr);
    dragTo(finger, screenPointOfSlot(8), edge);
    RunLoop::advance(KSFolderController::kAutoScrollDelay + 0.5);
    ASSERT_EQ(open->currentPageIndex(), 1);
    const auto second = open->iconListViewAtIndex(1);
    // Checked before the release: the drop's target is the page now shown, and the placeholder has
    // already moved there, which is what decides where the icon lands.
    EXPECT_EQ(controller->dropDestinationIconListIndex(), 1);
    EXPECT_EQ(controller->dropDestinationIconList(), second);
    ASSERT_TRUE(second->containsIcon(KSPlaceholderIcon::grabbedIconPlaceholder().get()));

    TKEventInjector::sharedInstance()->touchUp(finger);
    RunLoop::advance(1);
    EXPECT_FALSE(controller->dragAndDrop().isDroppingIconsInOrOutOfFolder());
    // Page 1, slot 0. The placeholder is the sole entry of the new page, so the icon takes the
    // first slot there.
    EXPECT_EQ(folder->indexPathForIcon(*moved), (std::optional<KSIndexPath>{KSIndexPath{1, 0}}));
    EXPECT_TRUE(second->containsIcon(moved.get()));
    EXPECT_EQ(viewOf(moved)->superview(), second);
    EXPECT_FALSE(open->iconListViewAtIndex(0)->containsIcon(moved.get()));
}

// Dragged out of the open folder and let go while it closes, an icon flies to
// the page behind: its slot waits after the folder's own until the close has
// ended, and it is placed there once both have come to rest.
TEST_F(KSIconEditingTests, AnIconLetGoWhileItsFolderClosesLandsOnThePageBehind) {
    const auto folderIcon = std::dynamic_pointer_cast<KSFolderIcon>(page->icons().back());
    ASSERT_NE(folderIcon, nullptr);
    const auto folder = folderIcon->folder();
    const auto moved = icon(10);
    const auto finger = dragTheFolderIconOutUntilItsFolderCloses(folderIcon);
    ASSERT_TRUE(finger);
    ASSERT_TRUE(controller->hasAnimatingFolder());
    // Looked up afresh at each call, since the slot appears and goes during the test. The
    // placeholder here is named after the icon, unlike the shared one that stands for a lifted
    // icon.
    const auto slotPath = [&] {
        return controller->rootFolder()->indexPathForNodeIdentifier(KSPlaceholderIcon::placeholderNodeIdentifierForIcon(*moved));
    };

    // The checks up to the loop run with no time passed, so they see the state the release itself
    // set up: icon in flight, slot held, page without the icon.
    TKEventInjector::sharedInstance()->touchUp(*finger);
    EXPECT_TRUE(controller->dragAndDrop().isDroppingIconsInOrOutOfFolder());
    ASSERT_TRUE(slotPath()) << "a placeholder holds its slot on the page";
    EXPECT_EQ(KSIconIndexPathListIndex(*slotPath()), 0u);
    // Slots 0 to 8 are taken by apps 2 to 9 and the folder, so 9 is the first free one. The icon
    // must later be found at that same index, in the place of its placeholder.
    EXPECT_EQ(KSIconIndexPathIconIndex(*slotPath()), 9u) << "the slot after the folder";
    EXPECT_FALSE(page->containsIcon(moved.get())) << "not placed while it flies";

    // Waits for the flight to end, for at most 5 s. The limit keeps a drop that never finishes
    // from hanging the test, and the check after the loop then reports it.
    for (int step = 0; step < 100 && controller->dragAndDrop().isDroppingIconsInOrOutOfFolder(); ++step)
        RunLoop::advance(0.05);
    EXPECT_FALSE(controller->dragAndDrop().isDroppingIconsInOrOutOfFolder());
    EXPECT_EQ(controller->closingFolder(), nullptr);
    EXPECT_FALSE(slotPath()) << "the placeholder went";
    EXPECT_FALSE(folder->indexPathForIcon(*moved).has_value());
    ASSERT_TRUE(page->containsIcon(moved.get()));
    EXPECT_EQ(page->model()->indexForIcon(moved.get()), 9u) << "after the folder, which keeps app 11";
    const auto view = viewOf(moved);
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->superview(), page);
    EXPECT_FALSE(view->isGrabbed());
}

// An icon dragged out of its folder that comes to rest between two icons of
// the page while the folder still closes takes its slot there once the close
// is over: the pause is not lost, nor does it reach into the closing folder.
TEST_F(KSIconEditingTests, AnIconRestingOnThePageWhileItsFolderClosesLandsWhereItRests) {
    const auto folderIcon = std::dynamic_pointer_cast<KSFolderIcon>(page->icons().back());
    ASSERT_NE(folderIcon, nullptr);
    const auto finger = dragTheFolderIconOutUntilItsFolderCloses(folderIcon);
    ASSERT_TRUE(finger);
    const auto folder = controller->closingFolder();

    // Right of the middle of the third icon (app 4): after it.
    dragTo(*finger, {187, 620}, screenPointOfSlot(2, 25));
    // A short pause, so that the icon has come to rest while the close is still running. The
    // assertion that follows makes sure of it, since the case is pointless once the folder has
    // closed.
    RunLoop::advance(0.1);
    ASSERT_TRUE(controller->hasAnimatingFolder()) << "the rest began while the folder closes";
    EXPECT_TRUE(folder->indexPathForIcon(*icon(11)).has_value());
    for (int step = 0; step < 40 && controller->hasAnimatingFolder(); ++step) RunLoop::advance(0.05);
    ASSERT_FALSE(controller->hasAnimatingFolder());
    // Time for the waiting pause to be acted on once the close has ended. The placeholder is
    // looked for after this and not straight after the loop.
    RunLoop::advance(0.5);
    // After slot 2 is index 3 here. No entry before it has gone, because the icon came out of the
    // folder and not off the page, unlike a drag from slot 0, which ends at index 2.
    EXPECT_EQ(page->model()->indexForIcon(KSPlaceholderIcon::grabbedIconPlaceholder().get()), 3u);

    TKEventInjector::sharedInstance()->touchUp(*finger);
    RunLoop::advance(1);
    EXPECT_EQ(controller->dragAndDrop().grabbedIcon(), nullptr);
    EXPECT_FALSE(controller->hasOpenFolder());
    EXPECT_FALSE(folder->indexPathForIcon(*icon(10)).has_value());
    const std::vector<std::string> expected{appID(2), appID(3), appID(4), appID(10), appID(5),
                                            appID(6), appID(7), appID(8), appID(9), "folder"};
    EXPECT_EQ(identifiersOf(*page), expected);
    EXPECT_EQ(viewOf(icon(10))->frame().origin, page->originForIconAtIndex(3));
    EXPECT_EQ(folder->orderedIcons().size(), 1u) << "the folder keeps app 11";
}

// A change of the status bar's height lays the pages out again, over the duration.
TEST_F(KSIconEditingTests, UpdatingTheRowsLaysThePagesOutAgain) {
    const auto view = viewOf(icon(3));
    ASSERT_NE(view, nullptr);
    const Point slot = view->center();
    // Puts the view out of place by hand, so that the new layout has something to correct. Without
    // the shift, the final check would hold even if nothing had been laid out.
    view->setCenter({slot.x + 40, slot.y + 40});
    controller->updateNumberOfRowsWithDuration(0.3);
    // Longer than the 0.3 s asked for, so the animated move has ended when the centre is read.
    RunLoop::advance(0.5);
    EXPECT_EQ(view->center(), slot);
}

// Stopping the icon animations stills the jittering icons of the page shown
// and the dock's own animations.
TEST_F(KSIconEditingTests, StoppingTheIconAnimationsStillsThePageShown) {
    controller->setIsEditing(true);
    RunLoop::advance(0.5);
    const auto view = viewOf(icon(3));
    ASSERT_NE(view, nullptr);
    ASSERT_TRUE(view->isJittering());
    // Makes sure there are animations to remove, so that the empty list afterwards means
    // something.
    ASSERT_FALSE(view->layer()->animationKeys().empty());
    controller->removeAllIconAnimations();
    EXPECT_FALSE(view->isJittering());
    EXPECT_TRUE(view->layer()->animationKeys().empty());
    EXPECT_TRUE(controller->dockListView()->layer()->animationKeys().empty());
    controller->setIsEditing(false);
}

TEST_F(KSIconEditingTests, WhileAnIconFliesIntoTheOpenFolderItStaysOpenAndDownloadsWaitForTheLanding) {
    const auto placeholders = KSShellServices::current().homeScreen().applicationPlaceholderController();
    const auto folderIcon = std::dynamic_pointer_cast<KSFolderIcon>(page->icons().back());
    ASSERT_NE(folderIcon, nullptr);
    const auto moved = icon(6);
    const long finger = liftOntoTheFolder(4);
    ASSERT_TRUE(controller->hasOpenFolder());

    NotificationCounter dropped(KSIconDragAndDrop::kDidFinishDroppingNotification);
    // Until the next advance the icon is in flight. The refused close and the held-back download
    // are both checked in that stretch.
    TKEventInjector::sharedInstance()->touchUp(finger);
    EXPECT_TRUE(controller->dragAndDrop().isDroppingIconsInOrOutOfFolder());
    EXPECT_TRUE(controller->dragAndDrop().isDroppingIcon(moved));
    // An optional tells three outcomes apart: empty while the completion has not been called,
    // false for a refused close, true for a finished one.
    std::optional<bool> closed;
    controller->popExpandedIconWithTransitionRequestAnimatedCompletion(nullptr, true,
                                                                       [&closed](bool finished) { closed = finished; });
    EXPECT_EQ(closed, false) << "a folder does not close under an icon flying into it";

    PlaceholderProfile download;
    download.bundleIdentifier = "com.example.fresh";
    download.infoDictionary = Value{{"BundleIdentifier", "com.example.fresh"}, {"BundleDisplayName", "Fresh"}};
    // The steps come 5 s apart, so the download is still unfinished when its placeholder is looked
    // for at the end.
    download.progressSteps = {0.5, 1};
    download.stepInterval = 5;
    WKApplicationLibrary::sharedInstance()->addPlaceholder(download);
    // Lets the library's report reach the placeholder controller while the drop is still flying.
    // The dropped count of 0 just below confirms that it had not landed by then.
    RunLoop::runUntilIdle();
    EXPECT_EQ(placeholders->placeholderForDisplayID("com.example.fresh"), nullptr) << "held back while the drop flies";
    EXPECT_EQ(dropped.count, 0);

    RunLoop::advance(KSIconDragAndDrop::kDragAnimationDuration);
    EXPECT_FALSE(controller->dragAndDrop().isDroppingIconsInOrOutOfFolder()) << "landed";
    EXPECT_FALSE(controller->dragAndDrop().isDroppingIcon(moved));
    EXPECT_EQ(dropped.count, 1);
    EXPECT_EQ(placeholders->placeholderForDisplayID("com.example.fresh"), nullptr) << "the retry comes 0.4 s after the report";
    EXPECT_TRUE(folderIcon->folder()->indexPathForIcon(*moved).has_value());
    // Cleared so that the earlier refusal cannot be taken for the answer to this second request.
    // The close starts before the retry delay runs, so the download's placeholder also has to
    // appear while the folder is closing.
    closed.reset();
    controller->popExpandedIconWithTransitionRequestAnimatedCompletion(nullptr, true,
                                                                       [&closed](bool finished) { closed = finished; });
    RunLoop::advance(KSApplicationPlaceholderController::kDropRetryDelay);
    EXPECT_NE(placeholders->placeholderForDisplayID("com.example.fresh"), nullptr);
    RunLoop::advance(kFolderZoomTime);
    EXPECT_EQ(closed, true) << "once landed, the folder closes";
}

TEST_F(KSIconEditingTests, BadgesFollowTheNotificationSettingsOfTheirApplicationsAndAreRemembered) {
    const auto badged = icon(3);
    badged->setBadge(Value(std::int64_t{2}));
    RunLoop::advance(0.1);
    ASSERT_TRUE(controller->badgeSettings().iconAllowsBadging(*badged)) << "an application's section allows its badge until changed";
    ASSERT_NE(KSIconViewTestApi::accessoryView(*viewOf(badged)), nullptr);
    EXPECT_EQ(KSIconViewTestApi::accessoryView(*viewOf(badged))->superview(), viewOf(badged));
    // Reads the saved list each time it is called. An empty optional means that no list is stored,
    // which is not the same as a stored empty one.
    const auto stored = [] {
        return KSShellServices::current()
            .base().localDefaults()
            ->notificationDefaults()
            ->displayIDsWithBadgingEnabled();
    };
    const auto storedHolds = [&stored](const std::string& identifier) {
        const auto identifiers = stored().value_or(std::vector<std::string>{});
        return std::find(identifiers.begin(), identifiers.end(), identifier) != identifiers.end();
    };
    EXPECT_TRUE(storedHolds(appID(3)));

    const auto server = TDBulletinServer::sharedInstance();
    // The fallback for an unknown section has no matching identifier, so the next line catches a
    // missing section before it is changed.
    TDSectionInfo section = server->sectionInfoForSectionID(appID(3)).value_or(TDSectionInfo{});
    ASSERT_EQ(section.sectionID, appID(3));
    // Clears just the badge bit and leaves the section's other push settings as they were.
    section.pushSettings &= ~TDSectionPushSettingsBadges;
    ASSERT_TRUE(server->setSectionInfo(section));
    RunLoop::advance(0.1);
    EXPECT_FALSE(controller->badgeSettings().iconAllowsBadging(*badged));
    EXPECT_EQ(KSIconViewTestApi::accessoryView(*viewOf(badged))->superview(), nullptr) << "the icon drops its badge";
    EXPECT_FALSE(storedHolds(appID(3)));
    // Another application's entry has to survive: the change takes one identifier out of the
    // stored list and does not rebuild it without the others.
    EXPECT_TRUE(storedHolds(appID(2)));
    EXPECT_TRUE(controller->badgeSettings().iconAllowsBadging(*page->icons().back())) << "a folder is no application's";

    TDSectionInfo unknown;
    unknown.sectionID = "com.example.none";
    EXPECT_FALSE(server->setSectionInfo(unknown));

    // All switched off: no set at all, and none stored.
    for (TDSectionInfo each : server->allSectionInfos()) {
        // The loop works on copies, so each changed section has to be handed back to the server to
        // take effect.
        each.pushSettings &= ~TDSectionPushSettingsBadges;
        server->setSectionInfo(each);
    }
    EXPECT_FALSE(controller->badgeSettings().displayIDsWithBadgingEnabled().has_value());
    EXPECT_FALSE(stored().has_value());
}

TEST_F(KSIconEditingTests, ATappedCloseBoxAsksBeforeTheIconIsRemoved) {
    controller->setIsEditing(true);
    // As the shell does once it has finished launching.
    const auto alerts = KSShellServices::current().alerts().alertItemsController();
    KSInstallModalAlertItemPresenters(*alerts, nullptr);
    // Alerts are held back for the boot reason until this is lifted. The tapped box would
    // otherwise raise an item that is never shown, and it would have no alert controller to
    // answer.
    alerts->setForceAlertsToPendForReason(false, std::string(KSForceAlertItemsToPendForBootReason));
    // Taps the close box of app 2 and answers the confirmation it raises with the button of that style.
    const auto answer = [&](TKAlertActionStyle style) {
        // The ASSERT checks in here leave just this function, which is why it returns nothing.
        // Each call needs app 2 on the page with its box showing, so Cancel has to be tried before
        // the answer that removes it.
        const auto view = viewOf(icon(2));
        ASSERT_TRUE(KSIconViewTestApi::isShowingCloseBox(*view));
        view->closeBox()->sendActionsForControlEvents(TKControlEventTouchUpInside);
        // The item is there as soon as the box is tapped, but its alert controller is looked at
        // only after the second given for showing it.
        const auto items = alerts->alertItemsOfClass<KSDeleteIconAlertItem>();
        ASSERT_EQ(items.size(), 1u);
        const auto item = std::dynamic_pointer_cast<KSDeleteIconAlertItem>(items.front());
        ASSERT_NE(item, nullptr);
        EXPECT_EQ(item->icon(), icon(2));
        EXPECT_FALSE(item->shouldShowInLockScreen());
        RunLoop::advance(1);
        const auto& alert = item->alertController();
        ASSERT_NE(alert, nullptr) << "shown";
        EXPECT_EQ(alert->title(), icon(2)->uninstallAlertTitle());
        const auto& actions = alert->actions();
        ASSERT_EQ(actions.size(), 2u);
        EXPECT_EQ(actions[0]->style(), TKAlertActionStyle::Destructive);
        EXPECT_EQ(actions[0]->title(), icon(2)->uninstallAlertConfirmTitle());
        EXPECT_EQ(alert->preferredAction(), actions[0]);
        EXPECT_EQ(actions[1]->style(), TKAlertActionStyle::Cancel);
        EXPECT_TRUE(page->containsIcon(icon(2).get())) << "nothing goes before the answer";
        // The order was checked above: the destructive action is at index 0 and Cancel at 1.
        alert->_performAction(style == TKAlertActionStyle::Cancel ? actions[1] : actions[0]);
        RunLoop::advance(1);
        EXPECT_FALSE(alerts->hasAlertOfClass<KSDeleteIconAlertItem>());
    };

    // Held by pointer, so the icon can still be asked whether it is uninstalled after it has left
    // the page.
    const auto removed = icon(2);
    answer(TKAlertActionStyle::Cancel);
    EXPECT_TRUE(page->containsIcon(removed.get()));
    EXPECT_FALSE(removed->isUninstalled());

    answer(TKAlertActionStyle::Destructive);
    EXPECT_TRUE(removed->isUninstalled());
    EXPECT_FALSE(page->containsIcon(removed.get()));
    controller->setIsEditing(false);
}

TEST(KSDeleteIconAlertItemTests, TheCloudVariantOfTheMessageShowsOnlyAtTheFirstConfiguration) {
    KSTestShell shell;
    const auto controller = hometest::showIdleHomeScreen(shell, 1, {375, 667}, 2, [](std::vector<ApplicationProfile>& profiles) {
        // Entitlements have to be in the profile before the shell boots, which is why this test
        // makes its own shell. They are what gives app 3 a cloud text.
        profiles[3].entitlements =
            Value{{"com.orvane.developer.skyvault-container-identifiers", Value::array({"example.app3"})}};
    });
    ASSERT_NE(controller, nullptr);
    const auto icon = controller->model()->leafIconForIdentifier(appID(3));
    ASSERT_NE(icon, nullptr);
    const auto cloudBody = icon->uninstallAlertBodyForAppWithDocumentsOrDataInCloud();
    ASSERT_TRUE(cloudBody.has_value());
    // The two texts must differ, or the comparisons below could not tell which one was used.
    ASSERT_NE(cloudBody, icon->uninstallAlertBody());

    const auto item = std::make_shared<KSDeleteIconAlertItem>(icon);
    const auto first = item->prepareNewAlertControllerWithLockedStateRequirePasscodeForActions(false, false);
    EXPECT_EQ(first->message(), *cloudBody);
    EXPECT_EQ(first->actions().size(), 2u);
    // The same item, asked a second time, falls back to the plain body. The choice hangs on the
    // item having been configured before, so a new item would show the cloud text again.
    const auto again = item->prepareNewAlertControllerWithLockedStateRequirePasscodeForActions(false, false);
    EXPECT_EQ(again->message(), icon->uninstallAlertBody().value_or(""));
}

TEST_F(KSIconEditingTests, RemovedIconsLeaveNoGapAndAnEmptiedClosedFolderGoesToo) {
    const auto removed = icon(3);
    // Marks the icon as uninstalled at once but leaves it in its slot until it has shrunk away.
    // Code that looks at the page meanwhile finds an icon that is already uninstalled.
    controller->uninstalling().uninstallIcon(removed);
    EXPECT_TRUE(removed->isUninstalled());
    EXPECT_TRUE(page->containsIcon(removed.get())) << "it shrinks away first";
    RunLoop::advance(1);
    const std::vector<std::string> expected{appID(2), appID(4), appID(5), appID(6), appID(7),
                                            appID(8), appID(9), "folder"};
    EXPECT_EQ(identifiersOf(*page), expected);
    EXPECT_EQ(viewOf(icon(4))->frame().origin, page->originForIconAtIndex(1));

    const auto folderIcon = page->icons().back();
    // Without animation the icon leaves the folder straight away. The folder stays with one icon
    // in it and goes only when the second one leaves too.
    controller->uninstalling().uninstallIconAnimate(icon(10), false);
    EXPECT_TRUE(page->containsIcon(folderIcon.get())) << "one icon is left in it";
    controller->uninstalling().uninstallIconAnimate(icon(11), false);
    RunLoop::advance(1);
    EXPECT_FALSE(page->containsIcon(folderIcon.get()));
    // Nine entries less app 3 and the folder leave seven: apps 2 and 4 to 9.
    EXPECT_EQ(page->icons().size(), 7u);
}

TEST(KSIconEditingHomeButtonTests, APressOfTheHomeButtonEndsEditing) {
    KSTestShell shell;
    ASSERT_TRUE(shell.boot());
    const auto controller = KSShellServices::current().homeScreen().iconController();
    controller->setIsEditing(true);
    ASSERT_TRUE(controller->isEditing());

    // The press enters at the event server, so it covers the way from the button to the icon
    // controller, which a direct call to setIsEditing would skip.
    ASSERT_TRUE(RWSHIDEventServer::sharedInstance()->clickButton(RWSHIDButton::Home, 1, 0.1, 0.1));
    RunLoop::advance(1);
    EXPECT_FALSE(controller->isEditing());
}

TEST_F(KSIconEditingTests, ReleasingOverAnApplicationMakesAFolderOfBothThatOpens) {
    const auto moved = icon(2);
    const auto recipient = icon(5);
    const auto folderIcon = dropTheFirstIconOnTheFourth();
    ASSERT_NE(folderIcon, nullptr) << "a folder of both takes the recipient's place";
    const auto folder = folderIcon->folder();
    EXPECT_TRUE(folder->indexPathForIcon(*recipient).has_value());
    EXPECT_TRUE(folder->indexPathForIcon(*moved).has_value());
    EXPECT_FALSE(page->containsIcon(recipient.get()));
    // A folder made by a drop starts out cancelable: left with one icon when it first closes, it
    // turns back into that icon.
    EXPECT_TRUE(folder->isCancelable());
    EXPECT_EQ(folder->displayName().value_or(""), "Folder") << "the two test applications share no title";
    ASSERT_TRUE(controller->hasOpenFolder());
    EXPECT_EQ(controller->openFolderController()->folder(), folder);
}

// The gap the dragged icon left closes behind the new folder once it has
// opened (a finished open compacts the pages under it); whatever still moves
// when the folder has closed lands within one 0.3 s domino whose icons start
// 0.045 s apart, however long the close itself took.
TEST_F(KSIconEditingTests, OnceANewFolderHasClosedThePageSettlesWithinOneShortDomino) {
    ASSERT_NE(dropTheFirstIconOnTheFourth(), nullptr);
    ASSERT_TRUE(controller->hasOpenFolder());
    EXPECT_FALSE(page->model()->needsCompacting()) << "the page closed up behind the open folder";
    controller->popExpandedIconWithTransitionRequestAnimatedCompletion(nullptr, true, nullptr);
    // Steps of 0.01 s, for at most 5 s, so that the clock read below lies close to the moment the
    // close ended. Coarser steps would let part of the domino pass unseen.
    for (int step = 0; step < 500 && controller->closingFolder(); ++step) RunLoop::advance(0.01);
    ASSERT_EQ(controller->closingFolder(), nullptr) << "the close ended";
    const double now = Clock::current().mediaTime();
    std::size_t moving = 0;
    double lastLanding = 0;
    for (const auto& entry : page->icons()) {
        const auto view = viewOf(entry);
        if (!view) continue;
        for (const auto& key : view->layer()->animationKeys()) {
            const auto animation = view->layer()->animationForKey(key);
            // Only moves and size changes count towards settling. Other animations on the layer
            // may have their own length and would fail the duration check.
            if (!animation || (key != "position" && key != "bounds")) continue;
            EXPECT_DOUBLE_EQ(animation->duration(), 0.3) << key;
            // The time still to wait plus the duration, with the wait held at 0 for an animation
            // that has already begun. One starting in 0.09 s lands after 0.39 s.
            lastLanding = std::max(lastLanding, std::max(animation->beginTime() - now, 0.0) + animation->duration());
        }
        if (view->layer()->animationForKey("position")) ++moving;
    }
    if (moving > 0) {
        // The last of n icons starts (n - 1) * 0.045 s after the first and takes 0.3 s. For seven
        // icons that is 0.57 s, and 0.02 s is allowed on top for the polling step.
        EXPECT_LE(lastLanding, 0.3 + static_cast<double>(moving - 1) * 0.045 + 0.02);
    }
    // Waits out the last landing found above, so that the final origins are compared with the page
    // at rest.
    RunLoop::advance(lastLanding + 0.05);
    for (const auto& entry : page->icons()) {
        if (const auto view = viewOf(entry)) {
            EXPECT_EQ(view->frame().origin, page->originForIcon(entry.get()));
        }
    }
}

// A new folder takes the folder name its two applications share that stands
// first in both their lists; with none shared, the grabbed application's
// fallback name, else its first name, else the recipient's.
TEST(KSIconFolderNamingTests, ANewFolderTakesTheBestSharedNameElseAFallback) {
    const auto names = [](std::vector<std::string> list) {
        Value::Array array;
        for (auto& name : list) array.push_back(Value(std::move(name)));
        return Value(std::move(array));
    };
    KSTestShell shell;
    const auto controller = hometest::showIdleHomeScreen(shell, 1, {375, 667}, 2, [&](std::vector<ApplicationProfile>& apps) {
        apps[2].infoDictionary.set("FolderNames", names({"Productivity", "Utilities", "Travel"}));
        apps[3].infoDictionary.set("FolderNames", names({"Travel", "Utilities"}));
        apps[4].infoDictionary.set("FolderNames", names({"Photo & Video"}));
        apps[5].infoDictionary.set("FolderNames", names({"Social"}));
        apps[5].infoDictionary.set("FallbackFolderName", "Friends");
        // A name in the user's language wins over the bundle's own.
        apps[6].infoDictionary.set("FolderNames", names({"Games"}));
        apps[6].localizedInfoDictionaries = Value{{"en", Value{{"FolderNames", names({"Photo & Video"})}}}};
    });
    ASSERT_NE(controller, nullptr);
    const auto icon = [&](std::size_t i) { return controller->model()->leafIconForIdentifier(appID(i)); };
    struct Case {
        std::size_t grabbed;
        std::size_t recipient;
        const char* name;
    };
    // Apps 2 and 3 share two names. Utilities stands at 1 and 1, Travel at 2 and 0, so the places
    // add up to 2 for both, and the grabbed application's order decides: Utilities for 2 onto 3,
    // Travel for 3 onto 2. Apps 5 and 4 share none, so the fallback Friends comes before Social.
    // App 7 has no names and takes Friends from app 5, while 7 and 8 have none at all and get the
    // default.
    for (const Case& c : std::vector<Case>{{2, 3, "Utilities"},
                                           {3, 2, "Travel"},
                                           {2, 4, "Productivity"},
                                           {4, 2, "Photo & Video"},
                                           {4, 5, "Photo & Video"},
                                           {5, 4, "Friends"},
                                           {6, 4, "Photo & Video"},
                                           {7, 5, "Friends"},
                                           {7, 8, "Folder"}}) {
        // Asks for the name directly, so no drag is needed and no folder is made. One shell serves
        // the whole table.
        EXPECT_EQ(KSIconControllerTestApi::proposedFolderNameForGrabbedIconRecipientIcon(*icon(c.grabbed),
                                                                                         *icon(c.recipient)),
                  c.name)
            << "app " << c.grabbed << " onto app " << c.recipient;
    }
}

TEST_F(KSIconEditingTests, AFolderADropMadeAndLeftWithOneIconTurnsBackIntoItWhenItClosesButOnlyTheFirstTime) {
    const auto moved = icon(2);
    const auto recipient = icon(5);
    const auto folderIcon = dropTheFirstIconOnTheFourth();
    ASSERT_NE(folderIcon, nullptr);
    ASSERT_TRUE(controller->hasOpenFolder());

    // Takes out the dragged icon and leaves the recipient alone in the folder that the drop made.
    controller->uninstalling().uninstallIconAnimate(moved, false);
    RunLoop::advance(1);
    // The page closes up behind the closed folder, whose slot the one icon left takes.
    std::vector<std::shared_ptr<KSIcon>> expected;
    // Worked out before the close from the page as it stands: placeholders are dropped because the
    // pages are compacted, and the folder is swapped for the one icon left. The model must match
    // it entry by entry afterwards.
    for (const auto& entry : page->model()->icons()) {
        if (!entry->isPlaceholder()) expected.push_back(entry == folderIcon ? recipient : entry);
    }
    std::optional<bool> closed;
    controller->popExpandedIconWithTransitionRequestAnimatedCompletion(nullptr, true,
                                                                       [&closed](bool finished) { closed = finished; });
    EXPECT_EQ(controller->closingFolder(), folderIcon->folder());
    // Stops as soon as the completion has been called, with a limit of 10 s. The picture's alpha
    // of 0 is checked right after, so waiting longer could miss the start of the crossfade.
    for (int step = 0; step < 200 && !closed; ++step) RunLoop::advance(0.05);
    ASSERT_EQ(closed, true);
    EXPECT_EQ(controller->closingFolder(), nullptr);
    EXPECT_EQ(page->model()->icons(), expected);
    EXPECT_FALSE(page->containsIcon(folderIcon.get()));
    EXPECT_EQ(viewOf(folderIcon), nullptr);
    const auto view = viewOf(recipient);
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->superview(), page);
    EXPECT_EQ(view->iconImageAlpha(), 0) << "its picture crossfades in from the miniature";
    RunLoop::advance(KSIconController::kFolderReplacementDuration);
    EXPECT_EQ(viewOf(recipient)->iconImageAlpha(), 1);

    // The standard layout's folder "Stuff", closed before, stays a folder with one icon.
    const auto stuff = std::dynamic_pointer_cast<KSFolderIcon>(page->icons().back());
    ASSERT_NE(stuff, nullptr);
    controller->launching().iconWasTapped(stuff);
    RunLoop::advance(kFolderZoomTime);
    ASSERT_TRUE(controller->hasOpenFolder());
    // Leaves this folder with one icon as well. It differs from the first in that it is not
    // cancelable, so the same close must keep it.
    controller->uninstalling().uninstallIconAnimate(icon(10), false);
    RunLoop::advance(1);
    controller->popExpandedIconWithTransitionRequestAnimatedCompletion(nullptr, true, nullptr);
    RunLoop::advance(kFolderZoomTime + KSIconController::kFolderReplacementDuration);
    EXPECT_TRUE(page->containsIcon(stuff.get()));
    EXPECT_FALSE(stuff->folder()->isCancelable());
}

TEST_F(KSIconEditingTests, HoveringOverAnApplicationMakesAFolderAndOpensItUnderTheLiftedIcon) {
    const auto moved = icon(2);
    const auto recipient = icon(5);
    const long finger = pressAndHold(0);
    dragTo(finger, screenPointOfSlot(0), screenPointOfSlot(3));
    // The same wait as for hovering over an existing folder. Here the folder also has to be made
    // before it can open.
    RunLoop::advance(KSIconDragAndDrop::kFolderSpringloadDelay + 0.6 + kFolderZoomTime);
    ASSERT_TRUE(controller->hasOpenFolder());
    const auto folder = controller->openFolderController()->folder();
    // The recipient is in the folder before the release, while the lifted icon joins it only when
    // dropped.
    EXPECT_TRUE(folder->indexPathForIcon(*recipient).has_value());
    EXPECT_EQ(controller->dragAndDrop().grabbedIcon(), moved);

    TKEventInjector::sharedInstance()->touchUp(finger);
    RunLoop::advance(1);
    EXPECT_TRUE(folder->indexPathForIcon(*moved).has_value()) << "dropped into the open folder";
    EXPECT_EQ(controller->currentFolderIconList()->icons().size(), 2u);
}

TEST_F(KSIconEditingTests, AnIconDraggedOntoTheDockLandsThereAndThePageClosesUp) {
    const auto moved = icon(4);
    const auto dock = controller->dockListView();
    ASSERT_EQ(dock->icons().size(), 2u);
    const long finger = pressAndHold(2);
    const Point lastDockIcon = dock->centerForIcon(icon(1).get());
    // Right of the middle of the dock's last icon, which means after it. Dead on the middle would
    // overlap app 1 and propose a folder instead.
    const Point target = dock->convertPointToView({lastDockIcon.x + 25, lastDockIcon.y}, nullptr);
    dragTo(finger, screenPointOfSlot(2), target);
    RunLoop::advance(0.5);
    EXPECT_TRUE(dock->containsIcon(KSPlaceholderIcon::grabbedIconPlaceholder().get()));
    TKEventInjector::sharedInstance()->touchUp(finger);
    RunLoop::advance(1);

    EXPECT_EQ(dock->icons().size(), 3u);
    EXPECT_TRUE(dock->containsIcon(moved.get()));
    EXPECT_EQ(viewOf(moved)->superview(), dock);
    EXPECT_EQ(viewOf(moved)->frame().origin, dock->originForIcon(moved.get()));
    EXPECT_EQ(page->icons().size(), 8u);
    // Slot 2 was app 4's own. App 5 moving into it shows that the page has closed up and not just
    // lost an entry.
    EXPECT_EQ(identifiersOf(*page)[2], appID(5)) << "the page closed the gap";
}

// A store demonstration unit keeps its icons still only when its demo
// settings lock them; a request to edit then also ends editing that was on.
TEST_F(KSIconEditingTests, AStoreDemoUnitThatLocksItsIconsDoesNotEdit) {
    const auto demoSettings = UserDefaults::forDomain("com.orvane.demo-settings");
    struct Case {
        const char* label;
        bool demo;
        bool lockIcons;
        bool editing;
    };
    for (const Case& c : {Case{"an ordinary device", false, true, true}, Case{"a demo unit", true, false, true},
                          Case{"a demo unit locking its icons", true, true, false}}) {
        // Editing goes on before the demo settings are applied, because a locked unit refuses to
        // start it. The second request below then has something to end.
        controller->setIsEditing(true);
        ASSERT_TRUE(controller->isEditing()) << c.label;
        TKStoreDemoMode::sharedInstance()->setRunningInStoreDemoMode(c.demo);
        demoSettings->setObjectForKey(Value(c.lockIcons), "LockIcons");
        // Created after the first request, so it sees just the second one. An allowed request
        // changes nothing and posts nothing, while a refused one ends editing and posts once.
        NotificationCounter editing(KSIconController::kEditingStateChangedNotification);
        controller->setIsEditing(true);
        EXPECT_EQ(controller->isEditing(), c.editing) << c.label;
        EXPECT_EQ(editing.count, c.editing ? 0 : 1) << c.label;
        // Demo mode is switched off before the next case, which has to be able to enter editing
        // again. The stored lock may stay, since it has no effect on an ordinary device, as the
        // first case shows.
        TKStoreDemoMode::sharedInstance()->setRunningInStoreDemoMode(false);
        controller->setIsEditing(false);
    }
    demoSettings->removeObjectForKey("LockIcons");
}

// Locked by a store demonstration unit, a long press lifts no icon, even
// with editing already on.
TEST_F(KSIconEditingTests, ALongPressOnAStoreDemoUnitThatLocksItsIconsGrabsNothing) {
    const auto demoSettings = UserDefaults::forDomain("com.orvane.demo-settings");
    // Has to come before the lock, which would turn the request down. This way the test shows that
    // the lock stops the lift itself and not merely the start of editing.
    controller->setIsEditing(true);
    ASSERT_TRUE(controller->isEditing());
    TKStoreDemoMode::sharedInstance()->setRunningInStoreDemoMode(true);
    demoSettings->setObjectForKey(Value(true), "LockIcons");

    TKEventInjector::sharedInstance()->touchUp(pressAndHold(1));
    RunLoop::advance(1);
    EXPECT_EQ(controller->dragAndDrop().grabbedIcon(), nullptr);
    EXPECT_EQ(page->model()->iconAtIndex(1), icon(3)) << "the icon keeps its slot";

    // The same press is repeated without the lock, to show that the lock was what stopped it and
    // not the point or the timing.
    TKStoreDemoMode::sharedInstance()->setRunningInStoreDemoMode(false);
    demoSettings->removeObjectForKey("LockIcons");
    const long finger = pressAndHold(1);
    EXPECT_EQ(controller->dragAndDrop().grabbedIcon(), icon(3)) << "unlocked, the same press grabs";
    TKEventInjector::sharedInstance()->touchUp(finger);
    RunLoop::advance(1);
}

// The gap a removal leaves on a page closes when editing ends, unless a
// folder is open or closing: its close compacts the pages once it has ended.
TEST_F(KSIconEditingTests, LeavingEditingClosesGapsOnThePagesOnlyWithNoFolderOpenOrClosing) {
    const auto folderIcon = page->icons().back();
    enum class Folder { None, Open, Closing };
    struct Case {
        const char* label;
        Folder folder;
        std::size_t removed;
    };
    // The cases run on one shell, and a removed icon stays gone, so each case takes a different
    // application.
    for (const Case& c : {Case{"no folder", Folder::None, 2}, Case{"a folder open", Folder::Open, 3},
                          Case{"a folder closing", Folder::Closing, 4}}) {
        if (c.folder != Folder::None) {
            controller->pushExpandedIconWithTransitionRequestAnimatedCompletion(folderIcon, nullptr, false, nullptr);
            RunLoop::advance(1);
            ASSERT_TRUE(controller->hasOpenFolder()) << c.label;
        }
        controller->setIsEditing(true);
        // Leaves the gap open on purpose. With the usual compaction there would be nothing left
        // for the end of editing to close.
        controller->placement().removeIconCompactFolder(icon(c.removed),
                                                        KSIconController::FolderCompaction::LeaveGap);
        ASSERT_TRUE(page->model()->needsCompacting()) << c.label;
        if (c.folder == Folder::Closing) {
            controller->popExpandedIconWithTransitionRequestAnimatedCompletion(nullptr, true, nullptr);
            // Just far enough into the close for the folder to count as closing. Editing is then
            // ended while the close still runs.
            RunLoop::advance(0.05);
            ASSERT_NE(controller->closingFolder(), nullptr) << c.label;
        }
        controller->setIsEditing(false);
        // With no folder the gap has closed by the time the call returns. With one open or closing
        // it must still be there, and it closes after the wait below.
        EXPECT_EQ(page->model()->needsCompacting(), c.folder != Folder::None) << c.label;
        if (c.folder == Folder::Open) controller->popExpandedIconWithTransitionRequestAnimatedCompletion(nullptr, true, nullptr);
        RunLoop::advance(kFolderZoomTime);
        EXPECT_FALSE(controller->hasOpenFolder()) << c.label;
        EXPECT_FALSE(page->model()->needsCompacting()) << c.label << ": compacted once the folder has closed";
        // Editing keeps an empty page at the end to drag icons onto. The last list having icons
        // again shows that this page went along with the gap.
        const auto& root = controller->_rootFolderController()->folder();
        EXPECT_FALSE(root->listAtIndex(root->listCount() - 1)->isEmpty()) << c.label << ": the editing page is gone";
    }
}

// An icon the store's account may not remove: a removable application of the
// platform's own, on a device with the store.
TEST(KSIconUninstallRestrictionTests, ASystemApplicationCannotBeRemovedWhileTheStoresAccountIsManaged) {
    KSTestShell shell;
    const auto controller = hometest::showIdleHomeScreen(
        shell, 1, {375, 667}, 2,
        [](std::vector<ApplicationProfile>& profiles) {
            // Makes app 9 the platform's own application for this test, while app 2 stays an
            // ordinary one to compare with.
            profiles[9].type = 1;
            profiles[9].removable = true;
        },
        Value{{"application-store", true}});
    ASSERT_NE(controller, nullptr);
    const auto system = controller->model()->leafIconForIdentifier(appID(9));
    const auto user = controller->model()->leafIconForIdentifier(appID(2));
    ASSERT_TRUE(system && user);
    controller->setIsEditing(true);
    const auto closeBoxShows = [&](const std::shared_ptr<KSIcon>& icon) {
        return KSIconViewTestApi::isShowingCloseBox(
            *controller->homescreenIconViewMap()->mappedIconViewForIcon(icon));
    };
    // Checked before an account is set, so that a box missing later can be put down to the
    // account.
    ASSERT_TRUE(controller->uninstalling().isUninstallSupportedForIcon(system));
    ASSERT_TRUE(closeBoxShows(system));

    const auto store = SFAccountStore::defaultStore();
    struct Case {
        const char* label;
        std::shared_ptr<const Account> account;
        bool restricted;
    };
    for (const Case& c : {Case{"a managed account", std::make_shared<Account>("s1", "school", true), true},
                          Case{"an account of the user's own", std::make_shared<Account>("s2", "me", false), false},
                          Case{"signed out", nullptr, false}}) {
        // The new account changes the answers at once. For the box, editing is left and entered
        // again, with half a second between for the old boxes to go.
        store->setActiveAccount(c.account);
        // Only the managed account restricts. The last case, with no account, also shows that the
        // restriction is lifted again and does not stick from the first.
        EXPECT_EQ(controller->uninstalling().isUninstallingSystemAppsRestricted(), c.restricted) << c.label;
        EXPECT_EQ(controller->uninstalling().isUninstallSupportedForIcon(system), !c.restricted) << c.label;
        controller->setIsEditing(false);
        RunLoop::advance(0.5);
        controller->setIsEditing(true);
        EXPECT_EQ(closeBoxShows(system), !c.restricted) << c.label;
        EXPECT_TRUE(controller->uninstalling().isUninstallSupportedForIcon(user))
            << c.label << ": others' applications still go";
    }
    controller->setIsEditing(false);
}

// The shell's primary account counts the same as the store's.
TEST(KSIconUninstallRestrictionTests, AManagedPrimaryAccountRestrictsRemovingSystemApplications) {
    KSTestShell shell;
    ASSERT_TRUE(shell.boot());
    const auto controller = KSShellServices::current().homeScreen().iconController();
    ASSERT_FALSE(controller->uninstalling().isUninstallingSystemAppsRestricted());
    // Saved through a temporary store object, yet seen by the shell, so the account does not live
    // in that one object. The run loop has to turn before the shell's answer follows the change.
    AccountStore().savePrimaryOrvaneAccount(std::make_shared<Account>("p1", "work", true));
    RunLoop::advance(1);
    EXPECT_TRUE(controller->uninstalling().isUninstallingSystemAppsRestricted());
    AccountStore().savePrimaryOrvaneAccount(nullptr);
    RunLoop::advance(1);
    EXPECT_FALSE(controller->uninstalling().isUninstallingSystemAppsRestricted());
}

// An alert coming up drops the dragged icon back into its slot.
TEST_F(KSIconEditingTests, AnAlertCoveringTheHomeScreenDropsTheDraggedIcon) {
    const auto alerts = KSShellServices::current().alerts().alertItemsController();
    KSInstallModalAlertItemPresenters(*alerts, nullptr);
    alerts->setForceAlertsToPendForReason(false, std::string(KSForceAlertItemsToPendForBootReason));
    const long finger = pressAndHold(1);
    const auto moved = icon(3);
    ASSERT_EQ(controller->dragAndDrop().grabbedIcon(), moved);
    // Ten points to the side is a real drag report but stays within the icon's own slot. It leaves
    // a last touch to be cleared without moving the placeholder.
    dragTo(finger, screenPointOfSlot(1), screenPointOfSlot(1, 10));
    EXPECT_NE(controller->dragAndDrop().lastTouch(), nullptr) << "the drag's touch is kept";

    // Raised directly, with no close box tapped, and for another icon than the dragged one. The
    // alert's arrival is what ends the drag.
    alerts->activateAlertItem(std::make_shared<KSDeleteIconAlertItem>(icon(4)));
    RunLoop::advance(1);
    EXPECT_EQ(controller->dragAndDrop().grabbedIcon(), nullptr);
    EXPECT_EQ(controller->dragAndDrop().lastTouch(), nullptr);
    EXPECT_EQ(page->model()->indexForIcon(moved.get()), 1u) << "back in its own slot";
    EXPECT_FALSE(viewOf(moved)->isGrabbed());
    // The finger was down all along and is lifted only now, after the drag has ended without it.
    TKEventInjector::sharedInstance()->touchUp(finger);
}

// Dragged out of a folder that then closes, an icon whose held slot is gone
// goes back into that folder rather than being lost.
TEST_F(KSIconEditingTests, AnIconWithNoSlotLeftReturnsIntoTheFolderItWasDraggedOutOf) {
    const auto folderIcon = std::dynamic_pointer_cast<KSFolderIcon>(page->icons().back());
    ASSERT_NE(folderIcon, nullptr);
    const auto folder = folderIcon->folder();
    const auto moved = icon(10);
    const auto finger = dragTheFolderIconOutUntilItsFolderCloses(folderIcon);
    ASSERT_TRUE(finger);
    // Lets the close run to its end with app 10 still held, so the release below finds no open or
    // closing folder to go to.
    RunLoop::advance(kFolderZoomTime);
    ASSERT_FALSE(controller->hasOpenFolder());
    // Takes the held slot away by hand, to bring about the state under test: an icon in the air
    // with no place reserved for it.
    controller->placement().removeIconCompactFolder(KSPlaceholderIcon::grabbedIconPlaceholder(),
                                                    KSIconController::FolderCompaction::LeaveGap);
    ASSERT_FALSE(controller->rootFolder()->indexPathForIcon(*KSPlaceholderIcon::grabbedIconPlaceholder()));

    TKEventInjector::sharedInstance()->touchUp(*finger);
    RunLoop::advance(2);
    EXPECT_EQ(controller->dragAndDrop().grabbedIcon(), nullptr);
    EXPECT_TRUE(folder->indexPathForIcon(*moved).has_value());
    // Apps 10 and 11 together again: the icon is back once, and the folder did not go while it
    // held a single icon.
    EXPECT_EQ(folder->orderedIcons().size(), 2u);
    EXPECT_FALSE(controller->dragAndDrop().isDroppingIcon(moved));
}

// An icon held at a page's edge steps through the pages in the reading
// direction, never to a page before the first while editing.
TEST_F(KSIconEditingTests, HoldingTheIconAtAnEdgeScrollsTheWayThePagesRead) {
    // The reading direction is forced on this view, so one shell can test both directions without
    // another language.
    const auto view = controller->_rootFolderController()->rootFolderView();
    ASSERT_NE(view, nullptr);
    struct Case {
        const char* label;
        TKSemanticContentAttribute attribute;
        bool leftEdge;
        std::int64_t page;
    };
    for (const Case& c : {Case{"left to right, right edge", TKSemanticContentAttribute::ForceLeftToRight, false, 1},
                          Case{"left to right, left edge", TKSemanticContentAttribute::ForceLeftToRight, true, 0},
                          Case{"right to left, left edge", TKSemanticContentAttribute::ForceRightToLeft, true, 1},
                          Case{"right to left, right edge", TKSemanticContentAttribute::ForceRightToLeft, false, 0}}) {
        view->setSemanticContentAttribute(c.attribute);
        view->layoutIfNeeded();
        // Each case starts from the first page, without animation, because the one before may have
        // ended on the second.
        controller->scrollToIconListAtIndexAnimate(0, false);
        const long finger = pressAndHold(2);
        // Checks only that some icon was lifted. Drops in earlier cases change the page, so slot 2
        // need not hold the same application each time.
        ASSERT_NE(controller->dragAndDrop().grabbedIcon(), nullptr) << c.label;
        const double x = c.leftEdge ? 5 : page->bounds().width() - 5;
        const Point edge = page->convertPointToView({x, page->centerForIconCoordinate({1, 1}).y}, nullptr);
        dragTo(finger, screenPointOfSlot(2), edge);
        RunLoop::advance(KSFolderController::kAutoScrollDelay + 0.5);
        // At the edge towards the next page the index goes from 0 to 1. At the other edge it stays
        // 0, because there is no page before the first to step to.
        EXPECT_EQ(controller->currentIconListIndex(), c.page) << c.label;
        TKEventInjector::sharedInstance()->touchUp(finger);
        RunLoop::advance(1);
        controller->setIsEditing(false);
        RunLoop::advance(1);
    }
}
