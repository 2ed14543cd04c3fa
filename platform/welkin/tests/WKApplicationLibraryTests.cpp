/*
 * Drives the application library with made-up and embedded device profiles and checks its records,
 * downloads, notices, refusals and log messages. Most tests build a library through makeLibrary,
 * ask it for changes, and then run the loop or advance the clock, because the changes are carried
 * out later on the library's own queue. Two recording observers turn the notices into short
 * strings, so that a whole sequence can be compared at once. The last test is separate and covers
 * the bounded installation log.
 */
#include "welkin/WKApplicationLibrary.h"
#include "welkin/WKAppLibraryLogger.h"

#include "dispatch/DispatchQueue.h"
#include "dispatch/RunLoop.h"
#include "foundation/Locale.h"
#include "foundation/LogCapture.h"
#include "foundation/SingletonRegistry.h"
#include "harness/TestEnvironment.h"
#include "sillwork/SWBundle.h"
#include "sillwork/SWDescriptionBuilder.h"
#include "simulator/SimulatedDevice.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

namespace {

// Compared with the label of the queue that notices and completions run on, so it has to match the
// label the library gives its queue.
constexpr const char* kLibraryQueueLabel = "com.orvane.welkin.applicationlibrary";

// The defaults describe a removable user application: type 2 loads as WKApplicationType::User. The
// identifier doubles as the display name, so a record with no better name shows its identifier.
ApplicationProfile application(const std::string& bundleIdentifier, int type = 2, bool removable = true) {
    ApplicationProfile profile;
    profile.bundleIdentifier = bundleIdentifier;
    profile.type = type;
    profile.removable = removable;
    profile.infoDictionary =
        Value{{"BundleIdentifier", bundleIdentifier}, {"BundleDisplayName", bundleIdentifier}};
    return profile;
}

// `steps` are the fractions reported one after another, a second apart on the clock. The library
// accepts them only if they do not go down or pass 1. An empty list makes a download that goes to
// installing without reporting any progress.
PlaceholderProfile download(const std::string& bundleIdentifier, std::vector<double> steps,
                            std::string name = "") {
    PlaceholderProfile profile;
    profile.bundleIdentifier = bundleIdentifier;
    profile.infoDictionary = Value{{"BundleIdentifier", bundleIdentifier}, {"BundleDisplayName", name}};
    profile.progressSteps = std::move(steps);
    profile.stepInterval = 1;
    return profile;
}

// Joined by commas without spaces, in the order the notice gave them, so that the order is part of
// what a test compares.
std::string identifiers(const WKApplicationLibraryObserver::Applications& applications) {
    std::string text;
    for (const auto& info : applications) {
        text += (text.empty() ? "" : ",") + info->bundleIdentifier();
    }
    return text;
}

std::string identifiers(const WKApplicationLibraryObserver::Placeholders& placeholders) {
    std::string text;
    for (const auto& placeholder : placeholders) {
        text += (text.empty() ? "" : ",") + placeholder->bundleIdentifier();
    }
    return text;
}

// Hears the library as the shell's observer does: each call hops
// synchronously to the main queue, where the event is recorded.
class RecordingLibraryObserver : public Object, public WKApplicationLibraryObserver {
public:
    std::vector<std::string> events;
    // Every call came on the library's queue, off the main thread, and its
    // main-queue part had run on the main thread by the time the hop returned.
    bool everyCallAsExpected = true;
    // The old records from the latest replacement. The event text names just the new ones, so
    // tests compare these by pointer.
    Applications replaced;

