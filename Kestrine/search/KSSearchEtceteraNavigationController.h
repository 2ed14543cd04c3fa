#pragma once

#include "toolkit/TKNavigationController.h"

#include <memory>

class QSUISearchNavigationBar;

// Holds the shared search and today controller as its root under the search
// navigation bar. It decides when the root runs under the bar (pushed view
// controllers never do), passes separator, blur and rounded-corner requests to
// the bar, and tells the root when it has disappeared. Main thread.
class KSSearchEtceteraNavigationController final : public TKNavigationController,
                                                   public TKNavigationControllerDelegate {
public:
    // The bar comes from `makeNavigationBar`, the search navigation bar without one.
    explicit KSSearchEtceteraNavigationController(const NavigationBarFactory& makeNavigationBar = {});
    // Pushes the root (its edges not under the bar), becomes its own delegate
    // and takes the built-in transition style 1.
    static std::shared_ptr<KSSearchEtceteraNavigationController>
    withRootViewController(const std::shared_ptr<TKViewController>& rootViewController);

    // The bar, when it is the search navigation bar.
    std::shared_ptr<QSUISearchNavigationBar> searchNavigationBar() const;

    // Shown only while visible separators are allowed.
    void setSeparatorVisibleAnimated(bool visible, bool animated);
    // 0 while visible separators are not allowed.
    void setBlurProgressAnimated(double progress, bool animated);
    void setRoundedCornerVisible(bool visible);

    bool shouldUnderlapNavigationBar() const { return _shouldUnderlapNavigationBar; }
    void setShouldUnderlapNavigationBar(bool underlap);
    bool shouldAllowVisibleSeparator() const { return _shouldAllowVisibleSeparator; }
    void setShouldAllowVisibleSeparator(bool allow) { _shouldAllowVisibleSeparator = allow; }

    void viewDidDisappear(bool animated) override;

    // TKNavigationControllerDelegate
    void navigationControllerWillShowViewControllerAnimated(TKNavigationController& navigationController,
                                                            const std::shared_ptr<TKViewController>& viewController,
                                                            bool animated) override;

private:
    void _updateEdgesForExtendedLayoutForViewControllerUnderlapNavBar(
        const std::shared_ptr<TKViewController>& viewController, bool underlap);

    bool _shouldUnderlapNavigationBar = false;
    bool _shouldAllowVisibleSeparator = false;
};
