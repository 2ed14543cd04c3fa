#pragma once

#include "homescreen/KSFolderController.h"

// What tests reach inside KSFolderController.
class KSFolderControllerTestApi {
public:
    static void removeFakeStatusBar(KSFolderController& self) { self._removeFakeStatusBar(); }
};