    void applicationLibraryDidAddPlaceholders(const std::shared_ptr<WKApplicationLibrary>&,
                                              const Placeholders& placeholders) override {
        record("placeholders added " + identifiers(placeholders));
    }
    void applicationLibraryDidCancelPlaceholders(const std::shared_ptr<WKApplicationLibrary>&,
                                                 const Placeholders& placeholders) override {
        record("placeholders cancelled " + identifiers(placeholders));
    }
    void applicationLibraryDidAddApplications(const std::shared_ptr<WKApplicationLibrary>&,
                                              const Applications& applications) override {
        record("added " + identifiers(applications));
    }
    void
    applicationLibraryDidReplaceApplicationsWithApplications(const std::shared_ptr<WKApplicationLibrary>&,
                                                             const Applications& applications,
                                                             const Applications& newApplications) override {
        // Stored before the blocking hop in record, so whoever sees the event on the main thread
        // also sees these records.
        replaced = applications;
        record("replaced " + identifiers(newApplications));
    }
    void applicationLibraryDidRemoveApplications(const std::shared_ptr<WKApplicationLibrary>&,
                                                 const Applications& applications) override {
        record("removed " + identifiers(applications));
    }
    void applicationLibraryDidDemoteApplications(const std::shared_ptr<WKApplicationLibrary>&,
                                                 const Applications& applications) override {
        record("demoted " + identifiers(applications));
    }
    void applicationLibraryNetworkUsageDidChange(const std::shared_ptr<WKApplicationLibrary>&,
                                                 bool usingNetwork) override {
        record(usingNetwork ? "network on" : "network off");
    }

private:
    // Records on the main thread while the library's queue waits. That needs a main thread free to
    // run the block, so tests run the loop and do not block on the library.
    void record(const std::string& event) {
        // Read before the hop, because inside the block the current queue is the main one.
        const bool onLibraryQueue = DispatchQueue::currentLabel() == kLibraryQueueLabel;
        bool ranOnMain = false;
        // The block may capture locals by reference because sync returns only after it has run.
        DispatchQueue::main()->sync([&] {
            ranOnMain = DispatchQueue::isMainThread();
            events.push_back(event);
        });
        // Combined with the earlier value, so a single wrong call keeps the flag false for the
        // rest of the test.
        everyCallAsExpected =
            everyCallAsExpected && onLibraryQueue && !DispatchQueue::isMainThread() && ranOnMain;
    }
};

// Turns each change of a download into one timed string, which lets a test check both the order of
// the changes and the second at which each came.
class RecordingPlaceholderObserver : public Object, public WKApplicationPlaceholderObserver {
public:
    // "<media time> <what changed> <new value>".
    std::vector<std::string> events;

    void placeholderPercentCompleteDidChange(
        const std::shared_ptr<WKApplicationPlaceholder>& placeholder) override {
        record("percent " + SWDescriptionBuilder::stringForDouble(placeholder->percentComplete()));
    }
    void
    placeholderInstallStateDidChange(const std::shared_ptr<WKApplicationPlaceholder>& placeholder) override {
        // Install states and phases are written as their underlying numbers, so expected strings
        // such as "state 1" and "phase 1" depend on the values the enums declare.
        record("state " + std::to_string(static_cast<int>(placeholder->installState())));
    }
    void
    placeholderInstallPhaseDidChange(const std::shared_ptr<WKApplicationPlaceholder>& placeholder) override {
        record("phase " + std::to_string(static_cast<int>(placeholder->installPhase())));
    }
    void placeholderCancellabilityDidChange(
        const std::shared_ptr<WKApplicationPlaceholder>& placeholder) override {
        record(std::string("cancellable ") + (placeholder->isCancellable() ? "YES" : "NO"));
    }
    void
    placeholderDidChangeSignificantly(const std::shared_ptr<WKApplicationPlaceholder>& placeholder) override {
        record("changed " + placeholder->displayName());
    }

private:
    void record(const std::string& event) {
        // The media time comes first: a first step of a quarter at one second reads "1 percent
        // 0.25". Expected times count from a clock that starts at zero in each test.
        events.push_back(SWDescriptionBuilder::stringForDouble(TestEnvironment::clock().mediaTime()) + " " +
                         event);
    }
};

struct WKApplicationLibraryTests : testing::Test {
    std::shared_ptr<RecordingLibraryObserver> observer = std::make_shared<RecordingLibraryObserver>();

