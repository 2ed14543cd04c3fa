/*
 * Checks the set of visible icon identifiers that a service publishes for one icon model, and how
 * often it announces a change to the whole system. The fixture installs four applications, lays
 * three out and then creates the service. Tests change the model or post a notification, run the
 * main loop until it is idle so that queued updates and announcements arrive, and only then
 * compare. The last test is separate: it follows an icon out of its folder with a tracker that
 * remembers where the icon was before.
 */
#include "base/KSShellServices.h"
#include "icons/KSIconVisibilityService.h"

#include "ApplicationTestSupport.h"
#include "IconStateTestSupport.h"
#include "applications/KSApplicationController.h"
#include "dispatch/DispatchQueue.h"
#include "foundation/InternalInconsistencyException.h"
#include "foundation/NotificationCenter.h"
#include "foundation/SystemNotificationCenter.h"
#include "icons/KSFolder.h"
#include "icons/KSBookmarkIcon.h"
#include "icons/KSFolderIcon.h"
#include "icons/KSIconPreviousLocationTracker.h"
#include "toolkit/TKWebClip.h"

#include <gtest/gtest.h>

using namespace icontest;

namespace {

using IdentifierSet = KSIconVisibilityService::IdentifierSet;

// Counts the system-wide announcements of a changed set.
struct Announcements {
    // The callback captures this object's address, so an instance must stay where it was
    // constructed while callbacks can arrive. They come through the main queue, which means the
    // count moves only when a test lets the run loop turn.
    int token = SystemNotificationCenter::sharedInstance()->registerDispatch(
        std::string(KSIconVisibilityServiceDisplayIdentifiersChangedNotification), DispatchQueue::main(),
        [this](int) { ++count; });
    int count = 0;
};

// Three of four installed applications laid out on one page, and a visibility service on their model.
struct VisibilityFixture {
    // Held by pointer because the model may only be built after useDevice has run in the
    // constructor body.
    std::unique_ptr<ModelFixture> fixture;
    // Registered before the service exists, so the very first announcement is counted too.
    Announcements announcements;
    std::shared_ptr<KSIconVisibilityService> service;

    VisibilityFixture() {
        useDevice({applicationProfile("a", "A"), applicationProfile("b", "B"), applicationProfile("c", "C"),
                   applicationProfile("d", "D")});
        fixture = std::make_unique<ModelFixture>(std::make_shared<KSIconModelMemoryStore>());
        // "d" is installed but left out of the model, so that a test can add it later.
        for (const char* identifier : {"a", "b", "c"}) {
            fixture->model->addIconForApplication(registeredApplication(identifier));
        }
        // This default must be in place before layout(), which reads it to put the three icons on
        // one page. The service is created last and so starts from a finished layout.
        fixture->dataSource->defaultState = rootArchive(Value::array({strings({"a", "b", "c"})}));
        fixture->model->layout();
        service = KSIconVisibilityService::withIconModel(fixture->model);
    }
    KSIconModel& model() { return *fixture->model; }
    IdentifierSet published() const {
        const auto identifiers = service->iconStateDisplayIdentifiers();
        return identifiers ? *identifiers : IdentifierSet{"<none>"};
    }
};

std::shared_ptr<TKWebClip> webClip(const std::string& identifier) {
    TKWebClip::Description description;
    description.identifier = identifier;
    description.title = identifier;
    return std::make_shared<TKWebClip>(std::move(description));
}

} // namespace

TEST(KSIconVisibilityServiceTests, TheFirstUpdatePublishesTheVisibleSetAndAnnouncesIt) {
    VisibilityFixture visibility;
    EXPECT_EQ(visibility.service->iconStateDisplayIdentifiers(), nullptr) << "nothing before the first update";
    // The first update is queued when the service is created and takes place only here.
    RunLoop::runUntilIdle();
    EXPECT_EQ(visibility.published(), (IdentifierSet{"a", "b", "c"}));
    EXPECT_EQ(visibility.announcements.count, 1);
}

TEST(KSIconVisibilityServiceTests, HidingAnIconTakesItOutOnceAndHidingItAgainSaysNothing) {
    VisibilityFixture visibility;
    RunLoop::runUntilIdle();
    // The hidden tag "b" matches that icon's identifier. The count goes from 1, for the first
    // update, to 2.
    visibility.model().setVisibilityOfIconsWithVisibleTagsHiddenTags({}, {"b"});
    RunLoop::runUntilIdle();
    EXPECT_EQ(visibility.published(), (IdentifierSet{"a", "c"}));
    EXPECT_EQ(visibility.announcements.count, 2);

    visibility.model().setVisibilityOfIconsWithVisibleTagsHiddenTags({}, {"b"});
    RunLoop::runUntilIdle();
    EXPECT_EQ(visibility.announcements.count, 2) << "no change, no announcement";

    // Empty tag lists hide nothing, so "b" comes back and that change is announced as the third.
    visibility.model().setVisibilityOfIconsWithVisibleTagsHiddenTags({}, {});
    RunLoop::runUntilIdle();
    EXPECT_EQ(visibility.published(), (IdentifierSet{"a", "b", "c"}));
    EXPECT_EQ(visibility.announcements.count, 3);
}

