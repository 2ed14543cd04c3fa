/*
 * Opens URLs through the shell's URL opener and checks what follows: the error code, its reason,
 * the alerts shown and the application in front. The base fixture's open() makes the request and
 * lets a second pass, so a test can look at a launch or a question still under way. Derived
 * fixtures change the device before the shell boots, to get an internal install, a phone with
 * video calls or one with two document editors. The cases go from dialling and refusals through
 * the lock and airplane mode to documents from the cloud.
 */
#include "base/KSShellServices.h"
#include "core/Kestrine.h"
#include "testsupport/KSTestAfresh.h"

#include "accounts/CloudDocuments.h"
#include "alerts/KSAlertItemsController.h"
#include "alerts/KSDocumentAccessAlertItem.h"
#include "alerts/KSManyApplicationsAlertItem.h"
#include "alerts/KSNoLocalApplicationAlertItem.h"
#include "alerts/KSUnsupportedURLAlertItem.h"
#include "applications/KSApplication.h"
#include "applications/KSApplicationController.h"
#include "lock/KSLockScreenManager.h"
#include "telephony/KSCallPermissionAlertItem.h"
#include "telephony/KSConferenceManager.h"
#include "telephony/KSTelephonyAirplaneModeAlertItem.h"
#include "telephony/KSTelephonyManager.h"
#include "base/KSApplicationTestingManager.h"
#include "homescreen/KSIconController.h"
#include "homescreen/KSRootFolderController.h"
#include "testsupport/KSShellTest.h"
#include "testsupport/KSTestDevice.h"
#include "workspace/KSWorkspaceDialRequest.h"
#include "workspace/KSWorkspaceFunctions.h"

#include "dispatch/RunLoop.h"
#include "foundation/FileManager.h"
#include "foundation/FileProgress.h"
#include "foundation/NotificationCenter.h"
#include "kestrineui/KSUINotificationNames.h"
#include "sillwork/SWPlatform.h"
#include "simulator/SimulatedDevice.h"
#include "welkin/WKApplicationLibrary.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>

namespace {

// Tells three states apart: `answered` false means the callback has not run, `answered` true
// without a code means success, and a code means refusal. The reason stays empty unless there is
// an error.
struct Outcome {
    bool answered = false;
    std::optional<WKSOpenApplicationErrorCode> code;
    std::string reason;
};

class KestrineURLOpeningTests : public KSShellTest {
protected:
    // Opens `url` as another process would ask for it, and answers the outcome.
    Outcome open(const std::string& url, bool publicURLsOnly = false,
                 const std::shared_ptr<KSApplication>& handler = nullptr) {
        Outcome outcome;
        // The two literal trues are animating and needsPermission, in the order the method's name
        // gives them, and nullptr is for no activation settings. The airplane-mode test needs
        // another value for needsPermission and so calls the opener itself.
        application->urlOpener()
            .applicationOpenURLWithApplicationPublicURLsOnlyAnimatingNeedsPermissionActivationSettingsWithResult(
                url, handler, publicURLsOnly, true, true, nullptr,
                [&outcome](const std::shared_ptr<const WKSOpenApplicationError>& error) {
                    outcome.answered = true;
                    if (error) {
                        outcome.code = error->code();
                        outcome.reason = error->localizedFailureReason();
                    }
                });
        // One second is too short for a launch's zoom to end, so tests that look for the
        // application in front let more time pass after this.
        shell.perform("advance 1");
        return outcome;
    }

    static std::shared_ptr<KSApplication> phoneApplication() {
        return KSShellServices::current().applications().applicationController()->applicationWithBundleIdentifier(
            "com.orvane.mobilephone");
    }

    template <class T> static bool showsAlertOfClass() {
        return KSShellServices::current().alerts().alertItemsController()->hasAlertOfClass<T>();
    }

    // Empty when no application is in front, so a comparison with an expected identifier fails
    // instead of reaching through null.
    static std::string frontmostBundleIdentifier() {
        const auto front = KSWorkspaceForegroundPrimaryApplication();
        return front ? front->bundleIdentifier() : std::string();
    }

