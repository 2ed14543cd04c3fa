#pragma once

#include "JourneyScript.h"

#include <string>

// Runs one journey through the real program and checks what it showed: the
// program on the virtual clock over a fresh home (a temporary folder, removed
// after the run), the script copied into the
// output folder so that its screenshots land there, its exit status, then
// every screenshot against its golden picture, pixel for pixel. A mismatch
// leaves "<shot>-actual.png" and "<shot>-difference.png" in the output
// folder. With KS_UPDATE_GOLDENS=1 the screenshots of a journey that passed
// its script become its goldens (and goldens of shots it no longer takes
// go); a failing journey records nothing. Run more than once, a journey also
// fails when a later run's shot is not the first run's, byte for byte: that
// later shot is left beside the first as "<shot>-run-<n>.png".
class JourneyRun {
public:
    struct Options {
        std::string kestrinePath;
        // Where the goldens of every journey live, one folder per journey.
        std::string goldensFolder;
        // Emptied first; holds the script, its screenshots, the program's
        // output and log, and any failure's pictures.
        std::string outputFolder;
        // How many times the program runs the script, each time over a fresh
        // home: every run after the first goes in "run-<n>" inside the output
        // folder, and each of its shots must be the first run's, byte for byte.
        int runs = 1;
    };

    // Prints what it finds on standard output; answers the exit status
    // (0 when the journey passed).
    static int run(const JourneyScript& script, const Options& options);
};
