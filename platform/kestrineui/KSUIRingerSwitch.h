#pragma once

// The device's side switch, as the shell's UI library answers for it.

// The device has a side switch that the event server reports.
bool KSUIHasHIDRingerSwitch();
// The user made the side switch the rotation lock (the hardware preference
// "useHardwareSwitchAsOrientationLock" of the shell's domain); never on a
// device without the switch.
bool KSUIUseHIDRingerAsOrientationLock();