    // Boots the phone as `change` leaves its profile.
    void bootPhoneWithProfile(const std::function<void(DeviceProfile&)>& change) {
        // A failed ASSERT leaves only this function, not its caller. The set-ups that use it call
        // it as their last step, so none of them goes on without a booted shell.
        ASSERT_EQ(SimulatedDevice::sharedInstance()->loadEmbeddedProfile("phone"), std::nullopt);
        // The copy is edited and handed back with setProfile before the set-up runs, so the shell
        // starts on the changed device.
        DeviceProfile device = *SimulatedDevice::sharedInstance()->profile();
        change(device);
        SimulatedDevice::sharedInstance()->setProfile(device);
        options.device.clear();
        // The qualified name matters: a plain SetUp() would dispatch to the derived fixture's
        // override, which calls this function, and the two would call each other without end.
        KestrineURLOpeningTests::SetUp();
    }
};

// The same on an internal install, which the platform knows from its start.
class KestrineInternalURLOpeningTests : public KestrineURLOpeningTests {
protected:
    void SetUp() override {
        ASSERT_EQ(SimulatedDevice::sharedInstance()->loadEmbeddedProfile("phone"), std::nullopt);
        // Set before the base set-up boots the shell, since whatever reads the flag during the
        // start would miss a later change.
        SWPlatform::sharedInstance()->setInternalInstall(true);
        options.device.clear();
        KestrineURLOpeningTests::SetUp();
    }
};

} // namespace

TEST(KSWorkspaceDialRequestTests, TelephoneURLsAndTheirSafety) {
    const struct {
        const char* url;
        std::int64_t service;
        bool prompt;
        bool safe;
    } cases[] = {
        {"tel:5551234", 1, false, true},     {"TEL://5551234", 1, false, true}, {"telprompt:5551234", 1, true, true},
        {"tel:*#06#", 1, false, false},      {"tel:555,1234", 1, false, false}, {"tel:", 1, false, false},
        {"search://com.orvane.maps", 0, false, false},
    };
    // EXPECT lets the remaining rows run after a failure, and the streamed URL names the row that
    // failed.
    for (const auto& c : cases) {
        const auto request = KSWorkspaceDialRequestForURL(c.url);
        EXPECT_EQ(request.service, c.service) << c.url;
        EXPECT_EQ(request.showUIPrompt, c.prompt) << c.url;
        EXPECT_EQ(KSWorkspaceIsSafeDialRequest(request), c.safe) << c.url;
    }
}

TEST_F(KestrineURLOpeningTests, AURLOpensInItsApplicationWithTheURLAnnounced) {
    std::string announcedURL;
    std::string announcedIdentifier;
    // Registered before the URL is opened, because an observer added later would miss a
    // notification posted on the way.
    const auto observer = NotificationCenter::defaultCenter()->addObserverForName(
        std::string(KSApplicationURLWillOpenNotification), nullptr, nullptr, [&](const Notification& notification) {
            announcedURL = notification.userInfo()[kKSNotificationKeyApplicationURL].stringValue("");
            announcedIdentifier = notification.userInfo()[kKSNotificationKeyDisplayIdentifier].stringValue("");
        });

    const Outcome outcome = open("search://com.orvane.maps");
    // With the second inside open() this makes three. The next test finds the zoom for this same
    // URL still running after one, so the front application is looked at only now.
    shell.perform("advance 2");

    // The observer writes to strings that live in this function. It is removed before the ASSERT
    // below, which returns at once when it fails and would leave the observer behind.
    NotificationCenter::defaultCenter()->removeObserver(observer);
    EXPECT_TRUE(outcome.answered);
    EXPECT_FALSE(outcome.code);
    EXPECT_EQ(announcedURL, "search://com.orvane.maps");
    EXPECT_EQ(announcedIdentifier, "com.orvane.maps");
    const auto front = KSWorkspaceForegroundPrimaryApplication();
    ASSERT_TRUE(front);
    EXPECT_EQ(front->bundleIdentifier(), "com.orvane.maps");
}

