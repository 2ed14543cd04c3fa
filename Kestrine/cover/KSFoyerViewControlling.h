#pragma once

#include "cover/KSFoyerAppearanceProviding.h"
#include "cover/KSFoyerPresentationProviding.h"
#include "workspace/KSFoyerBehaviorProviding.h"
#include "workspace/KSFoyerEventHandling.h"
#include "workspace/KSFoyerParticipating.h"

#include <cstdint>
#include <memory>

class KSFoyerViewPresenting;

// A controller of cover content: a participant that publishes appearance,
// behaviour and presentation, takes events, and is shown by a presenter.
class KSFoyerViewControlling : public virtual KSFoyerAppearanceProviding,
                               public virtual KSFoyerBehaviorProviding,
                               public virtual KSFoyerPresentationProviding,
                               public virtual KSFoyerEventHandling,
                               public virtual KSFoyerParticipating {
public:
    virtual std::shared_ptr<KSFoyerViewPresenting> presenter() const = 0;
    // Held weakly.
    virtual void setPresenter(const std::shared_ptr<KSFoyerViewPresenting>& presenter) = 0;
    // How a presenter may show the controller.
    virtual std::int64_t presentationStyle() const = 0;
    // 2 covers whatever lies behind the controller in a presentation container.
    virtual std::int64_t presentationType() const = 0;
    // 1: the controller runs its own transition in and out.
    virtual std::int64_t presentationTransition() const = 0;
    // Higher stands in front in a presentation container.
    virtual std::int64_t presentationPriority() const = 0;
    virtual std::int64_t presentationAltitude() const = 0;
};
