#pragma once

#include "toolkit/TKViewController.h"

#include <memory>
#include <string>

class TKLabel;

// The page that explains class-0 ("flash") messages, with a "DONE" button.
class KSSMSClass0AboutViewController final : public TKViewController {
public:
    KSSMSClass0AboutViewController() = default;

    void viewDidLoad() override;
    void viewDidLayoutSubviews() override;
    // Dismisses the page, animated.
    void doneButtonTapped();

    // "CLASS0SMS_ABOUT_BODY" filled with the two names of such messages.
    static std::string formattedAboutText();

private:
    std::shared_ptr<TKLabel> _navigationTitle;
    std::shared_ptr<TKLabel> _aboutContentView;
};
