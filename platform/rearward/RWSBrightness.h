#pragma once

#include "foundation/Object.h"
#include "foundation/Value.h"

#include <memory>

class RWSDisplayBrightnessTransaction;

// The main display's brightness (0...1) as the user sets it, on top of which
// the backlight factor applies. The system brightness is the level the user
// settled on: a level set outside a brightness transaction is it at once; one
// set during transactions (a brightness key held down) becomes it when the
// last transaction ends, and until then restoring the system brightness goes
// back to the level before them. The panel never goes below the minimum
// brightness level the shell asks for. Main thread only.
class RWSBrightness final : public Object {
public:
    static constexpr float kDefaultBrightness = 0.5f;

    static std::shared_ptr<RWSBrightness> sharedInstance();
    static std::shared_ptr<RWSBrightness> sharedInstanceIfExists();

    float brightness() const { return _brightness; }
    float systemBrightness() const { return _systemBrightness; }
    // What the panel shows: the brightness, or the minimum level when higher.
    float effectiveBrightness() const;

    // A level that is not a number is refused (logged); others are clamped to 0...1.
    void setBrightness(float level);
    void restoreSystemBrightness();

    std::shared_ptr<RWSDisplayBrightnessTransaction> beginTransaction();
    int openTransactionCount() const { return _openTransactions; }

    float minimumLevel() const { return _minimumLevel; }
    // Refused and clamped as setBrightness; the fade duration is recorded only.
    void setMinimumLevel(float level);

    bool isAutoBrightnessEnabled() const { return _autoBrightnessEnabled; }
    void setAutoBrightnessEnabled(bool enabled) { _autoBrightnessEnabled = enabled; }

    // {"brightness", "systemBrightness", "effectiveBrightness", "minimumLevel",
    //  "openTransactions", "autoBrightness"}
    Value valueForm() const;

    // For the transactions.
    void _transactionDidEnd();

private:
    float _brightness = kDefaultBrightness;
    float _systemBrightness = kDefaultBrightness;
    float _minimumLevel = 0;
    int _openTransactions = 0;
    bool _autoBrightnessEnabled = false;
};
