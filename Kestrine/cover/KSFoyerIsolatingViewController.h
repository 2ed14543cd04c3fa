#pragma once

#include "search/KSMultiplexingViewController.h"

#include "sillwork/SWDescriptionProviding.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

class KSFoyerPresentation;
class KSFoyerRegion;
class KSFoyerViewControllerBase;
class KSFoyerViewPresenting;
class TKCoordinateSpace;

// Shows one cover controller isolated for the controller that presents it:
// a multiplexing container whose isolation identifier is the presenter's
// participant identifier. The isolated controller's presenter is that
// presenter, not this container, so its updates go straight to it. When
// content inside the isolated controller is presented or dismissed the
// toolkit's way, the isolated controller republishes its records.
class KSFoyerIsolatingViewController final : public KSMultiplexingViewController,
                                             public SWDescriptionProviding {
public:
    // Both must be present.
    KSFoyerIsolatingViewController(const std::shared_ptr<KSFoyerViewPresenting>& presenter,
                                   std::shared_ptr<KSFoyerViewControllerBase> isolatedViewController);
    ~KSFoyerIsolatingViewController() override;

    const std::shared_ptr<KSFoyerViewControllerBase>& isolatedViewController() const {
        return _isolatedViewController;
    }

    // The isolated controller draws in a window of its own, which this
    // container's view shows in its place; a region crosses between the two
    // by its extent. The isolated controller's regions, in this container's
    // view, and `presentation`, in the isolated controller's window (both as
    // they are while either side is out of a window, or both share one).
    std::vector<std::shared_ptr<KSFoyerRegion>> isolatedPresentationRegions() const;
    std::shared_ptr<const KSFoyerPresentation>
    presentationForIsolatedContent(const std::shared_ptr<const KSFoyerPresentation>& presentation) const;

    void viewDidLoad() override;
    std::shared_ptr<TKViewController> createViewControllerForIsolation() override;
    bool wantsToShareTouches() const override { return false; }

    void presentationControllerWillBeginPresenting(
        const std::shared_ptr<TKViewController>& viewController) override;
    void
    presentationControllerDidEndPresenting(const std::shared_ptr<TKViewController>& viewController) override;
    void presentationControllerWillBeginDismissing(
        const std::shared_ptr<TKViewController>& viewController) override;
    void
    presentationControllerDidEndDismissing(const std::shared_ptr<TKViewController>& viewController) override;

    std::string description() const override { return descriptionWithMultilinePrefix({}); }
    SWDescriptionBuilder succinctDescriptionBuilder() const override;
    SWDescriptionBuilder
    descriptionBuilderWithMultilinePrefix(std::string_view multilinePrefix) const override;

private:
    // The isolated controller's window when it is not this container's.
    std::shared_ptr<TKCoordinateSpace> _separateIsolatedWindow() const;

    std::shared_ptr<KSFoyerViewControllerBase> _isolatedViewController;
};
