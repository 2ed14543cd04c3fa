#pragma once

#include "kestrinefoundation/KSFLockOutController.h"

// The shell's name for the platform's lock-out controller.
using KSDeviceLockOutController = KSFLockOutController;
