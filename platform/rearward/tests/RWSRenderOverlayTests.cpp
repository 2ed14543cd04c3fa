/*
 * Presents render overlays, dismisses them and restarts the shell in between, to check which
 * overlays are kept in the store, found again and dropped. An overlay is built from a descriptor
 * and enters the registry when presented; the registry's property list carries it over to the next
 * run, where a pending dismiss action lets the shell end it. Tests that plant a store of their own
 * write it before they first use the registry in that run. Fades are stepped by advancing the run
 * loop, so the tests can look at an overlay just before and just after it goes.
 */
#include "rearward/RWSBacklight.h"
#include "rearward/RWSDisplayRenderOverlay.h"
#include "rearward/RWSDisplayRenderOverlayDescriptor.h"
#include "rearward/RWSDisplayRenderOverlayDismissAction.h"
#include "rearward/RWSHIDServicesBacklight.h"
#include "rearward/RWSHistory.h"
#include "rearward/RWSRenderOverlayRegistry.h"

#include "welkin/WKDisplayManager.h"
#include "welkin/WKSDisplay.h"

#include "sillwork/SWAnimationSettings.h"

#include "dispatch/RunLoop.h"
#include "foundation/FileManager.h"
#include "foundation/PropertyList.h"
#include "foundation/SingletonRegistry.h"
#include "harness/TestEnvironment.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

// Looked up at each call rather than kept, because restart() resets the singletons and the display
// has to come from the manager of the current run.
std::shared_ptr<WKSDisplay> mainDisplay() {
    return WKDisplayManager::sharedInstance()->mainDisplay();
}

// Builds an equal descriptor at each call, so what comes back after a restart can be compared with
// a fresh one. The backlight test depends on the lock set here, and the restart test reads the
// interstitial flag back through the dismiss action.
RWSDisplayRenderOverlayDescriptor relaunchDescriptor() {
    RWSDisplayRenderOverlayDescriptor descriptor("RelaunchingKestrine-reason:test-requester:tests",
                                                 mainDisplay());
    descriptor.setInterfaceOrientation(TKInterfaceOrientation::LandscapeRight);
    descriptor.setBacklightLocked(true);
    descriptor.setInterstitial(true);
    return descriptor;
}

std::shared_ptr<RWSDisplayRenderOverlay>
presentedOverlay(const RWSDisplayRenderOverlayDescriptor& descriptor) {
    auto overlay = std::make_shared<RWSDisplayRenderOverlay>(descriptor);
    overlay->present();
    return overlay;
}

// The shell and its event server end, and start again over the same home.
void restart() {
    // Files are left alone, so the store is what links one run to the next.
    SingletonRegistry::resetAll();
}

// The write returns something that is false on success, hence ASSERT_FALSE. The function returns
// void because gtest's fatal assertions need that.
void writeStore(const Value& contents) {
    ASSERT_FALSE(
        PropertyList::writeFile(contents, RWSRenderOverlayRegistry::storePath(), PropertyList::Format::XML));
}

// Reads the file and not the registry, so it shows what the next run would find.
Value storedOverlays() {
    return PropertyList::readFile(RWSRenderOverlayRegistry::storePath(), StoredFileKind::Other).value;
}

TEST(RWSRenderOverlayTests, APresentedOverlaySurvivesARestartWithAPendingDismissAction) {
    // The overlay must be presented before it is frozen, as freezing one that is not presented is
    // refused. The test keeps no pointer to it, so what is found after the restart comes from the
    // store.
    presentedOverlay(relaunchDescriptor())->freeze();
    restart();

    const std::shared_ptr<RWSDisplayRenderOverlay> kept =
        RWSDisplayRenderOverlay::existingOverlayForDisplay(mainDisplay());
    ASSERT_NE(kept, nullptr);
    EXPECT_TRUE(kept->descriptor().isEqual(relaunchDescriptor()));
    EXPECT_TRUE(kept->isPresented());
    EXPECT_TRUE(kept->isFrozen());
    const auto actions = RWSDisplayRenderOverlay::pendingDismissActions();
    ASSERT_EQ(actions.size(), 1u);
    // The action refers to the very object that the lookup by display returns, so dismissing
    // through the action ends that overlay and not a copy.
    EXPECT_EQ(actions[0]->overlay(), kept);
    EXPECT_TRUE(actions[0]->overlayDescriptor().isInterstitial());

    actions[0]->dismissWithAnimation(SWAnimationSettings::settingsWithDuration(0.75));
    // Once dismissal begins, the overlay is out of the lookup and its pending action is gone,
    // although it stays presented until the fade ends.
    EXPECT_EQ(RWSDisplayRenderOverlay::existingOverlayForDisplay(mainDisplay()), nullptr);
    EXPECT_TRUE(RWSDisplayRenderOverlay::pendingDismissActions().empty());
    // The fade lasts 0.75 s: at 0.74 s the overlay is still presented, and the last 0.01 s takes
    // it away.
    RunLoop::advance(0.74);
    EXPECT_TRUE(kept->isPresented());
    RunLoop::advance(0.01);
    EXPECT_FALSE(kept->isPresented());
    EXPECT_EQ(RWSHistory::sharedInstance()->recordsForRequest("overlayDismissed").size(), 1u);

    // A second restart shows that the dismissal reached the store too, and not just the objects of
    // that run.
    restart();
    EXPECT_EQ(RWSDisplayRenderOverlay::existingOverlayForDisplay(mainDisplay()), nullptr);
}

