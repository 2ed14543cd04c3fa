/*
 * Switches between lock-out screens, one change at a time. setLockOutModeAnimated either stores a
 * request as pending or swaps the mode view, updates the window hosting and starts an animation;
 * _startupAnimationDidFinish then drops the old view, forgets the animation and applies what is
 * pending. _startupAnimation doubles as the busy flag: until it expires or is cleared, new
 * requests wait. Tear-down, by the destructor or by a null screen controller, sets _inDealloc
 * first so that the finishing step starts no further mode.
 */
#include "car/KSCorvidLockOutViewController.h"

#include "animations/KSUIAnimationController.h"
#include "applications/KSActivationSettings.h"
#include "applications/KSApplication.h"
#include "base/KSShellServices.h"
#include "base/KSWindow.h"
#include "car/KSCorvidLockOutView.h"
#include "car/KSCorvidScreenController.h"
#include "car/KSCorvidSessionConfiguring.h"
#include "car/KSUICorvidStartupToAppAnimation.h"
#include "car/KSUICorvidStartupToHomeAnimation.h"
#include "car/KSUICorvidStartupToLockoutAnimation.h"
#include "icons/KSIconStrings.h"
#include "scenes/KSSceneLayoutWindow.h"
#include "scenes/KSSceneManager.h"
#include "scenes/KSSceneManagerCoordinator.h"
#include "workspace/KSWorkspaceApplication.h"
#include "workspace/KSWorkspaceFunctions.h"

#include "foundation/FileManager.h"
#include "foundation/InternalInconsistencyException.h"
#include "foundation/ResourceDirectory.h"
#include "graphics/TKColor.h"
#include "graphics/TKImage.h"
#include "roadlink/RLAppPolicy.h"
#include "sillwork/SWBundle.h"
#include "sillwork/SWTransactionBlockObserver.h"
#include "toolkit/TKFocusSystem.h"
#include "toolkit/TKButton.h"
#include "toolkit/TKLayer.h"
#include "welkin/WKScene.h"
#include "welkin/WKSceneHostManager.h"

#include <fmt/format.h>

namespace {

std::string carDisplayString(const char* key) {
    return KSIconLocalizedStringFromTable(key, KSCorvidLockOutViewController::kStringTable);
}

// Gives null when the resource directory, the bundle or the file's path is missing; the thermal
// screen is then built without an image.
std::shared_ptr<TKImage> thermometerImage() {
    const auto resources = ResourceDirectory::path();
    const auto bundle =
        resources ? SWBundle::bundleWithPath(FileManager::join(*resources, "Kestrine")) : nullptr;
    const auto path =
        bundle ? bundle->pathForResourceOfType(KSCorvidLockOutViewController::kThermometerImageName, "png")
               : std::nullopt;
    return path ? TKImage::imageWithContentsOfFile(*path, StoredFileKind::Resource) : nullptr;
}

// Never destroyed: an animation still running when the process ends is not
// torn down after the shell's services.
std::vector<std::shared_ptr<KSUIAnimationController>>& runningStartupAnimations() {
    static auto* running = new std::vector<std::shared_ptr<KSUIAnimationController>>();
    return *running;
}

// Runs in the initializer list, so a null configuration is reported before the const member is
// set.
std::shared_ptr<KSCorvidSessionConfiguring>
requiredConfiguration(std::shared_ptr<KSCorvidSessionConfiguring> c) {
    if (!c) {
        RaiseInternalInconsistency("Invalid parameter not satisfying: configuration");
    }
    return c;
}

} // namespace

KSCorvidLockOutViewController::KSCorvidLockOutViewController(
    std::shared_ptr<KSCorvidSessionConfiguring> configuration)
    : _configuration(requiredConfiguration(std::move(configuration))),
      _layoutWindowHostRequester(
          fmt::format("KSCorvidLockOutViewController-{}", static_cast<const void*>(this))) {}

KSCorvidLockOutViewController::~KSCorvidLockOutViewController() {
    // Must come first: the finishing step would otherwise apply the pending mode, which can need a
    // shared pointer to this object while it is being destroyed.
    _inDealloc = true;
    if (!_startupAnimation.expired()) {
        _startupAnimationDidFinish();
    }
    _disableLayoutWindowHosting();
}

void KSCorvidLockOutViewController::setScreenController(
    const std::shared_ptr<KSCorvidScreenController>& controller) {
    _screenController = controller;
    if (controller) {
        return;
    }
    _inDealloc = true;
    // Locked before the finishing step, which clears _startupAnimation and stops observing it. The
    // interrupt that follows therefore sends this controller no finish notice.
    if (const auto running = _startupAnimation.lock()) {
        _startupAnimationDidFinish();
        if (running->isRunning()) {
            running->interrupt();
        }
    }
    _disableLayoutWindowHosting();
}

