#pragma once

// The shell process's entry: tunes the process, listens for a change of the
// preferred languages, runs the migration that follows an update or a restore,
// empties the session image cache, then hands control for good to the scene
// host's system-application main with the application class "Kestrine".
//
// The program calls it on the main thread with its own arguments, once the
// simulated device is set up (the migration reads the device's build, the
// language check its preferred languages). It answers the system-application
// main's status; in the program that main never returns.
int KSMain(int argc, char** argv);
