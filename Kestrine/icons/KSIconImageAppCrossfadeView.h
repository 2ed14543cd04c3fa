#pragma once

#include "icons/KSIconImageCrossfadeView.h"

#include <cstdint>

// The crossfade into an application's snapshot: the icon image and the
// snapshot each sit in a parent of their own inside the container, which the
// subclasses supply.
class KSIconImageAppCrossfadeView : public KSIconImageCrossfadeView {
public:
    KSIconImageAppCrossfadeView(const std::shared_ptr<KSIconImageView>& imageView,
                                const std::shared_ptr<TKView>& crossfadeView);

    void layoutSubviews() override;
    void setCrossfadeFraction(double fraction) override;
    // Rounds the snapshot's corners from 6 points away as the fraction goes to 1.
    void setAppSnapshotCornerRadiusFraction(double fraction) override;
    void setCornerRadiusEnabled(bool enabled) override;
    void cleanup() override;

    virtual std::shared_ptr<TKView> imageViewParentView() = 0;
    virtual std::shared_ptr<TKView> crossfadeViewParentView() = 0;

    std::uint64_t crossfadeType() const { return _crossfadeType; }
    void setCrossfadeType(std::uint64_t type) { _crossfadeType = type; }

protected:
    // Puts both views into their parents inside the container.
    void _installViews() override;

private:
    std::uint64_t _crossfadeType = 0;
};
