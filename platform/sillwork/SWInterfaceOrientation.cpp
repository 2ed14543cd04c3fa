#include "sillwork/SWInterfaceOrientation.h"

bool SWInterfaceOrientationIsValid(TKInterfaceOrientation orientation) {
    return TKInterfaceOrientationIsValid(orientation);
}
