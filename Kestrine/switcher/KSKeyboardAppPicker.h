#pragma once

// The hardware keyboard's application picker (the command-tab bar) as the
// switcher sees it: the switcher does not come up while the picker shows.
// The picker makes itself current when it is made.
class KSKeyboardAppPicker {
public:
    virtual ~KSKeyboardAppPicker() = default;

    virtual bool isVisible() const = 0;
};
