#pragma once

#include "foundation/Calendar.h"

// The bulletin server's life in the shell's process. It runs once asked to;
// data providers may publish only once publication is allowed.
void TDServerRun();
// How long a bulletin without its own expiration lives, as calendar components
// added to its date.
void TDServerSetDefaultExpirationComponents(const DateComponents& components);
void TDServerSetAllowsPublication(bool allows);
