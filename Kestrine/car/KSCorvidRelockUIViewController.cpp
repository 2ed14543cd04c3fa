/*
 * Measures a picture and a localized message once, when the view loads, and places the two as one
 * block on each layout pass. viewDidLoad stores the sizes and the gap that viewDidLayoutSubviews
 * reads later, so a text or picture changed after loading would be laid out with the old
 * measurements. The allowed orientations follow the home screen's rotation style.
 */
#include "car/KSCorvidRelockUIViewController.h"

#include "base/KSDeviceClass.h"
#include "base/KSScreenScale.h"
#include "car/KSCorvidLockOutViewController.h"
#include "homescreen/KSIconListView.h"
#include "icons/KSIconStrings.h"

#include "foundation/FileManager.h"
#include "foundation/ResourceDirectory.h"
#include "graphics/TKColor.h"
#include "graphics/TKFont.h"
#include "graphics/TKImage.h"
#include "sillwork/SWBundle.h"
#include "toolkit/TKImageView.h"
#include "toolkit/TKLabel.h"

#include <cmath>
#include <limits>

namespace {

// Snaps a length to whole device pixels: at scale 2, 10.3 becomes round(20.6) / 2 = 10.5. A scale
// of zero or less counts as 1, which avoids a division by zero.
double roundToScreenScale(double value) {
    const double scale = KSScreenScale() > 0 ? KSScreenScale() : 1;
    return std::round(value * scale) / scale;
}

// Gives null when the resource directory, the bundle or the picture can't be found; viewDidLoad
// then uses an empty size and the message is still laid out.
std::shared_ptr<TKImage> glyphImage() {
    const auto resources = ResourceDirectory::path();
    const auto bundle =
        resources ? SWBundle::bundleWithPath(FileManager::join(*resources, "Kestrine")) : nullptr;
    const auto path =
        bundle ? bundle->pathForResourceOfType(KSCorvidRelockUIViewController::kGlyphImageName, "png")
               : std::nullopt;
    return path ? TKImage::imageWithContentsOfFile(*path, StoredFileKind::Resource) : nullptr;
}

} // namespace

void KSCorvidRelockUIViewController::viewDidLoad() {
    TKViewController::viewDidLoad();
    const auto image = glyphImage();
    _imageSize = image ? image->size() : Size{};
    _imageView = std::make_shared<TKImageView>(image);
    view()->addSubview(_imageView);

    const auto font = TKFont::systemFontOfSizeWeight(kFontSize, TKFontWeightThin);
    // kImageToCapGap runs from the picture to the top of the capitals, not to the label's frame,
    // so the blank strip above the capitals is taken off. With an ascender of 51 and a cap height
    // of 38, the offset is 42 - 13 = 29.
    _labelOffset = roundToScreenScale(kImageToCapGap - (font->ascender() - font->capHeight()));
    _label = std::make_shared<TKLabel>(view()->bounds());
    _label->setTextColor(TKColor::whiteColor());
    _label->setTextAlignment(TKTextAlignment::Center);
    _label->setFont(font);
    _label->setNumberOfLines(0);
    _label->setText(KSIconLocalizedStringFromTable(kMessageKey, KSCorvidLockOutViewController::kStringTable));
    // With no bound on the width the text doesn't wrap; it breaks only where the string itself has
    // a line break.
    constexpr double kUnbounded = std::numeric_limits<double>::max();
    _labelSize = _label->sizeThatFits(Size{kUnbounded, kUnbounded});
    view()->addSubview(_label);
}

void KSCorvidRelockUIViewController::viewDidLayoutSubviews() {
    TKViewController::viewDidLayoutSubviews();
    // A layout pass may come before viewDidLoad has made the label; there is nothing to place
    // then.
    if (!_label) {
        return;
    }
    const Size size = view()->bounds().size;
    // In a view 480 high, a picture of 100, an offset of 29 and a label of 65 make a block of 194,
    // so top is (480 - 194) / 2 = 143.
    const double top =
        roundToScreenScale((size.height - (_labelSize.height + _imageSize.height + _labelOffset)) / 2);
    _imageView->setFrame(Rect::make(roundToScreenScale((size.width - _imageSize.width) / 2), top,
                                    _imageSize.width, _imageSize.height));
    _label->setFrame(Rect::make(roundToScreenScale((size.width - _labelSize.width) / 2),
                                top + _imageSize.height + _labelOffset, _labelSize.width, _labelSize.height));
}

TKInterfaceOrientationMask KSCorvidRelockUIViewController::supportedInterfaceOrientations() const {
    switch (KSHomeScreenRotationStyle()) {
    case 1:
        return TKInterfaceOrientationMaskAll;
    case 2:
        return TKInterfaceOrientationMaskAllButUpsideDown;
    default:
        return TKInterfaceOrientationMaskPortrait;
    }
}
