#pragma once

// Starts the process afresh within a test, as between two tests: the shell's
// services a case made are dropped, the last made first, then the platform's
// singletons. For a table of cases that each start from nothing.
void KSTestStartAfresh();
