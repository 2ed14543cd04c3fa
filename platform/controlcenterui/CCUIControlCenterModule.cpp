/*
 * Builds the control-centre tiles and lays them out in a four-column grid. State flows one way: a
 * getter reads the system agent, refreshState stores the result and updates the views; a tap or
 * drag goes out through a setter, after which a toggle shows what was asked for and a slider reads
 * the level back. Modules hold the agent weakly and fall back to an off, zero or default look
 * without it. Parts are made in the constructors but attached in installContent, which must run
 * before a module can show them.
 */
#include "controlcenterui/CCUIControlCenterModule.h"

#include "graphics/TKColor.h"
#include "graphics/TKFont.h"
#include "graphics/TKParagraphStyle.h"
#include "toolkit/TKButton.h"
#include "toolkit/TKLabel.h"
#include "toolkit/TKLayer.h"
#include "toolkit/TKTouch.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace {

constexpr double kToggleDiameter = 56;
// The glyph on a toggle's button spans this part of its diameter.
constexpr double kToggleGlyphRatio = 0.5;
constexpr double kTitleHeight = 18;
constexpr double kTrackHeight = 34;
constexpr double kTileCornerRadius = 14;

std::shared_ptr<const TKColor> tileColor() {
    return TKColor::withWhiteAlpha(0.82, 1);
}

std::shared_ptr<const TKColor> onColor() {
    return TKColor::withRedGreenBlueAlpha(0.0, 0.48, 1.0, 1);
}

// A switch that is off shows its glyph dark on the pale tile; one that is on, white on the colour.
std::shared_ptr<const TKColor> glyphColor(bool on) {
    return on ? TKColor::whiteColor() : TKColor::withWhiteAlpha(0.2, 1);
}

std::shared_ptr<TKLabel> makeLabel(const std::string& text, double size) {
    auto label = std::make_shared<TKLabel>();
    label->setText(text);
    label->setFont(TKFont::systemFontOfSize(size));
    label->setTextColor(TKColor::blackColor());
    label->setTextAlignment(TKTextAlignment::Center);
    return label;
}

} // namespace

// --- CCUIControlCenterModule

CCUIControlCenterModule::CCUIControlCenterModule(std::string identifier, int columns, double height)
    : _identifier(std::move(identifier)), _columns(std::clamp(columns, 1, kGridColumns)), _preferredHeight(height) {}

// The flag is raised before the virtual call, so a module handed to a grid again, or asked again
// during installation, does not attach its parts twice.
void CCUIControlCenterModule::installContent() {
    if (!std::exchange(_contentInstalled, true)) {
        _installContent();
    }
}

// Refreshes at once, so the views never go on showing what an earlier agent reported. An expired
// agent is accepted and gives the module's look without one.
void CCUIControlCenterModule::setSystemAgent(std::weak_ptr<const CCUIControlCenterSystemAgent> agent) {
    _systemAgent = std::move(agent);
    refreshState();
}

// --- CCUIToggleModule

CCUIToggleModule::CCUIToggleModule(std::string identifier, std::string title, TKGlyph glyph, Getter getter,
                                   Setter setter)
    : CCUIControlCenterModule(std::move(identifier), 1, kToggleDiameter + kTitleHeight + 8),
      _getter(std::move(getter)), _setter(std::move(setter)) {
    _button = std::make_shared<TKButton>();
    _button->layer()->setCornerRadius(kToggleDiameter / 2);
    // isReadOnly looks at the member `_setter`, already filled by the initializer list; the
    // parameter `setter` has been moved from by now.
    _button->setEnabled(!isReadOnly());
    // The button lives no longer than its module.
    _button->addTargetActionForControlEvents(
        nullptr, [this](TKControl& /*control*/, TKEvent* /*event*/) { toggle(); }, TKControlEventTouchUpInside);
    // Starts in the off colour to agree with `_on`; the button gets its background from the first
    // call of show.
    _glyphView = std::make_shared<TKGlyphView>(glyph, glyphColor(false));
    _titleLabel = makeLabel(title, 11);
}

void CCUIToggleModule::_installContent() {
    addSubview(_button);
    _button->addSubview(_glyphView);
    addSubview(_titleLabel);
}

// Holding the agent in a local keeps it alive through the setter call. The read-only check matters
// for direct callers too, since calling an empty std::function throws.
void CCUIToggleModule::toggle() {
    const auto agent = systemAgent();
    if (!agent || isReadOnly()) {
        return;
    }
    // Some switches settle a moment later (a radio powers up): the button
    // shows what was asked for, and the panel reads the switch again as it
    // next comes up.
    _setter(*agent, !_on);
    // Both this line and the setter call work from the old `_on`, so a setter must not call show
    // on its own toggle, or this would flip the value back.
    show(!_on);
}

