/*
 * Carries one settings change to a scene by way of the scene manager and follows it until it
 * commits. Beginning registers the transaction as an observer and adds one milestone, then takes
 * the create or the update path, depending on whether the manager already knows the identifier.
 * From there the manager's callbacks drive it: did-create supplies the scene, the first matching
 * will-commit supplies an id, and the did-commit with that id satisfies the milestone or fails the
 * transaction. The awaiting flag and the id, zero until the will-commit, record how far it has
 * come.
 */
#include "welkin/WKUpdateSceneTransaction.h"

#include "welkin/WKProcess.h"
#include "welkin/WKProcessDescriptions.h"
#include "welkin/WKSDisplay.h"
#include "welkin/WKSMutableSceneSettings.h"
#include "welkin/WKSSceneClientSettings.h"
#include "welkin/WKSSceneSettings.h"
#include "welkin/WKSSceneTransitionContext.h"
#include "welkin/WKScene.h"
#include "welkin/WKSceneManager.h"
#include "welkin/WKUpdateSceneTransactionObserver.h"
#include "welkin/WKWorkspace.h"

#include "dispatch/DispatchQueue.h"
#include "foundation/InternalInconsistencyException.h"
#include "foundation/LogFormat.h"

#include <utility>

namespace {

// The transaction's own work: the change has reached the client (or, when it
// does not wait, has been sent to it).
constexpr const char* kSceneCommitMilestone = "sceneCommit";

// Works on a mutable copy, so the caller's settings keep their own display. The null check sits
// here because the constructor calls this from its initializer list, before its body runs.
std::shared_ptr<const WKSSceneSettings>
settingsOnDisplay(const std::shared_ptr<const WKSSceneSettings>& settings,
                  const std::shared_ptr<WKSDisplay>& display) {
    KS_PARAMETER_ASSERT(settings != nullptr);
    std::shared_ptr<WKSMutableSceneSettings> placed = settings->mutableCopy();
    placed->setDisplayIdentity(display);
    return placed->copy();
}

} // namespace

// Observers of the plain SWTransactionObserver type are passed over; only those that also
// implement the update interface get the call.
template <class Call> void WKUpdateSceneTransaction::_notifyObservers(Call&& call) {
    enumerateObserversWithBlock([&](SWTransactionObserver& observer) {
        if (auto* updateObserver = dynamic_cast<WKUpdateSceneTransactionObserver*>(&observer)) {
            call(*updateObserver);
        }
    });
}

// The settings are built from the _display member, not from the parameter, which has been moved
// from by then. This relies on _display being declared before _settings in the class.
WKUpdateSceneTransaction::WKUpdateSceneTransaction(
    std::string sceneIdentifier, std::shared_ptr<WKProcess> process, std::shared_ptr<WKSDisplay> display,
    const std::shared_ptr<const WKSSceneSettings>& settings,
    std::shared_ptr<WKSSceneTransitionContext> transitionContext, ClientProviderSource clientProviderSource,
    InitialClientSettingsSource initialClientSettingsSource)
    : _sceneIdentifier(std::move(sceneIdentifier)), _process(std::move(process)),
      _display(std::move(display)), _settings(settingsOnDisplay(settings, _display)),
      _transitionContext(std::move(transitionContext)),
      _clientProviderSource(std::move(clientProviderSource)),
      _initialClientSettingsSource(std::move(initialClientSettingsSource)) {
    KS_PARAMETER_ASSERT(!_sceneIdentifier.empty());
    KS_PARAMETER_ASSERT(_process != nullptr);
    KS_PARAMETER_ASSERT(_display != nullptr);
}

void WKUpdateSceneTransaction::setWaitsForSceneCommit(bool waits) {
    KS_ASSERT_MAIN_THREAD();
    _waitsForSceneCommit = waits;
    // A nonzero id means the will-commit has already passed, so nothing later would look at the
    // flag and the milestone has to be satisfied here. With the id still 0, storing the flag is
    // enough, since the will-commit handler reads it.
    if (!waits && _transactionID != 0) {
        satisfyMilestone(kSceneCommitMilestone);
    }
}

Value::Dictionary WKUpdateSceneTransaction::_customizedDescriptionProperties() const {
    Value::Dictionary properties = SWTransaction::_customizedDescriptionProperties();
    properties["sceneID"] = _sceneIdentifier;
    return properties;
}

void WKUpdateSceneTransaction::_begin() {
    SWTransaction::_begin();
    std::shared_ptr<WKSceneManager> manager = WKSceneManager::sharedInstance();
    // Registration and the milestone both come before the change, because the handlers below
    // depend on them: a callback sent while the change is being made would otherwise be missed or
    // find no milestone to satisfy.
    manager->addObserver(sharedFromThis<WKUpdateSceneTransaction>());
    addMilestone(kSceneCommitMilestone);
    if (std::shared_ptr<WKScene> scene = manager->sceneWithIdentifier(_sceneIdentifier)) {
        _updateScene(scene);
    } else {
        _createScene(manager);
    }
}

void WKUpdateSceneTransaction::_didComplete() {
    if (std::shared_ptr<WKSceneManager> manager = WKSceneManager::sharedInstanceIfExists()) {
        manager->removeObserver(this);
    }
    SWTransaction::_didComplete();
}

