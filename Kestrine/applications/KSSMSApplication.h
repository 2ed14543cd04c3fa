#pragma once

#include "applications/KSApplication.h"

// The record of the messages application: its launch image follows the
// unread conversations while it does not run.
class KSSMSApplication final : public KSApplication {
public:
    using KSApplication::KSApplication;

    // The launch-image name (activation setting 18) of a messages
    // application that does not run and is not composing a new message:
    // "Default-sms" for one unread conversation, or none with a suspended
    // group; "Default" for several. Otherwise the stored setting.
    Value objectForActivationSetting(std::uint32_t setting) const override;
};
