#pragma once

#include "notifications/KSNotificationSeparatorView.h"

// The hairline above a banner's pull-down area: light grey when blended over
// the backdrop (mode 1), else the notification separator's colour.
class KSBannerContextViewSeparator final : public KSNotificationSeparatorView {
public:
    using KSNotificationSeparatorView::KSNotificationSeparatorView;

    static std::shared_ptr<KSBannerContextViewSeparator> separatorForCurrentState();

    std::shared_ptr<const TKColor> color() const override;
};
