#pragma once

// Whether the device is a tablet: the platform's device class is 2.
bool KSDeviceIsTablet();

// The device class as the platform shares it with every thread: phone-sized
// (0 or 1) or a tablet (2).
bool KSSharedDeviceClassIsPhone();
bool KSSharedDeviceClassIsTablet();
// How the home screen rotates: 1 on tablets, 2 on phone-sized devices whose
// main screen is taller than 667 points (the dock moves to the side in
// landscape), else 0.
int KSHomeScreenRotationStyle();
