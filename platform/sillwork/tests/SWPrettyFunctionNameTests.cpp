#include "sillwork/SWPrettyFunctionName.h"

#include <gtest/gtest.h>

#include <source_location>
#include <string>
#include <vector>

namespace {

struct KSWorkspaceServer {
    std::string handle(int) const { return SWPrettyFunctionName(std::source_location::current().function_name()); }
    std::string fromLambda() const {
        auto inner = [](int) { return SWPrettyFunctionName(std::source_location::current().function_name()); };
        return inner(1);
    }
};

TEST(SWPrettyFunctionNameTests, CompilerNamesBecomeQualifiedNames) {
    struct Case {
        std::string input;
        std::string expected;
    };
    for (const Case& c : std::vector<Case>{
             {"void KSFoo::bar(int) const", "KSFoo::bar"},
             {"static int KSFoo::shared()", "KSFoo::shared"},
             {"KSFoo::KSFoo()", "KSFoo::KSFoo"},
             {"KSFoo::bar(int) const::<lambda(int)>", "KSFoo::bar"},
             {"std::vector<T> Box<T>::put(T) [with T = std::vector<int, std::allocator<int> >]", "Box<T>::put"},
             {"bool KSFoo::operator()(int)", "KSFoo::operator()"},
             {"bool KSFoo::operator<(const KSFoo&) const", "KSFoo::operator<"},
             {"KSFoo::operator bool() const", "KSFoo::operator bool"},
             {"void {anonymous}::helper(std::string)", "helper"},
             {"void (anonymous namespace)::helper()", "helper"},
             {"const char* const* KSFoo::names()", "KSFoo::names"},
             {"KSFoo::bar", "KSFoo::bar"},
             {"int (* table())(int)", "int (* table())(int)"},
             {"", ""},
         }) {
        EXPECT_EQ(SWPrettyFunctionName(c.input), c.expected) << c.input;
    }
}

TEST(SWPrettyFunctionNameTests, NamesTheFunctionItIsCalledFrom) {
    KSWorkspaceServer server;
    EXPECT_EQ(server.handle(0), "KSWorkspaceServer::handle");
    EXPECT_EQ(server.fromLambda(), "KSWorkspaceServer::fromLambda");
}

} // namespace
