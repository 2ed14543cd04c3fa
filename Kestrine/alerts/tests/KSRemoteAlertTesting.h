#pragma once

#include "alerts/KSRemoteAlertAdapter.h"
#include "alerts/KSRemoteAlertAdapterDelegate.h"
#include "alerts/KSRemoteAlertHostViewController.h"

#include "dispatch/RunLoop.h"
#include "kestrineservices/KSSRemoteAlertActivationContext.h"
#include "kestrineuiservices/KSUIRemoteAlertButtonAction.h"
#include "kestrineuiservices/KSUIRemoteAlertHostInterface.h"
#include "kestrineuiservices/KSUIRemoteAlertServiceInterface.h"
#include "viewservices/TKServiceViewController.h"
#include "viewservices/TKViewServiceRegistry.h"

#include <fmt/format.h>

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

// A remote alert's service, installed as an application of the test device:
// it records what the shell calls on it and reaches the shell through its host.
namespace KSRemoteAlertTesting {

inline const std::string kService = "com.orvane.test.alertservice";
inline const std::string kClassName = "TestAlertViewController";

class Service final : public TKServiceViewController, public KSUIRemoteAlertServiceInterface {
public:
    // One entry per call, in order, with arguments written into the text, such as "buttons(4)" for
    // an action whose events are 4. Tests can search it or compare it whole.
    std::vector<std::string> calls;
    ButtonActions buttonActions;
    // The completion from the latest preparation, left for the test to run whenever it likes. A
    // further preparation replaces it, so run or take the earlier one first if it matters.
    std::function<void()> pendingPreparation;
    std::shared_ptr<const KSSRemoteAlertActivationContext> lastContext;

    // Available only while the service is connected; without a proxy it throws, so a test fails
    // with a message instead of a null dereference. Call through the reference at once, as it does
    // not keep the host alive.
    KSUIRemoteAlertHostInterface& host() const {
        const auto proxy = _hostProxy<KSUIRemoteAlertHostInterface>();
        if (!proxy)
            throw std::logic_error("the service has no host");
        return *proxy;
    }

    // Records the actions one by one, so two buttons in one call give two entries. The objects are
    // kept as well, for tests that need more than their events.
    void handleButtonActions(const ButtonActions& actions) override {
        for (const auto& action : actions) {
            calls.push_back(fmt::format("buttons({})", action->events()));
            buttonActions.push_back(action);
        }
    }
    void handleDoubleHeightStatusBarTap() override { calls.push_back("doubleHeightTap"); }
    void noteActivatedForActivityContinuationWithIdentifier(const UUID& identifier) override {
        calls.push_back("continuation(" + identifier.UUIDString() + ")");
    }
    void
    prepareForActivationWithContextCompletion(const std::shared_ptr<const KSSRemoteAlertActivationContext>& context,
                                              std::function<void()> completion) override {
        // Records the call and stores the completion without running it, which leaves the
        // preparation open from the shell's point of view.
        calls.push_back("prepare");
        lastContext = context;
        pendingPreparation = std::move(completion);
    }
    void setUserInfo(const Value::Dictionary& userInfo) override {
        calls.push_back("userInfo(" + Value(userInfo).description() + ")");
    }
};

// Serves Service under its service and class names (kService / kClassName
// unless given) and keeps the last one made.
struct Registration {
    std::string serviceName = kService;
    std::string className = kClassName;
    // Set when a request creates the service, not by install, so it is null until then. A later
    // request replaces it.
    std::shared_ptr<Service> last;
    // Counts the services created, which last alone cannot show once a second one has taken its
    // place.
    int made = 0;
    // Change the names before calling this, since they are passed on here and later edits have no
    // effect. The factory captures this object's address, so the Registration must stay where it
    // is for as long as requests may reach it.
    void install() {
        TKViewServiceRegistry::sharedInstance()->registerViewControllerClass(serviceName, className, [this] {
            ++made;
            last = std::make_shared<Service>();
            return last;
        });
    }
};

// The adapter the request made, after the connection's turns have run; nullptr with the error on failure.
inline std::shared_ptr<KSRemoteAlertAdapter>
connect(const Value& options, std::shared_ptr<const TKViewServiceError>* error = nullptr,
        const std::string& className = kClassName, const std::string& serviceName = kService) {
    Value withClass = options;
    // Set on a copy and after the caller's options, so className wins over a class already among
    // them and the caller's value stays unchanged.
    withClass.set(std::string(KSSUIRemoteAlertOptionViewControllerClass), Value(className));
    std::shared_ptr<KSRemoteAlertAdapter> made;
    // The completion writes to locals of this call by reference, so it has to run before connect
    // returns; turning the loop below sees to that.
    KSRemoteAlertAdapter::requestRemoteViewServiceOptionsCompletion(
        serviceName, withClass, [&](const auto& adapter, const auto& failure) {
            made = adapter;
            if (error)
                *error = failure;
        });
    RunLoop::advance(0.5);
    RunLoop::runUntilIdle();
    return made;
}

// Records what the adapter tells its controller.
class RecordingDelegate final : public Object, public KSRemoteAlertAdapterDelegate {
public:
    std::vector<std::string> notices;
    void remoteAlertAdapterDidActivate(const std::shared_ptr<KSRemoteAlertAdapter>&) override {
        notices.push_back("didActivate");
    }
    void remoteAlertAdapterDidDeactivate(const std::shared_ptr<KSRemoteAlertAdapter>&) override {
        notices.push_back("didDeactivate");
    }
    void remoteAlertAdapterDidRequestDismissal(const std::shared_ptr<KSRemoteAlertAdapter>&) override {
        notices.push_back("didRequestDismissal");
    }
    void
    remoteAlertAdapterDidTerminateWithError(const std::shared_ptr<KSRemoteAlertAdapter>&,
                                            const std::shared_ptr<const TKViewServiceError>& error) override {
        // With an error the entry includes its domain, without one it is the bare word, so a test
        // can tell a failure from an ordinary end.
        notices.push_back(error ? "didTerminate(" + error->domain() + ")" : "didTerminate");
    }
};

} // namespace KSRemoteAlertTesting
