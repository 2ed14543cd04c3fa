#pragma once

#include "icons/KSApplicationIcon.h"

// The clock application's icon, shown by the live clock image view wherever
// it appears (the car display too) unless the icon preferences switch live
// icons off.
class KSClockApplicationIcon final : public KSApplicationIcon {
public:
    static std::shared_ptr<KSClockApplicationIcon>
    withApplication(const std::shared_ptr<KSApplication>& application);

    KSViewClass iconImageViewClassForLocation(KSIconLocation location) const override;

private:
    friend class KSApplicationIcon;
    using KSApplicationIcon::KSApplicationIcon;
    std::shared_ptr<KSApplicationIcon>
    _copyWithApplication(const std::shared_ptr<KSApplication>& application) const override {
        return withApplication(application);
    }
};
