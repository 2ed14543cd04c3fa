#pragma once

#include "kestrineservices/KSSApplicationService.h"

#include "welkin/WKSystemServiceFacility.h"

#include <memory>
#include <string>
#include <string_view>

class KSApplicationServerAmbrelDelegate;
class KSApplicationServerRemovabilityDelegate;
class KSApplicationServerRoadlinkDelegate;
class KSApplicationServerShortcutDelegate;

// The client's process as the service's logs name it ("(null)" for none).
std::string KSApplicationServerClientProcessDescription(const std::shared_ptr<WKSystemServiceClient>& client);

// The service through which applications ask the shell for what concerns
// them: the car launcher's icon order, the white point, whether an
// application may be removed, and shortcut items. It only routes each message
// kind to its delegate, which checks the caller itself. Messages arrive on
// the server's own serial queue, "com.orvane.kestrine.application-server".
// Made on first use (by the application object's system services), never
// destroyed.
class KSApplicationServer final : public WKSystemServiceFacility {
public:
    static constexpr std::string_view kIdentifier = KSSApplicationServiceIdentifier;

    static std::shared_ptr<KSApplicationServer> create();

    KSApplicationServer();

    // Answers the requests about vehicles' car launchers; held weakly.
    std::shared_ptr<KSApplicationServerRoadlinkDelegate> roadlinkDelegate() const {
        return _roadlinkDelegate.lock();
    }
    void setRoadlinkDelegate(const std::shared_ptr<KSApplicationServerRoadlinkDelegate>& delegate) {
        _roadlinkDelegate = delegate;
    }
    std::shared_ptr<KSApplicationServerAmbrelDelegate> ambrelDelegate() const {
        return _ambrelDelegate.lock();
    }
    void setAmbrelDelegate(const std::shared_ptr<KSApplicationServerAmbrelDelegate>& delegate) {
        _ambrelDelegate = delegate;
    }
    std::shared_ptr<KSApplicationServerRemovabilityDelegate> removabilityDelegate() const {
        return _removabilityDelegate.lock();
    }
    void setRemovabilityDelegate(const std::shared_ptr<KSApplicationServerRemovabilityDelegate>& delegate) {
        _removabilityDelegate = delegate;
    }
    std::shared_ptr<KSApplicationServerShortcutDelegate> shortcutDelegate() const {
        return _shortcutDelegate.lock();
    }
    void setShortcutDelegate(const std::shared_ptr<KSApplicationServerShortcutDelegate>& delegate) {
        _shortcutDelegate = delegate;
    }

protected:
    // Each kind goes to its delegate. Without one, or with a payload that is
    // no dictionary, fetches get empty answers and changes are ignored; an
    // unknown kind is logged and never answered.
    void
    noteDidReceiveMessageWithTypeFromClient(const std::shared_ptr<WKSystemServiceMessage>& message,
                                            std::int64_t type,
                                            const std::shared_ptr<WKSystemServiceClient>& client) override;

private:
    void _handleRoadlinkMessage(const std::shared_ptr<WKSystemServiceMessage>& message, std::int64_t type,
                                const std::shared_ptr<WKSystemServiceClient>& client);
    void
    _handleAmbrelFetchWhitePointAdaptivityStyleMessage(const std::shared_ptr<WKSystemServiceMessage>& message,
                                                       const std::shared_ptr<WKSystemServiceClient>& client);
    void _handleRemovabilityFetchRemovabilityMessage(const std::shared_ptr<WKSystemServiceMessage>& message,
                                                     const std::shared_ptr<WKSystemServiceClient>& client);
    void _handleRemovabilitySetRemovalAllowedMessage(const std::shared_ptr<WKSystemServiceMessage>& message,
                                                     const std::shared_ptr<WKSystemServiceClient>& client);
    void _handleShortcutFetchApplicationShortcutItemsMessage(
        const std::shared_ptr<WKSystemServiceMessage>& message,
        const std::shared_ptr<WKSystemServiceClient>& client);
    void _handleShortcutUpdateDynamicApplicationShortcutItemsMessage(
        const std::shared_ptr<WKSystemServiceMessage>& message,
        const std::shared_ptr<WKSystemServiceClient>& client);

    std::weak_ptr<KSApplicationServerRoadlinkDelegate> _roadlinkDelegate;
    std::weak_ptr<KSApplicationServerAmbrelDelegate> _ambrelDelegate;
    std::weak_ptr<KSApplicationServerRemovabilityDelegate> _removabilityDelegate;
    std::weak_ptr<KSApplicationServerShortcutDelegate> _shortcutDelegate;
};
