#include "icons/KSIconImageView.h"

#include "icons/KSIconImageFormat.h"

double KSIconImageView::cornerRadius() {
    return KSDeviceIsTablet() ? 15.5 : 13.5;
}
