#pragma once

#include "toolkit/TKTextField.h"

#include <memory>

class TKColor;
class TKImage;
class TKLegibilitySettings;
class KSUILegibilityView;

// The folder's name above its pages: centred, in the light system font,
// shrinking to fit its width down to 20 points, in the legibility settings'
// colour (white without) over a shadow of its own glyphs that keeps it
// legible on the wallpaper. It stands 13 points (15 on a tablet) taller than
// its text. In editing mode it shows its edit look instead of the shadow: a
// light rounded background and a clear button, with the text kept centred
// between the button and its mirror image. Main thread only.
class KSFolderTitleTextField : public TKTextField {
public:
    static constexpr double kMinimumFontSize = 20;
    static constexpr double kEditUIDuration = 0.25;
    static constexpr double kClearButtonMargin = 16;

    // Use make: the set-up adds the text, background and clear-button views.
    explicit KSFolderTitleTextField(const Rect& frame) : TKTextField(frame) {}
    static std::shared_ptr<KSFolderTitleTextField> make(const Rect& frame);

    // Loads the edit artwork ahead of the first folder.
    static void warmupIfNecessary();

    double fontSize() const;
    void setFontSize(double size);

    bool allowsEditing() const { return _allowsEditing; }
    void setAllowsEditing(bool allows);
    bool showingEditUI() const { return _showingEditUI; }
    void setShowsEditUIAnimated(bool shows, bool animated);
    const std::shared_ptr<const TKLegibilitySettings>& legibilitySettings() const { return _legibilitySettings; }
    void setLegibilitySettings(std::shared_ptr<const TKLegibilitySettings> settings);

    // The shadow behind the text while the edit look is away.
    const std::shared_ptr<KSUILegibilityView>& legibilityView() const { return _legibilityView; }

    void setText(std::string text) override;
    void layoutSubviews() override;
    Size sizeThatFits(const Size& size) const override;
    Rect textRectForBounds(const Rect& bounds) const override { return _textRectForBounds(bounds); }
    Rect editingRectForBounds(const Rect& bounds) const override { return _textRectForBounds(bounds); }
    Rect clearButtonRectForBounds(const Rect& bounds) const override;

private:
    Rect _textRectForBounds(const Rect& bounds) const;
    Rect _platformClearButtonRectForBounds(const Rect& bounds) const { return TKTextField::clearButtonRectForBounds(bounds); }
    // The text's colour: the legibility settings' one, white without.
    std::shared_ptr<const TKColor> _primaryColor() const;
    // The text as drawn now, for the shadow; kept when the text has no room.
    void _updateLegibilityView();
    double _legibilityStrength() const;
    void _updateLegibility();
    std::shared_ptr<TKImage> _backgroundImage() const;
    std::shared_ptr<TKImage> _clearButtonImage() const;

    bool _showingEditUI = false;
    std::shared_ptr<KSUILegibilityView> _legibilityView;
    bool _allowsEditing = false;
    std::shared_ptr<const TKLegibilitySettings> _legibilitySettings;
};
