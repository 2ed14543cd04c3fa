#pragma once

#include "cover/KSFoyerParticipating.h"
#include "cover/KSFoyerPresentationProviding.h"

// An outside party that registers with the cover's root controller as a
// presentation provider (the control centre, with an Overlay region over its
// panel while it is presented).
class KSFoyerExternalPresentationProviding : public virtual KSFoyerPresentationProviding,
                                             public virtual KSFoyerParticipating {};
