#pragma once

#include "foundation/Object.h"

#include <memory>

class TKImage;
class TKLegibilitySettings;

// One dot's images for one legibility: the image and its shadow image; both
// start empty and are filled by the first page control that needs them.
struct KSIconPageIndicatorImageSet {
    std::shared_ptr<TKImage> image;
    std::shared_ptr<TKImage> shadowImage;
};

// The images of an ordinary dot and of the current page's dot.
class KSIconPageIndicatorImageSetResult final : public Object {
public:
    KSIconPageIndicatorImageSetResult()
        : _pageIndicatorSet(std::make_shared<KSIconPageIndicatorImageSet>()),
          _enabledPageIndicatorSet(std::make_shared<KSIconPageIndicatorImageSet>()) {}

    const std::shared_ptr<KSIconPageIndicatorImageSet>& pageIndicatorSet() const { return _pageIndicatorSet; }
    const std::shared_ptr<KSIconPageIndicatorImageSet>& enabledPageIndicatorSet() const {
        return _enabledPageIndicatorSet;
    }

private:
    const std::shared_ptr<KSIconPageIndicatorImageSet> _pageIndicatorSet;
    const std::shared_ptr<KSIconPageIndicatorImageSet> _enabledPageIndicatorSet;
};

// Shares the dot images of every page control that uses the cache and the
// same legibility settings object: they all draw from one set of images.
// Main thread only.
class KSIconPageIndicatorImageSetCache final : public Object {
public:
    static const std::shared_ptr<KSIconPageIndicatorImageSetCache>& homescreenPageIndicatorImageSetCache();
    static const std::shared_ptr<KSIconPageIndicatorImageSetCache>& foyerPageIndicatorImageSetCache();

    KSIconPageIndicatorImageSetCache();

    const std::shared_ptr<const TKLegibilitySettings>& legibilitySettings() const { return _legibilitySettings; }
    // Settings that are not equal to the stored ones drop every image.
    void setLegibilitySettings(std::shared_ptr<const TKLegibilitySettings> settings);
    // The stored result for the very settings object stored; any other
    // settings get a new empty result that is not kept.
    std::shared_ptr<KSIconPageIndicatorImageSetResult>
    pageIndicatorImageSetForLegibilitySettings(const std::shared_ptr<const TKLegibilitySettings>& settings) const;
    std::shared_ptr<KSIconPageIndicatorImageSetResult>
    searchIndicatorImageSetForLegibilitySettings(const std::shared_ptr<const TKLegibilitySettings>& settings) const;
    std::shared_ptr<KSIconPageIndicatorImageSetResult>
    cameraIndicatorImageSetForLegibilitySettings(const std::shared_ptr<const TKLegibilitySettings>& settings) const;

private:
    static std::shared_ptr<KSIconPageIndicatorImageSetResult> _emptyPageIndicatorSet();
    std::shared_ptr<KSIconPageIndicatorImageSetResult>
    _resultForSettings(const std::shared_ptr<KSIconPageIndicatorImageSetResult>& stored,
                       const std::shared_ptr<const TKLegibilitySettings>& settings) const;

    std::shared_ptr<const TKLegibilitySettings> _legibilitySettings;
    std::shared_ptr<KSIconPageIndicatorImageSetResult> _indicatorImageSetResults;
    std::shared_ptr<KSIconPageIndicatorImageSetResult> _searchImageSetResults;
    std::shared_ptr<KSIconPageIndicatorImageSetResult> _cameraImageSetResults;
};
