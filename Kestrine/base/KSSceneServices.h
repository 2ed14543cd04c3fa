#pragma once

#include "base/KSServiceGroup.h"

class KSKeyboardSuppressionManager;
class KSLockStateProvider;
class KSQuesaPresenter;
class KSRemoteViewsController;
class KSSceneLayoutWhitePointAdaptationController;
class KSSceneManagerCoordinator;
class KSSceneManagerFactory;
class KSSheetController;
class KSWindowHidingManager;

// The scenes' services and hosts (scenes/), reached through KSShellServices::current().scenes():
// their accessors and their slots. The lock, and the order the services are made and dropped in,
// are the ones all the groups share (KSServiceSlots).
class KSSceneServices : public KSServiceGroup {
public:
    KSSceneServices(KSShellServices& services, KSServiceSlots& slots) : KSServiceGroup(services, slots) {}

    // Services: made on first use, unless the shell has made them already.
    std::shared_ptr<KSKeyboardSuppressionManager> keyboardSuppressionManager();
    std::shared_ptr<KSKeyboardSuppressionManager> keyboardSuppressionManagerIfExists() const {
        return _existing(_keyboardSuppressionManager);
    }
    std::shared_ptr<KSRemoteViewsController> remoteViewsController();
    std::shared_ptr<KSRemoteViewsController> remoteViewsControllerIfExists() const {
        return _existing(_remoteViewsController);
    }
    std::shared_ptr<KSSceneLayoutWhitePointAdaptationController> sceneLayoutWhitePointAdaptationController();
    std::shared_ptr<KSSceneLayoutWhitePointAdaptationController>
    sceneLayoutWhitePointAdaptationControllerIfExists() const {
        return _existing(_sceneLayoutWhitePointAdaptationController);
    }
    std::shared_ptr<KSSceneManagerCoordinator> sceneManagerCoordinator();
    std::shared_ptr<KSSceneManagerCoordinator> sceneManagerCoordinatorIfExists() const {
        return _existing(_sceneManagerCoordinator);
    }
    std::shared_ptr<KSSheetController> sheetController();
    std::shared_ptr<KSSheetController> sheetControllerIfExists() const { return _existing(_sheetController); }
    std::shared_ptr<KSWindowHidingManager> windowHidingManager();
    std::shared_ptr<KSWindowHidingManager> windowHidingManagerIfExists() const {
        return _existing(_windowHidingManager);
    }

    // Hosts and interfaces of higher floors: set by the shell when it makes
    // them (a test sets its own), none before. A host stays until it is
    // replaced (the harness sets the shell's before each test); an interface
    // of a service is forgotten with the service.
    const std::shared_ptr<KSLockStateProvider>& lockStateProvider() const { return _lockStateProvider; }
    void setLockStateProvider(std::shared_ptr<KSLockStateProvider> value) {
        _lockStateProvider = std::move(value);
    }
    const std::shared_ptr<KSQuesaPresenter>& quesaPresenter() const { return _quesaPresenter; }
    void setQuesaPresenter(std::shared_ptr<KSQuesaPresenter> value) { _quesaPresenter = std::move(value); }
    const std::shared_ptr<KSSceneManagerFactory>& sceneManagerFactory() const { return _sceneManagerFactory; }
    void setSceneManagerFactory(std::shared_ptr<KSSceneManagerFactory> value) {
        _sceneManagerFactory = std::move(value);
    }

private:
    std::shared_ptr<KSKeyboardSuppressionManager> _keyboardSuppressionManager;
    std::shared_ptr<KSRemoteViewsController> _remoteViewsController;
    std::shared_ptr<KSSceneLayoutWhitePointAdaptationController> _sceneLayoutWhitePointAdaptationController;
    std::shared_ptr<KSSceneManagerCoordinator> _sceneManagerCoordinator;
    std::shared_ptr<KSSheetController> _sheetController;
    std::shared_ptr<KSWindowHidingManager> _windowHidingManager;
    std::shared_ptr<KSLockStateProvider> _lockStateProvider;
    std::shared_ptr<KSQuesaPresenter> _quesaPresenter;
    std::shared_ptr<KSSceneManagerFactory> _sceneManagerFactory;
};
