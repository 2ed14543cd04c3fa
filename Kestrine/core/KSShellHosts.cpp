#include "core/KSShellHosts.h"

#include "backlight/KSBacklightController.h"
#include "car/KSCorvidIconBadgeView.h"
#include "car/KSCorvidIconImageView.h"
#include "controlcenter/KSControlCenterController.h"
#include "core/KSSecureWindow.h"
#include "core/KSWindowHidingManager.h"
#include "core/Kestrine.h"
#include "homescreen/KSHomeScreenPreviewView.h"
#include "homescreen/KSIconController.h"
#include "homescreen/KSIconListView.h"
#include "homescreen/KSRootFolderController.h"
#include "homescreen/KSFolderView.h"
#include "icons/KSFolderIcon.h"
#include "icons/KSModelsHost.h"
#include "lock/KSLockScreenManager.h"
#include "lock/KSLockScreenPreviewView.h"
#include "scenes/KSSceneLayoutWhitePointAdaptationController.h"
#include "settings/KSSettingsHost.h"
#include "statusbar/KSAmbrelController.h"
#include "statusbar/KSMediaController.h"
#include "statusbar/KSPlatformController.h"
#include "switcher/KSDeckSwitcherLayout.h"
#include "telephony/KSTelephonyManager.h"
#include "testing/KSTestDataProvider.h"
#include "testing/KSTestRecipeClass.h"
#include "wallpaper/KSWallpaperController.h"
#include "workspace/KSWorkspaceFunctions.h"

#include "display/DisplayAdaptationClient.h"
#include "toolkit/TKScreen.h"

#include <limits>

namespace {

class KSShellSettingsHost final : public KSSettingsHost {
public:
    // The application object's bandits, when there is an application object yet.
    void addVolumePressBandit(const std::shared_ptr<KSVolumePressBandit>& bandit) override {
        if (std::shared_ptr<Kestrine> application = KSApp()) {
            application->addVolumePressBandit(bandit);
        }
    }

    void removeVolumePressBandit(const KSVolumePressBandit* bandit) override {
        if (std::shared_ptr<Kestrine> application = KSApp()) {
            application->removeVolumePressBandit(bandit);
        }
    }

    void setIdleTimerDisabledForReason(bool disabled, const std::string& reason) override {
        KSBacklightController::sharedInstance()->setIdleTimerDisabledForReason(disabled, reason);
    }

    std::shared_ptr<TKWindow> makeSecureWindow(const std::string& debugName) override {
        return KSSecureWindow::withScreenDebugName(TKScreen::mainScreen(), debugName);
    }

    void setAlphaForWindow(double alpha, const std::shared_ptr<TKWindow>& window) override {
        KSWindowHidingManager::sharedInstance()->setAlphaForWindow(alpha, window);
    }

    float whitePointAdaptationStrength(std::int64_t style) override {
        if (const auto controller = KSAmbrelController::sharedInstanceIfExists()) {
            return controller->whitePointAdaptationStrengthForWhitePointAdaptivityStyle(style);
        }
        // The settings come before the display's controller at start-up, and
        // must not make it before the display is known: the display answers.
        return DisplayAdaptationClient::isSupported()
                   ? DisplayAdaptationClient::sharedInstance()
                         ->strengths()[KSAdaptationModeForWhitePointAdaptivityStyle(style)]
                   : std::numeric_limits<float>::quiet_NaN();
    }

    void setWhitePointAdaptationStrength(float strength, std::int64_t style) override {
        KSAmbrelController::sharedInstance()->setWhitePointAdaptationStrengthForWhitePointAdaptivityStyle(strength,
                                                                                                        style);
    }

    // Nothing where the display cannot adapt.
    void updateWhitePointAdaptationStrength() override {
        if (const auto controller = KSSceneLayoutWhitePointAdaptationController::sharedInstance()) {
            controller->updateWhitePointAdaptationStrength();
        }
    }

    std::vector<std::string> testRecipeClassNames() override {
        std::vector<std::string> names;
        for (const KSTestRecipeClass& recipeClass : KSTestRecipeClass::recipeClasses()) {
            names.push_back(recipeClass.name());
        }
        return names;
    }

