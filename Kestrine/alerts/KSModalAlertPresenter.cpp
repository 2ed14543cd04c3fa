/*
 * Keeps a count of visible modal alerts for one scene or for the shell, and keeps the
 * coordinator's set of presenters in step with it. A presenter belongs in that set while its count
 * is above zero and it is in the foreground, so it is updated from two sides: the count changing,
 * and the scene manager announcing new settings. The coordinator is held weakly; once it is gone
 * the count still moves but nobody is told. Instances have to be owned by a shared_ptr, because
 * they hand themselves to the coordinator and the scene manager.
 */
#include "alerts/KSModalAlertPresenter.h"

#include "alerts/KSModalAlertPresentationCoordinator.h"
#include "applications/KSApplication.h"
#include "base/KSShellServices.h"
#include "foundation/InternalInconsistencyException.h"
#include "workspace/KSPresentationHost.h"

#include "welkin/WKScene.h"
#include "welkin/WKSceneManager.h"
#include "welkin/WKSSceneSettings.h"

std::shared_ptr<KSModalAlertPresenter>
KSModalAlertPresenter::make(std::shared_ptr<KSModalAlertPresentationCoordinator> coordinator,
                            std::shared_ptr<WKSceneManager> sceneManager, std::shared_ptr<WKScene> scene,
                            bool systemPresenter) {
    KS_PARAMETER_ASSERT(coordinator);
    KS_PARAMETER_ASSERT(sceneManager);
    // Read before scene is moved from below. Without a scene there are no settings to follow, so
    // the shell's presenter is not registered as an observer.
    const bool observes = scene != nullptr;
    auto presenter = std::make_shared<KSModalAlertPresenter>(std::move(coordinator), std::move(sceneManager),
                                                             std::move(scene), systemPresenter);
    // Registration needs a shared_ptr to the presenter, which does not exist yet inside the
    // constructor.
    if (observes)
        presenter->_sceneManager->addObserver(presenter);
    return presenter;
}

namespace {

// The coordinator the application object makes at launch; none before.
std::shared_ptr<KSModalAlertPresentationCoordinator> shellCoordinator() {
    const auto& host = KSShellServices::current().workspace().presentationHost();
    return host ? host->modalAlertPresentationCoordinator() : nullptr;
}

} // namespace

std::shared_ptr<KSModalAlertPresenter> KSModalAlertPresenter::makeForSystemApplication() {
    // Before the coordinator exists this passes null and trips the assertion in make, whereas
    // KSModalAlertPresenterForApplication returns nullptr.
    return make(shellCoordinator(), WKSceneManager::sharedInstance(), nullptr, true);
}

std::shared_ptr<KSModalAlertPresenter> KSModalAlertPresenter::makeWithScene(std::shared_ptr<WKScene> scene) {
    KS_PARAMETER_ASSERT(scene);
    return make(shellCoordinator(), WKSceneManager::sharedInstance(), std::move(scene));
}

KSModalAlertPresenter::KSModalAlertPresenter(std::shared_ptr<KSModalAlertPresentationCoordinator> coordinator,
                                             std::shared_ptr<WKSceneManager> sceneManager,
                                             std::shared_ptr<WKScene> scene, bool systemPresenter)
    : _modalAlertPresentationCoordinator(std::move(coordinator)), _sceneManager(std::move(sceneManager)),
      _scene(std::move(scene)), _isSystemPresenter(systemPresenter) {}

KSModalAlertPresenter::~KSModalAlertPresenter() {
    if (_sceneManager)
        _sceneManager->removeObserver(this);
}

bool KSModalAlertPresenter::isForeground() const {
    if (_isSystemPresenter)
        return true;
    return _scene && !_areSettingsBackground(_scene->settings());
}

void KSModalAlertPresenter::incrementModalAlertCount() {
    if (_invalidated)
        return;
    ++_visibleAlertCount;
    const auto coordinator = _modalAlertPresentationCoordinator.lock();
    // A background alert is counted but not registered; the settings callback registers the
    // presenter when the scene comes forward.
    if (coordinator && isForeground())
        coordinator->addModalAlertPresenterIfNecessary(sharedFromThis<KSModalAlertPresenter>());
}

void KSModalAlertPresenter::decrementModalAlertCount() {
    if (_invalidated || _visibleAlertCount == 0)
        return;
    const auto coordinator = _modalAlertPresentationCoordinator.lock();
    // The decrement stands first so that the count falls even without a coordinator. From 2, one
    // call leaves 1 and tells nobody; the next reaches 0 and removes the presenter.
    if (--_visibleAlertCount == 0 && coordinator)
        coordinator->removeModalAlertPresenter(sharedFromThis<KSModalAlertPresenter>());
}

void KSModalAlertPresenter::invalidate() {
    if (_invalidated)
        return;
    // Set first, so that calls coming back during the removal are ignored. The count is left as it
    // was.
    _invalidated = true;
    if (const auto coordinator = _modalAlertPresentationCoordinator.lock())
        coordinator->removeModalAlertPresenter(sharedFromThis<KSModalAlertPresenter>());
    _sceneManager->removeObserver(this);
}

bool KSModalAlertPresenter::_areSettingsBackground(const std::shared_ptr<const WKSSceneSettings>& settings) {
    return !settings || settings->isBackgrounded() || settings->underLock();
}

void KSModalAlertPresenter::sceneManagerWillUpdateSceneWithSettingsTransitionContext(
    const std::shared_ptr<WKSceneManager>&, const std::shared_ptr<WKScene>& scene,
    const std::shared_ptr<const WKSSceneSettings>& settings, const std::shared_ptr<WKSSceneTransitionContext>&) {
    if (_invalidated || !scene || scene != _scene)
        return;
    // The scene still carries its old settings here, so isForeground would give the old answer;
    // the old and the coming settings are compared instead.
    const bool wasBackground = _areSettingsBackground(scene->settings());
    const bool willBeBackground = _areSettingsBackground(settings);
    if (wasBackground == willBeBackground)
        return;
    const auto self = sharedFromThis<KSModalAlertPresenter>();
    const auto coordinator = _modalAlertPresentationCoordinator.lock();
    if (!coordinator)
        return;
    if (willBeBackground) {
        coordinator->removeModalAlertPresenter(self);
    } else if (isShowingModalAlert()) {
        // The count survives the background: with 2 alerts up the presenter is removed on leaving
        // and added again on return, with no new increment.
        coordinator->addModalAlertPresenterIfNecessary(self);
    }
}

std::shared_ptr<KSModalAlertPresenter> KSModalAlertPresenterForApplication(const KSApplication& application) {
    const auto coordinator = shellCoordinator();
    const auto scene = application.scenes().mainScene();

    return coordinator && scene ? coordinator->modalAlertPresenterForApplicationScene(scene) : nullptr;
}
