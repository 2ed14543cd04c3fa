#pragma once

#include "foundation/Value.h"
#include "graphics/Geometry.h"
#include "tidings/TDThumbnailSizeConstraints.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

class TKImage;

// How bulletin attachments show in each place that shows bulletins (the
// notification lists, the lock screen's floating alert, banners and modal
// alerts): the constraints their thumbnails are rendered to, the images made
// from the rendered PNG thumbnails, and the texts that announce further
// attachments. Attachment types: 0 none, 1 image, 2 video (its banner image
// carries a play overlay); types 1 and 2 keep their aspect ratio, every other
// type gets a square thumbnail. Stateless.
class KSBulletinAttachmentFactory final {
public:
    KSBulletinAttachmentFactory() = delete;

    static std::optional<TDThumbnailSizeConstraints>
    listThumbnailConstraintsForAttachmentType(std::int64_t type);
    static std::optional<TDThumbnailSizeConstraints>
    lockScreenFloatingThumbnailContraintsForAttachmentType(std::int64_t type);
    static std::optional<TDThumbnailSizeConstraints>
    bannerThumbnailConstraintsForAttachmentType(std::int64_t type);
    static std::optional<TDThumbnailSizeConstraints>
    modalThumbnailConstraintsForAttachmentType(std::int64_t type);

    // A zero size unless both thumbnail dimensions are positive; the list
    // image is one point taller than its thumbnail.
    static Size listImageSizeForAttachmentTypeThumbnailWidthHeight(std::int64_t type, double width,
                                                                   double height);
    static Size bannerImageSizeForAttachmentTypeThumbnailWidthHeight(std::int64_t type, double width,
                                                                     double height);

    // None when the data does not decode.
    static std::shared_ptr<TKImage> listImageForAttachmentTypeThumbnailData(std::int64_t type,
                                                                            const Value::Bytes& data);
    static std::shared_ptr<TKImage>
    lockScreenFloatingImageForAttachmentTypeThumbnailData(std::int64_t type, const Value::Bytes& data);
    static std::shared_ptr<TKImage> bannerImageForAttachmentTypeThumbnailData(std::int64_t type,
                                                                              const Value::Bytes& data);
    static std::shared_ptr<TKImage> modalImageForAttachmentTypeThumbnailData(std::int64_t type,
                                                                             const Value::Bytes& data);

    // "(2 More Attachments)"; none for no further attachments.
    static std::optional<std::string> listTextForAdditionalAttachmentCount(std::uint64_t count);
    // With further attachments beside a shown image, how many more there
    // are; otherwise how many there are in all.
    static std::string bannerTextForAdditionalAttachmentsShowingImage(std::uint64_t count, bool showingImage);

private:
    static std::shared_ptr<TKImage>
    _listImageForAttachmentTypeThumbnailDataForFloatingAlert(std::int64_t type, const Value::Bytes& data,
                                                             bool floatingAlert);

    static std::shared_ptr<TKImage> _imageFromPNGData(const Value::Bytes& data);
    // Centres the image on a transparent canvas of `size`, cutting off what overflows.
    static std::shared_ptr<TKImage>
    _imageByCroppingOrPaddingImageToSize(const std::shared_ptr<TKImage>& image, const Size& size);
    static std::string _nMoreAttachments(std::uint64_t count);
    static std::string _nAttachments(std::uint64_t count);
};
