#pragma once

#include "cover/KSFoyerViewControllerBase.h"

#include "kestrineuiservices/CNMonogrammer.h"

#include <memory>

class KSFoyerUserPictureView;

// The signed-in user's picture on the main page of a shared device. It
// covers what lies behind it, keeps the background plain and holds
// notifications back while it shows. Main thread only.
class KSFoyerUserPictureViewController : public KSFoyerViewControllerBase {
public:
    // Whether the device is set up for several users.
    static bool isUserPictureSupported();

    KSFoyerUserPictureViewController();

    const CNContact& user() const { return _user; }
    std::shared_ptr<KSFoyerUserPictureView> userPictureView();

    ViewClass viewClass() const override;
    std::int64_t presentationStyle() const override { return 1; }
    std::int64_t presentationType() const override { return 2; }
    std::int64_t presentationPriority() const override { return 1; }
    void aggregateAppearance(KSFoyerAppearance& appearance) override;
    void aggregateBehavior(KSFoyerBehavior& behavior) override;
    bool handleEvent(const std::shared_ptr<const KSFoyerEvent>& event) override;

    void viewDidLoad() override;
    void viewWillTransitionToSizeWithTransitionCoordinator(
        const Size& size, const std::shared_ptr<TKViewControllerTransitionCoordinator>& coordinator) override;

private:
    CNContact _user;
};
