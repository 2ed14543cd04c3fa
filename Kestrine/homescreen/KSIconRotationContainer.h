#pragma once

#include "homescreen/KSIconListView.h"

#include "toolkit/TKView.h"

#include <memory>

class KSIcon;
class KSIconView;
class KSIconViewMap;
enum class KSIconLocation : std::int32_t;

// One slot of an icon list while it rotates: the view of the icon that
// stands there before the rotation over the view of the one that stands
// there after it, so that the list can cross-fade from one to the other
// while the slots move to their new places. Both views are extra views of
// the list's view map, given back to it when the container goes. When the
// same icon stands there before and after, one view shows it (a folder icon
// still gets two: its miniature is redrawn for the new grid). Main thread only.
class KSIconRotationContainer final : public TKView {
public:
    // Either icon may be missing, not both.
    static std::shared_ptr<KSIconRotationContainer> make(const Rect& frame, const std::shared_ptr<KSIcon>& startIcon,
                                                         const std::shared_ptr<KSIcon>& endIcon,
                                                         std::shared_ptr<KSIconViewMap> viewMap,
                                                         const KSIconCoordinate& coordinate, KSIconLocation location);
    // For make().
    KSIconRotationContainer(const Rect& frame, std::shared_ptr<KSIconViewMap> viewMap,
                            const KSIconCoordinate& coordinate, KSIconLocation location);
    ~KSIconRotationContainer() override;

    const KSIconCoordinate& coordinate() const { return _coordinate; }
    KSIconLocation location() const { return _location; }
    std::shared_ptr<KSIcon> endIcon() const;
    const std::shared_ptr<KSIconView>& startView() const { return _startView; }
    const std::shared_ptr<KSIconView>& endView() const { return _endView; }

    const Point& wallpaperRelativeImageCenter() const { return _wallpaperRelativeImageCenter; }
    void setWallpaperRelativeImageCenter(const Point& center);
    // The centre of the icon shown at the end, in the container's superview.
    Point iconImageCenter() const;

    // Hides the end view behind the start view.
    void prepareToCrossfade();
    // Inside the caller's animation: shows the end view and hides the start
    // view; with no end view the start view fades out in half the duration.
    void crossfadeWithDuration(double duration);

private:
    void _setUp(const std::shared_ptr<KSIcon>& startIcon, const std::shared_ptr<KSIcon>& endIcon);
    std::shared_ptr<KSIconView> _makeViewForIcon(const std::shared_ptr<KSIcon>& icon);

    KSIconCoordinate _coordinate;
    std::shared_ptr<KSIconViewMap> _viewMap;
    std::shared_ptr<KSIconView> _startView;
    std::shared_ptr<KSIconView> _endView;
    Point _wallpaperRelativeImageCenter;
    KSIconLocation _location;
};
