#pragma once

#include "foundation/Object.h"

#include <memory>
#include <string_view>

// Posted in-process with the controller whenever the top sheet may have changed.
inline constexpr std::string_view KSTopSheetDidChangeNotification = "KSTopSheetDidChangeNotification";
// System-wide state: 1 while sheets are shown.
inline constexpr std::string_view KSRemoteSheetActiveNotification = "com.orvane.kestrine.remoteSheetActive";

// Sheets of applications over everything. No application can present one
// yet (there are no remote sheet views), so none is ever shown; dismissing
// them still tells everyone the top sheet changed. Main thread.
class KSSheetController final : public Object {
public:
    static std::shared_ptr<KSSheetController> sharedInstance();

    bool isShowingSheets() const { return false; }
    void dismissAllSheets();
};
