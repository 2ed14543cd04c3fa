/*
 * Drives remote view controllers end to end on a simulated device: a request starts a service,
 * both sides exchange calls, and touches, drawing and commits cross between them. The fixture
 * installs one service application and registers a maker that keeps the controller it makes, so a
 * test can look at the service's side as well as the host's. Answers arrive on later turns of the
 * main queue, so the tests run the loop before they check results.
 */
#include "viewservices/TKApplicationExtension.h"
#include "viewservices/TKRemoteViewController.h"
#include "viewservices/TKServiceViewController.h"
#include "viewservices/TKViewServiceError.h"
#include "viewservices/TKViewServiceRegistry.h"

#include "simulator/SimulatedDevice.h"
#include "welkin/WKApplicationProcess.h"
#include "welkin/WKProcessManager.h"

#include "dispatch/RunLoop.h"
#include "graphics/TKColor.h"
#include "graphics/TKPixelSurface.h"
#include "toolkit/TKDrawingFence.h"
#include "toolkit/TKEventDispatcher.h"
#include "toolkit/TKLayerTransaction.h"
#include "toolkit/TKRenderer.h"
#include "toolkit/TKScreen.h"
#include "toolkit/TKTouch.h"
#include "toolkit/TKView.h"
#include "toolkit/TKWindow.h"

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

const std::string kService = "com.orvane.test.viewservice";
const std::string kClassName = "TestServiceViewController";

// What the host exports to the service, and what the service exports to the host.
class HostInterface {
public:
    virtual ~HostInterface() = default;
    virtual void serviceSays(const std::string& what) = 0;
};
class ServiceInterface {
public:
    virtual ~ServiceInterface() = default;
    virtual void hostSays(const std::string& what) = 0;
};

// Records the touches it gets as "phase x,y" in its own space.
class RecordingView final : public TKView {
public:
    using TKView::TKView;
    std::vector<std::string> events;
    void touchesBeganWithEvent(const TKTouchSet& touches, const std::shared_ptr<TKEvent>&) override {
        for (const auto& touch : touches) {
            // The point is converted to this view's own space, so a recorded event also shows
            // whether the remote view's offset in the host window was taken off.
            const Point at = touch->locationInView(sharedFromThis<TKView>());
            events.push_back(fmt::format("began {},{}", at.x, at.y));
        }
    }
};

class TestServiceViewController final : public TKServiceViewController, public ServiceInterface {
public:
    std::vector<std::string> heard;
    int disconnections = 0;
    std::shared_ptr<RecordingView> content;
    void loadView() override {
        // The size equals the frame the tests below give the remote view, so the service's content
        // covers it fully.
        content = std::make_shared<RecordingView>(Rect{{0, 0}, {100, 100}});
        setView(content);
    }
    void hostSays(const std::string& what) override { heard.push_back(what); }
    void tellHost(const std::string& what) {
        // The proxy is null once the host is gone or does not adopt the interface; the message is
        // then dropped.
        if (const auto host = _hostProxy<HostInterface>())
            host->serviceSays(what);
    }

protected:
    // Counted rather than flagged, so that a second notification for the same connection would
    // show.
    void _hostDidDisconnect() override { ++disconnections; }
};

class TestRemoteViewController final : public TKRemoteViewController, public HostInterface {
public:
    std::vector<std::string> heard;
    std::vector<std::shared_ptr<const TKViewServiceError>> terminations;
    void serviceSays(const std::string& what) override { heard.push_back(what); }
    // Every report is kept, null errors included, so the tests can check both how many came and
    // what each one held.
    void viewServiceDidTerminateWithError(const std::shared_ptr<const TKViewServiceError>& error) override {
        terminations.push_back(error);
    }
};

class TKRemoteViewControllerTests : public ::testing::Test {
protected:
    // Installs a device whose single application is the service, then registers the controller
    // class under that application's identifier. Both are needed for a normal request: the
    // application gives a process to start, the registration gives the controller to make.
    void SetUp() override {
        DeviceProfile device;
        ApplicationProfile service;
        service.bundleIdentifier = kService;
        service.infoDictionary = Value{{std::string(ApplicationProfile::kBundleIdentifierKey), kService}};
        service.entitlements = Value::Dictionary();
        service.bundlePath = "/Applications/" + kService;
        device.applications.push_back(service);
        SimulatedDevice::sharedInstance()->setProfile(std::move(device));
        // The maker captures this fixture. Each SetUp registers again under the same two names,
        // which replaces the earlier maker, so controllers land in the `served` of the test that
        // is running.
        TKViewServiceRegistry::sharedInstance()->registerViewControllerClass(kService, kClassName, [this] {
            auto made = std::make_shared<TestServiceViewController>();
            served = made;
            return made;
        });
    }