    // Makes a library of its own instead of the shared one, so a test can build several from
    // different profiles. They all report to the same observer, so a test that makes a second one
    // checks the events of the first beforehand.
    std::shared_ptr<WKApplicationLibrary> makeLibrary(std::vector<ApplicationProfile> applications,
                                                      std::vector<PlaceholderProfile> placeholders = {}) {
        DeviceProfile profile;
        profile.applications = std::move(applications);
        profile.placeholders = std::move(placeholders);
        auto library = WKApplicationLibrary::withDeviceApplications(profile);
        // Added after the profile is loaded: the applications and downloads it lists do not show
        // up as "added" events.
        library->addObserver(observer);
        return library;
    }
};

TEST_F(WKApplicationLibraryTests, LoadsThePhoneProfile) {
    // The profile has to be in the device before sharedInstance is first called, since the shared
    // library is filled from it. std::nullopt means that no error came back.
    ASSERT_EQ(SimulatedDevice::sharedInstance()->loadEmbeddedProfile("phone"), std::nullopt);
    auto profile = SimulatedDevice::sharedInstance()->profile();
    auto library = WKApplicationLibrary::sharedInstance();

    auto installed = library->allInstalledApplications();
    ASSERT_EQ(installed.size(), profile->applications.size());
    // Equal sizes alone would also hold for an empty profile; the floor of 20 makes sure there are
    // records to compare.
    EXPECT_GE(installed.size(), 20u);
    // Compared index by index, since the library keeps the order of the profile.
    for (std::size_t index = 0; index < installed.size(); ++index) {
        EXPECT_EQ(installed[index]->bundleIdentifier(), profile->applications[index].bundleIdentifier);
    }

    auto clock = library->installedApplicationWithBundleIdentifier("com.orvane.clock");
    ASSERT_NE(clock, nullptr);
    EXPECT_EQ(clock->type(), WKApplicationType::System);
    EXPECT_EQ(clock->displayName(), "Clock");
    EXPECT_EQ(clock->localizedInfoDictionary().count(),
              0u); // the profile prefers English, which it has no table for
    EXPECT_FALSE(clock->isRemovable());
    EXPECT_FALSE(clock->isRemoveableSystemApp());
    EXPECT_EQ(clock->infoDictionary()["BundleExecutable"], Value("Clock"));
    EXPECT_TRUE(clock->builtOnOrAfterSDKVersion("17.0"));
    EXPECT_EQ(clock->dataContainerPath(),
              profile->applicationWithBundleIdentifier("com.orvane.clock")->containerPath);
    EXPECT_EQ(library->installedApplicationWithBundleIdentifier("com.orvane.diagnostics")->type(),
              WKApplicationType::Internal);
    // The counterpart of the clock above: both belong to the system, but this one may be removed.
    EXPECT_TRUE(
        library->installedApplicationWithBundleIdentifier("com.orvane.calculator")->isRemoveableSystemApp());
    EXPECT_EQ(library->installedApplicationWithBundleIdentifier("com.example.checkmate")->type(),
              WKApplicationType::User);
    EXPECT_EQ(library->installedApplicationWithBundleIdentifier("com.example.missing"), nullptr);

    auto placeholders = library->allPlaceholders();
    ASSERT_EQ(placeholders.size(), profile->placeholders.size());
    auto lexicon = library->placeholderWithBundleIdentifier("com.example.lexicon");
    ASSERT_NE(lexicon, nullptr);
    EXPECT_EQ(lexicon->displayName(), "Lexicon");
    // The loop has not run since the library was made, so the download has not taken its first
    // step.
    EXPECT_EQ(lexicon->installState(), WKApplicationPlaceholderInstallState::Waiting);
    EXPECT_EQ(lexicon->percentComplete(), 0);
    EXPECT_TRUE(lexicon->isCancellable());
}

TEST_F(WKApplicationLibraryTests, ThePhoneProfilesDownloadsInstallOnTheClock) {
    ASSERT_EQ(SimulatedDevice::sharedInstance()->loadEmbeddedProfile("phone"), std::nullopt);
    auto library = WKApplicationLibrary::sharedInstance();
    library->addObserver(observer);

    // A minute on the simulated clock is ample for the profile's downloads to take all their steps
    // and install.
    RunLoop::advance(60);

    EXPECT_TRUE(library->allPlaceholders().empty());
    auto lexicon = library->installedApplicationWithBundleIdentifier("com.example.lexicon");
    ASSERT_NE(lexicon, nullptr);
    EXPECT_EQ(lexicon->displayName(), "Lexicon");
    EXPECT_EQ(lexicon->type(), WKApplicationType::User);
    EXPECT_NE(library->installedApplicationWithBundleIdentifier("com.example.tidepool"), nullptr);
    // Counted rather than just looked for: one notice is expected for the whole minute, however
    // many downloads finish in it.
    EXPECT_EQ(std::ranges::count(observer->events, "network off"), 1);
    EXPECT_TRUE(observer->everyCallAsExpected);
}

TEST_F(WKApplicationLibraryTests, TakesTheLocalizationOfThePreferredLanguages) {
    struct Case {
        std::vector<std::string> preferredLanguages;
        std::string displayName;
    };
    const std::vector<Case> cases = {
        {{"de-AT"}, "Uhr"},     // the base language of a regional one
        {{"fr", "de"}, "Uhr"},  // the first preferred language the application has
        {{"fr"}, "Clock (en)"}, // failing those, English
        {{"en-GB"}, "Clock (en)"},
    };
    for (const Case& test : cases) {
        // The preference is process-wide, so each case sets its own before it makes a library and
        // reads the record.
        Locale::setPreferredLanguages(test.preferredLanguages);
        ApplicationProfile clock = application("com.orvane.clock", 1);
        // The plain name differs from both localized ones, so a fallback to it would show. For
        // {"fr"} the result must be "Clock (en)"; "Clock" would mean that the English table had
        // been passed over.
        clock.infoDictionary.set("BundleDisplayName", "Clock");
        clock.localizedInfoDictionaries = Value{{"de", Value{{"BundleDisplayName", "Uhr"}}},
                                                {"en", Value{{"BundleDisplayName", "Clock (en)"}}}};
        auto info = makeLibrary({clock})->installedApplicationWithBundleIdentifier("com.orvane.clock");
        EXPECT_EQ(info->displayName(), test.displayName) << test.preferredLanguages.front();
        EXPECT_EQ(info->localizedInfoDictionary()["BundleDisplayName"], Value(test.displayName));
    }

    ApplicationProfile unlocalized = application("com.example.plain");
    // The entry for the preferred language is a string, not a table. The record then keeps its
    // unlocalized name, and its localized dictionary is still a dictionary, so callers can look up
    // keys in it.
    unlocalized.localizedInfoDictionaries = Value{{"de", "not a dictionary"}};
    Locale::setPreferredLanguages({"de"});
    auto info = makeLibrary({unlocalized})->installedApplicationWithBundleIdentifier("com.example.plain");
    EXPECT_EQ(info->displayName(), "com.example.plain");
    EXPECT_TRUE(info->localizedInfoDictionary().isDictionary());
}

TEST_F(WKApplicationLibraryTests, ChangesReachTheObserversOnTheLibraryQueueWithTheSynchronousHop) {
    auto library = makeLibrary({application("com.example.old")});
    // Kept so that the record handed over by the later replacement can be compared with it by
    // pointer.
    auto old = library->installedApplicationWithBundleIdentifier("com.example.old");

    library->installApplication(application("com.example.new"));
    // The change is the library queue's work: nothing has happened yet.
    EXPECT_EQ(library->installedApplicationWithBundleIdentifier("com.example.new"), nullptr);
    RunLoop::runUntilIdle();
    ASSERT_NE(library->installedApplicationWithBundleIdentifier("com.example.new"), nullptr);

    ApplicationProfile update = application("com.example.old");
    update.sdkVersion = "18.0";
    // Three changes are queued before the loop runs again. The events below must come in the order
    // of the requests, which shows that the library works through them one at a time.
    library->updateApplication(update);
    library->removeApplication("com.example.new");
    library->demoteApplication("com.example.old");
    RunLoop::runUntilIdle();

    EXPECT_EQ(observer->events,
              (std::vector<std::string>{"added com.example.new", "replaced com.example.old",
                                        "removed com.example.new", "demoted com.example.old"}));
    EXPECT_TRUE(observer->everyCallAsExpected);
    ASSERT_EQ(observer->replaced.size(), 1u);
    EXPECT_EQ(observer->replaced.front(), old);
    // The new application was removed and the old one demoted, so a demotion also takes an
    // application out of the installed list.
    EXPECT_TRUE(library->allInstalledApplications().empty());
}

TEST_F(WKApplicationLibraryTests, AnUpdateReplacesTheRecordInPlace) {
    auto library = makeLibrary({application("com.example.a"), application("com.example.b")});
    ApplicationProfile update = application("com.example.a");
    update.sdkVersion = "18.0";
    library->updateApplication(update);
    RunLoop::runUntilIdle();

    auto installed = library->allInstalledApplications();
    ASSERT_EQ(installed.size(), 2u);
    // The updated record stays at index 0; removing it and adding it again would have put it
    // behind com.example.b.
    EXPECT_EQ(installed[0]->bundleIdentifier(), "com.example.a");
    EXPECT_EQ(installed[0]->sdkVersion(), "18.0");
    EXPECT_EQ(installed[1]->bundleIdentifier(), "com.example.b");
}

TEST_F(WKApplicationLibraryTests, ChangesThatDoNotApplyAreRefusedInTheLog) {
    auto library = makeLibrary({application("com.example.a")});
    // Begun after the library is made, so what is captured comes from the changes below and not
    // from loading.
    auto capture = LogCapture::begin();

    ApplicationProfile badType = application("com.example.typed", 5);
    library->installApplication(application("com.example.a"));
    library->installApplication(application("../escape"));
    library->installApplication(badType);
    library->updateApplication(application("com.example.missing"));
    library->removeApplication("com.example.missing");
    library->demoteApplication("com.example.missing");
    // The three downloads break one rule each: fractions that go down from 0.5 to 0.2, a fraction
    // above 1, and a step interval of zero.
    library->addPlaceholder(download("com.example.backwards", {0.5, 0.2}));
    library->addPlaceholder(download("com.example.overfull", {1.5}));
    PlaceholderProfile stalled = download("com.example.stalled", {0.5});
    stalled.stepInterval = 0;
    library->addPlaceholder(stalled);
    RunLoop::runUntilIdle();

    EXPECT_TRUE(capture->containsMessage(LogLevel::Error,
                                         "Refusing to install com.example.a: it is already installed"));
    EXPECT_TRUE(capture->containsMessage(
        LogLevel::Error, "Refusing to install ../escape: the bundle identifier is empty or not safe"));
    EXPECT_TRUE(capture->containsMessage(
        LogLevel::Error, "Refusing to install com.example.typed: its type 5 is none of 0, 1 and 2"));
    EXPECT_TRUE(capture->containsMessage(LogLevel::Error,
                                         "Refusing to update com.example.missing: it is not installed"));
    EXPECT_TRUE(capture->containsMessage(LogLevel::Error,
                                         "Refusing to remove com.example.missing: it is not installed"));
    EXPECT_TRUE(capture->containsMessage(LogLevel::Error,
                                         "Refusing to demote com.example.missing: it is not installed"));
    // The common prefix matches all three download refusals, whatever reason each message goes on
    // to give.
    EXPECT_EQ(capture->recordsContaining("Refusing the download of com.example.").size(), 3u);
    LogCapture::end();

    // A refused change is only logged: no observer hears of it, and the lists stay as they were.
    EXPECT_TRUE(observer->events.empty());
    EXPECT_EQ(library->allInstalledApplications().size(), 1u);
    EXPECT_TRUE(library->allPlaceholders().empty());
}

TEST_F(WKApplicationLibraryTests, ABadProfileEntryIsLeftOut) {
    // Begun before makeLibrary, because these messages are written while the profile is being
    // loaded.
    auto capture = LogCapture::begin();
    // Three of the four applications are left out: the repeated com.example.a, the one with an
    // empty identifier and the one of type -1. One bad entry does not keep the others from
    // loading.
    auto library = makeLibrary({application("com.example.a"), application("com.example.a", 1),
                                application("", 2), application("com.example.typed", -1)},
                               {download("com.example.p", {0.5}), download("com.example.p", {0.7})});
    EXPECT_EQ(capture->recordsContaining("Leaving out the application").size(), 3u);
    EXPECT_EQ(
        capture->recordsContaining("Leaving out the download of com.example.p: it is listed twice").size(),
        1u);
    LogCapture::end();

    ASSERT_EQ(library->allInstalledApplications().size(), 1u);
    // Of two entries with the same identifier the first stays: it has the default type 2, while
    // the repeated one has type 1.
    EXPECT_EQ(library->allInstalledApplications().front()->type(), WKApplicationType::User);
    EXPECT_EQ(library->allPlaceholders().size(), 1u);
}

TEST_F(WKApplicationLibraryTests, UninstallRefusesWhatIsNotRemovable) {
    auto library = makeLibrary({application("com.example.user"), application("com.orvane.clock", 1, false)});
    std::map<std::string, std::optional<WKApplicationLibraryError>> results;
    std::vector<std::string> order;
    for (const char* bundleIdentifier : {"com.example.user", "com.orvane.clock", "com.example.missing"}) {
        // One request for each outcome: a removable application, one that is installed but not
        // removable, and one that is not installed.
        library->uninstallApplicationWithOptionsCompletion(
            bundleIdentifier, Value{{std::string(WKApplicationLibraryUninstallOptionUserInitiatedKey), true}},
            [&, bundleIdentifier](const std::optional<WKApplicationLibraryError>& error) {
                EXPECT_EQ(DispatchQueue::currentLabel(), kLibraryQueueLabel);
                results[bundleIdentifier] = error;
                order.push_back(std::string("completed ") + bundleIdentifier);
            });
    }
    // The requests are still waiting on the library's queue, so a capture begun here sees all of
    // their messages.
    auto capture = LogCapture::begin();
    RunLoop::runUntilIdle();
    EXPECT_TRUE(capture->containsMessage(
        LogLevel::Error,
        "Refusing to uninstall com.orvane.clock: \"com.orvane.clock\" cannot be uninstalled"));
    EXPECT_TRUE(capture->containsMessage("Uninstalled com.example.user (user initiated: YES)"));
    LogCapture::end();

    // The size is checked first because operator[] adds a missing key with an empty optional,
    // which would read as a successful uninstall.
    ASSERT_EQ(results.size(), 3u);
    EXPECT_FALSE(results["com.example.user"].has_value());
    ASSERT_TRUE(results["com.orvane.clock"].has_value());
    EXPECT_EQ(results["com.orvane.clock"]->code, WKApplicationLibraryErrorCode::NotRemovable);
    ASSERT_TRUE(results["com.example.missing"].has_value());
    EXPECT_EQ(results["com.example.missing"]->code, WKApplicationLibraryErrorCode::NotInstalled);
    EXPECT_EQ(observer->events, std::vector<std::string>{"removed com.example.user"});
    EXPECT_EQ(library->installedApplicationWithBundleIdentifier("com.example.user"), nullptr);
    EXPECT_NE(library->installedApplicationWithBundleIdentifier("com.orvane.clock"), nullptr);
}

TEST_F(WKApplicationLibraryTests, ADownloadReportsItsStepsOnTheClockAndEndsInAnInstall) {
    auto library = makeLibrary({});
    library->addPlaceholder(download("com.example.p", {0.25, 0.5, 1}, "Pebble"));
    // Adding is the library queue's work too, so the placeholder can be looked up only after the
    // loop has run. The clock stays at zero meanwhile, so the observer added below misses no step.
    RunLoop::runUntilIdle();
    auto placeholder = library->placeholderWithBundleIdentifier("com.example.p");
    ASSERT_NE(placeholder, nullptr);
    auto placeholderObserver = std::make_shared<RecordingPlaceholderObserver>();
    placeholder->addObserver(placeholderObserver);

    RunLoop::advance(10);

    // At 1 the download starts loading and reports 0.25, at 2 it reports 0.5 and at 3 it reports
    // 1. Installing begins one interval later, at 4, and from then on it cannot be cancelled.
    EXPECT_EQ(placeholderObserver->events,
              (std::vector<std::string>{"1 state 1", "1 percent 0.25", "2 percent 0.5", "3 percent 1",
                                        "4 phase 1", "4 cancellable NO"}));
    EXPECT_EQ(observer->events, (std::vector<std::string>{"placeholders added com.example.p", "network on",
                                                          "network off", "added com.example.p"}));
    EXPECT_TRUE(observer->everyCallAsExpected);
    EXPECT_TRUE(library->allPlaceholders().empty());
    auto installed = library->installedApplicationWithBundleIdentifier("com.example.p");
    ASSERT_NE(installed, nullptr);
    EXPECT_EQ(installed->displayName(), "Pebble");
    EXPECT_EQ(installed->type(), WKApplicationType::User);
    // The download named no container, so the path was given to the application when it was
    // installed.
    EXPECT_FALSE(installed->dataContainerPath().empty());
}

TEST_F(WKApplicationLibraryTests, ADownloadOfAnInstalledApplicationReplacesIt) {
    // The empty list of steps skips the progress reports, so two seconds are enough for the
    // download to install.
    auto library = makeLibrary({application("com.example.p")}, {download("com.example.p", {}, "Pebble 2")});
    auto old = library->installedApplicationWithBundleIdentifier("com.example.p");

    RunLoop::advance(2);

    // The download came with the profile, so neither its adding nor a "network on" is heard. It
    // ends in a replacement, not in "added", because the identifier is already installed.
    EXPECT_EQ(observer->events, (std::vector<std::string>{"network off", "replaced com.example.p"}));
    ASSERT_EQ(observer->replaced, WKApplicationLibraryObserver::Applications{old});
    EXPECT_EQ(library->installedApplicationWithBundleIdentifier("com.example.p")->displayName(), "Pebble 2");
}

TEST_F(WKApplicationLibraryTests, APausedDownloadWaitsUntilResumedOrPrioritized) {
    auto library = makeLibrary({}, {download("com.example.p", {0.25, 0.5, 0.75, 1})});
    auto placeholder = library->placeholderWithBundleIdentifier("com.example.p");

    // Halfway between two steps: the one at 1 has set 0.25 and the one at 2 has not come.
    RunLoop::advance(1.5);
    placeholder->pause();
    // Long enough for all the remaining steps, so a fraction still at 0.25 shows that the pause
    // holds.
    RunLoop::advance(10);
    EXPECT_EQ(placeholder->installState(), WKApplicationPlaceholderInstallState::Paused);
    EXPECT_EQ(placeholder->percentComplete(), 0.25);
    EXPECT_TRUE(placeholder->isPausable());

    placeholder->resume();
    // One interval after resuming, a single step has been taken. The paused seconds are not made
    // up for, or the fraction would be past 0.5.
    RunLoop::advance(1);
    EXPECT_EQ(placeholder->installState(), WKApplicationPlaceholderInstallState::Loading);
    EXPECT_EQ(placeholder->percentComplete(), 0.5);

    placeholder->pause();
    RunLoop::advance(5);
    // Prioritizing a paused download sets it going again, just as resume does: a second later it
    // goes from 0.5 to 0.75.
    placeholder->prioritize();
    RunLoop::advance(1);
    EXPECT_EQ(placeholder->percentComplete(), 0.75);

    // Pausing the only download turns the network notice off, and resuming or prioritizing it
    // turns the notice on again.
    EXPECT_EQ(observer->events,
              (std::vector<std::string>{"network off", "network on", "network off", "network on"}));
}

TEST_F(WKApplicationLibraryTests, ACancelledDownloadLeavesTheLibraryWithoutInstalling) {
    auto library = makeLibrary({}, {download("com.example.p", {0.5, 1})});
    auto placeholder = library->placeholderWithBundleIdentifier("com.example.p");
    RunLoop::advance(1);
    placeholder->cancel();
    // Well past the time at which the download would have installed, so its absence below is due
    // to the cancelling.
    RunLoop::advance(10);

    EXPECT_EQ(placeholder->installState(), WKApplicationPlaceholderInstallState::Cancelled);
    EXPECT_FALSE(placeholder->isCancellable());
    EXPECT_TRUE(library->allPlaceholders().empty());
    EXPECT_EQ(library->installedApplicationWithBundleIdentifier("com.example.p"), nullptr);
    EXPECT_EQ(observer->events,
              (std::vector<std::string>{"placeholders cancelled com.example.p", "network off"}));

    // Once it installs, a download can no longer be cancelled.
    auto second = makeLibrary({}, {download("com.example.q", {})});
    // With no steps to report, the download is already installing after one interval. The cancel
    // that follows has no effect, and the next second completes the install.
    RunLoop::advance(1);
    second->placeholderWithBundleIdentifier("com.example.q")->cancel();
    RunLoop::advance(1);
    EXPECT_NE(second->installedApplicationWithBundleIdentifier("com.example.q"), nullptr);
}

TEST_F(WKApplicationLibraryTests, ADownloadAddedAgainKeepsItsProgressAndTakesTheNewInformation) {
    auto library = makeLibrary({}, {download("com.example.p", {0.25, 0.5, 1}, "Pebble")});
    auto placeholder = library->placeholderWithBundleIdentifier("com.example.p");
    auto placeholderObserver = std::make_shared<RecordingPlaceholderObserver>();
    placeholder->addObserver(placeholderObserver);
    RunLoop::advance(1);

    // The same identifier with a new name and other steps. The name is taken over, while the steps
    // in progress are not replaced.
    library->addPlaceholder(download("com.example.p", {0.1}, "Pebble Pro"));
    RunLoop::runUntilIdle();

    // Compared by pointer: the library still holds the same placeholder, so observers added to it
    // earlier go on hearing of it.
    EXPECT_EQ(library->allPlaceholders(), WKApplicationLibraryObserver::Placeholders{placeholder});
    EXPECT_EQ(placeholder->displayName(), "Pebble Pro");
    EXPECT_EQ(placeholder->percentComplete(), 0.25);
    EXPECT_EQ(placeholderObserver->events.back(), "1 changed Pebble Pro");
    // Adding the download again is announced like a first adding. The one from the profile was not
    // heard, so this single event belongs to the second.
    EXPECT_EQ(observer->events, std::vector<std::string>{"placeholders added com.example.p"});
    RunLoop::advance(1);
    // The next step is 0.5 from the first list, not 0.1 from the second, so the fraction does not
    // go back.
    EXPECT_EQ(placeholder->percentComplete(), 0.5);
}

TEST_F(WKApplicationLibraryTests, AnObserverRemovedDuringARoundIsNotCalled) {
    auto library = makeLibrary({});
    class Remover : public Object, public WKApplicationLibraryObserver {
    public:
        std::weak_ptr<WKApplicationLibraryObserver> victim;
        void applicationLibraryDidAddApplications(const std::shared_ptr<WKApplicationLibrary>& library,
                                                  const Applications&) override {
            // Runs in the middle of the notice round. The raw pointer serves to name the observer
            // to be taken off; the test itself keeps that observer alive.
            library->removeObserver(victim.lock().get());
        }
    };
    auto remover = std::make_shared<Remover>();
    auto late = std::make_shared<RecordingLibraryObserver>();
    remover->victim = late;
    // Leaves just the two observers of this test. `remover` is added before `late`, so the removal
    // comes while `late` is still waiting for its turn in the round.
    library->removeObserver(observer.get());
    library->addObserver(remover);
    library->addObserver(late);

    library->installApplication(application("com.example.a"));
    RunLoop::runUntilIdle();
    EXPECT_TRUE(late->events.empty());
}

// A record class of the shell's kind: counts its parses.
class CountingApplicationInfo : public WKApplicationInfo {
public:
    using WKApplicationInfo::WKApplicationInfo;
    int parses = 0;
    bool hadBundle = false;

protected:
    void _parseFromBundle(const ApplicationProfile& record,
                          const std::shared_ptr<SWBundle>& bundle) override {
        ++parses;
        // True only when a bundle was handed over and its path is the one in the record; the null
        // check comes first so that a missing bundle just gives false.
        hadBundle = bundle != nullptr && bundle->bundlePath() == record.bundlePath;
    }
};

TEST_F(WKApplicationLibraryTests, EveryRecordIsMadeByTheFactoryAndParsedOnce) {
    // Set before the shared library is made, because the records of the profile are created while
    // it loads.
    WKApplicationLibrary::setApplicationInfoFactory(
        [](const ApplicationProfile& profile) { return std::make_shared<CountingApplicationInfo>(profile); });
    ASSERT_EQ(SimulatedDevice::sharedInstance()->loadEmbeddedProfile("phone"), std::nullopt);
    auto library = WKApplicationLibrary::sharedInstance();
    library->installApplication(application("com.example.fresh"));
    RunLoop::runUntilIdle();

    for (const auto& info : library->allInstalledApplications()) {
        auto counting = SafeCast<CountingApplicationInfo>(info);
        ASSERT_NE(counting, nullptr) << info->bundleIdentifier();
        EXPECT_EQ(counting->parses, 1) << info->bundleIdentifier();
        // The helper sets no bundle path for com.example.fresh, so that record is parsed without a
        // bundle. The records of the phone profile each have theirs.
        EXPECT_EQ(counting->hadBundle, info->bundleIdentifier() != "com.example.fresh")
            << info->bundleIdentifier();
    }

    // The factory is process-wide state: the next host starts without it.
    SingletonRegistry::resetAll();
    auto plain = makeLibrary({application("com.example.a")});
    // A null cast means that the record is not of the counting class, so the factory went with the
    // reset.
    EXPECT_EQ(SafeCast<CountingApplicationInfo>(plain->allInstalledApplications().front()), nullptr);
}

TEST_F(WKApplicationLibraryTests, RecordsCompareSDKVersionsNumberByNumber) {
    struct Case {
        std::string built;
        std::string asked;
        bool onOrAfter;
    };
    // As text "10.0" would sort before "9.0"; as numbers 10 is the greater. A missing part counts
    // as zero, so "10" equals "10.0", and an application with an empty version was built before
    // any version asked for here.
    const std::vector<Case> cases = {
        {"10.0", "9.0", true},  {"9.3", "10.0", false}, {"10", "10.0", true},  {"10.0.1", "10.0", true},
        {"17.0", "17.0", true}, {"", "1.0", false},     {"8.0", "9.0", false},
    };
    for (const Case& test : cases) {
        ApplicationProfile profile = application("com.example.a");
        profile.sdkVersion = test.built;
        // The record is made directly, without a library, since the comparison needs nothing but
        // the profile's version.
        EXPECT_EQ(WKApplicationInfo(profile).builtOnOrAfterSDKVersion(test.asked), test.onOrAfter)
            << test.built << " vs " << test.asked;
    }
}

} // namespace

