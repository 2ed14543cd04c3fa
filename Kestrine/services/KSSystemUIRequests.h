#pragma once

class KSServicesRequestTable;

// The remote-view, sheet and system-UI requests: system applications place
// remote views and present them as sheets and take the home button; a system
// client flashes the screen.
void KSAddSystemUIRequests(KSServicesRequestTable& services);
