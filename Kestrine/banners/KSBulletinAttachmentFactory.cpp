#include "banners/KSBulletinAttachmentFactory.h"

#include "base/KSResourceImage.h"
#include "icons/KSIconStrings.h"

#include "foundation/NumberFormatter.h"
#include "graphics/TKColor.h"
#include "graphics/TKGraphicsContext.h"
#include "graphics/TKGraphicsContextStack.h"
#include "graphics/TKImage.h"
#include "kestrineui/KSUIBannerView.h"
#include "toolkit/TKScreen.h"

#include <cmath>

namespace {

constexpr float kMinAspectRatio = 2.0f / 3.0f;
constexpr float kMaxAspectRatio = 1.5f;
constexpr std::string_view kTidingsTable = "Tidings";

double screenScale() {
    return TKScreen::mainScreen()->scale();
}

bool keepsAspectRatio(std::int64_t type) {
    return type == 1 || type == 2;
}

TDThumbnailSizeConstraints constraints(std::int64_t constraintType) {
    TDThumbnailSizeConstraints record;
    record.constraintType = constraintType;
    record.thumbnailScale = static_cast<float>(screenScale());
    return record;
}

TDThumbnailSizeConstraints fixedHeightConstraints(double height) {
    auto record = constraints(1);
    record.fixedHeight = static_cast<float>(height);
    record.minAspectRatio = kMinAspectRatio;
    record.maxAspectRatio = kMaxAspectRatio;
    return record;
}

TDThumbnailSizeConstraints squareConstraints() {
    auto record = constraints(2);
    record.fixedWidth = 51;
    record.fixedHeight = 51;
    return record;
}

double defaultBannerHeight() {
    return KSUIBannerViewHeightForTargetIdiom(0);
}

std::string attachmentsText(std::string_view oneKey, std::string_view manyKey, std::uint64_t count) {
    const std::string format = KSIconLocalizedStringFromTable(count == 1 ? oneKey : manyKey, kTidingsTable);
    return KSIconStringWithName(format, NumberFormatter().stringFromNumber(static_cast<double>(count)));
}

} // namespace

std::optional<TDThumbnailSizeConstraints>
KSBulletinAttachmentFactory::listThumbnailConstraintsForAttachmentType(std::int64_t type) {
    if (type == 0)
        return std::nullopt;
    return keepsAspectRatio(type) ? fixedHeightConstraints(68) : squareConstraints();
}

std::optional<TDThumbnailSizeConstraints>
KSBulletinAttachmentFactory::lockScreenFloatingThumbnailContraintsForAttachmentType(std::int64_t type) {
    if (type == 0)
        return std::nullopt;
    if (!keepsAspectRatio(type))
        return squareConstraints();
    auto record = constraints(4);
    record.fixedDimension = 95;
    record.minAspectRatio = kMinAspectRatio;
    record.maxAspectRatio = kMaxAspectRatio;
    return record;
}

std::optional<TDThumbnailSizeConstraints>
KSBulletinAttachmentFactory::bannerThumbnailConstraintsForAttachmentType(std::int64_t type) {
    if (type == 0)
        return std::nullopt;
    return fixedHeightConstraints(defaultBannerHeight());
}

std::optional<TDThumbnailSizeConstraints>
KSBulletinAttachmentFactory::modalThumbnailConstraintsForAttachmentType(std::int64_t type) {
    if (type == 0)
        return std::nullopt;
    return fixedHeightConstraints(124);
}

Size KSBulletinAttachmentFactory::listImageSizeForAttachmentTypeThumbnailWidthHeight(std::int64_t,
                                                                                     double width,
                                                                                     double height) {
    return width > 0 && height > 0 ? Size{width, height + 1} : Size{0, 0};
}

Size KSBulletinAttachmentFactory::bannerImageSizeForAttachmentTypeThumbnailWidthHeight(std::int64_t,
                                                                                       double width,
                                                                                       double height) {
    return width > 0 && height > 0 ? Size{width, height} : Size{0, 0};
}

std::shared_ptr<TKImage> KSBulletinAttachmentFactory::_imageFromPNGData(const Value::Bytes& data) {
    if (data.empty())
        return nullptr;
    return TKImage::imageWithDataScale(data, screenScale());
}