// The agent is tested first, so the getter is not called without one and the switch then shows
// off.
void CCUIToggleModule::refreshState() {
    const auto agent = systemAgent();
    show(agent && _getter(*agent));
}

// The one place that writes `_on`, which keeps the state, the selection and both colours in step.
// It does not call the setter, so another module may use it to correct the display alone.
void CCUIToggleModule::show(bool on) {
    _on = on;
    _button->setSelected(on);
    _button->setBackgroundColor(on ? onColor() : tileColor());
    _glyphView->setGlyphColor(glyphColor(on));
}

// In a module 100 wide the button starts at x 22, from (100 - 56) / 2. The glyph is 28 wide with
// an inset of 14, in the button's coordinates because it is the button's subview. The title runs
// from y 62 to 80, inside the preferred height of 82.
void CCUIToggleModule::layoutSubviews() {
    const Rect bounds = this->bounds();
    _button->setFrame(Rect::make((bounds.size.width - kToggleDiameter) / 2, 0, kToggleDiameter, kToggleDiameter));
    const double glyphSide = kToggleDiameter * kToggleGlyphRatio;
    const double glyphInset = (kToggleDiameter - glyphSide) / 2;
    _glyphView->setFrame(Rect::make(glyphInset, glyphInset, glyphSide, glyphSide));
    _titleLabel->setFrame(Rect::make(0, kToggleDiameter + 6, bounds.size.width, kTitleHeight));
}

// --- CCUISliderModule

CCUISliderModule::CCUISliderModule(std::string identifier, std::string title, Getter getter, Setter setter)
    : CCUIControlCenterModule(std::move(identifier), kGridColumns, kTrackHeight + kTitleHeight + 6),
      _getter(std::move(getter)), _setter(std::move(setter)) {
    _titleLabel = makeLabel(title, 11);
    _titleLabel->setTextAlignment(TKTextAlignment::Left);
    _trackView = std::make_shared<TKView>();
    _trackView->setBackgroundColor(tileColor());
    _trackView->layer()->setCornerRadius(kTrackHeight / 2);
    // The fill has square corners; clipping cuts it to the track's rounded ends.
    _trackView->setClipsToBounds(true);
    // Touches on the track are left to the module itself, whose touch methods do the work.
    _trackView->setUserInteractionEnabled(false);
    _fillView = std::make_shared<TKView>();
    _fillView->setBackgroundColor(TKColor::whiteColor());
}

void CCUISliderModule::_installContent() {
    addSubview(_titleLabel);
    addSubview(_trackView);
    _trackView->addSubview(_fillView);
}

// Used by both the layout and the touch mapping, so the drawn bar and the values under the finger
// cannot drift apart.
Rect CCUISliderModule::_trackFrame() const {
    const Rect bounds = this->bounds();
    return Rect::make(0, kTitleHeight + 6, bounds.size.width, kTrackHeight);
}

// Before the first layout the width is 0, and the current value is returned instead of dividing by
// it. With a track 200 wide, x 50 gives 0.25, while a drag past the ends, say to -10 or 260, gives
// 0 or 1.
float CCUISliderModule::valueForLocationX(double x) const {
    const Rect track = _trackFrame();
    if (track.size.width <= 0) {
        return _value;
    }
    return static_cast<float>(std::clamp((x - track.origin.x) / track.size.width, 0.0, 1.0));
}

void CCUISliderModule::setValueFromUser(float value) {
    const auto agent = systemAgent();
    // NaN needs its own test because clamp lets it through: its comparisons with both limits are
    // false.
    if (!agent || std::isnan(value)) {
        return;
    }
    _setter(*agent, std::clamp(value, 0.0f, 1.0f));
    // Reading back makes `_value` the level the agent reports, which may differ from the one asked
    // for.
    refreshState();
}

void CCUISliderModule::refreshState() {
    const auto agent = systemAgent();
    _value = agent ? std::clamp(_getter(*agent), 0.0f, 1.0f) : 0.0f;
    // The fill's width is worked out only in layoutSubviews, so a new value becomes visible
    // through a new layout.
    setNeedsLayout();
}

void CCUISliderModule::layoutSubviews() {
    const Rect bounds = this->bounds();
    _titleLabel->setFrame(Rect::make(4, 0, bounds.size.width - 8, kTitleHeight));
    const Rect track = _trackFrame();
    _trackView->setFrame(track);
    // In the track's coordinates: a value of 0.25 on a track 200 wide fills 50.
    _fillView->setFrame(Rect::make(0, 0, track.size.width * _value, track.size.height));
}

