#include "homescreen/KSIconRotationContainer.h"

#include "icons/KSFolderIconView.h"
#include "icons/KSIcon.h"
#include "icons/KSIconImageView.h"
#include "icons/KSIconView.h"
#include "icons/KSIconViewMap.h"

#include "toolkit/TKLayer.h"

#include <utility>

namespace {

// The rotating list stops redrawing a start view's background and image while it fades.
void setStillWhileFading(KSIconView& view, bool still) {
    if (auto* folder = dynamic_cast<KSFolderIconView*>(&view)) folder->setSuppressesBlurryBackgroundChanges(still);
    if (const auto& image = view._iconImageView()) image->layer()->setShouldRasterize(still);
}

} // namespace

std::shared_ptr<KSIconRotationContainer>
KSIconRotationContainer::make(const Rect& frame, const std::shared_ptr<KSIcon>& startIcon,
                              const std::shared_ptr<KSIcon>& endIcon, std::shared_ptr<KSIconViewMap> viewMap,
                              const KSIconCoordinate& coordinate, KSIconLocation location) {
    auto container = std::make_shared<KSIconRotationContainer>(frame, std::move(viewMap), coordinate, location);
    container->_setUp(startIcon, endIcon);
    return container;
}

KSIconRotationContainer::KSIconRotationContainer(const Rect& frame, std::shared_ptr<KSIconViewMap> viewMap,
                                                 const KSIconCoordinate& coordinate, KSIconLocation location)
    : TKView(frame), _coordinate(coordinate), _viewMap(std::move(viewMap)), _location(location) {}

void KSIconRotationContainer::_setUp(const std::shared_ptr<KSIcon>& startIcon, const std::shared_ptr<KSIcon>& endIcon) {
    const auto startMapped = startIcon ? _viewMap->mappedIconViewForIcon(startIcon) : nullptr;
    if (endIcon) {
        _endView = _makeViewForIcon(endIcon);
        if (const auto mapped = _viewMap->mappedIconViewForIcon(endIcon)) _endView->setHidden(mapped->isHidden());
        _endView->layoutIfNeeded();
        // The slot's picture of the wallpaper stays the one it had.
        if (startMapped) {
            _wallpaperRelativeImageCenter = startMapped->wallpaperRelativeImageCenter();
            _endView->setWallpaperRelativeImageCenter(_wallpaperRelativeImageCenter);
        }
        addSubview(_endView);
    }
    const bool folderIconView = std::dynamic_pointer_cast<KSFolderIconView>(_endView) != nullptr;
    if (startIcon && (startIcon != endIcon || folderIconView)) {
        _startView = _makeViewForIcon(startIcon);
        if (startMapped) _startView->setWallpaperRelativeImageCenter(startMapped->wallpaperRelativeImageCenter());
        setStillWhileFading(*_startView, true);
        addSubview(_startView);
    } else {
        _startView = _endView;
    }
}

KSIconRotationContainer::~KSIconRotationContainer() {
    if (_startView && _startView != _endView) {
        setStillWhileFading(*_startView, false);
        _viewMap->recycleIconView(_startView);
    }
    if (_endView) _viewMap->recycleIconView(_endView);
}

std::shared_ptr<KSIconView> KSIconRotationContainer::_makeViewForIcon(const std::shared_ptr<KSIcon>& icon) {
    auto view = _viewMap->extraIconViewForIcon(icon);
    view->setLocation(_location);
    if (const auto mapped = _viewMap->mappedIconViewForIcon(icon)) view->setIsEditingAnimated(mapped->isEditing(), false);
    view->setFrame({{}, bounds().size});
    return view;
}

std::shared_ptr<KSIcon> KSIconRotationContainer::endIcon() const {
    return _endView ? _endView->icon() : nullptr;
}

void KSIconRotationContainer::setWallpaperRelativeImageCenter(const Point& center) {
    if (center == _wallpaperRelativeImageCenter) return;
    _wallpaperRelativeImageCenter = center;
    if (_endView) _endView->setWallpaperRelativeImageCenter(center);
}

Point KSIconRotationContainer::iconImageCenter() const {
    const auto& shown = _endView ? _endView : _startView;
    const Point center = shown ? shown->center() : Point{};
    return {center.x + frame().origin.x, center.y + frame().origin.y};
}

void KSIconRotationContainer::prepareToCrossfade() {
    if (_startView != _endView && _endView) _endView->setAlpha(0);
}

void KSIconRotationContainer::crossfadeWithDuration(double duration) {
    if (_startView == _endView) return;
    if (_endView) {
        if (_startView) _startView->setAlpha(0);
        _endView->setAlpha(1);
        return;
    }
    // Nothing takes the slot: the icon leaves it in the first half.
    TKView::animateWithDurationDelayOptionsAnimationsCompletion(
        duration * 0.5, 0, TKViewAnimationOptionOverrideInheritedDuration, [start = _startView] { start->setAlpha(0); },
        nullptr);
}