std::shared_ptr<TKImage>
KSBulletinAttachmentFactory::_imageByCroppingOrPaddingImageToSize(const std::shared_ptr<TKImage>& image,
                                                                  const Size& size) {
    if (!image || image->size() == size) {
        return image;
    }
    TKGraphicsBeginImageContextWithOptions(size, false, screenScale());
    if (!TKGraphicsGetCurrentContext()) {
        return nullptr;
    }
    const Size own = image->size();
    const float x = std::floor((static_cast<float>(size.width) - static_cast<float>(own.width)) * 0.5f);
    const float y = std::floor((static_cast<float>(size.height) - static_cast<float>(own.height)) * 0.5f);
    image->drawAtPoint(Point{x, y});
    auto result = TKGraphicsGetImageFromCurrentImageContext();
    TKGraphicsEndImageContext();
    return result;
}

std::shared_ptr<TKImage>
KSBulletinAttachmentFactory::_listImageForAttachmentTypeThumbnailDataForFloatingAlert(
    std::int64_t type, const Value::Bytes& data, bool floatingAlert) {
    const auto image = _imageFromPNGData(data);
    if (!image)
        return nullptr;
    const Size own = image->size();
    Size target{51, 51};
    if (keepsAspectRatio(type)) {
        if (!floatingAlert) {
            target = {own.width, 68};
        } else {
            target = own.height > own.width ? Size{95, own.height} : Size{own.width, 95};
        }
    }
    return _imageByCroppingOrPaddingImageToSize(image, target);
}

std::shared_ptr<TKImage>
KSBulletinAttachmentFactory::listImageForAttachmentTypeThumbnailData(std::int64_t type,
                                                                     const Value::Bytes& data) {
    return _listImageForAttachmentTypeThumbnailDataForFloatingAlert(type, data, false);
}

std::shared_ptr<TKImage>
KSBulletinAttachmentFactory::lockScreenFloatingImageForAttachmentTypeThumbnailData(std::int64_t type,
                                                                                   const Value::Bytes& data) {
    return _listImageForAttachmentTypeThumbnailDataForFloatingAlert(type, data, true);
}

std::shared_ptr<TKImage>
KSBulletinAttachmentFactory::bannerImageForAttachmentTypeThumbnailData(std::int64_t type,
                                                                       const Value::Bytes& data) {
    const auto image = _imageFromPNGData(data);
    if (!image)
        return nullptr;
    const double height = defaultBannerHeight();
    const Size size{image->size().width, height};
    const auto fitted = _imageByCroppingOrPaddingImageToSize(image, size);
    TKGraphicsBeginImageContextWithOptions(size, false, screenScale());
    const auto context = TKGraphicsGetCurrentContext();
    if (!context || !fitted) {
        return nullptr;
    }
    fitted->drawAtPoint(Point{0, 0});
    // A dark line along the left edge parts the picture from the banner's text.
    context->setBlendMode(TKBlendMode::Normal);
    context->setFillColor(*TKColor::withWhiteAlpha(0, 0.3));
    context->fillRect(Rect::make(0, 0, 1, height));
    if (type == 2) {
        if (const auto overlay = KSResourceImageNamed("banners", "AttachmentVideoOverlay")) {
            const Size overlaySize = overlay->size();
            overlay->drawAtPoint(Point{size.width - overlaySize.width - 1, height - overlaySize.height - 1});
        }
    }
    auto result = TKGraphicsGetImageFromCurrentImageContext();
    TKGraphicsEndImageContext();
    return result;
}

std::shared_ptr<TKImage>
KSBulletinAttachmentFactory::modalImageForAttachmentTypeThumbnailData(std::int64_t,
                                                                      const Value::Bytes& data) {
    return _imageFromPNGData(data);
}

std::string KSBulletinAttachmentFactory::_nMoreAttachments(std::uint64_t count) {
    return attachmentsText("1_MORE_ATTACHMENT", "N_MORE_ATTACHMENTS", count);
}

std::string KSBulletinAttachmentFactory::_nAttachments(std::uint64_t count) {
    return attachmentsText("1_ATTACHMENT", "N_ATTACHMENTS", count);
}

std::optional<std::string>
KSBulletinAttachmentFactory::listTextForAdditionalAttachmentCount(std::uint64_t count) {
    if (count == 0)
        return std::nullopt;
    return "(" + _nMoreAttachments(count) + ")";
}

std::string KSBulletinAttachmentFactory::bannerTextForAdditionalAttachmentsShowingImage(std::uint64_t count,
                                                                                        bool showingImage) {
    return count > 0 && showingImage ? _nMoreAttachments(count) : _nAttachments(count + 1);
}
