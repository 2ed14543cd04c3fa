#pragma once

#include "foundation/Object.h"
#include "kestrineui/KSLockScreenPluginAppearance.h"
#include "kestrineui/KSLockScreenPluginController.h"
#include "kestrineui/KSMutableLockScreenPluginPresentation.h"
#include "toolkit/TKViewController.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

// How the next KSTestLockScreenPluginController made by a bundle starts.
struct KSTestLockScreenPluginSetup {
    std::int64_t priority = 0;
    bool hidden = false;
    std::uint64_t restricted = 0;
    std::int64_t backgroundStyle = 0;
    std::int64_t presentationStyle = 2;
    bool handlesEvents = false;
    std::int64_t notificationBehavior = 0;
};

// A lock-screen plug-in's principal class for tests: it starts as
// `nextSetup()` says, records the events and presentations it is given and
// changes its appearance through its agent, as a bundle would. Each test
// program registers it under the principal-class name its bundles give.
class KSTestLockScreenPluginController final : public Object, public KSLockScreenPluginController {
public:
    static KSTestLockScreenPluginSetup& nextSetup() {
        static KSTestLockScreenPluginSetup setup;
        return setup;
    }

    KSTestLockScreenPluginController() : setup(nextSetup()), handlesEvents(setup.handlesEvents) {
        appearance->setHidden(setup.hidden);
        appearance->setRestrictedCapabilities(setup.restricted);
        appearance->setBackgroundStyle(setup.backgroundStyle);
        appearance->setPresentationStyle(setup.presentationStyle);
        appearance->setNotificationBehavior(setup.notificationBehavior);
    }

    std::shared_ptr<KSLockScreenPluginAgent> pluginAgent() const override { return agent.lock(); }
    void setPluginAgent(const std::shared_ptr<KSLockScreenPluginAgent>& newAgent) override { agent = newAgent; }
    std::int64_t pluginPriority() const override { return setup.priority; }
    std::shared_ptr<TKViewController> pluginViewController() const override { return viewController; }
    std::shared_ptr<const KSLockScreenPluginAppearance> pluginAppearance() const override { return appearance; }
    bool pluginHandleEvent(std::int64_t event) override {
        events.push_back(event);
        return handlesEvents;
    }
    std::shared_ptr<const KSLockScreenPluginAction> pluginUnlockAction() const override { return unlockAction; }
    void updateForPresentation(const std::shared_ptr<Object>& presentation) override {
        presentations.push_back(std::dynamic_pointer_cast<KSMutableLockScreenPluginPresentation>(presentation));
    }

    // Changes the appearance as a bundle would: through its agent.
    void updateAppearance(const std::function<void(KSLockScreenPluginAppearanceContext&)>& change) {
        change(*appearance);
        agent.lock()->pluginControllerUpdateAppearance(
            std::static_pointer_cast<KSLockScreenPluginController>(sharedFromThis<KSTestLockScreenPluginController>()),
            appearance);
    }

    KSTestLockScreenPluginSetup setup;
    bool handlesEvents;
    std::weak_ptr<KSLockScreenPluginAgent> agent;
    std::shared_ptr<TKViewController> viewController = std::make_shared<TKViewController>();
    std::shared_ptr<KSLockScreenPluginAppearanceContext> appearance =
        std::make_shared<KSLockScreenPluginAppearanceContext>();
    std::vector<std::shared_ptr<KSMutableLockScreenPluginPresentation>> presentations;
    std::vector<std::int64_t> events;
    // What the plug-in offers in place of the lock screen's unlock action.
    std::shared_ptr<const KSLockScreenPluginAction> unlockAction;
};
