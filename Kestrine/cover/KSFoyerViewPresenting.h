#pragma once

#include "cover/KSFoyerViewControlling.h"
#include "workspace/KSFoyerActionHandling.h"

#include <functional>
#include <memory>

class KSFoyerAppearance;
class KSFoyerBehavior;
class KSFoyerPresentation;
class SWAnimationSettings;

// A controller that shows other cover controllers: their changes climb to
// it, and it passes its own on to its presenter, up to the cover's root.
class KSFoyerViewPresenting : public virtual KSFoyerViewControlling, public virtual KSFoyerActionHandling {
public:
    using Completion = std::function<void()>;

    // `controller` (a shown controller, or the receiver itself) changed what it publishes.
    virtual void updateBehaviorForController(const std::shared_ptr<KSFoyerViewControlling>& controller) = 0;
    virtual void updateAppearanceForController(const std::shared_ptr<KSFoyerViewControlling>& controller) = 0;
    // `completion` runs once the change has been applied at the top; never
    // when a presenter on the way finds nothing changed.
    virtual void updateAppearanceForControllerWithAnimationSettingsCompletion(
        const std::shared_ptr<KSFoyerViewControlling>& controller,
        std::shared_ptr<const SWAnimationSettings> settings, Completion completion) = 0;
    // What the cover's root combined from every participant.
    virtual std::shared_ptr<const KSFoyerAppearance> activeAppearance() const = 0;
    virtual std::shared_ptr<const KSFoyerBehavior> activeBehavior() const = 0;
    // The regions of the outside participants registered with the root.
    virtual std::shared_ptr<const KSFoyerPresentation> externalPresentation() const = 0;
};
