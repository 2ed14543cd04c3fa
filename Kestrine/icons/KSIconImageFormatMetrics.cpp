/*
 * Answers size and bounds questions for each icon format from two tables that are filled from the
 * artwork as formats are asked for. Each query checks the format, looks at its table entry and
 * goes to the artwork only when that entry is still narrower than one point; changing the artwork
 * empties both tables.
 */
#include "icons/KSIconImageFormatMetrics.h"

#include "base/KSShellServices.h"
#include "foundation/InternalInconsistencyException.h"
#include "foundation/SingletonRegistry.h"
#include "icons/KSBuiltInIconArtwork.h"

std::shared_ptr<KSIconImageFormatMetrics> KSIconImageFormatMetrics::create() {
    return std::make_shared<KSIconImageFormatMetrics>();
}

std::shared_ptr<KSIconImageFormatMetrics> KSIconServices::iconImageFormatMetrics() {
    return _made(_iconImageFormatMetrics, &KSIconImageFormatMetrics::create);
}

KSIconImageFormatMetrics::KSIconImageFormatMetrics() : _artwork(std::make_shared<KSBuiltInIconArtwork>()) {}

void KSIconImageFormatMetrics::setArtwork(std::shared_ptr<KSIconArtwork> artwork) {
    KS_PARAMETER_ASSERT(artwork != nullptr);
    _artwork = std::move(artwork);
    _imageSizes = {};
    _visibleBounds = {};
}

Size KSIconImageFormatMetrics::imageSizeForFormat(int format) {
    // The check comes before the cast below: a format of -1 would become a huge unsigned index
    // into the table.
    if (!KSIconImageFormatIsValid(format)) {
        return {};
    }
    // A reference, so the assignment below fills the table itself.
    Size& entry = _imageSizes[static_cast<std::size_t>(format)];
    if (entry.width < 1) {
        entry = _artwork->imageSizeForFormatScale(format, KSScaleForIconImageFormat(format));
    }
    return entry;
}

Rect KSIconImageFormatMetrics::visibleBoundsForFormat(int format) {
    if (!KSIconImageFormatIsValid(format)) {
        return {};
    }
    Rect& entry = _visibleBounds[static_cast<std::size_t>(format)];
    if (entry.size.width < 1) {
        entry = _artwork->visibleImageBoundsForFormatScale(format, KSScaleForIconImageFormat(format));
    }
    return entry;
}
