// The share of the list of defined variables that one subobject's reader
// sees: what it adds at either end is gone when the scope ends.
#include <gtest/gtest.h>

#include <list>
#include <vector>

#include "elements/cDefinedVariablesScope.h"
#include "values/cQelVariable.h"

namespace qel {
namespace {

TEST(cDefinedVariablesScopeTest, TheListIsAsBeforeWhenTheScopeEnds) {
    // The vector gets its full size at once and does not grow, so the pointers taken into it stay
    // valid.
    std::vector<cQelVariable> variables(5, cQelVariable(nullptr));
    cQelVariable* pA = &variables[0];
    cQelVariable* pB = &variables[1];
    struct ScopeCase {
        const char* szName;
        std::list<cQelVariable*> liBefore;
        std::list<cQelVariable*> liFront;
        std::list<cQelVariable*> liBack;
    };
    const std::vector<ScopeCase> cases = {
        {"nothing added", {pA, pB}, {}, {}},
        {"added at the back", {pA, pB}, {}, {&variables[2], &variables[3]}},
        {"added at the front", {pA, pB}, {&variables[2]}, {}},
        {"added at both ends", {pA}, {&variables[2], &variables[3]}, {&variables[4]}},
        {"an empty list", {}, {&variables[2]}, {&variables[3]}},
    };
    for (const ScopeCase& testCase : cases) {
        SCOPED_TRACE(testCase.szName);
        // The scope works on a copy, which leaves liBefore untouched as the expected value.
        std::list<cQelVariable*> liVariables = testCase.liBefore;
        {
            // The scope must be a named object made before the insertions: it has to know the list
            // as it was, and the end of the block ends it before the comparison.
            const cDefinedVariablesScope scope(liVariables);
            liVariables.insert(liVariables.begin(), testCase.liFront.begin(),
                               testCase.liFront.end());
            liVariables.insert(liVariables.end(), testCase.liBack.begin(), testCase.liBack.end());
        }
        // With additions at both ends the list is 2, 3, A, 4 inside the block and must be A alone
        // here.
        EXPECT_EQ(liVariables, testCase.liBefore);
    }
}

}  // namespace
}  // namespace qel
