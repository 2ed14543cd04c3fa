#include "rearward/RWSHIDEvent.h"

#include "foundation/Clock.h"
#include "foundation/InternalInconsistencyException.h"

#include <fmt/format.h>

#include <utility>

std::shared_ptr<const RWSHIDEvent> RWSHIDEvent::keyboardEvent(RWSHIDKeyboardEventFields fields) {
    return keyboardEventWithTimestamp(std::move(fields), Clock::current().mediaTime());
}

std::shared_ptr<const RWSHIDEvent> RWSHIDEvent::keyboardEventWithTimestamp(RWSHIDKeyboardEventFields fields,
                                                                           TimeInterval timestamp) {
    return std::make_shared<const RWSHIDEvent>(std::move(fields), timestamp);
}

RWSHIDEvent::RWSHIDEvent(RWSHIDKeyboardEventFields fields, TimeInterval timestamp)
    : _fields(std::move(fields)), _timestamp(timestamp) {}

std::int64_t RWSHIDEvent::integerValueForField(RWSHIDEventField field) const {
    switch (field) {
    case RWSHIDEventField::KeyboardUsagePage:
        return _fields.usagePage;
    case RWSHIDEventField::KeyboardUsage:
        return _fields.usage;
    case RWSHIDEventField::KeyboardDown:
        return _fields.down ? 1 : 0;
    case RWSHIDEventField::KeyboardPressCount:
        return _fields.pressCount;
    case RWSHIDEventField::KeyboardLongPress:
        return _fields.longPress ? 1 : 0;
    }
    return 0;
}

Value RWSHIDEvent::valueForm() const {
    Value form{{"usagePage", _fields.usagePage},
               {"usage", _fields.usage},
               {"down", _fields.down},
               {"source", _fields.source},
               {"timestamp", _timestamp}};
    if (!_fields.displayIdentifier.empty()) {
        form.set("display", _fields.displayIdentifier);
    }
    return form;
}

std::string RWSHIDEvent::description() const {
    std::string text = fmt::format("<RWSHIDEvent: {}; page = {:#x}; usage = {:#x}; down = {}; source = {}",
                                   static_cast<const void*>(this), _fields.usagePage, _fields.usage,
                                   _fields.down ? 1 : 0, _fields.source);
    if (!_fields.displayIdentifier.empty()) {
        text += fmt::format("; display = {}", _fields.displayIdentifier);
    }
    return text + ">";
}

std::int32_t RWSHIDEventGetSourceFromKeyboardEvent(const std::shared_ptr<const RWSHIDEvent>& event) {
    KS_PARAMETER_ASSERT(event != nullptr);
    return event->source();
}
