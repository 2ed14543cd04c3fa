#include "icons/KSIconSimpleLabelView.h"

#include "icons/KSIconLabelImage.h"

KSIconSimpleLabelView::KSIconSimpleLabelView(const std::shared_ptr<const TKLegibilitySettings>&) {}

KSIconSimpleLabelView::~KSIconSimpleLabelView() { KSIconLabelImage::checkinLabelImage(_labelImage); }

void KSIconSimpleLabelView::updateIconLabelWithSettingsImageParameters(
    const std::shared_ptr<const TKLegibilitySettings>&, const KSIconLabelImageParametersKey& parameters) {
    if (!parameters) return;
    if (_labelImage && _labelImage->parameters()->isEqual(*parameters)) return;
    // The new image is taken before the old one is given back, so an image
    // both share is never dropped and drawn again.
    auto image = KSIconLabelImage::checkoutLabelImageForParameters(parameters);
    KSIconLabelImage::checkinLabelImage(_labelImage);
    _labelImage = image;
    setImage(image ? image->image() : nullptr);
}
