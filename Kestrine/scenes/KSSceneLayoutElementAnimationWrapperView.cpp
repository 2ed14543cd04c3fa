/*
 * Puts an app view, and an adornment if there is one, into a turning view that is the wrapper's
 * only child. The factory builds this tree; layout then keeps the turning view at the wrapper's
 * size, and being added to a layout wrapper tells it which orientation to turn the content into.
 */
#include "scenes/KSSceneLayoutElementAnimationWrapperView.h"

#include "scenes/KSAppView.h"
#include "scenes/KSLayoutElement.h"
#include "scenes/KSLayoutElementAdornmentView.h"
#include "scenes/KSOrientationTransformWrapperView.h"
#include "scenes/KSSceneLayoutAnimationWrapperView.h"

#include "foundation/InternalInconsistencyException.h"

// The base class is initialised before the members, so the frame is read from appView before the
// pointer is moved away. A null appView gets an empty frame there, so that it reaches the
// assertion in the body.
KSSceneLayoutElementAnimationWrapperView::KSSceneLayoutElementAnimationWrapperView(
    std::shared_ptr<KSLayoutElement> layoutElement, std::shared_ptr<KSAppView> appView,
    std::shared_ptr<KSLayoutElementAdornmentView> adornmentView)
    : TKView(appView ? appView->frame() : Rect{}), _layoutElement(std::move(layoutElement)),
      _appView(std::move(appView)), _adornmentView(std::move(adornmentView)) {
    KS_PARAMETER_ASSERT(_appView != nullptr);
}

std::shared_ptr<KSSceneLayoutElementAnimationWrapperView>
KSSceneLayoutElementAnimationWrapperView::withLayoutElementAppViewAdornmentView(
    std::shared_ptr<KSLayoutElement> layoutElement, std::shared_ptr<KSAppView> appView,
    std::shared_ptr<KSLayoutElementAdornmentView> adornmentView) {
    // The constructor leaves _orientedView empty. layoutSubviews and willMoveToSuperview use it
    // unchecked, so a wrapper has to come from this factory.
    auto wrapper = std::make_shared<KSSceneLayoutElementAnimationWrapperView>(
        std::move(layoutElement), std::move(appView), std::move(adornmentView));
    // The turning view is the wrapper's only child; the adornment lies above the application.
    wrapper->_orientedView = std::make_shared<KSOrientationTransformWrapperView>(wrapper->bounds());
    wrapper->_orientedView->setContentOrientation(wrapper->_appView->orientation());
    wrapper->_orientedView->addContentView(wrapper->_appView);
    if (wrapper->_adornmentView) wrapper->_orientedView->addContentView(wrapper->_adornmentView);
    wrapper->addSubview(wrapper->_orientedView);
    return wrapper;
}

TKInterfaceOrientation KSSceneLayoutElementAnimationWrapperView::layoutOrientation() const {
    return _appView->orientation();
}

void KSSceneLayoutElementAnimationWrapperView::layoutSubviews() { _orientedView->setFrame(bounds()); }

void KSSceneLayoutElementAnimationWrapperView::willMoveToSuperview(const std::shared_ptr<TKView>& superview) {
    TKView::willMoveToSuperview(superview);
    // Inside a layout wrapper the application is turned into the wrapper's reference orientation.
    if (const auto layout = std::dynamic_pointer_cast<KSSceneLayoutAnimationWrapperView>(superview)) {
        // The orientation is read at the moment of adding, so the layout wrapper must have its
        // reference orientation before its element wrappers are added. Any other superview, or
        // none, leaves the last orientation in place.
        _orientedView->setContainerOrientation(layout->referenceOrientation());
    }
}

// Only the app view is ended; the element and the adornment are left as they are.
void KSSceneLayoutElementAnimationWrapperView::invalidate() { _appView->invalidate(); }
