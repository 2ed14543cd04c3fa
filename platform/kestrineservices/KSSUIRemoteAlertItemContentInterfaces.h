#pragma once

#include "graphics/Geometry.h"

#include <functional>

// The remote content of an alert item: the host learns from the service the
// size its content wants, and the service may tell the host of a new one.
class KSSUIRemoteAlertItemContentHostInterface {
public:
    virtual ~KSSUIRemoteAlertItemContentHostInterface() = default;
    virtual void setPreferredContentSize(const Size& size) = 0;
};

class KSSUIRemoteAlertItemContentServiceInterface {
public:
    virtual ~KSSUIRemoteAlertItemContentServiceInterface() = default;
    virtual void getPreferredContentSizeWithReplyBlock(std::function<void(const Size& size)> reply) = 0;
};
