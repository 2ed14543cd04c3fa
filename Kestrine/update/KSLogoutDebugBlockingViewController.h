#pragma once

#include "foundation/Value.h"
#include "toolkit/TKViewController.h"

#include <memory>
#include <string>
#include <vector>

class TKLabel;

// On internal installs, the tasks that still hold a user switch, over the
// logout progress alert: one row per application (bundle identifiers in
// case-insensitive order) naming its blocking tasks. Main thread only.
class KSLogoutDebugBlockingViewController final : public TKViewController {
public:
    static constexpr double kRowHeight = 22;

    KSLogoutDebugBlockingViewController() = default;

    // Bundle identifier to its tasks (an array of task names, or one name).
    void setDebugBlockingTasks(const Value& bundleIDsToTasks);
    const Value& debugBlockingTasks() const { return _tasks; }
    // The rows' texts, in order ("bundle: task, task").
    std::vector<std::string> rowTexts() const;

    void loadView() override;
    void viewDidLayoutSubviews() override;

private:
    void _reloadRows();

    Value _tasks;
    std::vector<std::shared_ptr<TKLabel>> _rows;
};
