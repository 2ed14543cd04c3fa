#pragma once

#include "foundation/Object.h"

#include <string>

// Holds a setting of the status bar over applications while it is valid;
// among several, the one at the highest level (0 to 10) wins. Main thread.
class KSAppStatusBarSettingsAssertion final : public Object {
public:
    static constexpr int kMaximumLevel = 10;

    // Hides (or shows) the status bar. A level outside 0...10 is a programming error.
    KSAppStatusBarSettingsAssertion(bool statusBarHidden, int level, std::string reason);

    bool statusBarHidden() const { return _statusBarHidden; }
    int level() const { return _level; }
    const std::string& reason() const { return _reason; }

    bool isValid() const { return _valid; }
    // Ends the assertion; calling it again does nothing.
    void invalidate() { _valid = false; }

    // "<KSAppStatusBarSettingsAssertion: 0x...; hidden = YES; level = 7; reason = shutdown>"
    std::string description() const override;

private:
    bool _statusBarHidden;
    int _level;
    std::string _reason;
    bool _valid = true;
};
