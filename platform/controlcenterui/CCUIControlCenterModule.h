#pragma once

#include "controlcenterui/CCUIControlCenterSystemAgent.h"

#include "toolkit/TKGlyph.h"
#include "toolkit/TKView.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

class TKButton;
class TKLabel;

// One tile of the panel: a view that shows one matter of the system and may
// change it through the system agent. A module reads its state afresh each
// time the panel comes up (refreshState) and after each change it makes.
// Main thread only.
class CCUIControlCenterModule : public TKView {
public:
    // How many of the grid's columns the module spans (of kGridColumns).
    static constexpr int kGridColumns = 4;

    CCUIControlCenterModule(std::string identifier, int columns, double height);

    const std::string& identifier() const { return _identifier; }
    int columns() const { return _columns; }
    double preferredHeight() const { return _preferredHeight; }

    std::shared_ptr<const CCUIControlCenterSystemAgent> systemAgent() const { return _systemAgent.lock(); }
    void setSystemAgent(std::weak_ptr<const CCUIControlCenterSystemAgent> agent);

    virtual void refreshState() = 0;
    // Adds the module's parts to it, once; the grid does it as it takes the
    // module (a view cannot take subviews while it is being made).
    void installContent();

protected:
    virtual void _installContent() = 0;

private:
    bool _contentInstalled = false;
    const std::string _identifier;
    const int _columns;
    const double _preferredHeight;
    std::weak_ptr<const CCUIControlCenterSystemAgent> _systemAgent;
};

// A round button that turns one switch of the system on and off, with the
// switch's glyph on it; selected while the switch is on.
class CCUIToggleModule final : public CCUIControlCenterModule {
public:
    using Getter = std::function<bool(const CCUIControlCenterSystemAgent&)>;
    using Setter = std::function<void(const CCUIControlCenterSystemAgent&, bool)>;

    // `setter` empty: the module only shows the switch.
    CCUIToggleModule(std::string identifier, std::string title, TKGlyph glyph, Getter getter, Setter setter);

    bool isOn() const { return _on; }
    bool isReadOnly() const { return !_setter; }
    const std::shared_ptr<TKButton>& button() const { return _button; }
    const std::shared_ptr<TKGlyphView>& glyphView() const { return _glyphView; }
    // What a tap does: the switch flipped.
    void toggle();
    // Shows the switch on or off without changing it: one that another
    // switch changed, before it settles.
    void show(bool on);

    void refreshState() override;
    void layoutSubviews() override;

private:
    void _installContent() override;

    Getter _getter;
    Setter _setter;
    bool _on = false;
    std::shared_ptr<TKButton> _button;
    std::shared_ptr<TKGlyphView> _glyphView;
    std::shared_ptr<TKLabel> _titleLabel;
};

// A bar that shows a level (0 to 1) and sets it where a finger taps or drags.
class CCUISliderModule final : public CCUIControlCenterModule {
public:
    using Getter = std::function<float(const CCUIControlCenterSystemAgent&)>;
    using Setter = std::function<void(const CCUIControlCenterSystemAgent&, float)>;

    CCUISliderModule(std::string identifier, std::string title, Getter getter, Setter setter);

    float value() const { return _value; }
    // Held to 0...1, sent to the system and read back.
    void setValueFromUser(float value);
    // The value a touch at `x` (in the module's coordinates) stands for.
    float valueForLocationX(double x) const;

    void refreshState() override;
    void layoutSubviews() override;
    void touchesBeganWithEvent(const TKTouchSet& touches, const std::shared_ptr<TKEvent>& event) override;
    void touchesMovedWithEvent(const TKTouchSet& touches, const std::shared_ptr<TKEvent>& event) override;

private:
    void _installContent() override;
    Rect _trackFrame() const;
    void _followTouch(const TKTouchSet& touches);

    Getter _getter;
    Setter _setter;
    float _value = 0;
    std::shared_ptr<TKLabel> _titleLabel;
    std::shared_ptr<TKView> _trackView;
    std::shared_ptr<TKView> _fillView;
};

// The airplane-mode and Wi-Fi switches, side by side; turning airplane mode
// on shows Wi-Fi off as well.
class CCUIConnectivityModule final : public CCUIControlCenterModule {
public:
    CCUIConnectivityModule();

    const std::shared_ptr<CCUIToggleModule>& airplaneModeToggle() const { return _airplaneMode; }
    const std::shared_ptr<CCUIToggleModule>& wifiToggle() const { return _wifi; }

    void refreshState() override;
    void layoutSubviews() override;

private:
    void _installContent() override;

    std::shared_ptr<CCUIToggleModule> _airplaneMode;
    std::shared_ptr<CCUIToggleModule> _wifi;
};

// What plays and where: "Playing" or "Not Playing" over the audio route.
class CCUIMediaModule final : public CCUIControlCenterModule {
public:
    CCUIMediaModule();

    const std::shared_ptr<TKLabel>& stateLabel() const { return _stateLabel; }
    const std::shared_ptr<TKLabel>& routeLabel() const { return _routeLabel; }

    void refreshState() override;
    void layoutSubviews() override;

private:
    void _installContent() override;

    std::shared_ptr<TKLabel> _stateLabel;
    std::shared_ptr<TKLabel> _routeLabel;
};

// The panel's modules in a grid of kGridColumns columns, filled row by row
// in order; a module that does not fit in what is left of a row starts the
// next one. Laid out for a landscape screen, which leaves the panel less
// height, a module that spans the whole row takes half of it, so two such
// modules share a row.
class CCUIControlCenterModuleGridView final : public TKView {
public:
    static constexpr double kSpacing = 12;

    bool isLandscape() const { return _landscape; }
    void setLandscape(bool landscape);

    void setModules(std::vector<std::shared_ptr<CCUIControlCenterModule>> modules);
    const std::vector<std::shared_ptr<CCUIControlCenterModule>>& modules() const { return _modules; }
    std::shared_ptr<CCUIControlCenterModule> moduleWithIdentifier(const std::string& identifier) const;
    void refreshModules();

    void layoutSubviews() override;

private:
    std::vector<std::shared_ptr<CCUIControlCenterModule>> _modules;
    bool _landscape = false;
};

// The standard modules, in the panel's order: connectivity and media, the
// brightness and volume sliders, then the rotation-lock and silent toggles.
std::vector<std::shared_ptr<CCUIControlCenterModule>> CCUIMakeStandardModules();
