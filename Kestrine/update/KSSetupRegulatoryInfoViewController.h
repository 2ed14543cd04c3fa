#pragma once

#include "toolkit/TKViewController.h"

#include <memory>

class TKLabel;
class TKScrollView;

// The device's regulatory information, shown on the setup cover from its
// information button: a scroll view below the status bar, as high as the
// screen less the status bar and the notification list's bottom inset,
// with 24 points of content inset above and below. Main thread.
class KSSetupRegulatoryInfoViewController final : public TKViewController {
public:
    static constexpr double kVerticalContentInset = 24.0;

    KSSetupRegulatoryInfoViewController() = default;

    const std::shared_ptr<TKScrollView>& scrollView() const { return _scrollView; }

    void loadView() override;
    void viewDidLayoutSubviews() override;

private:
    std::shared_ptr<TKScrollView> _scrollView;
    std::shared_ptr<TKLabel> _informationLabel;
};
