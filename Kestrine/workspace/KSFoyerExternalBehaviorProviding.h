#pragma once

#include "workspace/KSFoyerBehaviorProviding.h"
#include "workspace/KSFoyerParticipating.h"

// An outside party that registers with the cover's root controller as a
// behaviour provider (the control centre, the banner destination, the
// notification centre, the voice assistant, voice control, the logout alert).
class KSFoyerExternalBehaviorProviding : public virtual KSFoyerBehaviorProviding,
                                         public virtual KSFoyerParticipating {};
