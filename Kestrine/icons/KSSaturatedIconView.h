#pragma once

#include "toolkit/TKImageView.h"

#include <memory>
#include <string>

// A monochrome copy of an application's icon image, blended over what lies
// behind it: the glyph of the slide-up application grabber.
class KSSaturatedIconView final : public TKImageView {
public:
    explicit KSSaturatedIconView(std::shared_ptr<TKImage> image);
    // The home screen's icon of the application, drawn in `iconFormat`; an
    // empty view when the home screen has no such icon.
    static std::shared_ptr<KSSaturatedIconView> withApplicationIconFormat(const std::string& bundleIdentifier,
                                                                          int iconFormat);

    // The image's size, whatever size is offered.
    Size sizeThatFits(const Size& size) const override;
};
