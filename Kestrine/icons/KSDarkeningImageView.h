#pragma once

#include "toolkit/TKImageView.h"

#include <memory>
#include <string>

// An image view that shows its image darkened for a brightness below 1:
// only the image's own pixels darken, its transparency is kept.
class KSDarkeningImageView final : public TKImageView {
public:
    explicit KSDarkeningImageView(std::shared_ptr<TKImage> image = nullptr);

    const std::shared_ptr<TKImage>& baseImage() const { return _baseImage; }
    double brightness() const { return _brightness; }
    void setImage(std::shared_ptr<TKImage> image) { setImageBrightness(std::move(image), _brightness); }
    void setBrightness(double brightness) { setImageBrightness(_baseImage, brightness); }
    // The brightness is clamped to 0...1; the same image and brightness again change nothing.
    void setImageBrightness(std::shared_ptr<TKImage> image, double brightness);

    std::string description() const override;

private:
    std::shared_ptr<TKImage> _baseImage;
    double _brightness = 1;
};
