#pragma once

class KSServicesRequestTable;

// The media, accessory and alert-state requests: the now-playing
// application, the media volume, the now-playing HUD, the lock screen's media
// controls, the control centre, accessory protocols and connections, pending
// alerts, and the retired ids that still answer.
void KSAddMediaRequests(KSServicesRequestTable& services);
