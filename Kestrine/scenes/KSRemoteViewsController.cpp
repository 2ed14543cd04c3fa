#include "scenes/KSRemoteViewsController.h"

#include "applications/KSApplication.h"
#include "base/KSShellServices.h"
#include "base/KSTracePointSink.h"
#include "base/KSWindow.h"
#include "icons/KSModelsHost.h"
#include "scenes/KSProxyRemoteView.h"

#include "dispatch/DispatchQueue.h"
#include "foundation/SingletonRegistry.h"
#include "kestrineservices/KSLoggingSubsystem.h"
#include "toolkit/TKLayerTransaction.h"

namespace {

constexpr std::uint32_t kTracePointWillBeMade = 730083368;
constexpr std::uint32_t kTracePointMade = 730083372;

std::shared_ptr<KSRemoteViewInfo> find(const std::map<std::string, std::shared_ptr<KSRemoteViewInfo>>& table,
                                       const std::string& identifier) {
    const auto entry = table.find(identifier);
    return entry == table.end() ? nullptr : entry->second;
}

bool isSameExecutable(const std::shared_ptr<KSRemoteViewInfo>& info,
                      const std::shared_ptr<KSApplication>& application) {
    return info->application && info->application->isSameExecutableAsApplication(application.get());
}

} // namespace

std::shared_ptr<KSRemoteViewsController> KSRemoteViewsController::create() {
    KS_ASSERT_MAIN_THREAD();
    KSTracePoint(kTracePointWillBeMade);
    auto controller = std::make_shared<KSRemoteViewsController>();
    KSTracePoint(kTracePointMade);
    return controller;
}

std::shared_ptr<KSRemoteViewsController> KSSceneServices::remoteViewsController() {
    return _made(_remoteViewsController, &KSRemoteViewsController::create);
}

void KSRemoteViewsController::registerRemoteContextIDForIdentifierOpaqueSizeApplication(
    std::uint32_t contextID, const std::string& identifier, bool opaque, const Size& size,
    const std::shared_ptr<KSApplication>& application) {
    KS_ASSERT_MAIN_THREAD();
    std::shared_ptr<KSRemoteViewInfo> info = find(_registeredRemoteViewInfos, identifier);
    if (!info) {
        if (const auto earlier = find(_unregisteredRemoteViewInfos, identifier);
            earlier && earlier->proxyRemoteView) {
            earlier->proxyRemoteView->removeFromSuperviewWithoutReturning();
        }
        info = std::make_shared<KSRemoteViewInfo>();
        _unregisteredRemoteViewInfos[identifier] = info;
    }
    info->contextID = contextID;
    info->application = application;
    if (!info->proxyRemoteView) {
        info->proxyRemoteView = _newProxyRemoteViewForIdentifier(identifier);
        const Rect bounds = info->proxyRemoteView->bounds();
        info->proxyRemoteView->setBounds(Rect{bounds.origin, size});
    }
    info->proxyRemoteView->setRemoteViewOpaque(opaque);
    info->proxyRemoteView->connectToContextIDForIdentifierApplication(info->contextID, identifier,
                                                                      application);
    TKLayerTransaction::flush();
}

void KSRemoteViewsController::unregisterRemoteIdentifierApplication(
    const std::optional<std::string>& identifier, const std::shared_ptr<KSApplication>& application) {
    KS_ASSERT_MAIN_THREAD();
    if (!identifier) {
        return;
    }
    if (const auto claimed = find(_registeredRemoteViewInfos, *identifier)) {
        if (isSameExecutable(claimed, application) && claimed->proxyRemoteView) {
            claimed->proxyRemoteView->noteConnectionLost();
        }
        return;
    }
    const auto waiting = find(_unregisteredRemoteViewInfos, *identifier);
    if (!waiting || !isSameExecutable(waiting, application)) {
        return;
    }
    if (waiting->proxyRemoteView) {
        waiting->proxyRemoteView->removeFromSuperviewWithoutReturning();
    }
    _unregisteredRemoteViewInfos.erase(*identifier);
}

