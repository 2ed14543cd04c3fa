#include "core/KSFeatureHosts.h"

#include "animations/KSSwitcherBackgroundSuppression.h"
#include "assistant/KSPolicyAggregator.h"
#include "backlight/KSProximitySensorManager.h"
#include "base/KSShellServices.h"
#include "car/KSCarDisplaySceneManager.h"
#include "homescreen/KSHomeScreenQuesaPresenter.h"
#include "lock/KSLockStateAggregator.h"
#include "multitasking/KSMainDisplaySceneLayoutGestureManager.h"
#include "multitasking/KSMultitaskingAnimationHosts.h"
#include "scenes/KSLockStateProvider.h"
#include "scenes/KSSceneManagerFactory.h"
#include "switcher/KSMainSwitcherViewController.h"

#include <memory>
#include <string>
#include <utility>

namespace {

class KSShellSceneManagerFactory final : public KSSceneManagerFactory {
public:
    std::shared_ptr<KSSceneManager> newCarDisplaySceneManager(std::shared_ptr<WKSDisplay> display,
                                                              std::shared_ptr<TKScreen> screen) override {
        return std::make_shared<KSCarDisplaySceneManager>(std::move(display), std::move(screen));
    }

    std::shared_ptr<KSPolicyAggregator>
    newPolicyAggregatorForDisplay(const std::shared_ptr<WKSDisplay>& display) override {
        return std::make_shared<KSPolicyAggregator>(display);
    }

    std::shared_ptr<KSSceneLayoutGestures> newSceneLayoutGesturesForController(
        const std::shared_ptr<KSMainDisplaySceneLayoutViewController>& controller) override {
        return KSMainDisplaySceneLayoutGestureManager::withSceneLayoutViewController(controller);
    }

    std::shared_ptr<KSProximityDetectionRequesting> proximityDetection() override {
        return KSShellServices::current().backlight().proximitySensorManager();
    }
};

class KSShellLockStateProvider final : public KSLockStateProvider {
public:
    bool isUILocked() override {
        return (KSShellServices::current().lock().lockStateAggregator()->lockState() &
                KSLockStateAggregator::kUILocked) != 0;
    }
};

class KSShellSwitcherBackgroundSuppression final : public KSSwitcherBackgroundSuppression {
public:
    bool suppressSwitcherBackgroundForReason(const std::string& reason) override {
        const std::shared_ptr<KSMainSwitcherViewController> switcher =
            KSShellServices::current().switcher().mainSwitcherViewControllerIfExists();
        if (switcher) {
            switcher->suppressBackgroundForReason(reason);
        }
        return switcher != nullptr;
    }

    void stopSuppressingSwitcherBackgroundForReason(const std::string& reason) override {
        if (const std::shared_ptr<KSMainSwitcherViewController> switcher =
                KSShellServices::current().switcher().mainSwitcherViewControllerIfExists()) {
            switcher->stopSuppressingBackgroundForReason(reason);
        }
    }
};

} // namespace

void KSInstallFeatureHosts() {
    KSShellServices::current().scenes().setSceneManagerFactory(std::make_shared<KSShellSceneManagerFactory>());
    KSShellServices::current().scenes().setLockStateProvider(std::make_shared<KSShellLockStateProvider>());
    KSInstallHomeScreenQuesaPresenter();
    KSShellServices::current().animations().setSwitcherBackgroundSuppression(
        std::make_shared<KSShellSwitcherBackgroundSuppression>());
    KSInstallMultitaskingAnimationHosts();
}
