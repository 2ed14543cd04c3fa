#pragma once

class KSServicesRequestTable;

// The suppression requests: alert items pend and the wallpaper animation is
// suspended for as long as a holder keeps its port, and the application in
// front sets the contexts in which its alerts are suppressed.
void KSAddSuppressionRequests(KSServicesRequestTable& services, KSServicesRequestTable& backgroundAppServices);
