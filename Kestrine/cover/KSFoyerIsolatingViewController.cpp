/*
 * Hosts one isolated cover controller and translates layout between its coordinates and this
 * container's. The constructor wires the isolated controller straight to the presenter, and the
 * base class later obtains that same controller through createViewControllerForIsolation. While
 * the two views sit in different windows, regions pass one way and presentations the other, and
 * both directions rely on _separateIsolatedWindow to decide whether a conversion is needed. The
 * presentation callbacks log each phase and make the isolated controller rebuild twice: as a
 * presentation begins, and after a dismissal has been committed.
 */
#include "cover/KSFoyerIsolatingViewController.h"

#include "cover/KSFoyerPresentation.h"
#include "cover/KSFoyerRegion.h"
#include "cover/KSFoyerViewControllerBase.h"

#include "base/KSLog.h"
#include "base/KSStateDescriptions.h"

#include "kestrinefoundation/KSFLoggingMethodProem.h"
#include "sillwork/SWDescriptionBuilder.h"

#include "foundation/InternalInconsistencyException.h"
#include "toolkit/TKLayerTransaction.h"
#include "toolkit/TKScreen.h"
#include "toolkit/TKView.h"
#include "toolkit/TKWindow.h"

namespace {

// Evaluated in the constructor's initializer list, ahead of the constructor body, so the presenter
// has to be checked here, before it is dereferenced for the base class's identifier.
std::optional<std::string>
isolationIdentifierOfPresenter(const std::shared_ptr<KSFoyerViewPresenting>& presenter) {
    KS_PARAMETER_ASSERT(presenter != nullptr);
    return presenter->foyerIdentifier();
}

std::string shortDescriptionOf(const std::shared_ptr<TKViewController>& viewController) {
    return SWDescriptionBuilder::succinctDescriptionForObject(viewController);
}

} // namespace

KSFoyerIsolatingViewController::KSFoyerIsolatingViewController(
    const std::shared_ptr<KSFoyerViewPresenting>& presenter,
    std::shared_ptr<KSFoyerViewControllerBase> isolatedViewController)
    : KSMultiplexingViewController(isolationIdentifierOfPresenter(presenter)),
      _isolatedViewController(std::move(isolatedViewController)) {
    // The member has already taken over the argument by move, so the check and the call below must
    // use _isolatedViewController; the parameter is empty by now.
    KS_PARAMETER_ASSERT(_isolatedViewController != nullptr);
    _isolatedViewController->setPresenter(presenter);
}

KSFoyerIsolatingViewController::~KSFoyerIsolatingViewController() {
    KSLogFoyer().debug("%@", KSFLoggingMethodProem(this));
}

// Null means "no conversion needed". That covers this view being unloaded or out of a window, the
// isolated view being unloaded or out of a window, and both views sharing one window. Asking
// through viewIfLoaded keeps a mere query from loading either view.
std::shared_ptr<TKCoordinateSpace> KSFoyerIsolatingViewController::_separateIsolatedWindow() const {
    const std::shared_ptr<TKView> view = viewIfLoaded();
    const std::shared_ptr<TKView> isolatedView = _isolatedViewController->viewIfLoaded();
    if (!view || !view->window() || !isolatedView) {
        return nullptr;
    }
    const std::shared_ptr<TKWindow> isolatedWindow = isolatedView->window();
    return isolatedWindow && isolatedWindow != view->window() ? isolatedWindow : nullptr;
}

std::vector<std::shared_ptr<KSFoyerRegion>>
KSFoyerIsolatingViewController::isolatedPresentationRegions() const {
    // A local copy, so the loop below can replace entries in place without altering the isolated
    // controller's own list.
    std::vector<std::shared_ptr<KSFoyerRegion>> regions = _isolatedViewController->presentationRegions();
    if (const std::shared_ptr<TKCoordinateSpace> isolatedWindow = _separateIsolatedWindow()) {
        for (std::shared_ptr<KSFoyerRegion>& region : regions) {
            // The order matters: the region is first expressed in the isolated window, then that
            // result is read as belonging to this container's view. Swapping the two spaces would
            // give the opposite mapping, which presentationForIsolatedContent uses.
            region = region->convertedRegionForCoordinateSpace(isolatedWindow)
                         ->regionReadInCoordinateSpace(viewIfLoaded());
        }
    }
    return regions;
}

