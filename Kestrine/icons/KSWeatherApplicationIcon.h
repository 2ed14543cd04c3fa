#pragma once

#include "icons/KSApplicationIcon.h"

// The weather application's icon, whose image follows the locale (its units).
class KSWeatherApplicationIcon final : public KSApplicationIcon {
public:
    static std::shared_ptr<KSWeatherApplicationIcon>
    withApplication(const std::shared_ptr<KSApplication>& application);

    // Draws the image again, then tells observers as every icon does.
    void localeChanged() override;

private:
    friend class KSApplicationIcon;
    using KSApplicationIcon::KSApplicationIcon;
    std::shared_ptr<KSApplicationIcon>
    _copyWithApplication(const std::shared_ptr<KSApplication>& application) const override {
        return withApplication(application);
    }
};