TEST(RWSRenderOverlayTests, AnOverlayDismissedBeforeTheRestartIsNotShownAgainEvenMidFade) {
    std::shared_ptr<RWSDisplayRenderOverlay> overlay = presentedOverlay(relaunchDescriptor());
    overlay->dismissWithAnimation(SWAnimationSettings::settingsWithDuration(1.0));
    // The run loop has not been advanced, so the 1 s fade has yet to run, but the store is already
    // an empty list. The entry goes when dismissal starts; if it went at the end of the fade, a
    // restart in between would bring the overlay back.
    EXPECT_EQ(storedOverlays(), Value::array({}));
    restart();
    EXPECT_EQ(RWSDisplayRenderOverlay::existingOverlayForDisplay(mainDisplay()), nullptr);
}

TEST(RWSRenderOverlayTests, TheExistingOverlayIsTheLastPresentedThatIsNotGoing) {
    RWSDisplayRenderOverlayDescriptor login("login", mainDisplay());
    RWSDisplayRenderOverlayDescriptor logout("logout", mainDisplay());
    std::shared_ptr<RWSDisplayRenderOverlay> first = presentedOverlay(login);
    std::shared_ptr<RWSDisplayRenderOverlay> second = presentedOverlay(logout);
    EXPECT_EQ(RWSDisplayRenderOverlay::existingOverlayForDisplay(mainDisplay()), second);
    // With no animation settings the overlay goes at once, without a turn of the run loop, and the
    // one presented before it becomes the existing overlay again.
    second->dismissWithAnimation(nullptr);
    EXPECT_FALSE(second->isPresented());
    EXPECT_EQ(RWSDisplayRenderOverlay::existingOverlayForDisplay(mainDisplay()), first);
    EXPECT_EQ(RWSDisplayRenderOverlay::existingOverlayForDisplay(nullptr), nullptr);
    // Overlays presented in this run have no pending dismiss actions: their owners dismiss them.
    EXPECT_TRUE(RWSDisplayRenderOverlay::pendingDismissActions().empty());
}

TEST(RWSRenderOverlayTests, MisuseIsRefusedWithALogLine) {
    // Freezing and dismissing before presentation account for the two "not presented" lines, and
    // the second present() for the one refusal. The registry still holds the overlay once.
    auto overlay = std::make_shared<RWSDisplayRenderOverlay>(relaunchDescriptor());
    overlay->freeze();
    overlay->dismissWithAnimation(nullptr);
    EXPECT_FALSE(overlay->isFrozen());
    overlay->present();
    overlay->present();
    EXPECT_EQ(RWSRenderOverlayRegistry::sharedInstance()->presentedOverlays().size(), 1u);
    EXPECT_EQ(TestEnvironment::logs().recordsContaining("it is not presented").size(), 2u);
    EXPECT_EQ(TestEnvironment::logs().recordsContaining("Refusing to present").size(), 1u);
    // A descriptor cannot exist without a display, so a null one throws at construction and is not
    // just logged.
    EXPECT_THROW(RWSDisplayRenderOverlayDescriptor("no display", nullptr), InternalInconsistencyException);
}

