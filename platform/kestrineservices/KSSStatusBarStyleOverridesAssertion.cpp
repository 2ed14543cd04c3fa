#include "kestrineservices/KSSStatusBarStyleOverridesAssertion.h"

#include "foundation/UUID.h"

KSSStatusBarStyleOverridesAssertion::KSSStatusBarStyleOverridesAssertion(
    std::uint32_t statusBarStyleOverrides, std::int32_t pid, bool exclusive, bool showsWhenForeground)
    : _uniqueIdentifier(UUID().UUIDString()), _statusBarStyleOverrides(statusBarStyleOverrides), _pid(pid),
      _exclusive(exclusive), _showsWhenForeground(showsWhenForeground) {}
