#pragma once

#include "sillwork/SWAbstractDefaultDomain.h"

#include <cstdint>
#include <optional>
#include <string>

// The messages application's settings. Absent keys read as the bound defaults.
class KSExternalSMSDefaults final : public SWAbstractDefaultDomain {
public:
    KSExternalSMSDefaults();

    std::uint64_t unreadConversationCount() const;
    bool isComposingNewMessage() const;
    std::optional<std::string> suspendedGroupId() const;

private:
    void _bindAndRegisterDefaults() override;
};
