#pragma once

// The lock screens' emergency dialer is the shell's own host now; this name
// stays for the callers that still include it from here.
#include "legacylock/KSLockScreenEmergencyCallViewController.h"
