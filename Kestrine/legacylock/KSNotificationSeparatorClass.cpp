#include "legacylock/KSNotificationSeparatorClass.h"

#include "legacylock/KSLockScreenNotificationSeparatorView.h"

KSNotificationSeparatorClass KSNotificationSeparatorClass::lockScreen() {
    return {[]() -> std::shared_ptr<KSNotificationSeparatorView> {
                return KSLockScreenNotificationSeparatorView::separatorForCurrentState();
            },
            &KSLockScreenNotificationSeparatorView::separatorColor,
            &KSLockScreenNotificationSeparatorView::separatorBlendMode};
}

KSNotificationSeparatorClass KSNotificationSeparatorClass::notificationCenter() {
    return {&KSNotificationSeparatorView::separatorForCurrentState,
            [] { return KSNotificationSeparatorView::separatorForCurrentState()->color(); },
            [] { return KSNotificationSeparatorView::separatorForCurrentState()->blendMode(); }};
}
