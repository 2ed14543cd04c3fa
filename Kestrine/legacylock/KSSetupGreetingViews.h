#pragma once

#include <memory>

class TKControl;
class TKLabel;
class TKView;

// The views both setup greetings (the older lock screen's setup overlay and
// the setup cover page) are made of. Main thread.

// The small information button that shows the regulatory information: a
// dark "i" on a faint square, taking touches from around it too.
std::shared_ptr<TKControl> ks_setupInformationButton();
inline constexpr double kKSSetupInformationButtonSize = 22.0;

// The greeting: black, thin, large (larger on a tablet), centred, shrinking
// to half its size to fit; invisible until the greeting shows.
std::shared_ptr<TKLabel> ks_setupGreetingTitleLabel();

// Puts `view` in `shown`'s place as the regulatory information shown over a
// greeting: the greeting `title` hides while one shows, and a view taken
// away leaves its superview. Answers whether anything changed.
bool ks_setRegulatoryInfoView(std::shared_ptr<TKView>& shown, std::shared_ptr<TKView> view, TKView& title);
// Lays the regulatory information out in `container`: centred across
// `width` at the main screen's scale, keeping its own y and size, and
// added to `container` when it is in none, below `button` (the information
// reaches down to the button that shows it: the next tap takes it away).
void ks_layoutRegulatoryInfoView(const std::shared_ptr<TKView>& shown, TKView& container, double width,
                                 const std::shared_ptr<TKView>& button);
