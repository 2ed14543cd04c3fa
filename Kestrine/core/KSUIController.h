#pragma once

#include "foundation/Object.h"
#include "icons/KSIcon.h"

#include <memory>

class KSApplication;
class KSLeafIcon;

// The shell's UI root controller. So far it carries the activation of an
// application from one of its icons. Made on first use; main thread only.
class KSUIController final : public Object {
public:
    static std::shared_ptr<KSUIController> sharedInstance();
    static std::shared_ptr<KSUIController> sharedInstanceIfExists();

    // Starts the application for a launch from `icon` at `location`, with
    // the activation settings it carries (logged). An application the device
    // cannot run is logged and left alone.
    void activateApplicationFromIconLocation(const std::shared_ptr<KSApplication>& application,
                                             const KSLeafIcon& icon, KSIconLocation location);
};
