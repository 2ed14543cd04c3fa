#pragma once

#include "homescreen/KSFolderView.h"

// What tests reach inside KSFolderView.
class KSFolderViewTestApi {
public:
    static decltype(auto) setFolderName(KSFolderView& self, const std::string& name) {
        return self._setFolderName(name);
    }
};
