#pragma once

#include <memory>

class DispatchQueue;
class KSModalAlertPresentationCoordinator;
class KSNCNotificationDispatcher;
class TDDataProviderConnection;
class TDDataProviderProxy;
class TDRemoteDataProvider;

// What the floors below the root ask of the presenters the application object
// makes at launch: the coordinator of modal alerts, and the one notification
// hub with the bulletin server's data-provider connection and its serial
// queue (none before the server starts). The shell registers it when it
// starts. Main thread only.
class KSPresentationHost {
public:
    virtual ~KSPresentationHost() = default;

    virtual std::shared_ptr<KSModalAlertPresentationCoordinator> modalAlertPresentationCoordinator() = 0;
    virtual std::shared_ptr<KSNCNotificationDispatcher> notificationDispatcher() = 0;
    virtual std::shared_ptr<TDDataProviderConnection> tidingsConnection() = 0;
    virtual std::shared_ptr<DispatchQueue> tidingsQueue() = 0;
    // Registers `provider` through the data-provider connection; none, with an
    // error logged, before the bulletin server started.
    virtual std::shared_ptr<TDDataProviderProxy> addTidingsDataProvider(
        const std::shared_ptr<TDRemoteDataProvider>& provider) = 0;
};
