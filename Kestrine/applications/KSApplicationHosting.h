#pragma once

#include "graphics/InterfaceOrientation.h"

#include <memory>

class KSApplication;

// Something on the lock screen that may show an application without unlocking.
class KSApplicationHosting {
public:
    virtual ~KSApplicationHosting() = default;

    virtual bool canHostAnApp() const = 0;
    virtual bool isHostingAnApp() const = 0;
    virtual std::shared_ptr<KSApplication> hostedApp() const = 0;
    virtual void hostedAppWillRotateToInterfaceOrientation(TKInterfaceOrientation orientation) = 0;
};
