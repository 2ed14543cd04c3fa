#pragma once

#include "graphics/InterfaceOrientation.h"

#include <memory>

class KSAlert;
class SWUIAnimationFactory;

// What a full-screen alert asks of the one that shows it: its alert manager.
// The rotation defaults are asked for a particular alert or, with nullptr,
// for none. Main thread only.
class KSAlertDelegate {
public:
    virtual ~KSAlertDelegate() = default;

    virtual void alertRequestsBackgroundStyleChangeWithAnimationFactory(
        const std::shared_ptr<KSAlert>& alert, const std::shared_ptr<SWUIAnimationFactory>& factory) = 0;
    virtual void alertDidChangeOrientationEventsEnabled(const std::shared_ptr<KSAlert>& alert) = 0;
    virtual void alertDidChangeOccluding(const std::shared_ptr<KSAlert>& alert) = 0;
    virtual void alertWillDismiss(const std::shared_ptr<KSAlert>& alert) = 0;
    virtual void alertIsReadyToBeDeactivated(const std::shared_ptr<KSAlert>& alert) = 0;
    virtual void alertIsReadyToBeRemovedFromView(const std::shared_ptr<KSAlert>& alert) = 0;
    virtual void alertWantsToForceWallpaperTunnelUpdate(const std::shared_ptr<KSAlert>& alert) = 0;
    virtual bool defaultShouldAutorotateForAlert(const KSAlert* alert) const = 0;
    virtual TKInterfaceOrientation
    defaultInterfaceOrientationForPresentationOfAlert(const KSAlert* alert) const = 0;
    virtual TKInterfaceOrientationMask
    defaultSupportedInterfaceOrientationsForAlert(const KSAlert* alert) const = 0;
    virtual void alertDidChangeFaceContactExpectation(const std::shared_ptr<KSAlert>& alert,
                                                      bool expectsFaceContact) = 0;
};
