#pragma once

#include <memory>

class KSModalViewControllerStack;
class TKViewController;

// Hears of the real presentations and dismissals a modal stack carries out.
class KSModalViewControllerStackDelegate {
public:
    virtual ~KSModalViewControllerStackDelegate() = default;

    virtual void modalViewControllerStackWillPresentViewController(KSModalViewControllerStack&,
                                                                   const std::shared_ptr<TKViewController>&) {}
    virtual void modalViewControllerStackDidPresentViewController(KSModalViewControllerStack&,
                                                                  const std::shared_ptr<TKViewController>&) {}
    virtual void modalViewControllerStackWillDismissViewController(KSModalViewControllerStack&,
                                                                   const std::shared_ptr<TKViewController>&) {}
    virtual void modalViewControllerStackDidDismissViewController(KSModalViewControllerStack&,
                                                                  const std::shared_ptr<TKViewController>&) {}
};
