#pragma once

#include "foundation/Object.h"
#include "welkin/WKSceneManagerObserver.h"

#include <cstdint>
#include <memory>

class KSModalAlertPresentationCoordinator;
class WKScene;
class WKSceneManager;
class WKSSceneSettings;

// Counts the visible small modal alerts of one application scene, or of the
// shell (the system presenter), and tells the coordinator while it shows one
// in the foreground. Counts never go below zero; after invalidate every call
// is ignored. Made with make; main thread only.
class KSModalAlertPresenter final : public Object, public WKSceneManagerObserver {
public:
    static std::shared_ptr<KSModalAlertPresenter>
    make(std::shared_ptr<KSModalAlertPresentationCoordinator> coordinator, std::shared_ptr<WKSceneManager> sceneManager,
         std::shared_ptr<WKScene> scene, bool systemPresenter = false);
    // The shell's own presenter, with the application object's coordinator.
    static std::shared_ptr<KSModalAlertPresenter> makeForSystemApplication();
    // An application scene's presenter, with the application object's coordinator.
    static std::shared_ptr<KSModalAlertPresenter> makeWithScene(std::shared_ptr<WKScene> scene);
    ~KSModalAlertPresenter() override;

    bool isSystemPresenter() const { return _isSystemPresenter; }
    bool isShowingModalAlert() const { return _visibleAlertCount > 0; }
    std::uint64_t visibleAlertCount() const { return _visibleAlertCount; }
    // The system presenter always; an application's while its scene is not in the background.
    bool isForeground() const;
    void incrementModalAlertCount();
    void decrementModalAlertCount();
    void invalidate();
    bool isInvalidated() const { return _invalidated; }
    const std::shared_ptr<WKScene>& scene() const { return _scene; }
    void _setScene(std::shared_ptr<WKScene> scene) { _scene = std::move(scene); }

    // The scene going to or coming from the background unregisters or registers it.
    void sceneManagerWillUpdateSceneWithSettingsTransitionContext(
        const std::shared_ptr<WKSceneManager>& manager, const std::shared_ptr<WKScene>& scene,
        const std::shared_ptr<const WKSSceneSettings>& settings,
        const std::shared_ptr<WKSSceneTransitionContext>& transitionContext) override;

    KSModalAlertPresenter(std::shared_ptr<KSModalAlertPresentationCoordinator> coordinator,
                          std::shared_ptr<WKSceneManager> sceneManager, std::shared_ptr<WKScene> scene,
                          bool systemPresenter);

private:
    // Weak: the coordinator holds the shell's presenter and those it counts.
    std::weak_ptr<KSModalAlertPresentationCoordinator> _modalAlertPresentationCoordinator;
    std::shared_ptr<WKSceneManager> _sceneManager;
    std::shared_ptr<WKScene> _scene;
    std::uint64_t _visibleAlertCount = 0;
    bool _invalidated = false;
    bool _isSystemPresenter = false;

    // Backgrounded, under the lock, or no settings at all.
    static bool _areSettingsBackground(const std::shared_ptr<const WKSSceneSettings>& settings);
};

class KSApplication;

// The presenter of the application's main scene in the application object's
// coordinator, made on first use; nullptr without a main scene or coordinator.
std::shared_ptr<KSModalAlertPresenter> KSModalAlertPresenterForApplication(const KSApplication& application);

