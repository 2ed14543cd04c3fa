#pragma once

#include "toolkit/TKControl.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>

class TKColor;
class TKImage;
class TKImageView;
class TKLabel;

enum class TKButtonType : std::int64_t { Custom = 0, System = 1 };

// A control showing a title per state, the title of the normal state
// standing in for states without one. A system button draws its title in
// the tint colour and can be made first responder (a car's rotary control
// moves between such buttons). Actions are the control's (touch up inside
// for a tap). Main thread only.
class TKButton : public TKControl {
public:
    static std::shared_ptr<TKButton> buttonWithType(TKButtonType type);
    explicit TKButton(TKButtonType type = TKButtonType::Custom);

    TKButtonType buttonType() const { return _type; }
    void setTitleForState(const std::string& title, TKControlState state);
    // The state's own title, else the normal state's, else empty.
    std::string titleForState(TKControlState state) const;
    std::string currentTitle() const { return titleForState(state()); }
    // Added to the button on first use.
    const std::shared_ptr<TKLabel>& titleLabel();
    // Per state, the normal state's standing in for states without one, like titles.
    void setTitleColorForState(std::shared_ptr<const TKColor> color, TKControlState state);
    std::shared_ptr<const TKColor> titleColorForState(TKControlState state) const;
    // Stretched over the bounds, behind the title.
    void setBackgroundImageForState(std::shared_ptr<TKImage> image, TKControlState state);
    std::shared_ptr<TKImage> backgroundImageForState(TKControlState state) const;
    // Per state like the background, shown at its own size in the middle of
    // the bounds, over the background.
    void setImageForState(std::shared_ptr<TKImage> image, TKControlState state);
    std::shared_ptr<TKImage> imageForState(TKControlState state) const;
    std::shared_ptr<TKImage> currentImage() const { return imageForState(state()); }
    // The title's inset from the bounds (and added to its fitting size).
    const EdgeInsets& titleEdgeInsets() const { return _titleEdgeInsets; }
    void setTitleEdgeInsets(const EdgeInsets& insets);

    bool canBecomeFirstResponder() const override { return _type == TKButtonType::System; }
    void setHighlighted(bool highlighted) override;
    void setEnabled(bool enabled) override;
    void setSelected(bool selected) override;
    Size sizeThatFits(const Size& size) const override;
    void layoutSubviews() override;

private:
    void _updateTitle();

    const TKButtonType _type;
    std::map<TKControlState, std::string> _titles;
    std::shared_ptr<TKLabel> _titleLabel;
    std::map<TKControlState, std::shared_ptr<const TKColor>> _titleColors;
    std::map<TKControlState, std::shared_ptr<TKImage>> _backgroundImages;
    // Made with the first background image.
    std::shared_ptr<TKImageView> _backgroundImageView;
    std::map<TKControlState, std::shared_ptr<TKImage>> _images;
    // Made with the first image, above the background.
    std::shared_ptr<TKImageView> _imageView;
    EdgeInsets _titleEdgeInsets;
};
