#pragma once

#include "search/KSMultiplexingViewController.h"

#include "sillwork/SWDescriptionProviding.h"

#include <memory>
#include <optional>
#include <string>

class KSFoyerViewControllerBase;
class KSFoyerViewPresenting;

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
    std::shared_ptr<KSFoyerViewControllerBase> _isolatedViewController;
};
