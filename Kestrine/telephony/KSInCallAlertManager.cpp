#include "telephony/KSInCallAlertManager.h"

#include "alerts/KSAlert.h"

#include "dispatch/DispatchQueue.h"
#include "foundation/SingletonRegistry.h"

std::shared_ptr<KSInCallAlertManager> KSInCallAlertManager::sharedInstance() {
    KS_ASSERT_MAIN_THREAD();
    return SharedInstance<KSInCallAlertManager>::get([] { return std::make_shared<KSInCallAlertManager>(); });
}
