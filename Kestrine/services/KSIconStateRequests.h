#pragma once

class KSServicesRequestTable;

// The home screen's grid metrics, its icon state (read and replaced) and the
// image of one icon as PNG data, for processes outside the shell.
void KSAddIconStateRequests(KSServicesRequestTable& services, KSServicesRequestTable& iconGeneration);
