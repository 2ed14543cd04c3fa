#pragma once

#include "toolkit/TKViewController.h"

#include <memory>
#include <string>
#include <vector>

class TKLabel;
class TKView;

// The sheet that offers what may be done with some items (a page's address,
// a text): a panel at the foot of a dimmed screen naming them. The simulated
// device has nowhere to send them, so the sheet only shows them; a tap on
// the dimmed screen dismisses it. Presented as any view controller.
// Main-thread only; make it with std::make_shared.
class TKActivityViewController : public TKViewController {
public:
    static constexpr double kPanelHeight = 160;

    explicit TKActivityViewController(std::vector<std::string> activityItems);

    const std::vector<std::string>& activityItems() const { return _activityItems; }
    const std::shared_ptr<TKView>& _panelView() const { return _panel; }

    void loadView() override;
    void viewDidLayoutSubviews() override;

private:
    std::vector<std::string> _activityItems;
    std::shared_ptr<TKView> _panel;
    std::shared_ptr<TKLabel> _titleLabel;
    std::shared_ptr<TKLabel> _itemsLabel;
};
