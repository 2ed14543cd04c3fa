#include "update/KSLogoutDebugBlockingViewController.h"

#include "graphics/TKColor.h"
#include "graphics/TKFont.h"
#include "toolkit/TKLabel.h"
#include "toolkit/TKView.h"

#include <algorithm>
#include <cctype>

namespace {

std::string lowercased(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
    return text;
}

std::string tasksText(const Value& tasks) {
    if (const auto single = tasks.asString())
        return *single;
    std::string text;
    for (std::size_t i = 0; i < tasks.count(); ++i) {
        if (!text.empty())
            text += ", ";
        text += tasks[i].asString().value_or(tasks[i].description());
    }
    return text;
}

} // namespace

void KSLogoutDebugBlockingViewController::setDebugBlockingTasks(const Value& bundleIDsToTasks) {
    _tasks = bundleIDsToTasks.isDictionary() ? bundleIDsToTasks : Value();
    _reloadRows();
}

std::vector<std::string> KSLogoutDebugBlockingViewController::rowTexts() const {
    std::vector<std::string> keys;
    if (_tasks.isDictionary()) {
        for (const auto& [key, tasks] : _tasks.dictionaryValue())
            keys.push_back(key);
    }
    std::stable_sort(keys.begin(), keys.end(),
                     [](const std::string& a, const std::string& b) { return lowercased(a) < lowercased(b); });
    std::vector<std::string> rows;
    for (const auto& key : keys)
        rows.push_back(key + ": " + tasksText(_tasks[key]));
    return rows;
}

void KSLogoutDebugBlockingViewController::loadView() {
    TKViewController::loadView();
    view()->setBackgroundColor(TKColor::withWhiteAlpha(0, 0.5));
    _reloadRows();
}

void KSLogoutDebugBlockingViewController::_reloadRows() {
    const auto view = viewIfLoaded();
    if (!view)
        return;
    for (const auto& row : _rows)
        row->removeFromSuperview();
    _rows.clear();
    for (const auto& text : rowTexts()) {
        auto row = std::make_shared<TKLabel>(Rect{});
        row->setText(text);
        row->setFont(TKFont::systemFontOfSize(12));
        row->setTextColor(TKColor::whiteColor());
        view->addSubview(row);
        _rows.push_back(std::move(row));
    }
    view->setNeedsLayout();
}

void KSLogoutDebugBlockingViewController::viewDidLayoutSubviews() {
    TKViewController::viewDidLayoutSubviews();
    const auto view = viewIfLoaded();
    if (!view)
        return;
    const double width = view->bounds().size.width;
    for (std::size_t i = 0; i < _rows.size(); ++i)
        _rows[i]->setFrame(Rect::make(8, 8 + kRowHeight * static_cast<double>(i), std::max(width - 16, 0.0), kRowHeight));
}
