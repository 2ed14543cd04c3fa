#pragma once

#include <cstdint>
#include <memory>

class KSAssistantController;

// Where the assistant's view is shown: 1 the main screen, 2 the car screen,
// 3 both; -1 either (queries only). 0 names no view.
using KSAssistantViewType = std::int64_t;
inline constexpr KSAssistantViewType KSAssistantViewTypeMainScreen = 1;
inline constexpr KSAssistantViewType KSAssistantViewTypeCorvidScreen = 2;
inline constexpr KSAssistantViewType KSAssistantViewTypeBoth = 3;
inline constexpr KSAssistantViewType KSAssistantViewTypeEither = -1;

// Hears the assistant's views come and go, with the view type (1 or 2).
// Every operation is optional.
class KSAssistantObserver {
public:
    virtual ~KSAssistantObserver() = default;

    virtual void assistantViewWillAppear(const std::shared_ptr<KSAssistantController>&, KSAssistantViewType) {
    }
    virtual void assistantViewDidAppear(const std::shared_ptr<KSAssistantController>&, KSAssistantViewType) {}
    virtual void assistantViewWillDisappear(const std::shared_ptr<KSAssistantController>&,
                                            KSAssistantViewType) {}
    virtual void assistantViewDidDisappear(const std::shared_ptr<KSAssistantController>&,
                                           KSAssistantViewType) {}
};
