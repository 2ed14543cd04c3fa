#pragma once

#include "graphics/Geometry.h"
#include "icons/KSIcon.h"
#include "icons/KSIconAccessoryImage.h"
#include "icons/KSReusableViewMap.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

class TKFont;
class TKImage;

// The class-level answers of a badge view class: its metrics, its background
// and text bitmaps (kept under keys of the class's own name, so each class
// has its own text bitmaps) and how to make its views. A display with its
// own badges (the car display) overrides the metrics and the background.
class KSIconBadgeViewClass {
public:
    KSIconBadgeViewClass() = default;
    virtual ~KSIconBadgeViewClass() = default;
    KSIconBadgeViewClass(const KSIconBadgeViewClass&) = delete;
    KSIconBadgeViewClass& operator=(const KSIconBadgeViewClass&) = delete;

    // The device's own badges.
    static const std::shared_ptr<const KSIconBadgeViewClass>& badgeViewClass();

    virtual std::string name() const { return "KSIconBadgeView"; }
    // Makes a badge view of this class (recycled by exact class).
    virtual KSViewClass viewClass() const;
    virtual std::shared_ptr<const TKFont> _textFont() const;
    virtual Point textOffset() const;
    virtual double textPadding() const;
    virtual Point _overhang() const;
    // One checkout of the background bitmap, to give back with checkinValues.
    virtual std::shared_ptr<KSIconAccessoryImage> checkoutBackgroundImage() const;

    // The text bitmap (plain and highlighted when present) and the
    // background, each one checkout to give back with checkinValues; nothing
    // when the icon's text makes no bitmap.
    std::vector<std::shared_ptr<KSIconAccessoryImage>>
    checkoutAccessoryImagesForIconLocation(const KSIcon& icon, KSIconLocation location) const;
    std::shared_ptr<KSIconAccessoryImage>
    checkoutImageForTextHighlighted(const std::optional<std::string>& text, bool highlighted) const;

protected:
    // A red circle filling a square of the device's badge diameter (24, or 25 on a large tablet).
    static std::shared_ptr<TKImage> _drawBackgroundCircle();

private:
    virtual double _maxTextWidth() const;
    std::shared_ptr<KSIconAccessoryImage>
    _createImageForTextHighlighted(const std::optional<std::string>& text, bool highlighted) const;
};

// The badge class of a location: the car display's on the car display, the
// plain one in a folder, the floating one everywhere else where views take
// motion effects.
std::shared_ptr<const KSIconBadgeViewClass> KSIconBadgeViewClassForLocation(KSIconLocation location);

// The badge class for the location when the icon shows a badge there, else none.
std::shared_ptr<const KSIconBadgeViewClass> KSIconAccessoryViewClassForIcon(const KSIcon& icon,
                                                                            KSIconLocation location);
