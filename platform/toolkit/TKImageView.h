#pragma once

#include "foundation/Clock.h"
#include "toolkit/TKView.h"

#include <memory>

class TKImage;

// How a view lays out its contents when its bounds differ from their size:
// stretched, scaled keeping the aspect ratio (fitting inside or filling),
// redrawn to the new size, or placed unscaled at a side or corner.
enum class TKViewContentMode {
    ScaleToFill = 0,
    ScaleAspectFit = 1,
    ScaleAspectFill = 2,
    Redraw = 3,
    Center = 4,
    Top = 5,
    Bottom = 6,
    Left = 7,
    Right = 8,
    TopLeft = 9,
    TopRight = 10,
    BottomLeft = 11,
    BottomRight = 12,
};

// The contents gravity of the layer that places contents as `mode` does.
const std::string& TKLayerContentsGravityForContentMode(TKViewContentMode mode);

// A view showing an image through its layer's contents, at the image's own
// scale, placed by the content mode (ScaleToFill by default); a resizable
// image stretches only between its caps (the layer's contentsCenter). While
// highlighted it shows the highlighted image, when it has one.
class TKImageView : public TKView {
public:
    // The frame is the image's size at the origin (empty without an image).
    explicit TKImageView(std::shared_ptr<TKImage> image = nullptr);
    static std::shared_ptr<TKImageView> withImage(std::shared_ptr<TKImage> image);

    const std::shared_ptr<TKImage>& image() const { return _image; }
    void setImage(std::shared_ptr<TKImage> image);
    const std::shared_ptr<TKImage>& highlightedImage() const { return _highlightedImage; }
    void setHighlightedImage(std::shared_ptr<TKImage> image);
    bool isHighlighted() const { return _highlighted; }
    void setHighlighted(bool highlighted);

    TKViewContentMode contentMode() const { return _contentMode; }
    void setContentMode(TKViewContentMode mode);

    // Sets the image, fading from what is shown now to it over `duration`
    // seconds (a "contents" transition on the layer). A duration that is not
    // positive and finite sets the image without a fade.
    void crossfadeToImage(std::shared_ptr<TKImage> image, TimeInterval duration);

    // The image shown, in points; zero without one.
    Size sizeThatFits(const Size& size) const override;

private:
    const std::shared_ptr<TKImage>& _shownImage() const;
    void _updateContents();

    std::shared_ptr<TKImage> _image;
    std::shared_ptr<TKImage> _highlightedImage;
    bool _highlighted = false;
    TKViewContentMode _contentMode = TKViewContentMode::ScaleToFill;
};
