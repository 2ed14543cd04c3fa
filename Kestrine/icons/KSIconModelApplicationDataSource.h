#pragma once

#include "foundation/Value.h"

#include <memory>
#include <set>
#include <string>
#include <vector>

class KSApplication;

// What an icon model lays out: the installed applications, the default
// layout (a root archive, null when there is none) and the icons that belong
// on the first page.
class KSIconModelApplicationDataSource {
public:
    virtual ~KSIconModelApplicationDataSource() = default;

    virtual std::vector<std::shared_ptr<KSApplication>> allApplications() const = 0;
    virtual Value defaultIconState() const = 0;
    virtual std::set<std::string> firstPageLeafIdentifiers() const = 0;
};
