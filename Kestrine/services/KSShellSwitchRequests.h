#pragma once

class KSServicesRequestTable;

// The reachability, typing, fetch-interval, activation-margin and
// displayed-date requests: per-application and shell-wide switches.
void KSAddShellSwitchRequests(KSServicesRequestTable& services, KSServicesRequestTable& backgroundAppServices);
