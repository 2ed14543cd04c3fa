#pragma once

#include "foundation/Object.h"

#include <functional>
#include <memory>

class KSIcon;
class KSWorkspaceTransitionRequest;

// The home-screen controller. Made on first use; main thread only.
class KSIconController final : public Object {
public:
    static std::shared_ptr<KSIconController> sharedInstance();
    static std::shared_ptr<KSIconController> sharedInstanceIfExists();

    KSIconController() = default;

    // Another process changed the stored icon state: it is read again.
    void noteIconStateChangedExternally();

    // Expands the icon: a folder icon's folder opens. So far without
    // animation or navigation; the completion (may be empty) is called once
    // the icon is expanded.
    void pushExpandedIconWithTransitionRequestAnimatedCompletion(
        const std::shared_ptr<KSIcon>& icon, const std::shared_ptr<KSWorkspaceTransitionRequest>& request,
        bool animated, const std::function<void()>& completion);
    // Collapses the expanded icon (an open folder closes); the completion (may
    // be empty) is called once nothing is expanded.
    void popExpandedIconWithTransitionRequestAnimatedCompletion(
        const std::shared_ptr<KSWorkspaceTransitionRequest>& request, bool animated,
        const std::function<void()>& completion);

private:
    std::shared_ptr<KSIcon> _expandedIcon;
};
