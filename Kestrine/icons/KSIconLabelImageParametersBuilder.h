#pragma once

#include "icons/KSIcon.h"
#include "icons/KSIconLabelImageParameters.h"

#include <memory>
#include <optional>
#include <string>

class KSIconView;
class TKLegibilitySettings;

// Turns an icon, its location, the icon view that will show the label and
// the legibility settings into the parameters of its label image: the font of
// the location, the maximum size, whether the text may be truncated or
// tightened, its colour and insets, and on the car display the highlight of
// a focused label. Made for one build and dropped.
class KSIconLabelImageParametersBuilder {
public:
    void setIconForLocation(const std::shared_ptr<KSIcon>& icon, KSIconLocation location);
    // The same icon again changes nothing (the text is not read again).
    void setIcon(const std::shared_ptr<KSIcon>& icon);
    void setIconView(const KSIconView* iconView) { _iconView = iconView; }
    void setSettings(std::shared_ptr<const TKLegibilitySettings> settings) { _settings = std::move(settings); }
    void setText(std::string text) { _text = std::move(text); }
    void setAccessibilityIncreaseContrastEnabled(bool enabled) { _accessibilityIncreaseContrastEnabled = enabled; }
    // The car display's icon has the focus or shows itself focused: its
    // label is drawn dark on a teal highlight (car display labels only).
    void setWantsFocusHighlight(bool wants) { _wantsFocusHighlight = wants; }

    const std::shared_ptr<KSIcon>& icon() const { return _icon; }
    KSIconLocation iconLocation() const { return _iconLocation; }

    // None without an icon or with an empty text.
    std::shared_ptr<KSMutableIconLabelImageParameters> buildParameters() const;

    // The font of a location's labels; the fonts are made once and shared.
    static std::shared_ptr<const TKFont> fontForLocation(KSIconLocation location);

private:
    // The location's font, made smaller where the text's script needs more
    // room than its line (home screen, car display, dock, switcher and
    // location 5).
    std::shared_ptr<const TKFont> _font() const;
    bool _canEllipsizeLabel() const;
    bool _canTightenLabel() const;
    Size _maxSize() const;
    double _scale() const;
    std::shared_ptr<const TKColor> _focusHighlightColor() const;

    std::shared_ptr<KSIcon> _icon;
    KSIconLocation _iconLocation = KSIconLocation::None;
    std::string _text;
    const KSIconView* _iconView = nullptr;
    std::shared_ptr<const TKLegibilitySettings> _settings;
    bool _accessibilityIncreaseContrastEnabled = false;
    bool _wantsFocusHighlight = false;
};
