#pragma once

#include "toolkit/TKViewController.h"

#include <memory>

class KSUILegibilityLabel;

// The legal notice under slide to unlock on internal installs, while the
// lock-screen default asks for it; refreshed when its view loads and each
// time it is given a parent. Main thread.
class KSLockScreenStatusTextViewController final : public TKViewController {
public:
    KSLockScreenStatusTextViewController();

    const std::shared_ptr<KSUILegibilityLabel>& statusTextView() const { return _textLabel; }
    void updateTextView();

    void loadView() override;
    void didMoveToParentViewController(const std::shared_ptr<TKViewController>& parent) override;

private:
    std::shared_ptr<KSUILegibilityLabel> _textLabel;
};