// Follows the first touch only. Its location is taken in the module's own coordinates, the ones
// `_trackFrame` uses; the empty check must come before `front`.
void CCUISliderModule::_followTouch(const TKTouchSet& touches) {
    if (touches.empty()) {
        return;
    }
    setValueFromUser(valueForLocationX(touches.front()->locationInView(sharedFromThis<TKView>()).x));
}

void CCUISliderModule::touchesBeganWithEvent(const TKTouchSet& touches, const std::shared_ptr<TKEvent>& /*event*/) {
    _followTouch(touches);
}

// Each move goes through the setter, so the level changes during the drag and nothing is left to
// do when the finger lifts.
void CCUISliderModule::touchesMovedWithEvent(const TKTouchSet& touches, const std::shared_ptr<TKEvent>& /*event*/) {
    _followTouch(touches);
}

// --- CCUIConnectivityModule

CCUIConnectivityModule::CCUIConnectivityModule()
    : CCUIControlCenterModule("connectivity", 2, kToggleDiameter + kTitleHeight + 8) {
    // Made before the airplane switch, whose setter needs a reference to it. Without a Wi-Fi
    // device the switch shows off whatever the power state says.
    _wifi = std::make_shared<CCUIToggleModule>(
        "wifi", "Wi-Fi", TKGlyph::WiFi,
        [](const CCUIControlCenterSystemAgent& agent) { return agent.wifiDevicePresent() && agent.wifiIsPowered(); },
        [](const CCUIControlCenterSystemAgent& agent, bool on) { agent.setWifiPowered(on); });
    // Airplane mode takes Wi-Fi with it: its switch shows it off at once.
    const std::weak_ptr<CCUIToggleModule> wifi = _wifi;
    _airplaneMode = std::make_shared<CCUIToggleModule>(
        "airplane-mode", "Airplane Mode", TKGlyph::Airplane,
        [](const CCUIControlCenterSystemAgent& agent) { return agent.isInAirplaneMode(); },
        [wifi](const CCUIControlCenterSystemAgent& agent, bool on) {
            agent.setInAirplaneMode(on);
            const auto toggle = wifi.lock();
            // Calls show and not toggle, so no Wi-Fi power change is sent from here. Turning
            // airplane mode off leaves the Wi-Fi display alone until the next refresh.
            if (on && toggle) toggle->show(false);
        });
}

void CCUIConnectivityModule::_installContent() {
    // The grid installs only the modules it is given, so this one has to install the two nested in
    // it.
    for (const auto& toggle : {_airplaneMode, _wifi}) {
        toggle->installContent();
        addSubview(toggle);
    }
}

void CCUIConnectivityModule::refreshState() {
    if (const auto agent = systemAgent()) {
        // Comes before the toggles are refreshed, because the Wi-Fi getter asks whether the device
        // is present.
        agent->updateWifiDevicePresence();
    }
    for (const auto& toggle : {_airplaneMode, _wifi}) {
        // Handing over the agent also refreshes the toggle, so no separate call is needed; a null
        // agent is passed on as well and turns both displays off.
        toggle->setSystemAgent(systemAgent());
    }
}

void CCUIConnectivityModule::layoutSubviews() {
    const Rect bounds = this->bounds();
    const double half = bounds.size.width / 2;
    _airplaneMode->setFrame(Rect::make(0, 0, half, bounds.size.height));
    _wifi->setFrame(Rect::make(half, 0, half, bounds.size.height));
}

// --- CCUIMediaModule

CCUIMediaModule::CCUIMediaModule() : CCUIControlCenterModule("media", 2, kToggleDiameter + kTitleHeight + 8) {
    setBackgroundColor(tileColor());
    layer()->setCornerRadius(kTileCornerRadius);
    _stateLabel = makeLabel("Not Playing", 15);
    _routeLabel = makeLabel("", 11);
}

void CCUIMediaModule::_installContent() {
    addSubview(_stateLabel);
    addSubview(_routeLabel);
}

void CCUIMediaModule::refreshState() {
    const auto agent = systemAgent();
    _stateLabel->setText(agent && agent->isMediaPlaying() ? "Playing" : "Not Playing");
    // A named route wins; an empty name falls back to "Receiver" when the handset is selected and
    // to "Speaker" otherwise, also without an agent.
    std::string route = agent ? agent->nameOfPickedRoute() : std::string();
    if (route.empty()) {
        route = agent && agent->handsetRouteIsSelected() ? "Receiver" : "Speaker";
    }
    _routeLabel->setText(route);
}

