#pragma once

#include "graphics/InterfaceOrientation.h"
#include "toolkit/TKStatusBarOverrideData.h"
#include "toolkit/TKView.h"

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

class Object;
class TKColor;
class TKGraphicsContext;
class TKTextLayout;

// A status bar as a view of its own, for a screen that lays a bar over its
// content itself: it draws the items of the content the system-wide
// status-bar server last posted (TKStatusBarServer), and draws them again at
// every post. The time is centred; the cellular signal, the carrier and the
// data network are on the left; the battery, with its percentage when that
// item is on, is on the right. Its requested style decides the items'
// colour: the default style draws them black, every other style white.
// Local data overrides replace items and fields of that content for this
// bar alone.
// A bar standing on its side (a car's strip) can carry a home button at its
// foot, drawn and pressed only while its owner takes the presses.
// Made without the foreground view it draws nothing. It takes no touches
// but its buttons'. Main thread only.
class TKStatusBarView : public TKView {
public:
    static constexpr long kDefaultStyle = 0;
    // The items of the status-bar record that the bar draws.
    static constexpr int kTimeItem = 0;
    static constexpr int kAirplaneModeItem = 2;
    static constexpr int kSignalStrengthItem = 3;
    static constexpr int kServiceItem = 4;
    static constexpr int kDataNetworkItem = 6;
    static constexpr int kBatteryItem = 8;
    static constexpr int kBatteryPercentItem = 9;
    static constexpr int kSilentItem = 16;
    static constexpr int kRotationLockItem = 18;
    // The cellular signal's dots and the Wi-Fi signal's bars.
    static constexpr int kSignalDots = 5;
    static constexpr int kWiFiBars = 3;

    // The buttons of a bar on its side and what their presses are.
    static constexpr std::int64_t kHomeButtonType = 0;
    static constexpr std::int64_t kButtonActionTap = 0;
    static constexpr std::int64_t kButtonActionHold = 2;
    using ButtonHandler = std::function<void(std::int64_t buttonType, std::int64_t action)>;

    TKStatusBarView(const Rect& frame, bool showForegroundView);
    ~TKStatusBarView() override;

    bool showsForegroundView() const { return _showsForegroundView; }
    TKInterfaceOrientation orientation() const { return _orientation; }
    void setOrientation(TKInterfaceOrientation orientation) { _orientation = orientation; }
    long requestedStyle() const { return _requestedStyle; }
    void requestStyle(long style);
    // The colour the items are drawn in: the one set, else the style's.
    std::shared_ptr<const TKColor> foregroundColor() const;
    void setForegroundColor(std::shared_ptr<const TKColor> color);
    // The legibility style of the background the bar lies over (as
    // TKLegibilitySettings number them): over a dark one (1) the items cast
    // a dark shadow, over a light one (2) a light shadow, and over any other
    // (0, the default) none.
    std::int64_t legibilityStyle() const { return _legibilityStyle; }
    void setLegibilityStyle(std::int64_t style);
    // Whether only the items in the middle of the bar (the time) show.
    bool showsOnlyCenterItems() const { return _showsOnlyCenterItems; }
    void setShowsOnlyCenterItems(bool only);
    // Shows or hides the time item; a bar has one frame for the whole item,
    // so it changes at once whatever the duration.
    void crossfadeTime(bool visible, double duration);
    bool isTimeVisible() const { return _timeVisible; }
    // The content drawn: what the status-bar server last posted, unless the
    // bar takes its data in process from a source of its owner's.
    static const TKStatusBarData& statusBarData();
    void setDataSource(std::function<TKStatusBarData()> source) {
        _dataSource = std::move(source);
        setNeedsDisplay();
    }
    // Replaces the whole override record: what is flagged in it shows in
    // place of the content; an empty record gives the content back.
    void setLocalDataOverrides(const TKStatusBarOverrideData& overrides);
    void clearLocalDataOverrides() { setLocalDataOverrides(TKStatusBarOverrideData{}); }
    const TKStatusBarOverrideData& localDataOverrides() const { return _localDataOverrides; }
    // What the bar draws: its content with the local overrides applied.
    TKStatusBarData currentData() const;
    // The lines of text a bar draws, one kept for each item shown as text
    // and laid out again only when its text or colour changes.
    class TextLines {
    public:
        enum class Item { Time, Service, DataNetwork, BatteryPercent };
        TextLines();
        ~TextLines();
        TextLines(TextLines&&) noexcept;
        TextLines& operator=(TextLines&&) noexcept;
        const TKTextLayout& line(Item item, const std::string& text, bool bold,
                                 const std::shared_ptr<const TKColor>& color);

    private:
        struct Line;
        std::array<std::unique_ptr<Line>, 4> _lines;
    };
    // Draws the items of `data` in `color` across a bar `width` points wide
    // whose top is the context's origin; its text from `lines` when given
    // (else laid out for this drawing alone).
    static void drawStatusBarDataInContext(const TKStatusBarData& data, const std::shared_ptr<const TKColor>& color,
                                           double width, TKGraphicsContext& context, TextLines* lines = nullptr);

    // The handler of the bar's button presses; with one, a bar on its side
    // shows its home button, and a tap or a hold on it reaches the handler.
    void setButtonHandler(ButtonHandler handler);
    // Where the home button stands in the bar's bounds; empty while the bar
    // shows none.
    Rect homeButtonFrame() const;

    // The bar's width at the height of its style in its orientation.
    Size sizeThatFits(const Size& size) const override;
    void drawRect(const Rect& rect) override;

protected:
    bool _drawsContent() const override { return true; }

private:
    bool _showsForegroundView;
    TKInterfaceOrientation _orientation = TKInterfaceOrientation::Portrait;
    long _requestedStyle = kDefaultStyle;
    std::shared_ptr<const TKColor> _foregroundColor;
    std::int64_t _legibilityStyle = 0;
    bool _showsOnlyCenterItems = false;
    bool _timeVisible = true;
    std::shared_ptr<Object> _postObserver;
    std::function<TKStatusBarData()> _dataSource;
    TKStatusBarOverrideData _localDataOverrides;
    ButtonHandler _buttonHandler;
    TextLines _textLines;
};