// A shell ended while a launch's zoom is still running lets its home screen go.
TEST_F(KestrineURLOpeningTests, AShellEndedWhileALaunchZoomsLetsItsHomeScreenGo) {
    // Held weakly, as a shared pointer here would itself keep the controller alive and expired()
    // could not become true.
    const std::weak_ptr<KSRootFolderController> root =
        KSShellServices::current().homeScreen().iconController()->_rootFolderController();
    ASSERT_FALSE(root.expired());
    open("search://com.orvane.maps");
    // Asserted because the test proves something only if the shell ends in the middle of a zoom.
    // The pointer from lock() is a temporary and gives up its share when the statement ends.
    ASSERT_TRUE(root.lock()->isTransitioning()) << "the zoom is still running";

    KSTestStartAfresh();
    // Work still queued keeps alive what it has captured, so the queue is drained before the
    // controller is expected to be gone.
    RunLoop::runUntilIdle();
    EXPECT_TRUE(root.expired());
}

TEST_F(KestrineURLOpeningTests, AnUnhandledURLIsRefusedAndShownCutToAHundredCharacters) {
    // "notes:" has 6 characters, so the URL has 150. The alert must hold its first 100 ("notes:"
    // and 94 times a) but not its first 101, and the two checks together fix the cut at exactly
    // 100.
    const std::string url = "notes:" + std::string(144, 'a');
    const Outcome outcome = open(url);
    ASSERT_TRUE(outcome.code);
    EXPECT_EQ(*outcome.code, WKSOpenApplicationErrorCode::URLNotHandled);
    EXPECT_EQ(outcome.reason, "URL is not handled by Kestrine or any available application");
    const auto alerts =
        KSShellServices::current().alerts().alertItemsController()->alertItemsOfClass<KSUnsupportedURLAlertItem>();
    // The size is asserted first because front() may not be called on an empty vector.
    ASSERT_EQ(alerts.size(), 1u);
    const auto alert = std::dynamic_pointer_cast<KSUnsupportedURLAlertItem>(alerts.front());
    ASSERT_TRUE(alert);
    EXPECT_NE(alert->alertMessage().find(url.substr(0, 100)), std::string::npos);
    EXPECT_EQ(alert->alertMessage().find(url.substr(0, 101)), std::string::npos);

    open("notes:again");
    EXPECT_EQ(KSShellServices::current()
                  .alerts().alertItemsController()
                  ->alertItemsOfClass<KSUnsupportedURLAlertItem>()
                  .size(),
              1u)
        << "a new alert replaces the one before";
}

// On an ordinary phone "test:" gets the same code as a scheme nobody handles, and no test name is
// set. The internal fixture below opens the same URL with success.
TEST_F(KestrineURLOpeningTests, TestURLsAreNoURLsOfTheShellOutsideInternalInstalls) {
    const Outcome outcome = open("test:run?name=ScrollIconList");
    ASSERT_TRUE(outcome.code);
    EXPECT_EQ(*outcome.code, WKSOpenApplicationErrorCode::URLNotHandled);
    EXPECT_FALSE(KSShellServices::current().base().applicationTestingManager()->currentTestName());
}

TEST_F(KestrineInternalURLOpeningTests, TestURLsRunTheirTestButNeverPastTheLock) {
    const auto testing = KSShellServices::current().base().applicationTestingManager();
    KSShellServices::current().lock().lockScreenManager()->lockUIFromSourceWithOptions(KSLockSource::LockButton,
                                                                                {.forceLock = true});
    // If the lock had not taken hold, the refusal below would have nothing to do with it, hence an
    // ASSERT.
    ASSERT_TRUE(KSShellServices::current().lock().lockScreenManager()->isUILocked());
    Outcome outcome = open("test:run?name=ScrollIconList");
    ASSERT_TRUE(outcome.code);
    // The code is not URLNotHandled, which shows that the scheme was known and the lock alone
    // stood in the way.
    EXPECT_EQ(*outcome.code, WKSOpenApplicationErrorCode::DeviceLockedOrInSetup);
    EXPECT_FALSE(testing->currentTestName());

    shell.turnOnScreenAndUnlock();
    // The same URL again, with only the lock changed. The whole outcome is assigned anew, so no
    // code is left over from the refusal.
    outcome = open("test:run?name=ScrollIconList");
    EXPECT_TRUE(outcome.answered);
    EXPECT_FALSE(outcome.code);
    EXPECT_EQ(testing->currentTestName(), "ScrollIconList");
}