void CCUIMediaModule::layoutSubviews() {
    const Rect bounds = this->bounds();
    _stateLabel->setFrame(Rect::make(8, bounds.size.height / 2 - 22, bounds.size.width - 16, 22));
    _routeLabel->setFrame(Rect::make(8, bounds.size.height / 2 + 4, bounds.size.width - 16, kTitleHeight));
}

// --- CCUIControlCenterModuleGridView

void CCUIControlCenterModuleGridView::setModules(std::vector<std::shared_ptr<CCUIControlCenterModule>> modules) {
    // The old modules leave first, so one that is in both lists is taken out and added again in
    // its new place.
    for (const auto& module : _modules) {
        module->removeFromSuperview();
    }
    _modules = std::move(modules);
    for (const auto& module : _modules) {
        module->installContent();
        addSubview(module);
    }
    setNeedsLayout();
}

// Gives the first match, or null. Only the grid's own modules are searched: "connectivity" can be
// found, but not the "wifi" toggle inside it.
std::shared_ptr<CCUIControlCenterModule>
CCUIControlCenterModuleGridView::moduleWithIdentifier(const std::string& identifier) const {
    const auto found = std::ranges::find_if(_modules, [&identifier](const auto& module) {
        return module->identifier() == identifier;
    });
    return found == _modules.end() ? nullptr : *found;
}

void CCUIControlCenterModuleGridView::refreshModules() {
    for (const auto& module : _modules) {
        module->refreshState();
    }
}

void CCUIControlCenterModuleGridView::setLandscape(bool landscape) {
    if (std::exchange(_landscape, landscape) != landscape) {
        setNeedsLayout();
    }
}

// With a width of 300 a column is (300 - 60) / 4 = 60, so a span of 2 is 132 wide and a second one
// starts at x 156. The standard modules in portrait get rows at y 12, 106, 176 and 246; in
// landscape the sliders share the row at 106 and the toggles move up to 176.
void CCUIControlCenterModuleGridView::layoutSubviews() {
    const Rect bounds = this->bounds();
    const int columns = CCUIControlCenterModule::kGridColumns;
    const double column = (bounds.size.width - kSpacing * (columns + 1)) / columns;
    int used = 0;
    double y = kSpacing;
    double rowHeight = 0;
    for (const auto& module : _modules) {
        const int span = _landscape && module->columns() == columns ? columns / 2 : module->columns();
        // Spans are held to 1...4, so a module always fits in an empty row and the first one never
        // wraps.
        if (used + span > columns) {
            y += rowHeight + kSpacing;
            used = 0;
            rowHeight = 0;
        }
        const double x = kSpacing + used * (column + kSpacing);
        const double width = span * column + (span - 1) * kSpacing;
        module->setFrame(Rect::make(x, y, width, module->preferredHeight()));
        used += span;
        // The tallest module sets the row's height; shorter ones keep their own and align at the
        // top.
        rowHeight = std::max(rowHeight, module->preferredHeight());
    }
}

// The order here is the grid's order. The getters and setters capture nothing and are given the
// agent at each call, so the modules can be made before there is one.
std::vector<std::shared_ptr<CCUIControlCenterModule>> CCUIMakeStandardModules() {
    return {
        std::make_shared<CCUIConnectivityModule>(),
        std::make_shared<CCUIMediaModule>(),
        std::make_shared<CCUISliderModule>(
            "brightness", "Brightness",
            [](const CCUIControlCenterSystemAgent& agent) { return agent.brightness(); },
            [](const CCUIControlCenterSystemAgent& agent, float value) { agent.setBrightness(value); }),
        std::make_shared<CCUISliderModule>(
            "volume", "Volume", [](const CCUIControlCenterSystemAgent& agent) { return agent.volume(); },
            [](const CCUIControlCenterSystemAgent& agent, float value) { agent.setVolume(value); }),
        std::make_shared<CCUIToggleModule>(
            "rotation-lock", "Rotation Lock", TKGlyph::RotationLock,
            [](const CCUIControlCenterSystemAgent& agent) { return agent.isOrientationLocked(); },
            [](const CCUIControlCenterSystemAgent& agent, bool on) {
                on ? agent.lockOrientation() : agent.unlockOrientation();
            }),
        std::make_shared<CCUIToggleModule>(
            "silent", "Silent", TKGlyph::Silent, [](const CCUIControlCenterSystemAgent& agent) { return agent.isRingerMuted(); },
            [](const CCUIControlCenterSystemAgent& agent, bool on) { agent.setRingerMuted(on); }),
    };
}
