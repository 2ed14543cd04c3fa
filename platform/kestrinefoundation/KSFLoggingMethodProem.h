#pragma once

#include <source_location>
#include <string>

class Object;

// The head of a log line that traces a method: the object it runs on, by its
// class and address, and the method ("<KSFoo: 0x602000001230> KSFooBase::viewDidLoad").
// Without an object, the method alone.
std::string KSFLoggingMethodProem(const Object* object,
                                  const std::source_location& where = std::source_location::current());
