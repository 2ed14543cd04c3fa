#pragma once

#include "foundation/Object.h"

#include <memory>

// The pull-down notification centre. For now it only answers whether it is
// on screen; nothing presents it yet. A registry singleton; main thread.
class KSNotificationCenterController final : public Object {
public:
    static std::shared_ptr<KSNotificationCenterController> sharedInstance();
    static std::shared_ptr<KSNotificationCenterController> sharedInstanceIfExists();

    bool isVisible() const { return _visible; }
    // Kept by the presentation.
    void _setVisible(bool visible) { _visible = visible; }

private:
    bool _visible = false;
};