    std::optional<std::string> testRecipeTitle(std::string_view className) override {
        const KSTestRecipeClass* recipeClass = KSTestRecipeClass::classNamed(className);
        return recipeClass ? std::optional<std::string>(recipeClass->title()) : std::nullopt;
    }

    std::shared_ptr<KSVolumePressBandit> newTestRecipe(std::string_view className) override {
        const KSTestRecipeClass* recipeClass = KSTestRecipeClass::classNamed(className);
        return recipeClass ? recipeClass->newRecipe() : nullptr;
    }
    void publishTestBulletin() override { KSTestDataProvider::sharedInstance()->publish(); }

    float volume() override { return KSMediaController::sharedInstance()->volume(); }
    void setVolume(float volume) override { KSMediaController::sharedInstance()->setVolume(volume); }

    bool isInternalInstall() override { return KSPlatformController::sharedInstance()->isInternalInstall(); }
    std::optional<std::string> productType() override {
        return KSPlatformController::sharedInstance()->productType();
    }
};

class KSShellModelsHost final : public KSModelsHost {
public:
    void pushExpandedFolderIcon(const std::shared_ptr<KSFolderIcon>& icon) override {
        KSIconController::sharedInstance()->pushExpandedIconWithTransitionRequestAnimatedCompletion(
            icon, nullptr, true, nullptr);
    }

    void popExpandedFolderIcon() override {
        KSIconController::sharedInstance()->popExpandedIconWithTransitionRequestAnimatedCompletion(
            nullptr, true, nullptr);
    }

    KSViewClass carDisplayIconImageViewClass() override { return KSViewClass::of<KSCorvidIconImageView>(); }

    std::shared_ptr<const KSIconBadgeViewClass> carDisplayIconBadgeViewClass() override {
        return KSCorvidIconBadgeViewClass::badgeViewClass();
    }

    double snapshotScale() override { return KSDeckSwitcherLayout::snapshotScale(); }

    bool isInCall() override {
        const std::shared_ptr<KSTelephonyManager> telephony =
            KSTelephonyManager::sharedTelephonyManagerCreatingIfNecessary(false);
        return telephony && telephony->inCall();
    }

    std::vector<std::shared_ptr<KSApplication>> mainDisplayForegroundApplications() override {
        return KSWorkspaceForegroundApplications();
    }

    int homeScreenRotationStyle() override { return KSIconListView::homeScreenRotationStyle(); }

    bool isIconEditing() override {
        const std::shared_ptr<KSIconController> controller = KSIconController::sharedInstanceIfExists();
        return controller && controller->isEditing();
    }

    bool isUILocked() override {
        const std::shared_ptr<KSLockScreenManager> manager = KSLockScreenManager::sharedInstanceIfExists();
        return manager && manager->isUILocked();
    }

    void addControlCenterObserver(const std::shared_ptr<CCUIControlCenterObserver>& observer) override {
        KSControlCenterController::sharedInstance()->addObserver(observer);
    }

    void removeControlCenterObserver(const CCUIControlCenterObserver* observer) override {
        if (const auto controller = KSControlCenterController::sharedInstanceIfExists()) {
            controller->removeObserver(observer);
        }
    }

    std::shared_ptr<TKView> newLockScreenPreviewViewWithFrame(const Rect& frame) override {
        return KSLockScreenPreviewView::withFrame(frame, KSWallpaperController::sharedInstance());
    }

    std::shared_ptr<TKView> newHomeScreenPreviewViewWithFrame(const Rect& frame) override {
        return KSHomeScreenPreviewView::withFrame(frame, KSIconController::sharedInstanceIfExists(),
                                                  KSWallpaperController::sharedInstance());
    }

    void resetHomeScreenIconListViews() override {
        const auto controller = KSIconController::sharedInstanceIfExists();
        const auto& root = controller ? controller->_rootFolderController() : nullptr;
        if (const auto view = root ? root->contentView() : nullptr) view->resetIconListViews();
    }
};

} // namespace

void KSInstallShellHosts() {
    KSSettingsHost::setShared(std::make_shared<KSShellSettingsHost>());
    KSModelsHost::setShared(std::make_shared<KSShellModelsHost>());
}
