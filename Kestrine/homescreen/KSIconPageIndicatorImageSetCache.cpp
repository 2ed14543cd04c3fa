/*
 * Keeps three sets of indicator images (ordinary, search and camera) tied to one legibility
 * settings object, in two separate shared caches. A lookup hands out the stored result, which page
 * controls fill in place, so later lookups with the same object find the images already there. New
 * settings must go through setLegibilitySettings before lookups with them can share anything.
 */
#include "homescreen/KSIconPageIndicatorImageSetCache.h"

#include "toolkit/TKLegibilitySettings.h"

const std::shared_ptr<KSIconPageIndicatorImageSetCache>&
KSIconPageIndicatorImageSetCache::homescreenPageIndicatorImageSetCache() {
    static const auto cache = std::make_shared<KSIconPageIndicatorImageSetCache>();
    return cache;
}

const std::shared_ptr<KSIconPageIndicatorImageSetCache>&
KSIconPageIndicatorImageSetCache::foyerPageIndicatorImageSetCache() {
    static const auto cache = std::make_shared<KSIconPageIndicatorImageSetCache>();
    return cache;
}

KSIconPageIndicatorImageSetCache::KSIconPageIndicatorImageSetCache()
    : _indicatorImageSetResults(_emptyPageIndicatorSet()), _searchImageSetResults(_emptyPageIndicatorSet()),
      _cameraImageSetResults(_emptyPageIndicatorSet()) {}

std::shared_ptr<KSIconPageIndicatorImageSetResult> KSIconPageIndicatorImageSetCache::_emptyPageIndicatorSet() {
    return std::make_shared<KSIconPageIndicatorImageSetResult>();
}

void KSIconPageIndicatorImageSetCache::setLegibilitySettings(std::shared_ptr<const TKLegibilitySettings> settings) {
    // The first test also covers null against null; isEqual runs only when both exist, so null
    // against an object counts as a change.
    const bool equal = settings == _legibilitySettings ||
                       (settings && _legibilitySettings && settings->isEqual(*_legibilitySettings));
    // The old pointer stays even when an equal but different object came in. Lookups compare
    // pointers, so callers should pass what legibilitySettings() returns.
    if (equal) return;
    _legibilitySettings = std::move(settings);
    // The results are replaced, not emptied, so a control still holding an old one keeps its
    // images.
    _indicatorImageSetResults = _emptyPageIndicatorSet();
    _searchImageSetResults = _emptyPageIndicatorSet();
    _cameraImageSetResults = _emptyPageIndicatorSet();
}

std::shared_ptr<KSIconPageIndicatorImageSetResult> KSIconPageIndicatorImageSetCache::_resultForSettings(
    const std::shared_ptr<KSIconPageIndicatorImageSetResult>& stored,
    const std::shared_ptr<const TKLegibilitySettings>& settings) const {
    // Null never matches, even while no settings are stored.
    return settings && settings == _legibilitySettings ? stored : _emptyPageIndicatorSet();
}

std::shared_ptr<KSIconPageIndicatorImageSetResult> KSIconPageIndicatorImageSetCache::pageIndicatorImageSetForLegibilitySettings(
    const std::shared_ptr<const TKLegibilitySettings>& settings) const {
    return _resultForSettings(_indicatorImageSetResults, settings);
}

std::shared_ptr<KSIconPageIndicatorImageSetResult>
KSIconPageIndicatorImageSetCache::searchIndicatorImageSetForLegibilitySettings(
    const std::shared_ptr<const TKLegibilitySettings>& settings) const {
    return _resultForSettings(_searchImageSetResults, settings);
}

std::shared_ptr<KSIconPageIndicatorImageSetResult>
KSIconPageIndicatorImageSetCache::cameraIndicatorImageSetForLegibilitySettings(
    const std::shared_ptr<const TKLegibilitySettings>& settings) const {
    return _resultForSettings(_cameraImageSetResults, settings);
}