TEST(WKAppLibraryLogger, TheInstallationLogKeepsItsNewestEntriesAndWritesEachToTheLibrarysLog) {
    const auto logger = WKAppLibraryLogger::sharedInstance();
    // A false success flag is what turns into "failed" in the log line, and the constant for
    // removals shows as the 2 in its brackets.
    logger->logToAggregateInstallationLogStepSuccessBundleIDDescription(
        WKAppLibraryLogger::kRemovalLog, 0, false, "com.example.notes", "Attempt to remove placeholder we are no longer tracking.");
    EXPECT_TRUE(TestEnvironment::logs().containsMessage(
        "[installation log 2] step 0 failed com.example.notes: Attempt to remove placeholder we are no longer tracking."));
    // One removal entry is already stored, so this many more make one too many for the capacity
    // and push the removal out. The new front entry is then com.example.maps, not
    // com.example.notes.
    for (std::size_t i = 0; i < WKAppLibraryLogger::kCapacity; ++i) {
        logger->logToAggregateInstallationLogStepSuccessBundleIDDescription(WKAppLibraryLogger::kInstallationLog, 0, true,
                                                                           "com.example.maps", "Added placeholder to icon list.");
    }
    const auto entries = logger->entries();
    ASSERT_EQ(entries.size(), WKAppLibraryLogger::kCapacity);
    EXPECT_EQ(entries.front().bundleID, "com.example.maps") << "the oldest entry went";
    EXPECT_EQ(entries.back().log, WKAppLibraryLogger::kInstallationLog);
    EXPECT_TRUE(entries.back().success);
    EXPECT_EQ(entries.back().description, "Added placeholder to icon list.");
}
