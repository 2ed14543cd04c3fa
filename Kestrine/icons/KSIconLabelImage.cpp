/*
 * Draws icon labels into bitmaps and shares them through a counted map. A checkout normalises the
 * style and hands the map a drawing function, which lays the label out once to measure it and once
 * more to draw it, in a bitmap cut down to the text. Both passes run the same routine, which
 * tightens, ellipsizes or clips text that is too wide. Bitmaps use a grey or a colour pool when
 * they fit a slot. Map and pools live in one process-wide store, and a checked-out image goes back
 * through checkin.
 */
#include "icons/KSIconLabelImage.h"

#include "base/KSLog.h"
#include "base/KSScreenScale.h"
#include "foundation/InternalInconsistencyException.h"
#include "foundation/SingletonRegistry.h"
#include "foundation/Strings.h"
#include "graphics/TKAttributedString.h"
#include "graphics/TKBezierPath.h"
#include "graphics/TKFont.h"
#include "graphics/TKGraphicsContext.h"
#include "graphics/TKGraphicsContextStack.h"
#include "graphics/TKImage.h"
#include "graphics/TKMutableAttributedString.h"
#include "graphics/TKTextLayout.h"
#include "icons/KSIconLabelBitmapPool.h"
#include "icons/KSIconView.h"

#include <cmath>
#include <optional>

namespace {

constexpr std::int64_t kDefaultStyle = 1;
constexpr double kKerningStep = 0.1;
// Kerning is tightened less when an ellipsis can take over: 8 steps of 0.1 instead of running on
// towards -1.5.
constexpr double kEllipsizingKerningLimit = -0.8;
constexpr double kTighteningKerningLimit = -1.5;
constexpr double kWhitespaceKerningFactor = 3;
// Room beyond the box in the first measurement, to tell a label that needs
// tightening from one that merely fills the box.
constexpr double kMeasuringSlack = 50;
constexpr double kFocusHighlightCornerRadius = 4;

// The label images of the process and the pools their bitmaps come from,
// sized once for the largest label at the screen's scale.
struct LabelImageStore {
    LabelImageStore()
        : recordedScale(KSScreenScale()), recordedMaxSize(KSIconView::maxLabelSize()),
          grayPool("iconLabels_gray", KSIconLabelBitmapPool::bytesNeededForSizeScaleColorModel(
                                          recordedMaxSize, recordedScale, TKBitmapColorModel::Gray)),
          colorPool("iconLabels_color", KSIconLabelBitmapPool::bytesNeededForSizeScaleColorModel(
                                            recordedMaxSize, recordedScale, TKBitmapColorModel::RGB)) {}

    KSIconLabelImage::CountedMap map;
    // Scale and size must stay declared before the pools, whose initialisers read them; members
    // are initialised in declaration order.
    double recordedScale;
    Size recordedMaxSize;
    KSIconLabelBitmapPool grayPool;
    KSIconLabelBitmapPool colorPool;
};

// The registry keeps the store alive until the next reset.
LabelImageStore& store() {
    return *SharedInstance<LabelImageStore>::get([] { return std::make_shared<LabelImageStore>(); });
}

Size measure(const TKAttributedString& string, const Size& bound) {
    // Lays the text out on a single line and rounds both sides up, so 40.2 x 12.5 counts as 41 x
    // 13.
    const TKTextLayout layout(string, bound, 1);
    return Size{std::ceil(layout.size().width), std::ceil(layout.size().height)};
}

// Not bounded: the text layout takes a non-positive side as unbounded.
constexpr Size kUnbounded{0, 0};

std::shared_ptr<TKMutableAttributedString> attributedString(const std::string& text,
                                                            const TKTextAttributes& attributes) {
    return TKAttributedString(text, attributes).mutableCopy();
}

} // namespace

KSIconLabelImage::KSIconLabelImage(std::shared_ptr<TKImage> image, const KSIconLabelImageParametersKey& parameters,
                                   const Point& maxSizeOffset)
    : _image(std::move(image)), _maxSizeOffset(maxSizeOffset) {
    if (!parameters) RaiseInternalInconsistency("parameters cannot be nil");
    // Assigned in the body because the null check has to come before the dereference. The image
    // keeps its own copy, so later changes to the caller's parameters do not reach it.
    _parameters = parameters->copy();
}

