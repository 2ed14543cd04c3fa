/*
 * Covers the launch images of applications: the sizes requested for a device and application
 * pairing, the filters over the installed applications, and the making and removing of images as
 * applications come and go. The request tests are parameterised and build a simulated device from
 * each case before asking a controller for its requests. The arrival test instead uses the shell's
 * shared controller and adds an observer to the library, which counts images at the moment it is
 * told. Profiles without a launch interface serve as the contrast in both the filter and the
 * arrival test.
 */
#include "base/KSShellServices.h"
#include "core/KSVistageApplicationController.h"
#include "core/KSVistageApplicationControllerTestApi.h"

#include "applications/KSApplicationInfo.h"
#include "testsupport/KSTestDevice.h"

#include "dispatch/RunLoop.h"
#include "simulator/SimulatedDevice.h"
#include "vistage/VGApplicationLaunchCompatibilityInfo.h"
#include "vistage/VGApplicationSnapshotManifest.h"
#include "vistage/VGApplicationSnapshotPredicate.h"
#include "welkin/WKApplicationLibrary.h"
#include "welkin/WKDisplayManager.h"
#include "welkin/WKSDisplay.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// The predicate takes a mask, so the type is given as bit 1, value 2, and not as a plain number.
constexpr std::uint64_t kGeneratedImages = std::uint64_t{1} << 1;

// Works on its own copy of the profile and keeps the other entries of the info dictionary, adding
// just the launch interface key that the filter and the requests look for.
ApplicationProfile withLaunchInterface(ApplicationProfile profile) {
    Value::Dictionary info = profile.infoDictionary.dictionaryValue();
    info["TKLaunchStoryboardName"] = Value("Launch");
    profile.infoDictionary = Value(std::move(info));
    return profile;
}

// The bundle identifier is used twice, to pick the manifest and as the group within it. An
// application without generated images gives 0.
std::size_t generatedImagesOf(const std::string& bundleIdentifier) {
    auto predicate = VGApplicationSnapshotPredicate::predicate();
    predicate->setContentTypeMask(kGeneratedImages);
    return VGApplicationSnapshotManifest::withBundleIdentifier(bundleIdentifier)
        ->snapshotsForGroupIDMatchingPredicate(bundleIdentifier, predicate)
        .size();
}

// Hears of added applications after the launch-image controller, and counts
// the generated images it finds then.
class CountingObserver final : public Object, public WKApplicationLibraryObserver {
public:
    void applicationLibraryDidAddApplications(const std::shared_ptr<WKApplicationLibrary>&,
                                              const Applications& applications) override {
        // One call may announce several applications, so a count is added for each, in the order
        // they are announced.
        for (const auto& application : applications) {
            imagesWhenTold.push_back(generatedImagesOf(application->bundleIdentifier()));
        }
    }
    // Counts taken at the time of the call; images made later do not change them.
    std::vector<std::size_t> imagesWhenTold;
};


// One device and application pairing with its expected requests. The two vectors run in parallel,
// one entry per request, so their common length is also the expected number of requests.
struct LaunchCase {
    const char* name;
    // 2 in the tablet cases below and 1 in the phone case.
    std::int64_t deviceClass;
    bool sideCapability;
    bool tabletApplication;
    // Per request: the phone's fallback size as reference (or the display's),
    // and the side's width as natural width (or the reference's).
    std::vector<bool> phoneReference;
    std::vector<bool> sideWidth;
};

// The fixture is empty because the device depends on the parameter and is built in the test body.
class KSVistageLaunchRequestTests : public testing::TestWithParam<LaunchCase> {};

} // namespace

// A phone-only application on a tablet launches at the phone's size; a
// tablet application also launches at the side's width where the device
// lays side applications out; elsewhere the launches are the library's.
TEST_P(KSVistageLaunchRequestTests, LaunchesFitThePhoneOnATabletAndTheSideWidth) {
    const LaunchCase& testCase = GetParam();
    DeviceProfile device;
    device.deviceClass = static_cast<int>(testCase.deviceClass);
    if (testCase.sideCapability) {
        device.capabilities = Value({{"trellis-side-app", true}});
    }
    device.applications = {
        withLaunchInterface(KSTestDevice::application("com.example.notes", testCase.tabletApplication))};
    SimulatedDevice::sharedInstance()->setProfile(device);
    // The factory is set before the lookup, so that the library can describe the application with
    // the shell's own info type.
    WKApplicationLibrary::setApplicationInfoFactory(KSApplicationInfo::factory());
    const auto application =
        WKApplicationLibrary::sharedInstance()->installedApplicationWithBundleIdentifier("com.example.notes");
    ASSERT_TRUE(application);
    const Size display = WKDisplayManager::sharedInstance()->mainDisplay()->referenceBounds().size;
    const auto compatibility = VGApplicationLaunchCompatibilityInfo::compatibilityInfoForAppInfo(application);
    const auto requests = KSVistageApplicationController().launchRequestsForApplicationWithCompatibilityInfo(
        application, *compatibility);
    // Has to stop the test on a mismatch: the loop indexes the case's vectors by request and would
    // read past their end.
    ASSERT_EQ(requests.size(), testCase.phoneReference.size());
    for (std::size_t index = 0; index < requests.size(); ++index) {
        SCOPED_TRACE(index);
        // For the tablet application with side layout, request 0 expects the display size twice,
        // while request 1 expects the display as reference and 320 by the display's height as
        // natural size. The phone application on a tablet expects 320 by 480 for both.
        const Size reference = testCase.phoneReference[index] ? Size{320, 480} : display;
        EXPECT_EQ(requests[index]->referenceSize(), reference);
        // The side layout narrows the width alone; the height stays that of the reference size.
        const Size natural = testCase.sideWidth[index] ? Size{320, reference.height} : reference;
        EXPECT_EQ(requests[index]->naturalSize(), natural);
        EXPECT_EQ(requests[index]->launchInterfaceIdentifier(), std::optional<std::string>("Launch"));
    }
}