TEST(KSIconVisibilityServiceTests, WebClipsAndApplicationsFollowTheirOwnNotifications) {
    VisibilityFixture visibility;
    RunLoop::runUntilIdle();

    const auto clip = visibility.model().addBookmarkIconForWebClip(webClip("CLIP"));
    RunLoop::runUntilIdle();
    EXPECT_EQ(visibility.published(), (IdentifierSet{"CLIP", "a", "b", "c"})) << "a visible bookmark is added at once";

    // Removal needs no registry notification for a bookmark, just as its addition did not.
    visibility.model().removeIcon(clip);
    RunLoop::runUntilIdle();
    EXPECT_EQ(visibility.published(), (IdentifierSet{"a", "b", "c"}));

    // An application icon by itself waits for the registry's word.
    visibility.model().addIconForApplication(registeredApplication("d"));
    RunLoop::runUntilIdle();
    EXPECT_EQ(visibility.published(), (IdentifierSet{"a", "b", "c"}));

    const auto applications = KSShellServices::current().applications().applicationController();
    // One notification carries both lists, and both are applied: {a, b, c} with d added and a
    // removed gives {b, c, d}. It is posted with the application controller as its sender.
    NotificationCenter::defaultCenter()->post(
        std::string(KSInstalledApplicationsDidChangeNotification), applications,
        Value{{std::string(KSInstalledApplicationsAddedBundleIDs), strings({"d"})},
              {std::string(KSInstalledApplicationsRemovedBundleIDs), strings({"a"})}});
    RunLoop::runUntilIdle();
    EXPECT_EQ(visibility.published(), (IdentifierSet{"b", "c", "d"}));
}

TEST(KSIconVisibilityServiceTests, AnotherModelsNotificationsLeaveTheSetAlone) {
    VisibilityFixture visibility;
    RunLoop::runUntilIdle();
    // A second model over the same installed applications. It hides the very identifier the
    // watched set contains, so a service that ignored the sender would drop "b" or announce again.
    ModelFixture forecast(std::make_shared<KSIconModelMemoryStore>());
    forecast.model->addIconForApplication(registeredApplication("b"));
    forecast.model->setVisibilityOfIconsWithVisibleTagsHiddenTags({}, {"b"});
    forecast.model->layout();
    RunLoop::runUntilIdle();
    EXPECT_EQ(visibility.published(), (IdentifierSet{"a", "b", "c"}));
    EXPECT_EQ(visibility.announcements.count, 1);
}

TEST(KSIconPreviousLocationTrackerTests, AnIconRemembersTheFolderItLeft) {
    ModelFixture fixture(std::make_shared<KSIconModelMemoryStore>(), {"a", "b", "c"});
    const Value folder{{"listType", "folder"}, {"displayName", "Work"}, {"iconLists", Value::array({strings({"a", "b"})})}};
    // One page holding two items: the folder "Work", with a and b inside, and c beside it.
    fixture.dataSource->defaultState = rootArchive(Value::array({Value::array({folder, "c"})}));
    fixture.model->layout();
    const std::shared_ptr<KSLeafIcon> a = fixture.model->leafIconForIdentifier("a");
    const std::shared_ptr<KSLeafIcon> c = fixture.model->leafIconForIdentifier("c");
    KSIconPreviousLocationTracker tracker;

    // c lies directly on the page, so there is no folder to remember.
    tracker.captureLocationInfoForIconInModel(c, *fixture.model);
    EXPECT_EQ(tracker.previousLocationInfoForIcon(*c), nullptr) << "a home page records nothing";

    tracker.captureLocationInfoForIconInModel(a, *fixture.model);
    const auto info = tracker.previousLocationInfoForIcon(*a);
    ASSERT_TRUE(info);
    EXPECT_EQ(info->folderName(), "Work");
    ASSERT_TRUE(info->folder());

    // Moved to a home page and captured again: the folder record stays.
    const std::shared_ptr<KSRootFolder> root = fixture.model->rootFolder();
    // The icon is taken out of the folder before it is added to the page, so it never sits in two
    // lists. The folder is reached through the record, which still refers to it here.
    info->folder()->removeIconAtIndexPath(*info->folder()->indexPathForIcon(*a));
    root->listAtIndex(0)->addIcon(a);
    tracker.captureLocationInfoForIconInModel(a, *fixture.model);
    // The same record object comes back, so a capture on a home page neither replaces nor clears
    // what was known.
    EXPECT_EQ(tracker.previousLocationInfoForIcon(*a), info);

    // The folder deleted: the record keeps its name, not the folder.
    root->removeIconAtIndexPath(*root->indexPathForIcon(*root->listAtIndex(0)->icons().front()));
    // The item removed above was the first on the page, which is the folder, since a was added
    // behind it. The record does not keep the folder alive, so it now gives null, while the name
    // is its own.
    EXPECT_EQ(info->folder(), nullptr);
    EXPECT_EQ(tracker.previousLocationInfoForIcon(*a)->folderName(), "Work");

    // A null icon is treated as a programming error and throws.
    EXPECT_THROW(tracker.captureLocationInfoForIconInModel(nullptr, *fixture.model), InternalInconsistencyException);
}