// No answer after a second is the expected result: the caller hears nothing while the
// call-permission alert is up.
TEST_F(KestrineURLOpeningTests, ATelephoneURLThatAsksFirstWaitsForThePersonsAnswer) {
    const Outcome outcome = open("telprompt:5551234");
    EXPECT_FALSE(outcome.answered);
    EXPECT_TRUE(showsAlertOfClass<KSCallPermissionAlertItem>());
}

namespace {

// A phone that can place video calls (neither device profile can).
class KestrineVideoCallURLOpeningTests : public KestrineURLOpeningTests {
protected:
    void SetUp() override {
        // This one capability separates the fixture from the plain phone, where
        // hasVidlinkCapability() is asserted to be false.
        bootPhoneWithProfile([](DeviceProfile& device) { device.capabilities.set("venice", true); });
    }
};

} // namespace

// A video-call URL that asks first waits where the device can place video calls.
TEST_F(KestrineVideoCallURLOpeningTests, AVideoCallURLThatAsksFirstWaitsForThePersonsAnswer) {
    ASSERT_TRUE(KSShellServices::current().telephony().conferenceManager()->hasVidlinkCapability());
    const Outcome outcome = open("vidlinkprompt:5551234");
    EXPECT_FALSE(outcome.answered);
    EXPECT_TRUE(showsAlertOfClass<KSVideoPermissionAlertItem>());
}

// Where no video call can be placed, a video-call URL that asks first goes
// straight to its application.
TEST_F(KestrineURLOpeningTests, AVideoCallURLThatAsksFirstOpensAtOnceWhereNoVideoCallCanBePlaced) {
    // The precondition that sets this case apart from the one above: the same URL now meets a
    // phone without the capability, so no question is asked and the caller gets its answer.
    ASSERT_FALSE(KSShellServices::current().telephony().conferenceManager()->hasVidlinkCapability());
    const Outcome outcome = open("vidlinkprompt:5551234");
    shell.perform("advance 2");
    EXPECT_TRUE(outcome.answered);
    EXPECT_FALSE(outcome.code);
    EXPECT_FALSE(showsAlertOfClass<KSVideoPermissionAlertItem>());
    EXPECT_EQ(frontmostBundleIdentifier(), "com.orvane.vidlink");
}

// The second argument, publicURLsOnly, makes the caller a public one. The number is one that
// KSWorkspaceIsSafeDialRequest turns down, and the reason repeats the URL whole.
TEST_F(KestrineURLOpeningTests, AnUnsafeNumberFromAPublicCallerIsRefused) {
    const Outcome outcome = open("tel:*#06#", true, phoneApplication());
    ASSERT_TRUE(outcome.code);
    EXPECT_EQ(*outcome.code, WKSOpenApplicationErrorCode::NotPermitted);
    EXPECT_EQ(outcome.reason, "Ignoring unsafe request to open URL tel:*#06#");
}

TEST_F(KestrineURLOpeningTests, AnInternalCallerGetsNoSafetyTest) {
    const auto maps = KSShellServices::current().applications().applicationController()->applicationWithBundleIdentifier(
        "com.orvane.maps");
    ASSERT_TRUE(maps);
    // The same number with publicURLsOnly false. Maps is named as the handler because it is not
    // the phone application: finding it in front shows that the handler passed in was used.
    open("tel:*#06#", false, maps);
    shell.perform("advance 2");
    EXPECT_EQ(KSWorkspaceForegroundPrimaryApplication(), maps) << "the number went to the application named";
}