void KSCorvidLockOutViewController::loadView() {
    auto view = std::make_shared<TKView>(Rect());
    view->setBackgroundColor(TKColor::blackColor());
    setView(view);
}

void KSCorvidLockOutViewController::viewWillLayoutSubviews() {
    if (_modeView) {
        _modeView->setFrame(view()->bounds());
    }
}

void KSCorvidLockOutViewController::viewDidAppear(bool animated) {
    TKViewController::viewDidAppear(animated);
    // Takes up a mode that was asked for before the view was loaded.
    _updateLockOutModeIfPending();
}

std::shared_ptr<KSCorvidLockOutView>
KSCorvidLockOutViewController::_newModeViewForMode(std::int64_t mode) const {
    std::optional<std::string> title;
    std::shared_ptr<TKImage> image;
    std::optional<std::string> message;
    std::vector<double> separations;
    switch (mode) {
    case 2:
    case 5:
    case 6:
        title = carDisplayString("LOCKOUT_GENERIC_TTL");
        break;
    case 3:
        title = carDisplayString("LOCKOUT_VESKA_TTL");
        message = carDisplayString("LOCKOUT_VESKA_MSG");
        separations = {31};
        break;
    case 4:
        title = carDisplayString("LOCKOUT_THERMAL_TTL");
        image = thermometerImage();
        message = carDisplayString("LOCKOUT_THERMAL_MSG");
        // 59 lies between title and image, 26 between image and message. Without the image there
        // are two parts, so the view keeps only the 59 and uses it between title and message.
        separations = {59, 26};
        break;
    // Modes 0 and 1 end here, among others: no screen covers the black view.
    default:
        return nullptr;
    }
    return KSCorvidLockOutView::withFrameConfigurationTitleImageMessageBaselineSeparations(
        Rect(), _configuration, title, std::move(image), message, separations);
}

void KSCorvidLockOutViewController::setLockOutModeAnimated(std::int64_t mode, bool animated) {
    // A waiting request overwrites the one before. If 4 and then 1 are asked for while 3 is
    // animating in, 4 is never shown and the finishing step goes straight from 3 to 1.
    if (!isViewLoaded() || !_startupAnimation.expired()) {
        _pendingMode = mode;
        _pendingAnimated = animated;
        return;
    }
    // This also ends the recursion: the finishing step calls back with the pending mode, which
    // equals the displayed one unless a new request came in.
    if (mode == _mode) {
        return;
    }
    // The old screen stays in the view until the finishing step, so that the animation can still
    // work on it.
    _previousModeView = std::move(_modeView);
    _mode = mode;
    // An older pending value left here would be applied by the finishing step and undo this
    // change.
    _pendingMode = mode;
    _pendingAnimated = false;
    _modeView = _newModeViewForMode(mode);
    if (_modeView) {
        // The screen was made with an empty frame, and a layout at zero width would shrink its
        // texts to their smallest sizes, so it gets its real frame before it is added.
        _modeView->setFrame(view()->bounds());
        _modeView->setAutoresizingMask(TKViewAutoresizingFlexibleWidth | TKViewAutoresizingFlexibleHeight);
        view()->addSubview(_modeView);
    }
    // Done for mode 1 too, so the window is hosted while the last screen goes; the finishing step
    // then ends the hosting.
    _updateLayoutWindowHosting();
    const auto animation = _startupAnimationToMode(mode);
    if (!animation) {
        _startupAnimationDidFinish();
        return;
    }
    // Set before begin(), so that requests made during the start wait and the finish notice is
    // recognized.
    _startupAnimation = animation;
    animation->addObserver(std::static_pointer_cast<KSUIAnimationControllerObserver>(
        sharedFromThis<KSCorvidLockOutViewController>()));
    // The running set keeps it until it has completed as a transaction.
    runningStartupAnimations().push_back(animation);
    // The blocks capture nothing of this controller, so they can run after it is gone.
    animation->registerBlockObserver([](SWTransactionBlockObserver& observer) {
        observer.addTransactionDidCompleteBlock([](const std::shared_ptr<SWTransaction>& done) {
            std::erase_if(runningStartupAnimations(), [&done](const auto& kept) { return kept == done; });
        });
    });
    animation->begin();
    // An unanimated change takes the same path and is cut short, unless begin() has already ended
    // the animation.
    if (!animated && animation->isRunning()) {
        animation->interrupt();
    }
}

