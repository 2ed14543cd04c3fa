#pragma once

#include "toolkit/TKTextField.h"

#include <memory>

class TKColor;
class TKImage;
class TKLegibilitySettings;

// The folder's name above its pages: white, centred, in the light system
// font, shrinking to fit its width down to 20 points. It stands 13 points
// (15 on a tablet) taller than its text. In editing mode it shows its edit
// look: a light rounded background and a clear button, with the text kept
// centred between the button and its mirror image. Main thread only.
class KSFolderTitleTextField : public TKTextField {
public:
    static constexpr double kMinimumFontSize = 20;
    static constexpr double kEditUIDuration = 0.25;
    // The keyboard's "done" return key.
    static constexpr long kReturnKeyTypeDone = 9;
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

    Size sizeThatFits(const Size& size) const override;
    Rect textRectForBounds(const Rect& bounds) const override { return _textRectForBounds(bounds); }
    Rect editingRectForBounds(const Rect& bounds) const override { return _textRectForBounds(bounds); }
    Rect clearButtonRectForBounds(const Rect& bounds) const override;

private:
    Rect _textRectForBounds(const Rect& bounds) const;
    Rect _platformClearButtonRectForBounds(const Rect& bounds) const { return TKTextField::clearButtonRectForBounds(bounds); }
    // The text's colour: the legibility settings' one, white without.
    std::shared_ptr<const TKColor> _primaryColor() const;
    void _updateLegibility();
    std::shared_ptr<TKImage> _backgroundImage() const;
    std::shared_ptr<TKImage> _clearButtonImage() const;

    bool _showingEditUI = false;
    bool _allowsEditing = false;
    std::shared_ptr<const TKLegibilitySettings> _legibilitySettings;
};
