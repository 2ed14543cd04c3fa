#pragma once

#include "toolkit/TKWindow.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

class TKLabel;
struct TKKeyEvent;

// The keys the software keyboard draws and takes taps on: three rows of
// letters, the last between shift and delete, and a row with the space bar
// and the return key. A tap on a key types it: `typeKey` gets the key event a
// hardware keyboard's key would give (the letter, shifted for the one key
// after a tap on shift; "\b" for delete; "\r" for return), down and then up.
// Main thread only.
class TKKeyboardView final : public TKView {
public:
    using KeyHandler = std::function<void(const TKKeyEvent&)>;

    explicit TKKeyboardView(KeyHandler typeKey);

    // What the return key says: "return" unless set.
    void setReturnKeyTitle(std::string title);
    // Light keys on grey, or grey keys on near black.
    void setDark(bool dark);
    bool isShifted() const { return _shifted; }

    // Where a key lies in the view, by what it types ("q", "\b", "\r", " ")
    // or "shift"; an empty rectangle for a key the keyboard has not.
    Rect frameOfKey(const std::string& key) const;

    void layoutSubviews() override;
    void touchesEndedWithEvent(const TKTouchSet& touches, const std::shared_ptr<TKEvent>& event) override;

private:
    struct Key {
        std::string input;
        std::shared_ptr<TKLabel> label;
        bool special = false;
    };

    void _addKey(std::string input, std::string title, bool special);
    void _tapKeyAtPoint(const Point& point);
    void _updateKeys();

    KeyHandler _typeKey;
    std::vector<Key> _keys;
    bool _shifted = false;
    bool _dark = false;
};

// The window the software keyboard lies in: just above the alerts, the
// size of the keyboard, never key; it turns its content to the interface
// orientation it is shown in.
class TKKeyboardWindow final : public TKWindow {
public:
    explicit TKKeyboardWindow(TKKeyboardView::KeyHandler typeKey);

    const std::shared_ptr<TKKeyboardView>& keyboardView() const { return _keyboardView; }
    // Places the window over `frame` (in the screen's portrait space) with its
    // content upright in `orientation`.
    void placeInFrame(const Rect& frame, TKInterfaceOrientation orientation);

    bool canBecomeKeyWindow() const override { return false; }
    void layoutSubviews() override;

private:
    std::shared_ptr<TKKeyboardView> _keyboardView;
};
