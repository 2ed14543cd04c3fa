#pragma once

#include "scenes/KSLayoutElementContainerView.h"

#include "toolkit/TKViewController.h"

#include <functional>
#include <memory>
#include <string>
#include <string_view>

class KSLayoutElement;
class KSLayoutElementViewController;
class KSLayoutState;
class KSSDisplayLayoutElement;
class KSWorkspaceEntity;
class WKDisplayLayoutElement;
class WKSDisplay;

// The scene-layout view controller that holds an element view controller.
class KSLayoutElementViewControllerDelegate {
public:
    virtual ~KSLayoutElementViewControllerDelegate() = default;

    // The user tapped or swiped the element's dimming view.
    virtual void
    handleDimmingViewTapForLayoutElementViewController(KSLayoutElementViewController& controller) = 0;
    // Whether a swipe starting at `location` (in the container view) may act on the dimming view.
    virtual bool shouldAllowSwipeInDimmingViewAtStartLocationForLayoutElementViewController(
        const Point& location, KSLayoutElementViewController& controller) = 0;
    // Fills in the published element's role, reference frame and level.
    virtual void
    layoutElementViewControllerConfigureDisplayLayoutElement(KSLayoutElementViewController& controller,
                                                             KSSDisplayLayoutElement& element) = 0;
    // An application's scene moved to another level: the element views may
    // need stacking again.
    virtual void appContainerViewControllerPreferredLayoutLevelDidChange(KSLayoutElementViewController&) {}
};

// Shows one layout element on a display in a container view, and publishes
// it to the display's layout while it is visible (when a subclass made a
// display-layout element). The scene-layout view controller makes one per
// element of the current layout, of the class the element names, configures
// it, drives its visibility transitions and pools it for reuse.
// Main thread only.
class KSLayoutElementViewController : public TKViewController, public KSLayoutElementContainerViewDelegate {
public:
    using Factory =
        std::function<std::shared_ptr<KSLayoutElementViewController>(std::shared_ptr<WKSDisplay>)>;

    // The class name layout elements give for this class.
    static constexpr std::string_view kClassName = "KSLayoutElementViewController";
    // Makes element view controllers by the class name their elements give.
    static void registerClass(std::string className, Factory factory);
    // nullptr for a name no class was registered under.
    static Factory factoryForClass(std::string_view className);

    explicit KSLayoutElementViewController(std::shared_ptr<WKSDisplay> display);
    ~KSLayoutElementViewController() override;

    // The name of the class, the key of the reuse pool.
    std::string className() const override { return std::string(kClassName); }

    const std::shared_ptr<WKSDisplay>& display() const { return _display; }
    const std::shared_ptr<KSLayoutElement>& layoutElement() const { return _layoutElement; }
    const std::shared_ptr<KSLayoutState>& layoutState() const { return _layoutState; }
    std::shared_ptr<KSLayoutElementViewControllerDelegate> delegate() const { return _delegate.lock(); }
    void setDelegate(const std::shared_ptr<KSLayoutElementViewControllerDelegate>& delegate) {
        _delegate = delegate;
    }

    void loadView() override;
    void viewDidLoad() override;
    // The view, typed.
    std::shared_ptr<KSLayoutElementContainerView> containerView();

    // Keeps the element and the layout; the entity is for subclasses.
    virtual void configureWithEntityForElementLayoutState(const std::shared_ptr<KSWorkspaceEntity>& entity,
                                                          const std::shared_ptr<KSLayoutElement>& element,
                                                          const std::shared_ptr<KSLayoutState>& layoutState);
    virtual bool supportsReuse() const { return true; }
    // Clears the delegate and the element, withdraws and drops the published element.
    virtual void prepareForReuse();
    // -1 for a breadcrumb, 1 for a side element, else 0.
    double preferredLayoutLevel() const;
    void invalidate();
    virtual void willBeginTransitionToVisible(bool visible);
    virtual void didEndTransitionToVisible(bool visible);
    void setWantsPinResizeGrabber(bool wants);

    const std::shared_ptr<WKDisplayLayoutElement>& displayLayoutElement() const {
        return _displayLayoutElement;
    }
    // Published while visible with the values the delegate gives; withdrawn otherwise.
    void _updateDisplayLayoutElementToVisible(bool visible);

    void handleReturnActionForLayoutElementContainingView(KSLayoutElementContainerView& view) override;
    bool shouldAllowSwipeInDimmingViewAtStartLocationInLayoutElementContainingView(
        const Point& location, KSLayoutElementContainerView& view) override;
    std::shared_ptr<KSLayoutState>
    layoutStateForLayoutElementContainingView(KSLayoutElementContainerView& view) override;

protected:
    // The view loadView sets up: a container of the class's kind, of zero size.
    virtual std::shared_ptr<KSLayoutElementContainerView> _newContainerView() const;
    // A subclass that publishes its element makes it, once.
    void _setDisplayLayoutElement(std::shared_ptr<WKDisplayLayoutElement> element) {
        _displayLayoutElement = std::move(element);
    }

private:
    const std::shared_ptr<WKSDisplay> _display;
    std::shared_ptr<KSLayoutElement> _layoutElement;
    std::shared_ptr<KSLayoutState> _layoutState;
    std::weak_ptr<KSLayoutElementViewControllerDelegate> _delegate;
    std::shared_ptr<WKDisplayLayoutElement> _displayLayoutElement;
};