// Follows the scene of the display's current window. A missing link in the chain gives null, which
// ends the hosting; an unchanged host manager is left alone, so hosting is not enabled twice for
// it.
void KSCorvidLockOutViewController::_updateLayoutWindowHosting() {
    const auto coordinator = KSShellServices::current().scenes().sceneManagerCoordinatorIfExists();
    const auto manager =
        coordinator ? coordinator->sceneManagerForDisplay(_configuration->display()) : nullptr;
    const auto window = manager ? manager->window() : nullptr;
    const auto scene = window ? window->scene() : nullptr;
    const auto hostManager = scene ? scene->hostManager() : nullptr;
    if (hostManager == _layoutWindowHostManager) {
        return;
    }
    _disableLayoutWindowHosting();
    _layoutWindowHostManager = hostManager;
    if (_layoutWindowHostManager) {
        _layoutWindowHostManager->enableHostingForRequesterPriority(_layoutWindowHostRequester, 0);
    }
}

void KSCorvidLockOutViewController::_disableLayoutWindowHosting() {
    if (_layoutWindowHostManager) {
        _layoutWindowHostManager->disableHostingForRequester(_layoutWindowHostRequester);
        // Cleared so that a repeated call does nothing, as when tear-down follows a finished move
        // to mode 1.
        _layoutWindowHostManager = nullptr;
    }
}

// Without a screen controller there is no animation and the caller finishes at once. For mode 1
// the frontmost application decides: itself if it can be shown in the car, else now playing if it
// qualifies, else home, which is also the answer when there is no application.
std::shared_ptr<KSUIAnimationController>
KSCorvidLockOutViewController::_startupAnimationToMode(std::int64_t mode) {
    const auto controller = screenController();
    if (!controller) {
        return nullptr;
    }
    // Leaving "no decision yet" or "normal" there is no screen to fade out.
    const auto previous = _previousModeView;
    if (mode != 1) {
        return std::make_shared<KSUICorvidStartupToLockoutAnimation>(previous, _modeView, controller);
    }
    const auto application = KSWorkspaceFrontmostApplication();
    const auto policy = application ? _configuration->policyForApp(*application) : nullptr;
    if (policy && policy->canDisplayOnCarScreen()) {
        return KSUICorvidStartupToAppAnimation::withActivatingAppFromLockoutViewCorvidScreenController(
            KSWorkspaceApplication::entityForApplication(application), previous, controller);
    }
    // With a null policy the activation setting alone can still lead to now playing.
    if ((policy && policy->launchUsingMusicUIService()) ||
        (application && application->boolForActivationSetting(kKSAppActivationSettingAsNowPlaying))) {
        return KSUICorvidStartupToNowPlaying::withActivatingAppFromLockoutViewCorvidScreenController(
            nullptr, previous, controller);
    }
    return std::make_shared<KSUICorvidStartupToHomeAnimation>(previous, controller);
}

void KSCorvidLockOutViewController::animationControllerDidFinishAnimation(
    const std::shared_ptr<KSUIAnimationController>& controller) {
    if (controller == _startupAnimation.lock()) {
        _startupAnimationDidFinish();
    }
}

void KSCorvidLockOutViewController::_startupAnimationDidFinish() {
    if (_previousModeView) {
        _previousModeView->layer()->removeAllAnimations();
        _previousModeView->removeFromSuperview();
        _previousModeView = nullptr;
    }
    if (_modeView) {
        _modeView->layer()->removeAllAnimations();
    }
    const auto window = viewIfLoaded() ? viewIfLoaded()->window() : nullptr;
    if (!_inDealloc && window) {
        if (const auto focus = TKFocusSystem::focusSystemForScreen(window->screen()))
            focus->requestFocusUpdate();
    }
    if (_mode == 1) {
        _disableLayoutWindowHosting();
    } else if (_modeView) {
        // Restores full opacity, whatever alpha the animation left behind.
        _modeView->setAlpha(1);
    }
    // Has to be cleared before the pending mode is applied: the running list may still own the
    // animation, and setLockOutModeAnimated would take it for a running one and put the request
    // off again.
    if (const auto animation = std::exchange(_startupAnimation, {}).lock()) {
        animation->removeObserver(this);
    }
    if (!_inDealloc) {
        _updateLockOutModeIfPending();
    }
}

void KSCorvidLockOutViewController::_updateLockOutModeIfPending() {
    setLockOutModeAnimated(_pendingMode, _pendingAnimated);
}

std::shared_ptr<TKView> KSCorvidLockOutViewController::preferredFocusedItem() {
    if (isViewLoaded() && _modeView) {
        return _modeView->preferredFocusedItem();
    }
    return nullptr;
}
