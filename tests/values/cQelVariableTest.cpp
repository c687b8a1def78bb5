// Variables: values and their kinds, integer rounding, users.
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <limits>
#include <memory>
#include <vector>

#include "values/cQelVariable.h"
#include "values/iVariableUser.h"

namespace qel {
namespace {

// Element addresses that are only compared, never dereferenced.
char acElementStandIns[3] = {};
// Valid indexes are 0 to 2. An index gives the same address on each call and a different one from
// the other indexes, so an expected set can be built by calling this again.
cQelElement* element(int iIndex) {
    return reinterpret_cast<cQelElement*>(&acElementStandIns[iIndex]);
}

// A user that counts the notices it gets.
class cCountingUser : public iVariableUser {
public:
    explicit cCountingUser(cQelElement* pElement = nullptr) : pElement(pElement) {}
    cQelElement* getVariableUsingQelElement() const override { return pElement; }
    // Runs while the variable is being destroyed, so it only notes the address and never looks
    // into the variable.
    bool deleteVariable(cQelVariable* pVariable) override {
        vecDeleted.push_back(pVariable);
        return true;
    }
    cQelElement* pElement;
    // One entry per notice, repeats included, so the size shows whether a user was told twice.
    std::vector<cQelVariable*> vecDeleted;
};

TEST(cQelVariableTest, UnsetVariableReadsZero) {
    const cQelVariable variable(nullptr);
    EXPECT_FALSE(variable.isSet());
    EXPECT_FALSE(variable.isIntegerValue());
    EXPECT_EQ(0.0, variable.getValue());
    EXPECT_EQ(0, variable.getIntegerValue());
    EXPECT_EQ(nullptr, variable.getDefiningElement());
    EXPECT_EQ(0u, variable.getNumberOfUsingElements());
}

// Halves go away from zero, so 2.5 gives 3 and -0.5 gives -1. Values beyond the long long range,
// the infinities included, stop at its ends instead of overflowing, and NaN gives 0. At
// 4503599627370497 doubles lie 1 apart, so an added 0.5 is a tie that would end on the next even
// number.
TEST(cQelVariableTest, IntegerValueRoundsHalfAwayFromZero) {
    struct Case {
        double dValue;
        long long lExpected;
    };
    const double dInf = std::numeric_limits<double>::infinity();
    const std::vector<Case> cases = {
        {2.5, 3},
        {-2.5, -3},
        {2.4999, 2},
        {-0.5, -1},
        {0.0, 0},
        {-0.4, 0},
        // Adding 0.5 would round these up.
        {0.49999999999999994, 0},
        {4503599627370497.0, 4503599627370497LL},
        {1e300, LLONG_MAX},
        {-dInf, LLONG_MIN},
        {std::nan(""), 0},
    };
    for (const Case& c : cases) {
        cQelVariable variable(nullptr);
        variable.setValue(c.dValue);
        EXPECT_EQ(c.lExpected, variable.getIntegerValue()) << c.dValue;
    }
}

TEST(cQelVariableTest, SettersSwitchTheKind) {
    cQelVariable variable(nullptr);
    variable.setIntegerValue(4);
    EXPECT_TRUE(variable.isSet());
    EXPECT_TRUE(variable.isIntegerValue());
    EXPECT_EQ(4.0, variable.getValue());
    EXPECT_EQ(4, variable.getIntegerValue());

    // The integer value now comes from rounding 1.5 to 2. A result of 4 would mean that the
    // earlier integer setting still showed through.
    variable.setValue(1.5);
    EXPECT_TRUE(variable.isSet());
    EXPECT_FALSE(variable.isIntegerValue());
    EXPECT_EQ(1.5, variable.getValue());
    EXPECT_EQ(2, variable.getIntegerValue());

    // The integer value was kept and is in force again.
    variable.setIntegerValue(LLONG_MIN);
    EXPECT_EQ(LLONG_MIN, variable.getIntegerValue());
}

// Users are counted by their own address, elements by what the users answer. First and second both
// answer element 1, so three users give a set of two elements. The repeated and the null
// registration add nothing.
TEST(cQelVariableTest, UsersRegisterOnceAndAnswerTheirElements) {
    cQelVariable variable(element(0));
    cCountingUser first(element(1));
    cCountingUser second(element(1));
    cCountingUser third(element(2));
    variable.registerUsingElement(&first);
    variable.registerUsingElement(&first);
    variable.registerUsingElement(&second);
    variable.registerUsingElement(&third);
    variable.registerUsingElement(nullptr);
    EXPECT_EQ(3u, variable.getNumberOfUsingElements());
    EXPECT_EQ((std::set<cQelElement*>{element(1), element(2)}), variable.getUsingElements());

    // Removing a user that was never registered must leave the others as they are.
    cCountingUser stranger;
    variable.unregisterUsingElement(&stranger);
    EXPECT_EQ(3u, variable.getNumberOfUsingElements());
    // With second and third gone, element 1 stays in the set because first still answers it, while
    // element 2 has lost its last user.
    variable.unregisterUsingElement(&second);
    variable.unregisterUsingElement(&third);
    EXPECT_EQ(1u, variable.getNumberOfUsingElements());
    EXPECT_EQ(std::set<cQelElement*>{element(1)}, variable.getUsingElements());
    // The users were declared after the variable and so are destroyed before it. A user still
    // registered then would be told through a dead object.
    variable.unregisterUsingElement(&first);
}

TEST(cQelVariableTest, DestructionTellsEveryUserOnce) {
    cCountingUser first;
    cCountingUser second;
    cCountingUser gone;
    // Kept on the heap so that the variable can end while its users live on to be examined.
    cQelVariable* pVariable = new cQelVariable(nullptr);
    pVariable->registerUsingElement(&first);
    pVariable->registerUsingElement(&second);
    pVariable->registerUsingElement(&first);
    pVariable->registerUsingElement(&gone);
    pVariable->unregisterUsingElement(&gone);
    delete pVariable;
    EXPECT_EQ(std::vector<cQelVariable*>{pVariable}, first.vecDeleted);
    EXPECT_EQ(std::vector<cQelVariable*>{pVariable}, second.vecDeleted);
    EXPECT_TRUE(gone.vecDeleted.empty());
}

// Few users and many are kept alike: each once, going in any order, and
// the ones left told once at the end.
TEST(cQelVariableTest, UsersOfAnyNumberComeAndGoOnce) {
    for (const unsigned int uiUsers : {3u, 16u, 17u, 40u}) {
        SCOPED_TRACE(uiUsers);
        // The vector gets its full size before any registration, because the variable holds
        // addresses of its items and a later growth could move them.
        std::vector<cCountingUser> vecUsers(uiUsers, cCountingUser(element(1)));
        // One differing user at the end is enough to show that the element set is gathered from
        // the whole list.
        vecUsers.back().pElement = element(2);
        cQelVariable* pVariable = new cQelVariable(nullptr);
        // The second round registers users that are all known already, so the count must stay at
        // uiUsers.
        for (unsigned int uiRound = 0; uiRound < 2; ++uiRound) {
            for (cCountingUser& user : vecUsers) pVariable->registerUsingElement(&user);
        }
        EXPECT_EQ(uiUsers, pVariable->getNumberOfUsingElements());
        EXPECT_EQ((std::set<cQelElement*>{element(1), element(2)}), pVariable->getUsingElements());
        // Every other user goes, the first ones first.
        for (unsigned int uiUser = 0; uiUser < uiUsers; uiUser += 2) {
            pVariable->unregisterUsingElement(&vecUsers[uiUser]);
            // The second removal finds nothing and must not take a neighbour with it.
            pVariable->unregisterUsingElement(&vecUsers[uiUser]);
        }
        // For 17 users the indexes 0, 2, up to 16 leave, which is nine, and 17 / 2 = 8 stay. Even
        // counts lose exactly half.
        EXPECT_EQ(uiUsers / 2, pVariable->getNumberOfUsingElements());
        delete pVariable;
        for (unsigned int uiUser = 0; uiUser < uiUsers; ++uiUser) {
            EXPECT_EQ(uiUser % 2 == 0 ? 0u : 1u, vecUsers[uiUser].vecDeleted.size()) << uiUser;
        }
    }
}

// Value, set state and defining element travel with a copy or an assignment. Registrations don't,
// since the users hold the address of one particular variable.
TEST(cQelVariableTest, CopyHasNoUsersAndAssignmentKeepsThem) {
    cCountingUser user;
    cQelVariable source(element(0));
    source.setValue(2.25);
    source.registerUsingElement(&user);

    const cQelVariable copy(source);
    EXPECT_EQ(0u, copy.getNumberOfUsingElements());
    EXPECT_EQ(2.25, copy.getValue());
    EXPECT_EQ(element(0), copy.getDefiningElement());
    const cQelVariable moved(source, element(1));
    EXPECT_EQ(element(1), moved.getDefiningElement());

    cCountingUser targetUser;
    cQelVariable target(element(2));
    target.setIntegerValue(7);
    target.registerUsingElement(&targetUser);
    const cQelVariable unset(element(1));
    // Assigning an unset variable also takes away the 7 that target held, but targetUser stays
    // registered.
    target = unset;
    EXPECT_FALSE(target.isSet());
    EXPECT_EQ(element(1), target.getDefiningElement());
    // The user has no element, and its null answer is an item of the set, so the set isn't empty.
    EXPECT_EQ(std::set<cQelElement*>{nullptr}, target.getUsingElements());
    target = source;
    EXPECT_EQ(2.25, target.getValue());
    EXPECT_EQ(1u, target.getNumberOfUsingElements());

    target.unregisterUsingElement(&targetUser);
    source.unregisterUsingElement(&user);
}

// Without defining elements the values play no part: 1.0 and the integer -9 compare equal.
TEST(cQelVariableTest, EqualityWithoutDefiningElements) {
    cQelVariable first(nullptr);
    cQelVariable second(nullptr);
    first.setValue(1.0);
    second.setIntegerValue(-9);
    EXPECT_TRUE(first == second);
    EXPECT_TRUE(first.equal(second, false));
}

}  // namespace
}  // namespace qel
