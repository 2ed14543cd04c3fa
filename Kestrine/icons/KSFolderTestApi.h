#pragma once

#include "icons/KSFolder.h"

// What tests reach inside KSFolder.
class KSFolderTestApi {
public:
    static decltype(auto) removeLists(KSFolder& self,
                                      const std::vector<std::shared_ptr<KSIconListModel>>& lists) {
        return self._removeLists(lists);
    }
};
