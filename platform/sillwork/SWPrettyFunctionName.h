#pragma once

#include <string>
#include <string_view>

// The readable name of a function from the compiler's full name of it
// (__PRETTY_FUNCTION__ or std::source_location::function_name()): the
// qualified name alone, without return type, parameters, qualifiers or
// template bindings, and without anonymous namespaces. Code inside a lambda or
// a local class is named after the enclosing function.
//
//   "void KSFoo::bar(int) const"                -> "KSFoo::bar"
//   "KSFoo::bar(int) const::<lambda(int)>"      -> "KSFoo::bar"
//   "std::vector<T> Box<T>::put(T) [with T = int]" -> "Box<T>::put"
//   "bool KSFoo::operator==(const KSFoo&) const" -> "KSFoo::operator=="
//
// A name it cannot take apart is answered unchanged.
std::string SWPrettyFunctionName(std::string_view functionName);