TEST(RWSRenderOverlayTests, AnOverlayThatLocksTheBacklightHoldsChangesUntilItHasGone) {
    std::shared_ptr<RWSDisplayRenderOverlay> overlay = presentedOverlay(relaunchDescriptor());
    // Both changes arrive while the overlay locks the backlight, so the factor stays at 1.0. Only
    // one change is held and the later replaces the earlier: the held factor is 0.0, not 0.5.
    RWSHIDServicesSetBacklightFactorWithFadeDuration(0.5f, 0.0f, true);
    RWSHIDServicesSetBacklightFactorWithFadeDuration(0.0f, 1.0f, true);
    EXPECT_FLOAT_EQ(RWSHIDServicesGetBacklightFactor(), 1.0f);
    EXPECT_EQ(RWSBacklight::sharedInstance()->heldChange()->factor, 0.0f);

    overlay->dismissWithAnimation(SWAnimationSettings::settingsWithDuration(0.5));
    // The held change waits for the end of the overlay's 0.5 s fade, not for the call that starts
    // it.
    RunLoop::advance(0.5);
    // The last change held takes effect when the overlay has gone: a fade over 1 s from there.
    EXPECT_FLOAT_EQ(RWSHIDServicesGetBacklightFactor(), 1.0f);
    EXPECT_FALSE(RWSBacklight::sharedInstance()->heldChange().has_value());
    // Half of the 1 s fade from 1.0 to 0.0 has now run, which gives 0.5. Had the fade been timed
    // from the request, it would already be at its end.
    RunLoop::advance(0.5);
    EXPECT_FLOAT_EQ(RWSHIDServicesGetBacklightFactor(), 0.5f);
}

TEST(RWSRenderOverlayTests, ACorruptStoreIsLoggedKeptAsideAndIgnored) {
    // The bad file has to be there before the registry is first used in this run.
    ASSERT_FALSE(
        FileManager::writeAtomically(RWSRenderOverlayRegistry::storePath(), std::string("not a plist")));
    EXPECT_TRUE(RWSRenderOverlayRegistry::sharedInstance()->presentedOverlays().empty());
    EXPECT_EQ(TestEnvironment::logs().recordsContaining("Ignoring the kept render overlays").size(), 1u);
    // The unreadable file is moved aside under a numbered suffix, so its contents are kept while
    // the store's own path is free for a new file.
    EXPECT_FALSE(FileManager::fileExists(RWSRenderOverlayRegistry::storePath()));
    EXPECT_TRUE(FileManager::fileExists(RWSRenderOverlayRegistry::storePath() + ".corrupt-1"));

    restart();
    // This store is a well-formed property list but holds a dictionary where a list is expected,
    // so it gets past the parser and is turned down by a later check with a message of its own.
    writeStore(Value{{"not", "a list"}});
    EXPECT_TRUE(RWSRenderOverlayRegistry::sharedInstance()->presentedOverlays().empty());
    EXPECT_EQ(TestEnvironment::logs().recordsContaining("not a list of overlays").size(), 1u);
}

TEST(RWSRenderOverlayTests, DamagedEntriesAndOnesForDisplaysThatAreGoneAreDroppedAndTheRestKept) {
    const Value good = relaunchDescriptor().valueForm();
    // Starts from a valid entry and changes only the display, so the unknown display is the sole
    // reason for dropping it.
    Value onACar = RWSDisplayRenderOverlayDescriptor("car", mainDisplay()).valueForm();
    onACar.set("display", "Car-1");
    // Of the four entries, the first has a display and nothing else, the third names a display
    // that is not connected and the last is not a dictionary. That makes the three log lines below
    // and leaves one overlay.
    writeStore(Value::array({Value{{"display", good["display"]}}, good, onACar, Value("a string")}));

    const auto overlays = RWSRenderOverlayRegistry::sharedInstance()->presentedOverlays();
    ASSERT_EQ(overlays.size(), 1u);
    EXPECT_TRUE(overlays[0]->descriptor().isEqual(relaunchDescriptor()));
    EXPECT_EQ(TestEnvironment::logs().recordsContaining("Dropping a kept render overlay").size(), 3u);
    // What is left is written back, so the dropped entries are not met again.
    Value kept = good;
    // An entry in the store also says whether the overlay is frozen, and the one restored here is
    // not.
    kept.set("frozen", false);
    EXPECT_EQ(storedOverlays(), Value::array({kept}));
}

} // namespace