KSIconLabelImage::CountedMap& KSIconLabelImage::_labelImageCountedMap() { return store().map; }

KSIconLabelImageParametersKey
KSIconLabelImage::_parametersWithDefaultStyle(const KSIconLabelImageParametersKey& parameters) {
    // Parameters that differ only in style become equal here and so can share one image. Null and
    // already normalised parameters pass through without a copy.
    if (!parameters || parameters->style() == kDefaultStyle) return parameters;
    auto normalised = parameters->mutableCopy();
    normalised->setStyle(kDefaultStyle);
    return normalised;
}

std::shared_ptr<KSIconLabelImage>
KSIconLabelImage::checkoutLabelImageForParameters(const KSIconLabelImageParametersKey& parameters) {
    if (!parameters) return nullptr;
    return _labelImageCountedMap().checkoutValueForKeyCreationBlock(_parametersWithDefaultStyle(parameters),
                                                                     &KSIconLabelImage::_drawLabelImageForParameters);
}

void KSIconLabelImage::checkinLabelImage(const std::shared_ptr<KSIconLabelImage>& image) {
    // Nothing to give back once the images of the process are gone.
    if (auto images = SharedInstance<LabelImageStore>::ifExists()) images->map.checkinValue(image);
}

std::shared_ptr<KSIconLabelImage>
KSIconLabelImage::_drawLabelImageForParameters(const KSIconLabelImageParametersKey& parameters) {
    LabelImageStore& labels = store();
    if (!parameters || parameters->text().empty()) return nullptr;

    const Rect box = Rect::make(0, 0, parameters->maxSize().width, parameters->maxSize().height);
    // The measuring pass needs no drawing context. What the layout reports outside the box is cut
    // off.
    const Rect laidOut = rectFromParametersConstrainedToRect(*parameters, box).intersection(box);
    // Written as a negated comparison so that a NaN side is rejected as well as a zero or negative
    // one.
    if (laidOut.isNull() || !(laidOut.width() > 0) || !(laidOut.height() > 0)) return nullptr;
    const Rect used = laidOut.integral();

    const bool gray = parameters->colorspaceIsGrayscale();
    const TKBitmapColorModel model = gray ? TKBitmapColorModel::Gray : TKBitmapColorModel::RGB;
    const KSIconLabelBitmapPool* pool = nullptr;
    // Without permission to use a pool the pointer stays null, which skips the slot check and
    // gives an ordinary bitmap.
    if (parameters->canUseMemoryPool()) pool = gray ? &labels.grayPool : &labels.colorPool;
    if (pool && !pool->canHoldBitmapOfSizeScaleColorModel(used.size, parameters->scale(), model)) {
        // A label drawn above the screen's scale may simply outgrow the
        // slots; at screen scale it means the parameters ask for more than the
        // largest label. Either way the bitmap is drawn outside the pool.
        if (parameters->scale() <= KSScreenScale()) {
            KSLogIcon().error(
                "slotLength (%zu) not large enough for %s context with dimensions %@ @%fx for parameters=%@ -> "
                "precalculatedMaxSizes=(@%fx) %@ currentMaxSizes=(@%fx) %@",
                pool->slotLength(), gray ? "gray" : "color", used.size.description(),
                parameters->scale(), parameters->description(), labels.recordedScale,
                labels.recordedMaxSize.description(), KSScreenScale(),
                KSIconView::maxLabelSize().description());
        }
        pool = nullptr;
    }

    auto image = TKGraphicsContext::imageFromContextWithSizeScaleColorModelOpaqueMemoryPoolDrawing(
        used.size, parameters->scale(), model, false, pool ? pool->memoryPool() : nullptr,
        [&](TKGraphicsContext& context) {
            // The bitmap covers just the used part of the box. With a used origin of (12, 3), what
            // is laid out at x 12 lands at the bitmap's left edge.
            context.translateCTM(-used.origin.x, -used.origin.y);
            // The drawing routine takes its context from the stack, so this one has to be pushed
            // first and popped afterwards.
            TKGraphicsPushContext(context.sharedFromThis<TKGraphicsContext>());
            // Passes the whole box, not the used part, so that the layout comes out as it did when
            // measured.
            drawImageInRectFromParameters(box, *parameters);
            TKGraphicsPopContext();
        });
    if (!image) return nullptr;
    // The used origin is kept as the offset of the bitmap within the box; without it the label
    // could not be placed where it was laid out.
    return std::make_shared<KSIconLabelImage>(std::move(image), parameters, used.origin);
}

