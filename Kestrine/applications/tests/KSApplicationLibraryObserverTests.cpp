/*
 * Drives a KSApplicationLibraryObserver with a simulated library and checks what it passes on to
 * lifecycle observers. Each test builds a Fixture, changes the library or calls the observer
 * directly, lets the run loop deliver what is queued, and compares the Recorder's list of calls
 * with the expected text. The Recorder is registered as both kinds of observer, so one list shows
 * which kind was told and in what order. Network usage calls land in the same list and are
 * filtered out before comparing.
 */
#include "applications/KSApplicationLibraryObserver.h"

#include "dispatch/RunLoop.h"
#include "simulator/DeviceProfile.h"
#include "welkin/WKApplicationInfo.h"
#include "welkin/WKApplicationLibrary.h"
#include "welkin/WKApplicationPlaceholder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

ApplicationProfile installed(const std::string& bundleIdentifier) {
    ApplicationProfile profile;
    profile.bundleIdentifier = bundleIdentifier;
    profile.infoDictionary = Value{{"BundleIdentifier", bundleIdentifier}, {"BundleDisplayName", bundleIdentifier}};
    return profile;
}

// Each entry of steps is a progress value reached one interval after the last, with an interval of
// 1. A list that ends at 1 finishes, while {0.5} leaves the download stalled halfway.
PlaceholderProfile download(const std::string& bundleIdentifier, std::vector<double> steps) {
    PlaceholderProfile profile;
    profile.bundleIdentifier = bundleIdentifier;
    profile.infoDictionary = Value{{"BundleIdentifier", bundleIdentifier}, {"BundleDisplayName", bundleIdentifier}};
    profile.progressSteps = std::move(steps);
    profile.stepInterval = 1;
    return profile;
}

// Sorting makes the text independent of the order in which the records are held, so records b and
// a give "a,b". An empty collection gives an empty string.
template <class Records> std::string names(const Records& records) {
    std::vector<std::string> identifiers;
    for (const auto& record : records) identifiers.push_back(record->bundleIdentifier());
    std::ranges::sort(identifiers);
    std::string text;
    for (const auto& identifier : identifiers) text += (text.empty() ? "" : ",") + identifier;
    return text;
}

// Writes down every call as "<what> <identifiers>".
struct Recorder final : Object, KSApplicationLifecycleObserver, KSApplicationPlaceholderLifecycleObserver {
    std::vector<std::string> calls;
    void applicationsAdded(const Applications& applications) override { calls.push_back("added " + names(applications)); }
    void applicationsModified(const Applications& applications) override {
        calls.push_back("modified " + names(applications));
    }
    void applicationsRemoved(const Applications& applications) override {
        calls.push_back("removed " + names(applications));
    }
    void applicationsDemoted(const Applications& applications) override {
        calls.push_back("demoted " + names(applications));
    }
    void applicationPlaceholdersAdded(const Placeholders& placeholders) override {
        calls.push_back("placeholders added " + names(placeholders));
    }
    void applicationPlaceholdersCancelled(const Placeholders& placeholders) override {
        calls.push_back("placeholders cancelled " + names(placeholders));
    }
    void applicationPlaceholdersInstalled(const Placeholders& placeholders) override {
        calls.push_back("placeholders installed " + names(placeholders));
    }
    void applicationPlaceholdersNetworkUsageChanged(bool usingNetwork) override {
        calls.push_back(usingNetwork ? "network on" : "network off");
    }
};

// The device profile has to be complete before the library is made from it, since the boot
// placeholders come from there. The recorder is registered last, once the observer is already
// attached to the library, so its list starts with what happens after that.
struct Fixture {
    std::shared_ptr<WKApplicationLibrary> library;
    std::shared_ptr<KSApplicationLibraryObserver> observer;
    std::shared_ptr<Recorder> recorder = std::make_shared<Recorder>();

    explicit Fixture(std::vector<PlaceholderProfile> placeholders) {
        DeviceProfile profile;
        profile.applications = {installed("com.example.installed")};
        profile.placeholders = std::move(placeholders);
        library = WKApplicationLibrary::withDeviceApplications(profile);
        observer = std::make_shared<KSApplicationLibraryObserver>(library);
        library->addObserver(observer);
        observer->addApplicationLifecycleObserver(recorder);
        observer->addPlaceholderLifecycleObserver(recorder);
    }
    // Drops "network on" and "network off", whose number and timing depend on the progress steps.
    // The remaining calls keep their order, so a test can compare the whole list.
    std::vector<std::string> networkless() const {
        std::vector<std::string> calls;
        std::ranges::copy_if(recorder->calls, std::back_inserter(calls),
                             [](const std::string& call) { return !call.starts_with("network"); });
        return calls;
    }
};

} // namespace

TEST(KSApplicationLibraryObserver, KnowsTheBootPlaceholdersWithoutTellingAnybody) {
    Fixture fixture({download("com.example.booting", {0.5})});
    // Read before the run loop turns: the table must already hold the boot placeholder by the time
    // the fixture is built.
    EXPECT_EQ(names(fixture.observer->placeholders()), "com.example.booting");
    RunLoop::runUntilIdle();
    EXPECT_EQ(fixture.networkless(), std::vector<std::string>{});
}

TEST(KSApplicationLibraryObserver, AnInstalledDownloadReachesOnlyThePlaceholderObservers) {
    Fixture fixture({});
    fixture.library->addPlaceholder(download("com.example.fresh", {0.5, 1}));
    RunLoop::runUntilIdle();
    EXPECT_EQ(names(fixture.observer->placeholders()), "com.example.fresh");
    // Two steps at an interval of 1 are over well within 5 seconds, so the download has reached 1
    // and been installed. No "added" call may appear for it, because the placeholder observers
    // have already been told.
    RunLoop::advance(5);
    EXPECT_EQ(fixture.networkless(), (std::vector<std::string>{"placeholders added com.example.fresh",
                                                               "placeholders installed com.example.fresh"}));
    EXPECT_TRUE(fixture.observer->placeholders().empty()) << "the installed placeholder leaves the table";

    fixture.library->installApplication(installed("com.example.plain"));
    RunLoop::runUntilIdle();
    EXPECT_EQ(fixture.networkless().back(), "added com.example.plain") << "without a placeholder, a new application";
}

TEST(KSApplicationLibraryObserver, ACancellationHereIsReportedAsTheLibrarysOnlyForAKnownPlaceholder) {
    Fixture fixture({download("com.example.stalled", {0.5})});
    // An identifier that is not in the table must leave the recorder's list empty. The run loop is
    // not turned anywhere in this test, so a report has to arrive during the call itself.
    fixture.observer->notePlaceholderCancelled("com.example.unknown");
    EXPECT_EQ(fixture.networkless(), std::vector<std::string>{});
    fixture.observer->notePlaceholderCancelled("com.example.stalled");
    EXPECT_EQ(fixture.networkless(), (std::vector<std::string>{"placeholders cancelled com.example.stalled"}));
    EXPECT_TRUE(fixture.observer->placeholders().empty());
    fixture.observer->notePlaceholderCancelled("com.example.stalled");
    EXPECT_EQ(fixture.networkless().size(), 1u) << "once gone, a second note does nothing";
}
