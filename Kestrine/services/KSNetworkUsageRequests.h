#pragma once

class KSServicesRequestTable;

// The network-usage, backlight and power-statistics requests: an
// application reports and reads its network use, other processes read the
// backlight factor, wake the screen and read the battery and power
// statistics.
void KSAddNetworkUsageRequests(KSServicesRequestTable& services);
