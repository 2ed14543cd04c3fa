#pragma once

#include "workspace/KSPIPInsetsSource.h"
#include "workspace/KSWorkspaceTransaction.h"

#include "graphics/Geometry.h"

#include <cstdint>
#include <memory>

class KSUIAnimationController;
class KSWorkspaceEntity;
class TKColor;

// The transaction that moves a leaving application into picture in
// picture as the workspace holds it. What it does is settled as it is made:
// whether it has an application to move, and whether the picture fades in
// (after the switch) rather than going with it.
class KSAutoPiPTransaction : public KSWorkspaceTransaction {
public:
    using KSWorkspaceTransaction::KSWorkspaceTransaction;

    // What leaves the screen playing, to float; nullptr for nothing.
    virtual const std::shared_ptr<KSWorkspaceEntity>& entityToPiP() const = 0;
    virtual bool hasEntityToPiP() const = 0;
    virtual bool fadesIn() const = 0;
};

// Multitasking as the workspace and its scenes reach it: the switch
// animations between applications, the side switcher's way out and its
// grabber's look, picture in picture. Multitasking implements it
// (`KSMultitaskingWorkspaceSide`); the locator hands it to the workspace as
// it makes it. Main queue only.
class KSMultitaskingWorkspaceProvider {
public:
    virtual ~KSMultitaskingWorkspaceProvider() = default;

    // The side-by-side swap of two applications; `direction` 0 leaves the
    // animation's own, 1 and 2 are the breadcrumb's way and its reverse.
    virtual std::shared_ptr<KSUIAnimationController>
    makeDosidoAnimation(std::shared_ptr<KSWorkspaceTransitionRequest> request, std::uint64_t direction,
                        bool fromAppWantsLiveContent) = 0;
    // The pinned side switcher shrinking away.
    virtual std::shared_ptr<KSUIAnimationController>
    makeDismissSideSwitcherAnimation(std::shared_ptr<KSWorkspaceTransitionRequest> request) = 0;
    virtual std::shared_ptr<KSAutoPiPTransaction>
    makeAutoPiPTransaction(std::shared_ptr<KSWorkspaceTransitionRequest> request) = 0;

    // The side switcher's grabber in a style, pressed or not.
    virtual std::shared_ptr<const TKColor> grabberColor(std::int64_t style, bool pressed) const = 0;
    virtual std::int64_t grabberBlendMode(std::int64_t style, bool pressed) const = 0;

    // Picture in picture: its window showing, and the insets a source
    // reports (nothing where the device has none).
    virtual bool isPictureInPictureWindowVisible() const = 0;
    virtual void applyPictureInPictureInsets(const EdgeInsets& insets, KSPIPInsetsSource source,
                                             double duration) = 0;
};
