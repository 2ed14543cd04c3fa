#pragma once

#include "toolkit/TKView.h"

#include <memory>

class KSIcon;
class KSIconView;
class KSIconViewMap;

// An application's icon view laid over a card, taken from an icon view map
// and kept centred, on whole pixels, in the view's bounds. The map keeps the
// icon view; whoever removes the overlay recycles it there. Made with make().
class KSIconOverlayDarkeningView final : public TKView {
public:
    static std::shared_ptr<KSIconOverlayDarkeningView> make(const Rect& frame, std::shared_ptr<KSIcon> icon,
                                                            std::shared_ptr<KSIconViewMap> viewMap);
    // Use make.
    KSIconOverlayDarkeningView(const Rect& frame, std::shared_ptr<KSIcon> icon, std::shared_ptr<KSIconViewMap> viewMap)
        : TKView(frame), _icon(std::move(icon)), _viewMap(std::move(viewMap)) {}

    const std::shared_ptr<KSIcon>& icon() const { return _icon; }
    const std::shared_ptr<KSIconViewMap>& viewMap() const { return _viewMap; }
    // nullptr when the map had no view for the icon.
    const std::shared_ptr<KSIconView>& iconView() const { return _iconView; }

    void layoutSubviews() override;

private:
    const std::shared_ptr<KSIcon> _icon;
    const std::shared_ptr<KSIconViewMap> _viewMap;
    std::shared_ptr<KSIconView> _iconView;
};
