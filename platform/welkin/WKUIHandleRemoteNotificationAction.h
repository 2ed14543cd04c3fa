#pragma once

#include "welkin/WKSAction.h"

#include "foundation/Value.h"

#include <utility>

// The host hands an application a remote notification's payload. Made with a
// response handler when the host waits for the application to have fetched
// what the notification announced (a WKUIFetchContentInBackgroundActionResponse).
class WKUIHandleRemoteNotificationAction final : public WKSAction {
public:
    explicit WKUIHandleRemoteNotificationAction(Value payload) : _payload(std::move(payload)) {}
    WKUIHandleRemoteNotificationAction(Value payload, ResponseHandler responseHandler)
        : WKSAction(std::move(responseHandler)), _payload(std::move(payload)) {}

    const Value& payload() const { return _payload; }

private:
    const Value _payload;
};
