#pragma once

#include "core/Kestrine.h"

// What tests reach inside the application object.
class KestrineTestApi {
public:
    // Drops the shell the application made, with its services, as the
    // application's going would.
    static void dropShell(Kestrine& application) {
        application._shell = nullptr;
        application._ownedShell.reset();
    }
};
