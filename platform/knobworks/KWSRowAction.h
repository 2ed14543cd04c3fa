#pragma once

#include "foundation/Object.h"

#include <functional>
#include <memory>

class TKSettings;

// What a button row does when it is selected.
class KWSRowAction : public Object {
public:
    // Takes the settings object whose module holds the row; answers whether the
    // action did what it was asked.
    using Handler = std::function<bool(const std::shared_ptr<TKSettings>& settings)>;

    // `handler` must be callable.
    static std::shared_ptr<KWSRowAction> actionWithHandler(Handler handler);
    explicit KWSRowAction(Handler handler);

    // Runs the action for a row of the module of `settings`.
    virtual bool performActionForSettings(const std::shared_ptr<TKSettings>& settings) const;

protected:
    // For subclasses that act without a handler.
    KWSRowAction() = default;

private:
    Handler _handler;
};