    struct Answer {
        bool called = false;
        std::shared_ptr<TestRemoteViewController> controller;
        std::shared_ptr<const TKViewServiceError> error;
    };

    // Makes a request and runs the loop until the answer is in. A caller must still check `called`
    // or `controller`, because the answer comes back with its defaults if the handler never ran.
    Answer request(const std::string& className = kClassName, const std::string& service = kService) {
        Answer answer;
        TKRemoteViewController::requestViewControllerFromServiceWithBundleIdentifierConnectionHandler<
            TestRemoteViewController>(className, service,
                                      [&answer](const auto& controller, const auto& error) {
                                          answer.called = true;
                                          answer.controller = controller;
                                          answer.error = error;
                                      });
        EXPECT_FALSE(answer.called) << "the handler is called on a later turn";
        // Advancing by 0.5 gives the launch and the connection time to happen; draining afterwards
        // runs whatever they queued.
        RunLoop::advance(0.5);
        RunLoop::runUntilIdle();
        return answer;
    }

    std::shared_ptr<WKApplicationProcess> serviceProcess() const {
        const auto processes =
            WKProcessManager::sharedInstance()->applicationProcessesForBundleIdentifier(kService);
        // The list is checked first because back() on an empty vector is undefined.
        return processes.empty() ? nullptr : processes.back();
    }

    // A strong reference, so the service's controller can still be examined after its connection
    // has ended. Each new request that reaches the maker overwrites it.
    std::shared_ptr<TestServiceViewController> served;
};

} // namespace

TEST_F(TKRemoteViewControllerTests, ARequestStartsTheServiceAndConnectsBothSides) {
    const Answer answer = request();
    ASSERT_TRUE(answer.called);
    ASSERT_TRUE(answer.controller);
    EXPECT_FALSE(answer.error);
    const auto process = serviceProcess();
    ASSERT_TRUE(process);
    EXPECT_TRUE(process->isRunning());
    EXPECT_EQ(answer.controller->serviceBundleIdentifier(), kService);
    EXPECT_EQ(answer.controller->serviceViewControllerClassName(), kClassName);
    EXPECT_TRUE(answer.controller->isConnected());

    // The proxy is the service's controller itself cast to the interface, so the call below is
    // direct and its effect can be checked without running the loop.
    const auto service = answer.controller->serviceViewControllerProxy<ServiceInterface>();
    ASSERT_TRUE(service);
    service->hostSays("hello");
    ASSERT_TRUE(served);
    EXPECT_EQ(served->heard, std::vector<std::string>{"hello"});
    served->tellHost("hi");
    EXPECT_EQ(answer.controller->heard, std::vector<std::string>{"hi"});
    // The service does not serve an interface it does not adopt.
    EXPECT_FALSE(answer.controller->serviceViewControllerProxy<HostInterface>());
}

TEST_F(TKRemoteViewControllerTests, RequestsThatCannotBeServedFailWithTheReason) {
    // One failure is armed before the loop and is meant for the first case. Another request for
    // the same service placed ahead of it could use the failure up, so the order of the cases
    // matters.
    WKProcessManager::sharedInstance()->failNextLaunchesForBundleIdentifier(1, kService);
    struct Case {
        const char* name;
        std::string service;
        std::string className;
        std::int64_t code;
    };
    const std::vector<Case> cases = {
        {"the service's process cannot start", kService, kClassName, TKViewServiceError::ServiceLaunchFailed},
        {"no such service installed", "com.orvane.test.missing", kClassName,
         TKViewServiceError::ServiceNotFound},
        {"the service serves no such class", kService, "Other",
         TKViewServiceError::ViewControllerClassNotFound},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        // The helper takes the class name first, while Case lists the service first. Both are
        // strings, so swapped arguments would still compile.
        const Answer answer = request(test.className, test.service);
        ASSERT_TRUE(answer.called);
        EXPECT_FALSE(answer.controller);
        ASSERT_TRUE(answer.error);
        EXPECT_EQ(answer.error->domain(), TKViewServiceError::kErrorDomain);
        EXPECT_EQ(answer.error->code(), test.code);
    }
}