void WKUpdateSceneTransaction::_createScene(const std::shared_ptr<WKSceneManager>& manager) {
    std::shared_ptr<WKSceneClientProvider> clientProvider =
        _clientProviderSource ? _clientProviderSource() : WKWorkspace::workspaceForProcess(_process);
    std::shared_ptr<const WKSSceneClientSettings> initialClientSettings =
        _initialClientSettingsSource ? _initialClientSettingsSource() : nullptr;
    // Did-create is accepted only while this flag is set, that is, during the manager's call
    // below. That callback fills in _scene, which the will-commit handler compares against, so the
    // awaiting flag can be raised before the scene exists.
    _creating = true;
    _awaitingWillCommit = true;
    std::shared_ptr<WKScene> scene =
        manager->createSceneWithIdentifierDisplaySettingsInitialClientSettingsClientProviderTransitionContext(
            _sceneIdentifier, _display, _settings, initialClientSettings, clientProvider, _transitionContext);
    _creating = false;
    if (!scene) {
        _awaitingWillCommit = false;
    }
    // The transaction may already have ended during the call, for instance through an observer,
    // and then it is not failed a second time.
    if (!scene && !isComplete()) {
        // The scene manager has logged why.
        failWithReason(LogFormat::format("Could not create scene %@ for %@",
                                         {_sceneIdentifier, WKSProcessPrettyDescription(_process)}));
    }
}

void WKUpdateSceneTransaction::_updateScene(const std::shared_ptr<WKScene>& scene) {
    if (scene->clientProcess() != _process) {
        failWithReason(
            LogFormat::format("Scene %@ is drawn by %@, not by %@",
                              {_sceneIdentifier, WKSProcessPrettyDescription(scene->clientProcess()),
                               WKSProcessPrettyDescription(_process)}));
        return;
    }
    _scene = scene;
    const auto self = sharedFromThis<WKUpdateSceneTransaction>();
    _notifyObservers([&](WKUpdateSceneTransactionObserver& observer) {
        observer.updateSceneTransactionWillUpdateScene(self, scene);
    });
    // An observer may have ended the transaction when told of the coming update; the scene then
    // keeps its current settings.
    if (isComplete()) {
        return;
    }
    _awaitingWillCommit = true;
    scene->updateSettingsWithTransitionBlock([this](WKSMutableSceneSettings& settings) {
        // Replaces the settings as a whole instead of merging, so a value the scene had that is
        // not in _settings is lost.
        settings = WKSMutableSceneSettings(*_settings);
        return _transitionContext;
    });
}

void WKUpdateSceneTransaction::sceneManagerDidCreateSceneWithClient(
    const std::shared_ptr<WKSceneManager>& manager, const std::shared_ptr<WKScene>& scene,
    const std::shared_ptr<WKSceneClient>& client) {
    (void)manager, (void)client;
    // The identifier check leaves out another scene created while this one is being made.
    if (!_creating || scene->identifier() != _sceneIdentifier) {
        return;
    }
    _scene = scene;
    const auto self = sharedFromThis<WKUpdateSceneTransaction>();
    _notifyObservers([&](WKUpdateSceneTransactionObserver& observer) {
        observer.updateSceneTransactionDidCreateScene(self, scene);
    });
}

// The scene manager pairs a scene's changes with its will-commits in order.
// This transaction hears of them from just before its change, so the first
// will-commit of the scene after the change is taken as the change's own: one
// made before it in the same synchronized batch commits in the same round.
void WKUpdateSceneTransaction::sceneManagerWillCommitUpdateForSceneTransactionID(
    const std::shared_ptr<WKSceneManager>& manager, const std::shared_ptr<WKScene>& scene,
    std::uint64_t transactionID) {
    (void)manager;
    if (!_awaitingWillCommit || scene != _scene || !isRunning()) {
        return;
    }
    // Cleared so that only one will-commit is taken. If the scene's will-commits carry ids 7 and
    // then 8, 7 is kept, and the did-commit for 8 is later ignored.
    _awaitingWillCommit = false;
    // Stored before the observers are told, so setWaitsForSceneCommit already sees a nonzero id if
    // one of them calls it.
    _transactionID = transactionID;
    const auto self = sharedFromThis<WKUpdateSceneTransaction>();
    _notifyObservers([&](WKUpdateSceneTransactionObserver& observer) {
        observer.updateSceneTransactionWillCommitUpdate(self);
    });
    if (!_waitsForSceneCommit) {
        satisfyMilestone(kSceneCommitMilestone);
    }
}

void WKUpdateSceneTransaction::sceneManagerDidCommitUpdateForSceneTransactionIDSuccess(
    const std::shared_ptr<WKSceneManager>& manager, const std::shared_ptr<WKScene>& scene,
    std::uint64_t transactionID, bool success) {
    (void)manager;
    // The test for 0 keeps a did-commit from matching before this change has an id of its own.
    if (_transactionID == 0 || transactionID != _transactionID || scene != _scene || !isRunning()) {
        return;
    }
    if (!success) {
        failWithReason(LogFormat::format("The update of scene %@ did not commit", {_sceneIdentifier}));
        return;
    }
    const auto self = sharedFromThis<WKUpdateSceneTransaction>();
    _notifyObservers([&](WKUpdateSceneTransactionObserver& observer) {
        observer.updateSceneTransactionDidCommitUpdate(self);
    });
    // Comes last, so observers hear of the commit before this milestone can complete the
    // transaction.
    satisfyMilestone(kSceneCommitMilestone);
}
