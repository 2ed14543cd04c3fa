#pragma once

#include "workspace/KSActivationSettingsProtocol.h"
#include "workspace/KSDeactivationSettingsProtocol.h"
#include "workspace/KSProcessSettingsProtocol.h"
#include "workspace/KSStateSettingsProtocol.h"

// The four settings operations together: what the display settings record
// and the things shown on a display (applications, alerts) answer.
class KSDisplaySettingsProtocol : public KSActivationSettingsProtocol,
                                  public KSDeactivationSettingsProtocol,
                                  public KSStateSettingsProtocol,
                                  public KSProcessSettingsProtocol {};