TEST_F(KestrineURLOpeningTests, ACallInAirplaneModeIsRefusedWithItsAlert) {
    KSShellServices::current().telephony().telephonyManager()->setIsInAirplaneMode(true);
    ASSERT_TRUE(KSShellServices::current().telephony().telephonyManager()->isInAirplaneMode());
    const auto phone = KSShellServices::current().applications().applicationController()->applicationWithBundleIdentifier(
        "com.orvane.mobilephone");
    ASSERT_TRUE(phone);
    // open() always passes needsPermission as true, while this case wants it false, so that the
    // airplane-mode refusal is reached without a question to the person first. This callback
    // records no reason.
    Outcome outcome;
    application->urlOpener()
        .applicationOpenURLWithApplicationPublicURLsOnlyAnimatingNeedsPermissionActivationSettingsWithResult(
            "tel:5551234", phone, false, true, false, nullptr,
            [&outcome](const std::shared_ptr<const WKSOpenApplicationError>& error) {
                outcome.answered = true;
                outcome.code = error ? std::optional(error->code()) : std::nullopt;
            });
    shell.perform("advance 1");
    ASSERT_TRUE(outcome.code);
    EXPECT_EQ(*outcome.code, KSOpenURLErrorCodeDeviceInAirplaneMode);
    EXPECT_TRUE(showsAlertOfClass<KSTelephonyAirplaneModeAlertItem>());
    // The alert takes the place of the launch, so the phone application named as handler must not
    // have come to the front.
    EXPECT_NE(KSWorkspaceForegroundPrimaryApplication(), phone);
}

namespace {

// A phone with two editors of plain text from the cloud, one of which also
// opens pictures; the document lies in the container "com.example.docs".
class KestrineDocumentURLTests : public KestrineURLOpeningTests {
protected:
    void SetUp() override {
        // The types decide each test's path: notes.txt finds both editors, photo.jpg only jotter,
        // and drawing.sketch none.
        bootPhoneWithProfile([](DeviceProfile& device) {
            device.applications.push_back(editor("com.example.jotter", {"public.plain-text", "public.jpeg"}));
            device.applications.push_back(editor("com.example.scribe", {"public.plain-text"}));
        });
    }

    // Starts from the plain test application and adds one document type entry that lists all the
    // given types. The dictionary is taken out, changed and put back, while the entitlements are
    // replaced as a whole.
    static ApplicationProfile editor(const std::string& bundleIdentifier, const std::vector<std::string>& types) {
        ApplicationProfile profile = KSTestDevice::application(bundleIdentifier);
        Value::Dictionary info = profile.infoDictionary.dictionaryValue();
        Value::Array contentTypes;
        for (const auto& type : types) {
            contentTypes.emplace_back(type);
        }
        info["TKDocumentTypes"] = Value::array({Value({{"ContentTypes", Value(std::move(contentTypes))}})});
        profile.infoDictionary = Value(std::move(info));
        // Both editors hold this entitlement. Which of them counts as sharing the container is
        // settled by shareContainerWith(), as the test that passes an empty list shows.
        profile.entitlements = Value({{"com.orvane.developer.cloud-container-identifiers",
                                       Value::array({"com.example.docs"})}});
        return profile;
    }

    // An empty list still registers the container, only with no application that shares it.
    static void shareContainerWith(const std::vector<std::string>& bundleIdentifiers) {
        CloudDocuments::sharedInstance()->registerContainer("com.example.docs", bundleIdentifiers);
    }

    // A document of the container, written now.
    static std::string document(const std::string& name) {
        const std::string folder =
            FileManager::join(FileManager::libraryDirectory(), "Cloud Documents/com.example.docs");
        FileManager::createDirectory(folder);
        const std::string path = FileManager::join(folder, name);
        // No error means the file was written. An EXPECT is used because a failed ASSERT returns
        // without a value, which a function that returns a string cannot do.
        EXPECT_EQ(FileManager::writeAtomically(path, std::string("contents")), std::nullopt);
        return "file://" + path;
    }

};

} // namespace

