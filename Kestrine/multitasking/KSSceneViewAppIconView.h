#pragma once

#include "toolkit/TKView.h"

#include <memory>

class KSIcon;
class KSIconImageView;
class TKLabel;

// An application's icon with its name centred under it, shown in the middle
// of the application's placeholder while the divider is dragged. The image
// view comes from the icon image view recycler and goes back to it.
// Made with make(); main thread only.
class KSSceneViewAppIconView final : public TKView {
public:
    // Between the image and the name.
    static constexpr double kLabelSpacing = 4;
    // How far the border reaches beyond the image on every side.
    static constexpr double kBorderOutset = 1;

    static std::shared_ptr<KSSceneViewAppIconView> make(const std::shared_ptr<KSIcon>& icon);
    // Use make.
    explicit KSSceneViewAppIconView(const std::shared_ptr<KSIcon>& icon);
    ~KSSceneViewAppIconView() override;

    const std::shared_ptr<KSIconImageView>& imageView() const { return _imageView; }
    const std::shared_ptr<TKLabel>& label() const { return _label; }
    const std::shared_ptr<TKView>& iconBorderView() const { return _iconBorderView; }

    bool showsAppIconBorder() const { return _showsAppIconBorder; }
    // The border is a soft dark shadow under the image.
    void setShowsAppIconBorder(bool shows);

    Size sizeThatFits(const Size& size) const override;
    void layoutSubviews() override;

private:
    Rect _imageFrame() const;

    std::shared_ptr<KSIconImageView> _imageView;
    std::shared_ptr<TKLabel> _label;
    std::shared_ptr<TKView> _iconBorderView;
    bool _showsAppIconBorder = false;
};
