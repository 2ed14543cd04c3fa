#pragma once

#include <memory>

class KSIcon;

// Hears what changes in how an icon looks or behaves. Every operation is optional.
class KSIconObserver {
public:
    virtual ~KSIconObserver() = default;

    virtual void iconImageDidUpdate(const std::shared_ptr<KSIcon>&) {}
    virtual void iconAccessoriesDidUpdate(const std::shared_ptr<KSIcon>&) {}
    virtual void iconLaunchEnabledDidChange(const std::shared_ptr<KSIcon>&) {}
};
