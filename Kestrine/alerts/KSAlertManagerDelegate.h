#pragma once

#include "graphics/Geometry.h"
#include "graphics/InterfaceOrientation.h"

#include <memory>
#include <optional>

class KSAlert;
class KSAlertManager;
class KSAlertWindow;
class TKScreen;
class WKScene;

// Supplies an alert manager with its scene's frame and level and, where it
// answers them (a value rather than std::nullopt or nullptr), the window,
// the rotation defaults and whether a dismissed alert is deactivated at once.
// The rotation defaults are asked for a particular alert or, with nullptr,
// for none. Main thread only.
class KSAlertManagerDelegate {
public:
    virtual ~KSAlertManagerDelegate() = default;

    virtual Rect sceneFrameForAlerts(const std::shared_ptr<TKScreen>& screen) const = 0;
    virtual double sceneLevelForAlerts() const = 0;

    virtual std::optional<bool>
    alertManagerShouldDeactivateDismissedAlert(const std::shared_ptr<KSAlertManager>& /*manager*/,
                                               const std::shared_ptr<KSAlert>& /*alert*/) {
        return std::nullopt;
    }
    virtual std::shared_ptr<KSAlertWindow>
    alertManagerNewAlertWindowForScene(const std::shared_ptr<KSAlertManager>& /*manager*/,
                                       const std::shared_ptr<WKScene>& /*scene*/) {
        return nullptr;
    }
    virtual std::optional<bool> alertManagerDefaultShouldAutorotateForAlert(const KSAlertManager& /*manager*/,
                                                                            const KSAlert* /*alert*/) const {
        return std::nullopt;
    }
    virtual std::optional<TKInterfaceOrientation>
    alertManagerDefaultInterfaceOrientationForPresentationOfAlert(const KSAlertManager& /*manager*/,
                                                                  const KSAlert* /*alert*/) const {
        return std::nullopt;
    }
    virtual std::optional<TKInterfaceOrientationMask>
    alertManagerDefaultSupportedInterfaceOrientationsForAlert(const KSAlertManager& /*manager*/,
                                                              const KSAlert* /*alert*/) const {
        return std::nullopt;
    }
};
