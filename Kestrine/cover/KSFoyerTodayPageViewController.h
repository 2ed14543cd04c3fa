#pragma once

#include "cover/KSFoyerPageViewBase.h"
#include "cover/KSFoyerPageViewController.h"
#include "cover/KSFoyerTodayViewController.h"

#include <memory>

// The view of the today page: it holds the today host's view over its whole bounds.
class KSFoyerTodayPageView : public KSFoyerPageViewBase {
public:
    using KSFoyerPageViewBase::KSFoyerPageViewBase;

    const std::shared_ptr<TKView>& navigationControllerView() const { return _navigationControllerView; }
    // A different view replaces the one held before.
    void setNavigationControllerView(const std::shared_ptr<TKView>& view);
    void layoutSubviews() override;

private:
    std::shared_ptr<TKView> _navigationControllerView;
};

// The cover page of widgets and search: it hosts the shared search and
// today controller through its today host, takes on the host's appearance
// and behaviour, and registers the widget lists as its content regions.
// It is shown unless the active behaviour restricts the today centre.
// Main thread only.
class KSFoyerTodayPageViewController : public KSFoyerPageViewController,
                                       public KSFoyerTodayViewControllerDelegate {
public:
    // Makes the host, whose page and delegate the page is, and listens for
    // the widget list's content changes.
    static std::shared_ptr<KSFoyerTodayPageViewController> make();
    KSFoyerTodayPageViewController();
    ~KSFoyerTodayPageViewController() override;

    const std::shared_ptr<KSFoyerTodayViewController>& todayViewController() const {
        return _todayViewController;
    }
    void setTodayViewController(std::shared_ptr<KSFoyerTodayViewController> controller) {
        _todayViewController = std::move(controller);
    }

    bool isAvailableForConfiguration() const override { return true; }
    KSFoyerCapability requiredCapabilities() const override { return KSFoyerCapabilityTodayCenter; }
    std::optional<std::string> displayLayoutElementIdentifier() const override;
    ViewClass viewClass() const override;

    void aggregateAppearance(KSFoyerAppearance& appearance) override;
    void aggregateBehavior(KSFoyerBehavior& behavior) override;
    bool handleEvent(const std::shared_ptr<const KSFoyerEvent>& event) override;
    bool wouldHandleButtonEvent(const std::shared_ptr<const KSFoyerEvent>& event) const override;

    // KSFoyerTodayViewControllerDelegate: the lists become the page's content regions.
    void foyerTodayViewControllerContentViewsDidChange(
        KSFoyerTodayViewController& controller,
        const std::vector<std::shared_ptr<TKScrollView>>& contentViews) override;

    void viewDidLoad() override;

private:
    std::shared_ptr<KSFoyerTodayViewController> _todayViewController;
};
