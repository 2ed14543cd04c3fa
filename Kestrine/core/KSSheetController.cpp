#include "core/KSSheetController.h"

#include "core/KSTracePointSink.h"

#include "foundation/NotificationCenter.h"
#include "foundation/SingletonRegistry.h"
#include "foundation/SystemNotificationCenter.h"

namespace {

constexpr std::uint32_t kTracePointSheetControllerBegin = 0x2B843050;
constexpr std::uint32_t kTracePointSheetControllerEnd = 0x2B843054;

} // namespace

std::shared_ptr<KSSheetController> KSSheetController::sharedInstance() {
    return SharedInstance<KSSheetController>::get([] {
        KSTracePoint(kTracePointSheetControllerBegin);
        auto controller = std::make_shared<KSSheetController>();
        KSTracePoint(kTracePointSheetControllerEnd);
        return controller;
    });
}

void KSSheetController::dismissAllSheets() {
    NotificationCenter::defaultCenter()->post(std::string(KSTopSheetDidChangeNotification),
                                              sharedFromThis<KSSheetController>());
    SystemNotificationCenter::sharedInstance()->setState(KSRemoteSheetActiveNotification, 0);
}
