#pragma once

class KSServicesRequestTable;

// The icon requests of other processes: whether another icon fits, removing
// a web clip's icon and reloading an icon's image.
void KSAddIconRequests(KSServicesRequestTable& services);
