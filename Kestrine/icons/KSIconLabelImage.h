#pragma once

#include "foundation/Object.h"
#include "graphics/Geometry.h"
#include "icons/KSCountedMap.h"
#include "icons/KSCountedMapValue.h"
#include "icons/KSIconLabelImageParametersKey.h"

#include <memory>
#include <string>

class TKImage;
class TKMutableAttributedString;

// The rendered text of one label, shared by every view and cache that shows
// the same parameters: drawn once, checked out and checked in, dropped with
// its last check-in. Label images are shared across legibility styles (the
// key's style is always 1); only the legibility shadow depends on the style.
class KSIconLabelImage final : public Object, public KSCountedMapValue<KSIconLabelImageParametersKey> {
public:
    using CountedMap = KSCountedMap<KSIconLabelImageParametersKey, KSIconLabelImage, KSIconLabelImageParametersHash,
                                    KSIconLabelImageParametersEqual>;

    // Labels longer than this many UTF-16 units are cut before they are laid out.
    static constexpr std::size_t kMaximumTextLength = 100;

    // Requires parameters ("parameters cannot be nil").
    KSIconLabelImage(std::shared_ptr<TKImage> image, const KSIconLabelImageParametersKey& parameters,
                     const Point& maxSizeOffset);

    // Nothing for no parameters or an empty text.
    static std::shared_ptr<KSIconLabelImage> checkoutLabelImageForParameters(const KSIconLabelImageParametersKey& parameters);
    // Safe at any time, also after the images of the process are gone.
    static void checkinLabelImage(const std::shared_ptr<KSIconLabelImage>& image);

    // Where the label would lie inside `rect`, drawing nothing.
    static Rect rectFromParametersConstrainedToRect(const KSIconLabelImageParameters& parameters, const Rect& rect);
    // Draws the label inside `rect` into the current drawing context.
    static void drawImageInRectFromParameters(const Rect& rect, const KSIconLabelImageParameters& parameters);
    // Every run between whitespace characters gets `kerning`, every whitespace character `whitespaceKerning`.
    static void applyKerningWhitespaceKerningToAttributedString(double kerning, double whitespaceKerning,
                                                                TKMutableAttributedString& string);

    const std::shared_ptr<TKImage>& image() const { return _image; }
    const KSIconLabelImageParametersKey& parameters() const { return _parameters; }
    // Where the image's top left corner lies inside the box of the parameters' maxSize.
    Point maxSizeOffset() const { return _maxSizeOffset; }
    KSIconLabelImageParametersKey countedMapKey() const override { return _parameters; }

    std::string description() const override;

private:
    std::shared_ptr<TKImage> _image;
    KSIconLabelImageParametersKey _parameters;
    Point _maxSizeOffset;

    friend class KSIconLabelImageTestApi;
    static CountedMap& _labelImageCountedMap();
    static KSIconLabelImageParametersKey _parametersWithDefaultStyle(const KSIconLabelImageParametersKey& parameters);
    static std::shared_ptr<KSIconLabelImage> _drawLabelImageForParameters(const KSIconLabelImageParametersKey& parameters);
    static Rect _rectWithDrawingInRectFromParameters(bool drawing, const Rect& rect,
                                                     const KSIconLabelImageParameters& parameters);
};
