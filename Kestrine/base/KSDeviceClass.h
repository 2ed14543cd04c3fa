#pragma once

// Whether the device is a tablet: the platform's device class is 2.
bool KSDeviceIsTablet();