TEST_F(TKRemoteViewControllerTests, TheServiceEndingOrTheHostDisconnectingIsReportedOnceOnALaterTurn) {
    struct Case {
        const char* name;
        bool crash;
        std::string_view domain;
        std::int64_t code;
    };
    // The codes alone do not tell errors apart: ServiceTerminated and ServiceNotFound are both 1,
    // in different domains. Each case therefore carries its domain too.
    const std::vector<Case> cases = {
        {"the service crashes", true, TKViewServiceError::kInterfaceErrorDomain,
         TKViewServiceError::ServiceTerminated},
        {"the host disconnects", false, TKViewServiceError::kErrorDomain, TKViewServiceError::Disconnected},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        // The second round asks for the service after the first has crashed it, so it also relies
        // on the service being started again.
        const Answer answer = request();
        ASSERT_TRUE(answer.controller);
        // Holds this round's controller, since the next request puts a new one in `served`.
        const auto service = served;
        if (test.crash) {
            serviceProcess()->crash();
        } else {
            answer.controller->disconnect();
            // Checked before the loop runs: disconnect() must not call the termination callback
            // from inside itself.
            EXPECT_TRUE(answer.controller->terminations.empty());
        }
        RunLoop::advance(0.5);
        RunLoop::runUntilIdle();
        ASSERT_EQ(answer.controller->terminations.size(), 1u);
        ASSERT_TRUE(answer.controller->terminations[0]);
        EXPECT_EQ(answer.controller->terminations[0]->domain(), test.domain);
        EXPECT_EQ(answer.controller->terminations[0]->code(), test.code);
        EXPECT_FALSE(answer.controller->isConnected());
        // Zero is the context id of a controller without a connection, so the view no longer has a
        // service window to host.
        EXPECT_EQ(answer.controller->_hostedContextId(), 0u);
        EXPECT_FALSE(service->_isConnectedToHost());
        EXPECT_EQ(service->disconnections, 1);

        // Without a connection there is no proxy, and the error handler hears why.
        std::shared_ptr<const TKViewServiceError> proxyError;
        EXPECT_FALSE(answer.controller->serviceViewControllerProxyWithErrorHandler<ServiceInterface>(
            [&proxyError](const auto& error) { proxyError = error; }));
        RunLoop::runUntilIdle();
        // Compares pointers, not contents: the proxy's error handler must get the very object that
        // the termination callback got.
        EXPECT_EQ(proxyError, answer.controller->terminations[0]);
        // Disconnecting again after the end must stay silent, so the count is still 1 once the
        // loop has drained.
        answer.controller->disconnect();
        RunLoop::runUntilIdle();
        EXPECT_EQ(answer.controller->terminations.size(), 1u);
    }
}

TEST_F(TKRemoteViewControllerTests, ATouchOnTheRemoteViewReachesTheServicesView) {
    const Answer answer = request();
    ASSERT_TRUE(answer.controller);
    const auto window = std::make_shared<TKWindow>();
    const auto remoteView = answer.controller->view();
    // The origin is away from zero on purpose of the check below: with a frame at {0, 0}, window
    // and view coordinates would be equal and a missing conversion would go unnoticed.
    remoteView->setFrame({{50, 100}, {100, 100}});
    window->addSubview(remoteView);
    window->setHidden(false);
    // The window is laid out first, then the remote view, whose layout passes its size and screen
    // on to the service's window. This comes before the touch, which needs the service's window in
    // place.
    window->layoutIfNeeded();
    remoteView->layoutIfNeeded();
    EXPECT_NE(answer.controller->_hostedContextId(), 0u);

    const auto dispatcher = TKEventDispatcher::sharedInstance();
    // touchDown returns what touchUp needs to end the same touch. The window point {60, 130} less
    // the frame's origin {50, 100} gives 10,30 in the service's view. Only the began phase is
    // recorded, so lifting the touch adds no second event.
    dispatcher->touchUp(dispatcher->touchDown({60, 130}, nullptr, TKTouchType::Direct));
    ASSERT_TRUE(served);
    EXPECT_EQ(served->content->events, std::vector<std::string>{"began 10,30"});
}

TEST_F(TKRemoteViewControllerTests, AHostOnAnotherScreenShowsTheServicesContentThere) {
    const Answer answer = request();
    ASSERT_TRUE(answer.controller);
    ASSERT_TRUE(served);
    // The screen is twice as wide as the remote view, which leaves its right half to the host's
    // window alone.
    const auto car = TKScreen::withSizeScaleIdiom({200, 100}, 1, TKUserInterfaceIdiom::Unspecified);
    const auto window = std::make_shared<TKWindow>(Rect{{0, 0}, {200, 100}});
    window->setScreen(car);
    window->setBackgroundColor(TKColor::blackColor());
    const auto remoteView = answer.controller->view();
    remoteView->setFrame({{0, 0}, {100, 100}});
    window->addSubview(remoteView);
    window->setHidden(false);
    window->layoutIfNeeded();
    // White service content over a black host window makes the red channel enough to tell them
    // apart, 255 against 0.
    served->content->setBackgroundColor(TKColor::whiteColor());
    EXPECT_EQ(served->view()->window()->screen(), car) << "the service draws on its host's screen";

    const auto surface = TKRenderer::surfaceWithScreenScale(car, 1);
    ASSERT_TRUE(surface);
    // At scale 1 points and pixels coincide. Pixel (50, 50) lies inside the remote view's 100 by
    // 100 frame and must be the service's white; (150, 50) lies beyond it and must be the host's
    // black.
    const TKPixel shown = surface->pixelBuffer().pixelAt(50, 50);
    EXPECT_EQ(shown.red, 255) << shown.description();
    const TKPixel beside = surface->pixelBuffer().pixelAt(150, 50);
    EXPECT_EQ(beside.red, 0) << beside.description();
}

