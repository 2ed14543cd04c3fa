#include "core/KSFeatureHosts.h"

#include "animations/KSLockScreenPictureInPicture.h"
#include "animations/KSSwitchAppDosidoAnimatorMaker.h"
#include "animations/KSSwitcherBackgroundSuppression.h"
#include "assistant/KSPolicyAggregator.h"
#include "car/KSCarDisplaySceneManager.h"
#include "core/KSActiveInterfaceOrientationFollowingWindow.h"
#include "homescreen/KSIconController.h"
#include "lock/KSLockStateAggregator.h"
#include "multitasking/KSPIPController.h"
#include "multitasking/KSSwitchAppDosidoAnimator.h"
#include "scenes/KSLockStateProvider.h"
#include "scenes/KSQuesaPresenter.h"
#include "scenes/KSSceneManagerFactory.h"
#include "search/KSSearchEtceteraIsolatedViewController.h"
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
};

class KSShellLockStateProvider final : public KSLockStateProvider {
public:
    bool isUILocked() override {
        return (KSLockStateAggregator::sharedInstance()->lockState() & KSLockStateAggregator::kUILocked) != 0;
    }
};

class KSShellQuesaPresenter final : public KSQuesaPresenter {
public:
    std::uint64_t lastPresentationSource() override {
        return static_cast<std::uint64_t>(KSSearchEtceteraLastPresentationSource());
    }

    void presentQuesaFromSourceFromBreadcrumb(std::uint64_t source, bool fromBreadcrumb) override {
        if (const std::shared_ptr<KSIconController> iconController = KSIconController::sharedInstance()) {
            iconController->presentQuesaFromSourceFromBreadcrumbAnimated(source, fromBreadcrumb, false);
        }
    }
};

class KSShellSwitcherBackgroundSuppression final : public KSSwitcherBackgroundSuppression {
public:
    bool suppressSwitcherBackgroundForReason(const std::string& reason) override {
        const std::shared_ptr<KSMainSwitcherViewController> switcher =
            KSMainSwitcherViewController::sharedInstanceIfExists();
        if (switcher) {
            switcher->suppressBackgroundForReason(reason);
        }
        return switcher != nullptr;
    }

    void stopSuppressingSwitcherBackgroundForReason(const std::string& reason) override {
        if (const std::shared_ptr<KSMainSwitcherViewController> switcher =
                KSMainSwitcherViewController::sharedInstanceIfExists()) {
            switcher->stopSuppressingBackgroundForReason(reason);
        }
    }
};

class KSShellSwitchAppDosidoAnimatorMaker final : public KSSwitchAppDosidoAnimatorMaker {
public:
    std::shared_ptr<KSDosidoAnimatorProtocol> newSteppedSwitchAppDosidoAnimator(const Swap& swap) override {
        auto animator = std::make_shared<KSSwitchAppDosidoAnimator>(swap.containerView, swap.orientation);
        animator->setStepped(true);
        animator->setDirection(swap.direction);
        animator->setSpacingBetweenViews(swap.spacingBetweenViews);
        animator->setFromView(swap.fromView);
        animator->setToView(swap.toView);
        return animator;
    }
};

class KSShellLockScreenPictureInPicture final : public KSLockScreenPictureInPicture {
public:
    std::shared_ptr<KSWindow> pictureInPictureWindow() override {
        const std::shared_ptr<KSPIPController> pip = KSPIPController::sharedInstanceIfExists();
        return pip ? pip->_pipWindow() : nullptr;
    }

    void showPictureInPictureWindowHiddenByLockScreen() override {
        if (const std::shared_ptr<KSPIPController> pip = KSPIPController::sharedInstanceIfExists()) {
            pip->setPictureInPictureWindowHiddenWithReason(false, std::string(KSPIPController::kLockScreenHiddenReason));
        }
    }
};

} // namespace

void KSInstallFeatureHosts() {
    KSSceneManagerFactory::setShared(std::make_shared<KSShellSceneManagerFactory>());
    KSLockStateProvider::setShared(std::make_shared<KSShellLockStateProvider>());
    KSQuesaPresenter::setShared(std::make_shared<KSShellQuesaPresenter>());
    KSSwitcherBackgroundSuppression::setShared(std::make_shared<KSShellSwitcherBackgroundSuppression>());
    KSSwitchAppDosidoAnimatorMaker::setShared(std::make_shared<KSShellSwitchAppDosidoAnimatorMaker>());
    KSLockScreenPictureInPicture::setShared(std::make_shared<KSShellLockScreenPictureInPicture>());
}
