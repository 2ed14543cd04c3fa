#include "welkin/WKScene.h"

#include "welkin/WKProcess.h"
#include "welkin/WKSAction.h"
#include "welkin/WKSDisplay.h"
#include "welkin/WKSSceneClientSettings.h"
#include "welkin/WKSSceneSettings.h"
#include "welkin/WKSceneClient.h"
#include "welkin/WKSceneContent.h"
#include "welkin/WKSceneHostManager.h"
#include "welkin/WKSceneLayerManager.h"
#include "welkin/WKSceneManager.h"
#include "welkin/WKSceneSnapshot.h"
#include "welkin/WKSceneSnapshotContext.h"

#include "sillwork/SWDescriptionBuilder.h"

#include "dispatch/DispatchQueue.h"
#include "foundation/InternalInconsistencyException.h"
#include "foundation/Logger.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <utility>

WKScene::WKScene(std::string identifier, std::string workspaceIdentifier, std::shared_ptr<WKSDisplay> display,
                 std::shared_ptr<const WKSSceneSettings> settings,
                 std::shared_ptr<const WKSSceneClientSettings> clientSettings,
                 std::shared_ptr<WKProcess> clientProcess, std::weak_ptr<WKSceneManager> manager)
    : _identifier(std::move(identifier)), _workspaceIdentifier(std::move(workspaceIdentifier)),
      _display(std::move(display)), _clientProcess(std::move(clientProcess)),
      _layerManager(std::make_shared<WKSceneLayerManager>()), _manager(std::move(manager)),
      _hostManager(WKSceneHostManager::_hostManagerForSceneIdentifierLayerManagerSceneManager(
          _identifier, _layerManager, _manager)),
      _settings(std::move(settings)), _effectiveSettings(_settings),
      _clientSettings(std::move(clientSettings)) {
    KS_PARAMETER_ASSERT(!_identifier.empty());
    KS_PARAMETER_ASSERT(_display != nullptr);
    KS_PARAMETER_ASSERT(_settings != nullptr);
    KS_PARAMETER_ASSERT(_clientSettings != nullptr);
    KS_PARAMETER_ASSERT(_clientProcess != nullptr);
}

void WKScene::updateSettingsWithBlock(const SettingsBlock& block) {
    KS_PARAMETER_ASSERT(block != nullptr);
    updateSettingsWithTransitionBlock([&block](WKSMutableSceneSettings& settings) {
        block(settings);
        return std::shared_ptr<WKSSceneTransitionContext>();
    });
}

void WKScene::updateSettingsWithTransitionBlock(const SettingsTransitionBlock& block) {
    KS_ASSERT_MAIN_THREAD();
    KS_PARAMETER_ASSERT(block != nullptr);
    std::shared_ptr<WKSceneManager> manager = _manager.lock();
    if (!_valid || !manager) {
        WKLogSceneManager().error("Refusing to update scene %{public}@: it has been destroyed", _identifier);
        return;
    }
    manager->_updateSceneWithTransitionBlock(sharedFromThis<WKScene>(), block);
}

void WKScene::sendActions(const std::vector<std::shared_ptr<WKSAction>>& actions) {
    KS_ASSERT_MAIN_THREAD();
    if (!_valid) {
        WKLogSceneManager().error("Refusing actions for scene %{public}@: it has been destroyed", _identifier);
        for (const std::shared_ptr<WKSAction>& action : actions) {
            if (action) {
                action->invalidate();
            }
        }
        return;
    }
    if (_client) {
        _client->_receiveActions(actions);
    }
}

std::shared_ptr<WKSceneSnapshot>
WKScene::createSnapshotWithContext(const std::shared_ptr<const WKSceneSnapshotContext>& context) const {
    KS_ASSERT_MAIN_THREAD();
    const char* refusal = nullptr;
    if (!context) {
        refusal = "there is no snapshot context";
    } else if (context->sceneID() != _identifier) {
        refusal = "the context is for another scene";
    } else if (context->frame().isEmpty() || !std::isfinite(context->frame().width()) ||
               !std::isfinite(context->frame().height())) {
        refusal = "the context's frame is empty or not finite";
    } else if (!std::isfinite(context->scale()) || context->scale() <= 0) {
        refusal = "the context's scale is not a positive number";
    } else if (!_valid) {
        refusal = "the scene has been destroyed";
    } else if (_layerManager->layers().empty()) {
        refusal = "its client has drawn nothing yet";
    }
    if (refusal) {
        WKLogSceneManager().error("Cannot snapshot scene %{public}@ with context %@: %{public}s", _identifier,
                                  context, refusal);
        return nullptr;
    }
    std::shared_ptr<const WKSceneContent> content = WKSceneContent::contentOfLayersExcludingContextIDs(
        _layerManager->layers(), context->excludedContextIDs());
    const std::shared_ptr<WKSceneSnapshot> last = _layerManager->lastSnapshot();
    std::shared_ptr<WKSceneSnapshot> snapshot =
        last && last->drawsSameAs(*content, *context)
            ? std::make_shared<WKSceneSnapshot>(context->copy(), *last)
            : std::make_shared<WKSceneSnapshot>(context->copy(), std::move(content));
    _layerManager->keepLastSnapshotForThisTurn(snapshot);
    return snapshot;
}

void WKScene::setPairedExternalSceneIDs(std::set<std::string> sceneIDs) {
    KS_ASSERT_MAIN_THREAD();
    std::set<std::string> changed;
    std::set_symmetric_difference(_pairedExternalSceneIDs.begin(), _pairedExternalSceneIDs.end(),
                                  sceneIDs.begin(), sceneIDs.end(), std::inserter(changed, changed.end()));
    _pairedExternalSceneIDs = std::move(sceneIDs);
    std::shared_ptr<WKSceneManager> manager = _manager.lock();
    if (!changed.empty() && _valid && manager) {
        manager->_sceneDidChangePairedExternalSceneIDs(sharedFromThis<WKScene>(), changed);
    }
}

std::string WKScene::description() const {
    SWDescriptionBuilder builder(this);
    builder.appendStringWithName(_identifier, "identifier");
    if (!_workspaceIdentifier.empty()) {
        builder.appendStringWithName(_workspaceIdentifier, "workspace");
    }
    builder.appendStringWithName(WKSDisplay::nameForDisplayType(_display->type()), "display");
    builder.appendIntegerWithName(_clientProcess->pid(), "clientProcess");
    builder.appendBoolWithName(_valid, "valid");
    return builder.build();
}