// A document opens in the editor that shares its container; with none that
// shares it, the one editor of its type takes a copy and opens it, two or
// more let the user pick, and with no editor the user hears that nothing opens it.
TEST_F(KestrineDocumentURLTests, ACloudDocumentOpensInTheEditorThatSharesItsContainer) {
    // Both editors read plain text, yet only scribe shares the container, and that settles the
    // choice without a picker.
    shareContainerWith({"com.example.scribe"});
    const Outcome outcome = open(document("notes.txt"));
    shell.perform("advance 5");
    EXPECT_TRUE(outcome.answered);
    EXPECT_EQ(outcome.code, std::nullopt) << outcome.reason;
    EXPECT_EQ(frontmostBundleIdentifier(), "com.example.scribe");
    // Nothing was added, so scribe opened the document where it lies and not as a copy.
    EXPECT_TRUE(CloudDocuments::sharedInstance()->addedDocuments().empty());
}

TEST_F(KestrineDocumentURLTests, WithoutASharingEditorTheOnlyEditorOfItsTypeTakesACopy) {
    shareContainerWith({});
    const std::string url = document("photo.jpg");
    open(url);
    shell.perform("advance 5");
    const auto added = CloudDocuments::sharedInstance()->addedDocuments();
    ASSERT_EQ(added.size(), 1U);
    // The entry pairs the application that took the copy with the URL of the original document.
    EXPECT_EQ(added.front(), std::make_pair(std::string("com.example.jotter"), url));
    EXPECT_EQ(frontmostBundleIdentifier(), "com.example.jotter");
}

TEST_F(KestrineDocumentURLTests, SeveralEditorsLetTheUserPickAndNoneSaysSo) {
    shareContainerWith({});
    const Outcome picking = open(document("notes.txt"));
    EXPECT_TRUE(showsAlertOfClass<KSManyApplicationsAlertItem>());
    EXPECT_FALSE(picking.answered) << "the user has yet to pick";
    // The picker is taken down before the next document is opened, so the second case starts
    // without the first one's question.
    KSShellServices::current()
        .alerts().alertItemsController()
        ->deactivateAlertItemsOfClass<KSManyApplicationsAlertItem>();

    open(document("drawing.sketch"));
    EXPECT_TRUE(showsAlertOfClass<KSNoLocalApplicationAlertItem>());
}

// A document still being fetched is read once its download ends; the notice
// that it is coming shows only when that takes longer than a moment. A file
// outside every container, or no file at all, is refused.
TEST_F(KestrineDocumentURLTests, ADocumentBeingFetchedOpensWhenItArrives) {
    shareContainerWith({"com.example.scribe"});
    const std::string url = document("notes.txt");
    // Published before the URL is opened, so that the opener meets a document whose download is
    // already under way.
    const auto progress = FileProgress::sharedInstance()->publishProgressForFileURL(url);
    const Outcome waiting = open(url);
    EXPECT_FALSE(waiting.answered);
    EXPECT_TRUE(showsAlertOfClass<KSDocumentAccessAlertItem>()) << "a second went by";
    // The end of the download is the only thing that changes here: the URL is not opened again, so
    // the waiting request itself must go on to scribe.
    FileProgress::sharedInstance()->endProgress(progress);
    shell.perform("advance 5");
    EXPECT_EQ(frontmostBundleIdentifier(), "com.example.scribe");

    // This file does exist, so its refusal is about where it lies and gives UnknownApplication.
    // The next URL names a file that does not exist and fails earlier, on access, with
    // URLNotHandled.
    const std::string elsewhere = FileManager::join(FileManager::libraryDirectory(), "stray.txt");
    ASSERT_EQ(FileManager::writeAtomically(elsewhere, std::string("stray")), std::nullopt);
    const Outcome refused = open("file://" + elsewhere);
    EXPECT_EQ(refused.code, WKSOpenApplicationErrorCode::UnknownApplication);
    const Outcome missing = open("file:///nowhere/gone.txt");
    EXPECT_EQ(missing.code, WKSOpenApplicationErrorCode::URLNotHandled);
    EXPECT_NE(missing.reason.find("Unable to coorindate access with file"), std::string::npos);
}
