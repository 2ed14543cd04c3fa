#include "telephony/KSConferenceManager.h"

#include "dispatch/DispatchQueue.h"
#include "foundation/SingletonRegistry.h"

std::shared_ptr<KSConferenceManager> KSConferenceManager::sharedInstance() {
    KS_ASSERT_MAIN_THREAD();
    return SharedInstance<KSConferenceManager>::get([] { return std::make_shared<KSConferenceManager>(); });
}
