#pragma once

#include "toolkit/TKViewController.h"

#include <memory>
#include <string>
#include <vector>

class KSBannerButtonView;
class KSBannerButtonViewController;
class TKButton;
class TKControl;

class KSBannerButtonViewControllerDelegate {
public:
    virtual ~KSBannerButtonViewControllerDelegate() = default;

    // `index` is the button's place in title order.
    virtual void buttonViewControllerDidSelectButtonAtIndex(KSBannerButtonViewController& controller,
                                                            std::size_t index) = 0;
};

// The action buttons of a pulled-down banner: one vibrant button per action
// title, in a KSBannerButtonView, reporting the pressed button's index.
// Main thread only.
class KSBannerButtonViewController final : public TKViewController {
public:
    KSBannerButtonViewController() = default;

    std::shared_ptr<KSBannerButtonViewControllerDelegate> delegate() const { return _delegate.lock(); }
    void setDelegate(const std::shared_ptr<KSBannerButtonViewControllerDelegate>& delegate) { _delegate = delegate; }
    void setButtonTitles(const std::vector<std::string>& titles);
    const std::vector<std::shared_ptr<TKButton>>& buttons() const { return _buttons; }
    // The row's fitting size for the main screen's width.
    Size preferredContentSize();
    std::shared_ptr<KSBannerButtonView> buttonView();

    void loadView() override;

private:
    std::shared_ptr<TKButton> _buttonForActionTitle(const std::string& title);
    void _buttonPressed(const TKControl& button);

    std::vector<std::shared_ptr<TKButton>> _buttons;
    std::weak_ptr<KSBannerButtonViewControllerDelegate> _delegate;
};
