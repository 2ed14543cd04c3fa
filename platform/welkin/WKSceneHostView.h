#pragma once

#include "toolkit/TKView.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

class TKColor;
class TKLayer;
class WKScene;
class WKSceneContent;

// What a host view shows while another requester hosts its scene.
enum class WKSceneHostAppearanceStyle : std::int64_t {
    // Nothing.
    Default = 0,
    // The last picture it showed live, still, in place of the live content;
    // a view that has not shown any yet shows the scene's picture as it was
    // when the view was made (or when the requester last hid or showed a
    // context), so that it is never empty while the scene has content.
    LastContentPlaceholder = 2,
};

// The view in which one requester of a scene's host manager sees the scene:
// while that requester hosts the scene (it is the manager's active requester)
// the view shows the scene's layers live, over the manager's default
// background colour while hosting; otherwise what its appearance style says.
// The view is laid out in the scene's interface orientation: the content,
// drawn in the display's fixed portrait space, is turned from there into that
// orientation, so that it stands upright in the view with the interface's
// top-left corner at the view's origin (at its own size: a portrait scene's
// content is not turned). Taps on it while it hosts go to the scene's
// application, turned back into the scene's portrait frame.
// Made and driven by WKSceneHostManager; main thread only.
class WKSceneHostView final : public TKView {
public:
    // Made by the host manager. Styles other than those above are taken as
    // the default one.
    WKSceneHostView(std::string requester, WKSceneHostAppearanceStyle appearanceStyle, const Rect& frame,
                    std::weak_ptr<WKScene> scene = {});

    const std::string& requester() const { return _requester; }
    WKSceneHostAppearanceStyle appearanceStyle() const { return _appearanceStyle; }
    // Whether it shows the live content now.
    bool isHosting() const { return _hosting; }
    // Shown behind the live content of this view in place of the manager's
    // default background colour while hosting (nullptr: clear).
    void setBackgroundColorWhileHosting(std::shared_ptr<const TKColor> color);

    // A finger that goes down and up again in about one place while the view
    // hosts the scene is a tap of the application (WKSceneClient::handleTapAtPoint).
    void touchesBeganWithEvent(const TKTouchSet& touches, const std::shared_ptr<TKEvent>& event) override;
    void touchesEndedWithEvent(const TKTouchSet& touches, const std::shared_ptr<TKEvent>& event) override;

    // "<WKSceneHostView: 0x...; frame = {{0, 0}, {120, 200}}; requester = KSAppView-0x...-1; hosting = YES>"
    std::string description() const override;

private:
    friend class WKSceneHostManager;

    // For the manager: the live content, or its end (the placeholder stays
    // unless `clear`).
    void _showLiveContentBackgroundColor(const std::shared_ptr<const WKSceneContent>& content,
                                         std::shared_ptr<const TKColor> backgroundColor);
    void _stopHostingClearing(bool clear);
    // For the manager, while another requester hosts: whether the view
    // keeps a picture and has none of its own yet, and so shows the scene's
    // picture, still, in its place.
    bool _wantsPlaceholderContent() const;
    void _showPlaceholderContent(const std::shared_ptr<const WKSceneContent>& content);
    std::shared_ptr<TKLayer> _layerForContent(const WKSceneContent& content) const;
    void _replaceContentLayer(std::shared_ptr<TKLayer> layer);

    const std::string _requester;
    const WKSceneHostAppearanceStyle _appearanceStyle;
    const std::weak_ptr<WKScene> _scene;
    // Where the finger of a tap went down, in the view.
    std::optional<Point> _touchDownPoint;
    std::shared_ptr<TKLayer> _contentLayer;
    bool _hosting = false;
    // Whether it has shown the live content since it was made.
    bool _hasHosted = false;
    bool _hasBackgroundColorWhileHosting = false;
    std::shared_ptr<const TKColor> _backgroundColorWhileHosting;
};
