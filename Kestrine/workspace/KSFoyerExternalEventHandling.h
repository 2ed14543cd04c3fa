#pragma once

#include "workspace/KSFoyerEventHandling.h"
#include "workspace/KSFoyerParticipating.h"

// An outside party that registers with the cover's root controller to hear
// its events (the backlight controller, lift to wake, the setup manager).
class KSFoyerExternalEventHandling : public virtual KSFoyerEventHandling,
                                     public virtual KSFoyerParticipating {};
