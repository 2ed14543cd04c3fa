#pragma once

// Registers what the home screen asks of the shell above it: the main
// display's capability policy, the login session, the applications' dynamic
// quick actions, the notification centre, the root of its interface and how
// the shell's interface turns. KSInstallShellHosts does it.
// Main thread only; doing it again replaces them with equal ones.
void KSInstallHomeScreenHosts();
