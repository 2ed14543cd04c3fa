#pragma once

#include "graphics/InterfaceOrientation.h"
#include "toolkit/TKView.h"

#include <memory>

class KSAppView;
class KSLayoutElement;
class KSLayoutElementAdornmentView;
class KSOrientationTransformWrapperView;

// One element of a layout state, copied for an animation: a fresh app view
// of the element's application (and its adornment above it), turned from the
// application's orientation into that of the layout wrapper it is put in.
// The animation that took it calls invalidate when it is done.
class KSSceneLayoutElementAnimationWrapperView final : public TKView {
public:
    // `appView` must be set; the wrapper takes its frame.
    static std::shared_ptr<KSSceneLayoutElementAnimationWrapperView>
    withLayoutElementAppViewAdornmentView(std::shared_ptr<KSLayoutElement> layoutElement,
                                          std::shared_ptr<KSAppView> appView,
                                          std::shared_ptr<KSLayoutElementAdornmentView> adornmentView = nullptr);
    // Use withLayoutElementAppViewAdornmentView.
    KSSceneLayoutElementAnimationWrapperView(std::shared_ptr<KSLayoutElement> layoutElement,
                                             std::shared_ptr<KSAppView> appView,
                                             std::shared_ptr<KSLayoutElementAdornmentView> adornmentView);

    const std::shared_ptr<KSLayoutElement>& layoutElement() const { return _layoutElement; }
    const std::shared_ptr<KSAppView>& appView() const { return _appView; }
    const std::shared_ptr<KSLayoutElementAdornmentView>& adornmentView() const { return _adornmentView; }
    // The app view's orientation.
    TKInterfaceOrientation layoutOrientation() const;

    void layoutSubviews() override;
    void willMoveToSuperview(const std::shared_ptr<TKView>& superview) override;
    void invalidate();

private:
    std::shared_ptr<KSLayoutElement> _layoutElement;
    std::shared_ptr<KSAppView> _appView;
    std::shared_ptr<KSOrientationTransformWrapperView> _orientedView;
    std::shared_ptr<KSLayoutElementAdornmentView> _adornmentView;
};
