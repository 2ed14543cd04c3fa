/*
 * Fixes the corner radius of the car icons' images at 14.
 */
#include "car/KSCorvidIconImageView.h"

double KSCorvidIconImageView::cornerRadius() { return 14; }