std::shared_ptr<const KSFoyerPresentation> KSFoyerIsolatingViewController::presentationForIsolatedContent(
    const std::shared_ptr<const KSFoyerPresentation>& presentation) const {
    const std::shared_ptr<TKCoordinateSpace> isolatedWindow = _separateIsolatedWindow();
    // A null presentation comes back as null, and without a separate window the caller gets the
    // very same object, not a copy.
    if (!presentation || !isolatedWindow) {
        return presentation;
    }
    // The new presentation is built in the isolated window's space and receives the identifier and
    // the regions, nothing else. A further property that the isolated content needs has to be
    // copied here too.
    auto isolated = KSFoyerPresentation::presentationWithCoordinateSpace(isolatedWindow);
    isolated->setIdentifier(presentation->identifier());
    for (const std::shared_ptr<KSFoyerRegion>& region : presentation->regions()) {
        isolated->addRegion(region->convertedRegionForCoordinateSpace(viewIfLoaded())
                                ->regionReadInCoordinateSpace(isolatedWindow));
    }
    return isolated;
}

void KSFoyerIsolatingViewController::viewDidLoad() {
    const std::shared_ptr<TKView> view = this->view();
    view->setFrame(TKScreen::mainScreen()->bounds());
    view->setAutoresizingMask(TKViewAutoresizingFlexibleWidth | TKViewAutoresizingFlexibleHeight);
    view->setAutoresizesSubviews(true);
    // Called for its effect: asking for the view loads it, so it exists before the base class's
    // setup runs.
    _isolatedViewController->view();
    KSMultiplexingViewController::viewDidLoad();
}

std::shared_ptr<TKViewController> KSFoyerIsolatingViewController::createViewControllerForIsolation() {
    // Creates nothing despite the name: each call hands out the controller given to the
    // constructor, the same one the region and rebuild code works on.
    return _isolatedViewController;
}

void KSFoyerIsolatingViewController::presentationControllerWillBeginPresenting(
    const std::shared_ptr<TKViewController>& viewController) {
    KSLogFoyer().debug("ViewkitModalWillBeginPresenting: %@", shortDescriptionOf(viewController));
    // The toolkit runs its presentations without a coordinator to work
    // alongside, so the isolated content republishes at once.
    KSLogFoyer().debug("rebuilding behavior for view controller presentation");
    _isolatedViewController->rebuildEverythingForReason("ViewkitModalPresentation");
}

void KSFoyerIsolatingViewController::presentationControllerDidEndPresenting(
    const std::shared_ptr<TKViewController>& viewController) {
    KSLogFoyer().debug("ViewkitModalDidEndPresenting: %@", shortDescriptionOf(viewController));
}

void KSFoyerIsolatingViewController::presentationControllerWillBeginDismissing(
    const std::shared_ptr<TKViewController>& viewController) {
    KSLogFoyer().debug("ViewkitModalWillBeginDismissing: %@", shortDescriptionOf(viewController));
}

void KSFoyerIsolatingViewController::presentationControllerDidEndDismissing(
    const std::shared_ptr<TKViewController>& viewController) {
    KSLogFoyer().debug("ViewkitModalDidEndDismissing: %@", shortDescriptionOf(viewController));
    // The dismissed controller's views leave with the commit; republish once they are gone.
    const std::weak_ptr<KSFoyerViewControllerBase> isolated = _isolatedViewController;
    // The handler holds the isolated controller weakly and does not capture this container, so a
    // pending commit keeps neither of them alive.
    TKLayerTransaction::addCommitHandler([isolated] {
        Message(isolated, [](KSFoyerViewControllerBase& controller) {
            KSLogFoyer().debug("rebuilding behavior for view controller dismissal");
            controller.rebuildEverythingForReason("ViewkitModalDismissal");
        });
    });
}

SWDescriptionBuilder KSFoyerIsolatingViewController::succinctDescriptionBuilder() const {
    return SWDescriptionBuilder(this);
}

SWDescriptionBuilder KSFoyerIsolatingViewController::descriptionBuilderWithMultilinePrefix(
    std::string_view multilinePrefix) const {
    SWDescriptionBuilder builder = succinctDescriptionBuilder();
    builder.appendBodySectionWithNameMultilinePrefixBlock({}, multilinePrefix, [&] {
        // Read through viewIfLoaded so that writing a description to the log does not load the
        // view.
        builder.appendObjectWithNameSkipIfNil(viewIfLoaded(), "view", true);
        builder.appendStringWithName(KSAppearStateDescription(appearState()), "appearState");
        builder.appendObjectWithName(_isolatedViewController, "isolatedViewController");
    });
    return builder;
}
