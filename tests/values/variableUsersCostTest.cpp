// What a variable's users cost in heap blocks (this program counts every
// call of the global operator new): a border function's variable has a few
// users, and they take a few blocks together, not one each.
#include <gtest/gtest.h>

#include <vector>

#include "tests/elements/allocationCounter.h"
#include "values/cQelVariable.h"
#include "values/iVariableUser.h"

namespace qel {
namespace {

class cUser : public iVariableUser {
public:
    cQelElement* getVariableUsingQelElement() const override { return nullptr; }
    bool deleteVariable(cQelVariable*) override { return true; }
};

TEST(variableUsersCost, FewUsersTakeFewBlocks) {
    std::vector<cUser> vecUsers(16);
    cQelVariable variable(nullptr);
    const unsigned long long ulBefore = qelTest::ulAllocations;
    for (cUser& user : vecUsers) variable.registerUsingElement(&user);
    EXPECT_LE(qelTest::ulAllocations - ulBefore, 5u);
    for (cUser& user : vecUsers) variable.unregisterUsingElement(&user);
    EXPECT_EQ(0u, variable.getNumberOfUsingElements());
}

}  // namespace
}  // namespace qel
