#pragma once

#include <memory>

class KSAlert;

// An alert whose dismissal was asked for no longer stands in for the
// application it impersonates (only the car workspace records one): the
// application's record of it is cleared. Main thread only.
void KSAlertRemoveFromImpersonatedAppIfNecessary(const std::shared_ptr<KSAlert>& alert);
