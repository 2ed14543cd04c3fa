#pragma once

#include "cover/KSFoyerModalViewControllerBase.h"

#include <memory>
#include <string>

class SWTimer;

// The card shown while passcode entry is blocked after too many wrong
// passcodes: that the device is disabled and how long for, following the
// block while the card is on screen, with the emergency button on a phone;
// the cover cannot be unlocked meanwhile.
class KSFoyerDeviceBlockViewController final : public KSFoyerModalViewControllerBase {
public:
    static constexpr std::int64_t kPresentationPriority = 570;

    ~KSFoyerDeviceBlockViewController() override;

    std::int64_t presentationPriority() const override { return kPresentationPriority; }
    void aggregateBehavior(KSFoyerBehavior& behavior) override;
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewDidDisappear(bool animated) override;
    // The emergency dialer.
    void handleSecondaryActionForView(KSFoyerModalView& view) override;

    // The texts for the lock-out controller's block now.
    static std::string titleText();
    static std::string subtitleText();
    bool isUpdatingText() const;

private:
    static bool _isTablet();
    void _updateText();

    std::shared_ptr<SWTimer> _blockTimer;
};
