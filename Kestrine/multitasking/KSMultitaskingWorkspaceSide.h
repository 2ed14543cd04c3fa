/*
 * Declares the object through which the workspace reaches multitasking by way of an abstract
 * provider, so that workspace code need not include multitasking's own headers.
 */
#pragma once

#include "workspace/KSMultitaskingWorkspaceProvider.h"

class KSShellServices;

// Multitasking's side of the workspace: its switch animations, the auto
// picture-in-picture transaction, the side switcher's grabber and the
// picture-in-picture controller the services hold.
class KSMultitaskingWorkspaceSide final : public KSMultitaskingWorkspaceProvider {
public:
    // Keeps a reference to the services, not a copy, so they must outlive this object.
    explicit KSMultitaskingWorkspaceSide(KSShellServices& services) : _services(services) {}

    std::shared_ptr<KSUIAnimationController> makeDosidoAnimation(std::shared_ptr<KSWorkspaceTransitionRequest> request,
                                                                 std::uint64_t direction,
                                                                 bool fromAppWantsLiveContent) override;
    std::shared_ptr<KSUIAnimationController>
    makeDismissSideSwitcherAnimation(std::shared_ptr<KSWorkspaceTransitionRequest> request) override;
    std::shared_ptr<KSAutoPiPTransaction>
    makeAutoPiPTransaction(std::shared_ptr<KSWorkspaceTransitionRequest> request) override;
    std::shared_ptr<const TKColor> grabberColor(std::int64_t style, bool pressed) const override;
    std::int64_t grabberBlendMode(std::int64_t style, bool pressed) const override;
    bool isPictureInPictureWindowVisible() const override;
    void applyPictureInPictureInsets(const EdgeInsets& insets, KSPIPInsetsSource source, double duration) override;

private:
    // The picture-in-picture controller is looked up through this at each call and not stored
    // here, so a controller created or replaced later is still found.
    KSShellServices& _services;
};
