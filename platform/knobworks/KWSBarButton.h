#pragma once

#include "toolkit/TKControl.h"

#include <functional>
#include <memory>
#include <string>

class TKLabel;

// A titled button of the settings controller's navigation bar ("Done", "Back"),
// running its action when tapped (touch up inside).
class KWSBarButton : public TKControl {
public:
    static constexpr double kHorizontalPadding = 8;

    // `action` must be callable.
    static std::shared_ptr<KWSBarButton> buttonWithTitleAction(std::string title,
                                                               std::function<void()> action);
    KWSBarButton(std::string title, std::function<void()> action);

    const std::string& title() const { return _title; }
    // Added on first use.
    const std::shared_ptr<TKLabel>& titleLabel();
    // Runs the action, as a tap does.
    void performAction();

    Size sizeThatFits(const Size& size) const override;
    void layoutSubviews() override;

private:
    std::string _title;
    std::shared_ptr<TKLabel> _titleLabel;
    std::function<void()> _action;
};
