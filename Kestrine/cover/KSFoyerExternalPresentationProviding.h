#pragma once

#include "cover/KSFoyerPresentationProviding.h"
#include "workspace/KSFoyerParticipating.h"

// An outside party that registers with the cover's root controller as a
// presentation provider (the control centre, with an Overlay region over its
// panel while it is presented).
class KSFoyerExternalPresentationProviding : public virtual KSFoyerPresentationProviding,
                                             public virtual KSFoyerParticipating {};