Rect KSIconLabelImage::rectFromParametersConstrainedToRect(const KSIconLabelImageParameters& parameters,
                                                           const Rect& rect) {
    return _rectWithDrawingInRectFromParameters(false, rect, parameters);
}

void KSIconLabelImage::drawImageInRectFromParameters(const Rect& rect, const KSIconLabelImageParameters& parameters) {
    _rectWithDrawingInRectFromParameters(true, rect, parameters);
}

// Splits the text into runs of whitespace and other characters and gives each its own kerning. For
// "ab cd" with -0.2 and -0.6, the ranges 0-2 and 3-5 get -0.2 and the space at 2-3 gets -0.6.
void KSIconLabelImage::applyKerningWhitespaceKerningToAttributedString(double kerning, double whitespaceKerning,
                                                                       TKMutableAttributedString& string) {
    const std::string text = string.string();
    const std::vector<std::size_t> boundaries = StringGraphemeClusterBoundaries(text);
    std::size_t runStart = 0;
    const auto kern = [&](std::size_t from, std::size_t to, double value) {
        TKTextAttributes kerned;
        kerned.kern = value;
        // Runs are empty when the text starts or ends with whitespace or has two whitespace
        // characters in a row.
        if (to > from) string.addAttributesRange(kerned, TKTextRange{from, to - from});
    };
    for (std::size_t index = 0; index + 1 < boundaries.size(); ++index) {
        const std::size_t start = boundaries[index], end = boundaries[index + 1];
        if (!StringIsWhitespaceAndNewlines(std::string_view(text).substr(start, end - start))) continue;
        kern(runStart, start, kerning);
        kern(start, end, whitespaceKerning);
        runStart = end;
    }
    // The text after the last whitespace has no whitespace to close it, so it is kerned here;
    // without whitespace this is the whole text.
    kern(runStart, text.size(), kerning);
}

