#pragma once

#include "applications/KSActivationSettingsProtocol.h"
#include "applications/KSDeactivationSettingsProtocol.h"
#include "applications/KSProcessSettingsProtocol.h"
#include "applications/KSStateSettingsProtocol.h"

// The four settings operations together: what the display settings record
// and the things shown on a display (applications, alerts) answer. The kinds
// are virtual bases, shared with the forwarding pieces a holder answers them
// through.
class KSDisplaySettingsProtocol : public virtual KSActivationSettingsProtocol,
                                  public virtual KSDeactivationSettingsProtocol,
                                  public virtual KSStateSettingsProtocol,
                                  public virtual KSProcessSettingsProtocol {};