TEST_F(TKRemoteViewControllerTests, TheDevicesOwnServicesAndExtensionsAnswerWhatTheirApplicationsDeclare) {
    const std::string declaring = "com.orvane.test.declaring";
    DeviceProfile device;
    ApplicationProfile application;
    application.bundleIdentifier = declaring;
    // The same class name is declared twice, under the key for served controllers and under the
    // key for the extension's controller. The first lets a plain request succeed, the second makes
    // the application usable as an extension.
    application.infoDictionary = Value{
        {std::string(ApplicationProfile::kBundleIdentifierKey), declaring},
        {std::string(TKViewServiceRegistry::kServedViewControllersKey), Value(Value::Array{Value("Declared")})},
        {std::string(TKApplicationExtension::kExtensionViewControllerKey), Value("Declared")}};
    application.entitlements = Value::Dictionary();
    device.applications.push_back(application);
    // This replaces the profile from SetUp, so the fixture's service is no longer installed and
    // its identifier can stand for an unknown extension further down.
    SimulatedDevice::sharedInstance()->setProfile(std::move(device));

    // Nobody registered it, yet the application declares it: a plain controller serves it.
    const Answer served = request("Declared", declaring);
    ASSERT_TRUE(served.controller);
    EXPECT_TRUE(served.controller->isConnected());
    const Answer undeclared = request("Undeclared", declaring);
    EXPECT_FALSE(undeclared.controller);
    ASSERT_TRUE(undeclared.error);
    EXPECT_EQ(undeclared.error->code(), TKViewServiceError::ViewControllerClassNotFound);

    std::shared_ptr<const TKViewServiceError> error;
    const auto extension = TKApplicationExtension::extensionWithIdentifierError(declaring, &error);
    ASSERT_TRUE(extension);
    EXPECT_EQ(extension->viewControllerClassName(), "Declared");
    EXPECT_FALSE(TKApplicationExtension::extensionWithIdentifierError(kService, &error)) << "no extension";
    ASSERT_TRUE(error);
    EXPECT_EQ(error->code(), TKViewServiceError::ServiceNotFound);

    // An optional tells a handler that never ran from one that ran with some identifier.
    std::optional<UUID> answered;
    std::shared_ptr<TestRemoteViewController> content;
    // From here on `request` is the identifier and hides the fixture's helper of that name. The
    // handler fills locals by reference, so the loop must run before they go out of scope.
    const UUID request = extension->instantiateViewControllerWithInputItemsConnectionHandler<TestRemoteViewController>(
        Value{{"thread", Value(7)}}, [&](const UUID& identifier, const auto& controller, const auto&) {
            answered = identifier;
            content = controller;
        });
    RunLoop::advance(0.5);
    RunLoop::runUntilIdle();
    // The identifier returned at once and the one given to the handler later must match, which
    // lets a caller pair answers with requests.
    EXPECT_EQ(answered, std::optional(request));
    ASSERT_TRUE(content);
    EXPECT_TRUE(content->isConnected());
}

// What the service and the host change inside synchronized actions goes out
// at once, in one commit joined to the turn's system animation fence.
TEST_F(TKRemoteViewControllerTests, SynchronizedActionsGoOutInOneCommitWithTheTurnsFence) {
    const Answer answer = request();
    ASSERT_TRUE(answer.controller);
    const auto hostView = std::make_shared<TKView>(Rect{{0, 0}, {10, 10}});
    bool ran = false;
    // The fence is obtained before the actions and in the same turn, so the commit they cause has
    // this very fence to join.
    const auto fence = TKDrawingFence::systemAnimationFenceCreatingIfNecessary(true);
    // Taken after the request has run the loop, so the commits made while connecting are not
    // counted.
    const std::uint64_t before = TKLayerTransaction::commitCount();
    answer.controller->synchronizeAnimationsInActions([&] {
        ran = true;
        // A change of the host's own gives the commit something from this side to carry.
        hostView->setAlpha(0.5);
    });
    EXPECT_TRUE(ran);
    EXPECT_GT(TKLayerTransaction::commitCount(), before) << "committed now, not at the end of the turn";
    // Equality means the latest commit was the one joined to the fence. Any later commit outside
    // it would raise the total and break the match, so this is checked before the loop runs again.
    EXPECT_EQ(fence->synchronizedCommitCount(), TKLayerTransaction::commitCount());
    RunLoop::runUntilIdle();
}
