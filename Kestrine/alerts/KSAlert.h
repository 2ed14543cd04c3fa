#pragma once

#include "foundation/Object.h"

// A full-screen alert: the lock screen, a remote alert, a call's screen.
class KSAlert : public Object {};
