#pragma once

#include <cstdint>
#include <memory>

class KSScreenManager;
class TKScreen;
class WKSDisplay;

// Takes charge of the displays it claims as they connect and disconnect.
class KSScreenConnectionHandler {
public:
    enum Event : std::int64_t { SetUp = 0, TearDown = 1 };

    virtual ~KSScreenConnectionHandler() = default;

    // true binds the display to this handler (the first handler that answers
    // true gets it).
    virtual bool screenManagerShouldBindConnectionHandlerToScreenWithDisplay(
        const std::shared_ptr<KSScreenManager>& manager, const std::shared_ptr<TKScreen>& screen,
        const std::shared_ptr<WKSDisplay>& display) = 0;
    virtual void screenManagerDidTriggerConnectionHandlerEventForScreenWithDisplay(
        const std::shared_ptr<KSScreenManager>& manager, std::int64_t event,
        const std::shared_ptr<TKScreen>& screen, const std::shared_ptr<WKSDisplay>& display) = 0;
};
