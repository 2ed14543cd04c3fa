#pragma once

#include "toolkit/TKView.h"

#include <memory>
#include <string>

class KWSBarButton;
class TKLabel;

// The bar above the settings controller's pages: the title of the page shown,
// a back button on the left while there is a page to go back to, and the
// dismiss button, when there is one, on the right.
class KWSNavigationBar : public TKView {
public:
    static constexpr double kHeight = 44;

    KWSNavigationBar();

    // Made and added on first use.
    const std::shared_ptr<TKLabel>& titleLabel();
    void setTitle(const std::string& title);

    // nullptr removes the button.
    const std::shared_ptr<KWSBarButton>& backButton() const { return _backButton; }
    void setBackButton(std::shared_ptr<KWSBarButton> button);
    const std::shared_ptr<KWSBarButton>& dismissButton() const { return _dismissButton; }
    void setDismissButton(std::shared_ptr<KWSBarButton> button);

    void layoutSubviews() override;

private:
    void _replaceButton(std::shared_ptr<KWSBarButton>& slot, std::shared_ptr<KWSBarButton> button);

    std::shared_ptr<TKLabel> _titleLabel;
    std::shared_ptr<KWSBarButton> _backButton;
    std::shared_ptr<KWSBarButton> _dismissButton;
};