std::shared_ptr<KSProxyRemoteView>
KSRemoteViewsController::proxyRemoteViewForIdentifier(const std::string& identifier) {
    KS_ASSERT_MAIN_THREAD();
    std::shared_ptr<KSRemoteViewInfo> info = find(_registeredRemoteViewInfos, identifier);
    if (info && info->proxyRemoteView) {
        // A client asked for a second sheet of one identifier: the first
        // keeps the view, the second shows nothing.
        KSLogCommon().error("Proxy view already exists for %{public}@; the new sheet stays empty",
                            identifier);
        auto empty = std::make_shared<KSProxyRemoteView>();
        empty->setRemoteViewIdentifier(identifier);
        return empty;
    }
    if (const auto waiting = find(_unregisteredRemoteViewInfos, identifier);
        waiting && waiting->proxyRemoteView) {
        info = waiting;
        _unregisteredRemoteViewInfos.erase(identifier);
        _registeredRemoteViewInfos[identifier] = info;
    }
    std::shared_ptr<KSProxyRemoteView> view =
        info && info->proxyRemoteView ? info->proxyRemoteView : _newProxyRemoteViewForIdentifier(identifier);
    view->setHidden(false);
    if (!info) {
        info = std::make_shared<KSRemoteViewInfo>();
        _registeredRemoteViewInfos[identifier] = info;
    }
    info->proxyRemoteView = view;
    if (info->application) {
        view->connectToContextIDForIdentifierApplication(info->contextID, identifier, info->application);
    }
    return view;
}

void KSRemoteViewsController::unregisterProxyRemoteView(const std::shared_ptr<KSProxyRemoteView>& view) {
    KS_ASSERT_MAIN_THREAD();
    if (!view || view->remoteViewIdentifier().empty()) {
        return;
    }
    const std::string identifier = view->remoteViewIdentifier();
    const auto claimed = find(_registeredRemoteViewInfos, identifier);
    const auto waiting = find(_unregisteredRemoteViewInfos, identifier);
    if ((!claimed || claimed->proxyRemoteView != view) && (!waiting || waiting->proxyRemoteView != view)) {
        // An empty view of a second sheet, or one whose record went.
        view->removeFromSuperviewWithoutReturning();
        return;
    }
    if (claimed) {
        _unregisteredRemoteViewInfos[identifier] = claimed;
    }
    _sequesterProxyRemoteView(view);
    TKLayerTransaction::flush();
    _registeredRemoteViewInfos.erase(identifier);
}

void KSRemoteViewsController::unregisterRemoteViewsForApplication(
    const std::shared_ptr<KSApplication>& application) {
    KS_ASSERT_MAIN_THREAD();
    for (auto entry = _registeredRemoteViewInfos.begin(); entry != _registeredRemoteViewInfos.end();) {
        const auto& info = entry->second;
        if (!isSameExecutable(info, application)) {
            ++entry;
        } else if (!info->proxyRemoteView) {
            entry = _registeredRemoteViewInfos.erase(entry);
        } else {
            info->proxyRemoteView->disconnect();
            ++entry;
        }
    }
}

std::shared_ptr<KSProxyRemoteView>
KSRemoteViewsController::_newProxyRemoteViewForIdentifier(const std::string& identifier) {
    auto view = std::make_shared<KSProxyRemoteView>();
    view->setRemoteViewIdentifier(identifier);
    _sequesterProxyRemoteView(view);
    return view;
}

void KSRemoteViewsController::_sequesterProxyRemoteView(const std::shared_ptr<KSProxyRemoteView>& view) {
    view->setHidden(true);
    const std::shared_ptr<KSModelsHost>& host = KSShellServices::current().icons().modelsHost();
    if (const std::shared_ptr<KSWindow> window = host ? host->homeScreenWindow() : nullptr) {
        window->addSubview(view);
    } else {
        view->removeFromSuperviewWithoutReturning();
    }
}
