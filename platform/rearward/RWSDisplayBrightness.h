#pragma once

#include <memory>

class RWSDisplayBrightnessTransaction;

// The event server's brightness calls (RWSBrightness), recorded in its
// history (RWSHistory) under the names given. Main thread.

float RWSDisplayBrightnessGetCurrent();
// "brightnessSet": the level at once; the options are recorded only.
void RWSDisplayBrightnessSet(float level, int options);
// "brightnessTransactionBegin", and "brightnessTransactionEnd" when the
// transaction goes.
std::shared_ptr<RWSDisplayBrightnessTransaction> RWSDisplayBrightnessTransactionCreate();
// "brightnessRestoreSystem"
void RWSDisplayBrightnessRestoreSystemBrightness();
