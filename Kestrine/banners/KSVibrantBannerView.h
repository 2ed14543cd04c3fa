#pragma once

#include <cstdint>
#include <memory>

class TKColor;

// The parts of a banner whose colours a banner view lets others read and
// set, by element: 0 the grabber, 1 the relevance date; others are the
// content's own.
enum KSBannerElement : std::int64_t { KSBannerElementGrabber = 0, KSBannerElementRelevanceDate = 1 };

// A banner view with per-element colours. Each operation is optional and
// comes with a query whether the view answers it.
class KSVibrantBannerView {
public:
    virtual ~KSVibrantBannerView() = default;

    // The colour the view's class gives an element by default; none when it gives none.
    virtual bool respondsToDefaultColorForElement() const { return false; }
    virtual std::shared_ptr<const TKColor> defaultColorForElement(std::int64_t element) const {
        (void)element;
        return nullptr;
    }
    virtual bool respondsToColorForElement() const { return false; }
    virtual std::shared_ptr<const TKColor> colorForElement(std::int64_t element) const {
        (void)element;
        return nullptr;
    }
    virtual bool respondsToSetColorForElement() const { return false; }
    virtual void setColorForElement(const std::shared_ptr<const TKColor>& color, std::int64_t element) {
        (void)color;
        (void)element;
    }
};