// The first case expects two requests and the others one. The second keeps the side capability but
// has a phone-only application, and the third drops the capability, so each lacks one of the two
// conditions for a side request. The name becomes part of the test's name, where GoogleTest wants
// it unique and free of spaces and punctuation.
INSTANTIATE_TEST_SUITE_P(
    Devices, KSVistageLaunchRequestTests,
    testing::Values(LaunchCase{"TabletApplicationWithSideLayout", 2, true, true, {false, false}, {false, true}},
                    LaunchCase{"PhoneApplicationOnATablet", 2, true, false, {true}, {false}},
                    LaunchCase{"TabletApplicationWithoutSideLayout", 2, false, true, {false}, {false}},
                    LaunchCase{"ApplicationOnAPhone", 1, false, true, {false}, {false}}),
    [](const testing::TestParamInfo<LaunchCase>& info) { return std::string(info.param.name); });

// The three applications differ on purpose in what they pass: the clock meets both filters, the
// notes have a launch interface but are no system application, and the plain one meets neither.
TEST(KSVistageApplicationControllerTests, TheApplicationsCanBeNarrowedToSystemOnesAndThoseWithALaunchInterface) {
    ApplicationProfile system = withLaunchInterface(KSTestDevice::application("com.orvane.clock"));
    system.type = 1;
    KSTestDevice::install({system, withLaunchInterface(KSTestDevice::application("com.example.notes")),
                           KSTestDevice::application("com.example.plain")},
                          false);
    const auto controller = KSShellServices::current().applications().vistageApplicationController();
    // Returns the identifiers in the order the controller gives them, so the comparisons below
    // check order as well as membership.
    const auto names = [&](bool bySystem, bool byVistage) {
        std::vector<std::string> identifiers;
        for (const auto& application :
             KSVistageApplicationControllerTestApi::allApplicationsFilteredBySystemByVistage(
                 *controller, bySystem, byVistage)) {
            identifiers.push_back(application->bundleIdentifier());
        }
        return identifiers;
    };
    EXPECT_EQ(names(false, false), (std::vector<std::string>{"com.orvane.clock", "com.example.notes",
                                                             "com.example.plain"}));
    EXPECT_EQ(names(true, false), (std::vector<std::string>{"com.orvane.clock"}));
    EXPECT_EQ(names(false, true), (std::vector<std::string>{"com.orvane.clock", "com.example.notes"}));
    // Both filters apply together; the notes pass the second but fail the first and so drop out.
    EXPECT_EQ(names(true, true), (std::vector<std::string>{"com.orvane.clock"}));
}

// An application that arrives has its launch image before anyone else hears
// of it; one that goes takes its images along.
TEST(KSVistageApplicationControllerTests, ArrivingApplicationsHaveTheirLaunchImagesBeforeTheOthersHear) {
    KSTestDevice::install({}, false);
    // Fetched before the counting observer is added, in line with the order the test depends on:
    // controller first, observer second.
    const auto controller = KSShellServices::current().applications().vistageApplicationController();
    const auto observer = std::make_shared<CountingObserver>();
    const auto library = WKApplicationLibrary::sharedInstance();
    library->addObserver(observer);

    library->installApplication(withLaunchInterface(KSTestDevice::application("com.example.notes")));
    library->installApplication(KSTestDevice::application("com.example.plain"));
    RunLoop::runUntilIdle();
    // The notes have a launch interface and already own one image when the observer hears of them.
    // The plain application has none and gets no image, hence 0.
    EXPECT_EQ(observer->imagesWhenTold, (std::vector<std::size_t>{1, 0}));

    library->removeApplication("com.example.notes");
    RunLoop::runUntilIdle();
    EXPECT_EQ(generatedImagesOf("com.example.notes"), 0U);
    // The library is shared, so the observer is taken off before the test gives up its own
    // reference.
    library->removeObserver(observer.get());
}