// Measures the label and, when drawing, also paints it; the returned rectangle is worked out the
// same way in both cases. Text is fitted to the width inside the insets first, then centred, then
// painted.
Rect KSIconLabelImage::_rectWithDrawingInRectFromParameters(bool drawing, const Rect& rect,
                                                            const KSIconLabelImageParameters& parameters) {
    // Empty text gives a rectangle of no size at the middle of the top edge.
    if (parameters.text().empty()) return Rect::make(rect.midX(), rect.minY(), 0, 0);
    const std::string text = StringByTruncatingToUTF16Length(parameters.text(), kMaximumTextLength);

    std::shared_ptr<TKGraphicsContext> context;
    if (drawing) {
        context = TKGraphicsGetCurrentContext();
        // A missing context is only logged: the layout still runs and the rectangle is returned,
        // but nothing is painted.
        if (!context) KSLogIcon().error("No drawing context for the label %@", text);
    }

    TKParagraphStyle paragraph;
    paragraph.alignment = TKTextAlignment::Left;
    paragraph.lineBreakMode = parameters.canEllipsize() ? TKLineBreakMode::TruncatingTail : TKLineBreakMode::Clipping;
    TKTextAttributes attributes;
    if (parameters.font()) attributes.font = parameters.font()->fontByAddingNumberSpacing(TKFontNumberSpacing::Proportional);
    attributes.foregroundColor = parameters.textColor();
    attributes.paragraphStyle = paragraph;
    // Copied after the paragraph style is set, since the next line reaches into that style.
    TKTextAttributes clipping = attributes;
    clipping.paragraphStyle->lineBreakMode = TKLineBreakMode::Clipping;

    const EdgeInsets insets = parameters.textInsets();
    const double x0 = rect.minX() + insets.left, y0 = rect.minY() + insets.top;
    const double width = rect.width() - (insets.left + insets.right);
    const double height = rect.height() - (insets.top + insets.bottom);

    std::shared_ptr<TKMutableAttributedString> shown = attributedString(text, attributes);
    // With a width of 60 the bound is 110, so a label 75 wide measures 75 and is seen to be too
    // wide, while a bound of 60 could hide the excess.
    Size size = measure(*shown, Size{width + kMeasuringSlack, height});
    const bool mayShrink = parameters.canEllipsize() || parameters.canTighten();
    if (mayShrink && size.width > width) {
        auto kerned = attributedString(text, attributes);
        const double limit = parameters.canEllipsize() ? kEllipsizingKerningLimit : kTighteningKerningLimit;
        bool fits = false;
        // Tries the mildest tightening first and stops at the first that fits. Each round sets the
        // kerning of the whole text again, with whitespace taking three times the value: at -0.2
        // it gets -0.6.
        for (double kerning = -kKerningStep; kerning >= limit && !fits; kerning -= kKerningStep) {
            applyKerningWhitespaceKerningToAttributedString(kerning, kWhitespaceKerningFactor * kerning, *kerned);
            // Measured without a bound, so that the width compared is that of the full text and
            // not of a clipped line.
            const Size kernedSize = measure(*kerned, kUnbounded);
            if (kernedSize.width <= width) {
                fits = true;
                size = kernedSize;
            }
        }
        // Kerned text is used when it fits, or at its tightest when an ellipsis is not allowed.
        // Otherwise the kerning is dropped and the untightened text is shown with an ellipsis.
        if (fits || !parameters.canEllipsize()) {
            // Tightened text is clipped, never ellipsized.
            TKTextAttributes clippedParagraph;
            clippedParagraph.paragraphStyle = clipping.paragraphStyle;
            kerned->addAttributesRange(clippedParagraph, TKTextRange{0, kerned->length()});
            shown = kerned;
            // Text that is still too wide is measured again within the real bounds; text that fits
            // keeps the size found in the loop.
            if (!fits) size = measure(*shown, Size{width, height});
        } else {
            size = measure(*shown, Size{width, height});
        }
    } else if (!parameters.canEllipsize()) {
        // Reached by labels that fit or may not shrink. The first measurement had extra room, so
        // the size is taken again without it.
        shown = attributedString(text, clipping);
        size = measure(*shown, Size{width, height});
    }
    // Insets wider than the rectangle make the width negative: a width of 10 with insets of 6 and
    // 6 gives -2, and the text width becomes 0.
    size.width = std::min(size.width, std::max(width, 0.0));

    // Centres the text and rounds its origin up: from x 4, text 41 wide in a width of 60 starts at
    // 13.5, so at 14. The float cast drops tiny double errors that would otherwise push a whole
    // number up to the next one.
    const Rect textRect = Rect::make(std::ceil(static_cast<float>(x0 + (width - size.width) / 2)),
                                     std::ceil(static_cast<float>(y0 + (height - size.height) / 2)), size.width,
                                     size.height);

    std::optional<Rect> highlight;
    if (parameters.focusHighlightColor()) {
        // Grows the text rectangle by the insets without passing 0 or the size of the rectangle.
        // Text at x 14, 41 wide, with insets of 4 and 4 gives x 10 and width 49.
        highlight = Rect::make(std::max(textRect.minX() - insets.left, 0.0), std::max(textRect.minY() - insets.top, 0.0),
                               std::min(textRect.width() + insets.left + insets.right, rect.width()),
                               std::min(textRect.height() + insets.top + insets.bottom, rect.height()));
    }

    if (context) {
        // The highlight is filled before the text so that it lies behind it, and the saved state
        // keeps its colour from affecting the text.
        if (highlight) {
            context->saveGState();
            context->setFillColor(*parameters.focusHighlightColor());
            context->addPath(*TKBezierPath::bezierPathWithRoundedRectCornerRadius(*highlight, kFocusHighlightCornerRadius));
            context->fillPath();
            context->restoreGState();
        }
        TKTextLayout(*shown, textRect.size, 1).drawInContextAtPoint(*context, textRect.origin);
    }

    const Rect result = highlight.value_or(textRect);
    const EdgeInsets language = parameters.fontLanguageInsets();
    // Changes only the reported rectangle, after painting. A negative inset enlarges it: -2 on the
    // left moves the edge out by 2 and adds 2 to the width, and the caller that makes the bitmap
    // trims this to its box.
    return Rect::make(result.minX() + language.left, result.minY() + language.top,
                      result.width() - (language.left + language.right),
                      result.height() - (language.top + language.bottom));
}

std::string KSIconLabelImage::description() const {
    return Object::description() + " {maxSizeOffset=" + _maxSizeOffset.description() +
           " parameters=" + _parameters->description() + "}";
}
