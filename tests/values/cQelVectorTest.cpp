// The vector base: entry access, variable registration, both stored forms,
// comparison and order. The kinds serve as concrete vectors.
#include <gtest/gtest.h>
#include <tinyxml.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "valueTestSupport.h"
#include "values/cDomainIntegerBit.h"
#include "values/cDomainNaturalNumber.h"
#include "values/cDomainNaturalNumberBit.h"
#include "values/cDomainRational.h"
#include "values/cDomainVector.h"
#include "values/cDomainVectorOpenEnd.h"
#include "values/cQelVariable.h"
#include "values/cVectorPosition.h"
#include "values/cVectorQelSet.h"
#include "values/nBitStream.h"
#include "values/qelDatatyps.h"
#include "values/qelLimits.h"

namespace qel {
namespace {

using qelTest::Reader;
using qelTest::Writer;
using qelTest::Xml;

// A position vector whose entries the test can make undefined.
class cOpenVector : public cVectorPosition {
public:
    using cVectorPosition::cVectorPosition;
    using cVectorPosition::operator=;
    void makeUndefined(unsigned int uiPosition) { setUndefined(uiPosition); }
    // Growing keeps the present entries and adds zeros, shrinking drops the entries at the end.
    void resize(unsigned int uiCount) { setNumberOfElements(uiCount); }
};

// The values of all entries.
std::vector<double> valuesOf(const cQelVector& vector) {
    // Positions start at 1, so entry i lands at index i - 1. A variable entry contributes the
    // value it has at this moment.
    std::vector<double> vecValues;
    for (unsigned int i = 1; i <= vector.getNumberOfElements(); ++i) {
        vecValues.push_back(vector.getValue(i));
    }
    return vecValues;
}

// Comparing bytes tells -0.0 from 0.0 and lets a NaN match itself, neither of which == does.
bool sameBits(double dA, double dB) {
    return std::memcmp(&dA, &dB, sizeof(double)) == 0;
}

// Reading the first entries at once as whole numbers gives what getValue
// gives, whenever the vector answers at all.
void expectWholeValuesAgree(const cQelVector& vector, const char* szCase) {
    for (unsigned int uiCount = 0; uiCount <= 3; ++uiCount) {
        // The -7 fill marks slots that were not written, so a write past uiCount shows up.
        std::int32_t aiValues[3] = {-7, -7, -7};
        // A refusal counts as agreement here. Whether a vector ought to answer has to be tested by
        // the caller.
        if (!vector.getWholeValues(aiValues, uiCount)) continue;
        for (unsigned int i = 0; i < 3; ++i) {
            if (i < uiCount) {
                // The whole number becomes a double with a positive zero, so a vector holding -0.0
                // passes only if it refuses. Where uiCount goes past the last entry, getValue
                // gives 0.0 and the slot must hold 0.
                EXPECT_TRUE(sameBits(vector.getValue(i + 1), aiValues[i])) << szCase << ", " << i;
            } else {
                EXPECT_EQ(-7, aiValues[i]) << szCase << ", written past the count";
            }
        }
    }
}

// Every entry is a number with exactly the expected bits.
void expectBits(const std::vector<double>& vecExpected, const cQelVector& vector,
                const char* szCase) {
    // A failed ASSERT leaves just this helper, and the calling test goes on. It is needed here
    // because the loop indexes vecExpected by the vector's own count.
    ASSERT_EQ(vecExpected.size(), vector.getNumberOfElements()) << szCase;
    for (unsigned int i = 1; i <= vector.getNumberOfElements(); ++i) {
        // A variable could read as the right number, so the kind of the entry is tested apart from
        // its value.
        EXPECT_FALSE(vector.isVariable(i)) << szCase << ", entry " << i;
        EXPECT_TRUE(sameBits(vecExpected[i - 1], vector.getValue(i)))
            << szCase << ", entry " << i << ": " << vector.getValue(i);
    }
}

std::string xmlOf(const cQelVector& vector) {
    std::ostringstream out;
    // EXPECT is used because ASSERT can't stand in a function that returns a value.
    EXPECT_TRUE(vector.storeXml(out));
    return out.str();
}

// Entry access

TEST(cQelVectorTest, RefusedIndexesChangeNothing) {
    cQelVariable variable(nullptr);
    cVectorPosition vector(2);
    ASSERT_TRUE(vector.setValue(1, 7.0));
    // Positions run from 1 to 2 here: 0 lies before the first, 3 is just past the last, and
    // 4000000000 would turn negative if it were taken as a 32-bit int.
    for (unsigned int uiPosition : {0u, 3u, 4000000000u}) {
        EXPECT_EQ(0.0, vector.getValue(uiPosition)) << uiPosition;
        EXPECT_FALSE(vector.isVariable(uiPosition)) << uiPosition;
        EXPECT_EQ(nullptr, vector.getVariable(uiPosition)) << uiPosition;
        EXPECT_FALSE(vector.setValue(uiPosition, 1.0)) << uiPosition;
        EXPECT_FALSE(vector.setVariable(uiPosition, &variable)) << uiPosition;
    }
    // A null variable is refused even at a valid position, and entry 1 must still hold 7
    // afterwards.
    EXPECT_FALSE(vector.setVariable(1, nullptr));
    EXPECT_FALSE(vector.isUsedVariable(nullptr));
    EXPECT_FALSE(vector.replaceVariable(nullptr, &variable));
    EXPECT_FALSE(vector.replaceVariable(&variable, nullptr));
    EXPECT_FALSE(vector.deleteVariable(nullptr));
    EXPECT_EQ((std::vector<double>{7.0, 0.0}), valuesOf(vector));
    // A refused setVariable must not have registered the vector, or the variable would list a user
    // that doesn't hold it.
    EXPECT_EQ(0u, variable.getNumberOfUsingElements());
}

TEST(cQelVectorTest, VariableEntriesReadTheCurrentValue) {
    cQelVariable variable(nullptr);
    cVectorPosition vector(2);
    ASSERT_TRUE(vector.setVariable(2, &variable));
    EXPECT_TRUE(vector.isVariable(2));
    EXPECT_EQ(&variable, vector.getVariable(2));
    // An entry holding a variable that was never set reads 0.
    EXPECT_EQ(0.0, vector.getValue(2));
    // The vector isn't touched again after this: the entry reads through to the variable, so the
    // new value appears at once.
    variable.setValue(-3.25);
    EXPECT_EQ(-3.25, vector.getValue(2));
    EXPECT_TRUE(vector.isUsedVariable(&variable));
    EXPECT_EQ(std::set<cQelVariable*>{&variable}, vector.getUsedVariables());
}

// A vector is one user, however many of its entries hold the variable. Its registration must
// therefore end with the last such entry and not with the first one overwritten.
TEST(cQelVectorTest, SharedVariableStaysRegisteredUntilTheLastEntryDropsIt) {
    cQelVariable variable(nullptr);
    cVectorPosition vector(3);
    ASSERT_TRUE(vector.setVariable(1, &variable));
    ASSERT_TRUE(vector.setVariable(3, &variable));
    // Setting the variable an entry already holds must neither add a registration nor drop the
    // existing one.
    ASSERT_TRUE(vector.setVariable(3, &variable));
    EXPECT_EQ(1u, variable.getNumberOfUsingElements());
    // Entry 3 still holds the variable. Unregistering here would leave that entry without a notice
    // when the variable is destroyed.
    ASSERT_TRUE(vector.setValue(1, 2.0));
    EXPECT_EQ(1u, variable.getNumberOfUsingElements());
    ASSERT_TRUE(vector.setValue(3, 4.0));
    EXPECT_EQ(0u, variable.getNumberOfUsingElements());
    EXPECT_FALSE(vector.isUsedVariable(&variable));
}

TEST(cQelVectorTest, ADroppedVectorLeavesEveryVariableItHeldOnce) {
    // Short and long vectors holding two variables in many entries, one of
    // them also held by another vector: when the vector is overwritten by
    // numbers or destroyed, each variable loses this vector as its user
    // once, and the other vector stays registered.
    for (const unsigned int uiEntries : {2u, 3u, 16u, 17u, 40u}) {
        for (const bool bDestroy : {false, true}) {
            SCOPED_TRACE(std::to_string(uiEntries) + (bDestroy ? " destroyed" : " overwritten"));
            cQelVariable first(nullptr);
            cQelVariable second(nullptr);
            cVectorPosition other(1);
            // This second user shows whether the dropped vector removes itself or clears the
            // variable's whole list.
            ASSERT_TRUE(other.setVariable(1, &first));
            auto pVector = std::make_unique<cVectorPosition>(uiEntries);
            for (unsigned int uiPosition = 1; uiPosition <= uiEntries; ++uiPosition) {
                // Every third entry a number, the others both variables in turn.
                if (uiPosition % 3 == 0) continue;
                // Positions 1, 4, 7 take first and 2, 5, 8 take second, so even the two-entry
                // vector holds both variables.
                ASSERT_TRUE(
                    pVector->setVariable(uiPosition, uiPosition % 3 == 1 ? &first : &second));
            }
            // The two users are other and the vector under test, whatever the number of entries
            // that hold first.
            EXPECT_EQ(2u, first.getNumberOfUsingElements());
            EXPECT_EQ(1u, second.getNumberOfUsingElements());
            if (bDestroy) {
                pVector.reset();
            } else {
                *pVector = cVectorPosition(uiEntries);
                EXPECT_FALSE(pVector->isUsedVariable(&first));
            }
            // Only the registration of other is left. A count of 0 would mean that one vector had
            // been removed once per entry.
            EXPECT_EQ(1u, first.getNumberOfUsingElements());
            EXPECT_EQ(0u, second.getNumberOfUsingElements());
            EXPECT_TRUE(other.isUsedVariable(&first));
        }
    }
}

// Every entry holding the old variable gets the new one, and entries with another variable stay.
// Entries 1 and 3 change here, yet the new variable gains one user because the vector registers
// once.
TEST(cQelVectorTest, ReplaceVariableMovesTheRegistration) {
    cQelVariable oldVariable(nullptr);
    cQelVariable newVariable(nullptr);
    cQelVariable other(nullptr);
    cVectorPosition vector(3);
    vector.setVariable(1, &oldVariable);
    vector.setVariable(2, &other);
    vector.setVariable(3, &oldVariable);
    EXPECT_TRUE(vector.replaceVariable(&oldVariable, &newVariable));
    EXPECT_EQ(&newVariable, vector.getVariable(1));
    EXPECT_EQ(&other, vector.getVariable(2));
    EXPECT_EQ(&newVariable, vector.getVariable(3));
    EXPECT_EQ(0u, oldVariable.getNumberOfUsingElements());
    EXPECT_EQ(1u, newVariable.getNumberOfUsingElements());
    // No entry holds it: nothing to do, true.
    EXPECT_TRUE(vector.replaceVariable(&oldVariable, &other));
    // Replacing a variable by itself must not end in an unregistration, which would leave two
    // entries held without a user.
    EXPECT_TRUE(vector.replaceVariable(&newVariable, &newVariable));
    EXPECT_EQ(1u, newVariable.getNumberOfUsingElements());
}

// The variable's destructor tells its users, and each vector turns the entries that held it into
// numbers with the last value. This keeps entries from pointing at a destroyed variable. A
// variable that was never set leaves 0.
TEST(cQelVectorTest, DestroyedVariableLeavesItsLastValue) {
    struct Case {
        bool bSet;
        double dValue;
        double dExpected;
    };
    for (const Case& c : std::vector<Case>{{true, 5.5, 5.5}, {false, 0.0, 0.0}}) {
        cVectorPosition first(3);
        cVectorPosition second(1);
        first.setValue(2, 9.0);
        {
            // The inner block ends this variable before the two vectors, so they can be read after
            // the notice.
            cQelVariable variable(nullptr);
            if (c.bSet) variable.setValue(c.dValue);
            first.setVariable(1, &variable);
            first.setVariable(3, &variable);
            second.setVariable(1, &variable);
            // Two users for three entries: first holds the variable twice but is told once, and
            // that one notice must convert both of its entries.
            EXPECT_EQ(2u, variable.getNumberOfUsingElements());
        }
        EXPECT_EQ((std::vector<double>{c.dExpected, 9.0, c.dExpected}), valuesOf(first));
        EXPECT_FALSE(first.isVariable(1));
        EXPECT_FALSE(first.isVariable(3));
        EXPECT_TRUE(first.getUsedVariables().empty());
        EXPECT_EQ(c.dExpected, second.getValue(1));
    }
}

// The user count of kept follows the vectors alive: 1 for source, 2 with copy, 3 once target is
// assigned, 4 with set, and 1 again when the inner block has destroyed those three.
TEST(cQelVectorTest, CopiesAndAssignmentsKeepTheRegistrationsRight) {
    cQelVariable kept(nullptr);
    cQelVariable dropped(nullptr);
    kept.setValue(1.5);
    cVectorPosition source(2);
    source.setVariable(1, &kept);
    source.setValue(2, 3.0);
    {
        cVectorPosition copy(source);
        EXPECT_EQ(&kept, copy.getVariable(1));
        EXPECT_EQ(3.0, copy.getValue(2));
        EXPECT_EQ(2u, kept.getNumberOfUsingElements());

        cVectorPosition target(3);
        target.setVariable(2, &dropped);
        // Assignment takes over the length as well, here from 3 down to 2, and must unregister
        // from variables that only the old entries held.
        target = source;
        EXPECT_EQ(2u, target.getNumberOfElements());
        EXPECT_EQ(&kept, target.getVariable(1));
        EXPECT_EQ(0u, dropped.getNumberOfUsingElements());
        EXPECT_EQ(3u, kept.getNumberOfUsingElements());

        // Assigning a vector to itself must not clear its entries before they are read.
        target = target;
        EXPECT_EQ(&kept, target.getVariable(1));
        EXPECT_EQ(3u, kept.getNumberOfUsingElements());

        // Assignment across kinds goes entry by entry.
        cVectorQelSet set(1);
        // The set starts with one entry and takes over the variable, which makes it the fourth
        // user.
        set = source;
        EXPECT_EQ(&kept, set.getVariable(1));
        EXPECT_EQ(4u, kept.getNumberOfUsingElements());
    }
    EXPECT_EQ(1u, kept.getNumberOfUsingElements());
}

// Short vectors of numbers keep their entries in the vector itself, the
// others on the heap: every sequence of edits reads the same either way, and
// equal entries compare equal whichever way they are kept.
TEST(cQelVectorTest, EntriesReadTheSameHoweverTheyAreKept) {
    cQelVariable variable(nullptr);
    variable.setValue(9.0);
    // Each step: the count to set (0: keep), then a value or the variable at a
    // position.
    struct tStep {
        unsigned int uiCount;
        unsigned int uiPosition;
        bool bVariable;
        double dValue;
    };
    struct tCase {
        const char* szName;
        std::vector<tStep> vecSteps;
        std::vector<double> vecExpected;
        unsigned int uiUsers;
    };
    const std::vector<tCase> cases = {
        {"three numbers", {{3, 1, false, 1}, {0, 3, false, 3}}, {1, 0, 3}, 0},
        {"a variable among numbers", {{3, 2, true, 0}, {0, 3, false, 5}}, {0, 9, 5}, 1},
        {"the variable overwritten", {{2, 1, true, 0}, {0, 1, false, 4}}, {4, 0}, 0},
        {"grown past three", {{2, 2, false, 2}, {5, 5, false, 7}}, {0, 2, 0, 0, 7}, 0},
        {"shrunk from many", {{6, 6, true, 0}, {0, 1, false, 1}, {2, 2, false, 2}}, {1, 2}, 0},
        {"grown with a variable", {{1, 1, true, 0}, {4, 4, false, 8}}, {9, 0, 0, 8}, 1},
        {"shrunk keeping a variable", {{5, 2, true, 0}, {2, 1, false, 6}}, {6, 9}, 1},
    };
    for (const tCase& c : cases) {
        // Starting without entries makes the first step of each case a growth, so its count is
        // never 0.
        cOpenVector vector(0u);
        for (const tStep& step : c.vecSteps) {
            if (step.uiCount != 0) {
                // The size is changed by building a second vector and assigning it, which brings
                // whole-vector assignment into the sequence along with the single edits.
                cVectorPosition resized(step.uiCount);
                // Stops at the shorter of the two lengths: growing leaves the new entries at 0,
                // shrinking leaves out the old tail.
                for (unsigned int i = 1; i <= step.uiCount && i <= vector.getNumberOfElements();
                     ++i) {
                    if (vector.isVariable(i)) {
                        // The variable itself is carried over. Copying its value 9 would read the
                        // same but lose the registration that the case counts.
                        resized.setVariable(i, vector.getVariable(i));
                    } else {
                        resized.setValue(i, vector.getValue(i));
                    }
                }
                // The temporary vector goes at the end of this block and takes its own
                // registration along, so vector is the only user left to count.
                vector = resized;
            }
            if (step.bVariable) {
                ASSERT_TRUE(vector.setVariable(step.uiPosition, &variable)) << c.szName;
            } else {
                ASSERT_TRUE(vector.setValue(step.uiPosition, step.dValue)) << c.szName;
            }
        }
        EXPECT_EQ(c.vecExpected, valuesOf(vector)) << c.szName;
        // Counted before the copy below exists, since a copy holding the variable would be a
        // further user.
        EXPECT_EQ(c.uiUsers, variable.getNumberOfUsingElements()) << c.szName;
        const cVectorPosition copy(vector);
        EXPECT_EQ(c.vecExpected, valuesOf(copy)) << c.szName;
        EXPECT_TRUE(copy == vector) << c.szName;
        // The same numbers set one by one into a fresh vector compare equal
        // only when no entry is a variable.
        cVectorPosition numbers(static_cast<unsigned int>(c.vecExpected.size()));
        for (unsigned int i = 1; i <= c.vecExpected.size(); ++i) {
            numbers.setValue(i, c.vecExpected[i - 1]);
        }
        // In the case of the variable among numbers both sides read 0, 9, 5, but an entry holding
        // the variable isn't equal to the number 9.
        EXPECT_EQ(c.uiUsers == 0, numbers == vector) << c.szName;
    }
    // All vectors of the loop are gone, so a user left here would be a registration that a
    // destructor missed.
    EXPECT_EQ(0u, variable.getNumberOfUsingElements());
}

// Short vectors keep whole numbers and other numbers in different forms;
// every number must read back bit for bit, whatever form it went through.
TEST(cQelVectorTest, NumbersReadBackExactlyHoweverTheyAreKept) {
    const double dNan = std::nan("");
    const std::vector<std::vector<double>> cases = {
        {7},
        {0.5},
        {1, 2},
        {-0.0, 3},
        {2147483647.0, -2147483648.0},
        {2147483648.0, 1},
        {1, 2, 3},
        {255, 0.25, 3},
        {1, 2, -4294967296.0},
        {1, 2, dNan},
        {1e300, -1e-300, 0},
        {1, 2, 3, 4},
        {1, 2, 3, 4.5},
        {1, 2, 3, 4, 5},
        {0.1, 2, 3, 4, 5},
        // The bounds of the small whole numbers and their neighbours.
        {524287.0, -524288.0, 0},
        {524288.0},
        {-524289.0, 1},
        {1, 524288.0, 2},
        {-1, 2, -524289.0},
        {524287.0, -524288.0, 524287.0, -524288.0},
        {-0.0},
        {3, 2, 1, 0},
    };
    for (const std::vector<double>& vecValues : cases) {
        const unsigned int uiCount = static_cast<unsigned int>(vecValues.size());
        // Set at once, set from the last entry back, and grown one entry at a time.
        cOpenVector atOnce(uiCount);
        cOpenVector backwards(uiCount);
        cOpenVector grown(0u);
        for (unsigned int i = 1; i <= uiCount; ++i) {
            ASSERT_TRUE(atOnce.setValue(i, vecValues[i - 1]));
            // Runs from the end: for three values i = 1 sets position 3 from index 2, and i = 3
            // sets position 1 from index 0.
            ASSERT_TRUE(backwards.setValue(uiCount + 1 - i, vecValues[uiCount - i]));
            // The vector grows before each value is set, so all earlier values have to survive
            // every change of size.
            grown.resize(i);
            ASSERT_TRUE(grown.setValue(i, vecValues[i - 1]));
        }
        // Begins with a length of 1, so for the longer cases the assignment has to replace the
        // length as well.
        cOpenVector assigned(1u);
        assigned = atOnce;
        const cVectorPosition copy(backwards);
        for (const cQelVector* pVector :
             std::vector<const cQelVector*>{&atOnce, &backwards, &grown, &assigned, &copy}) {
            expectBits(vecValues, *pVector, "set, grown, assigned or copied");
            // The cases include -0.0, fractions and numbers out of range, for which a whole-number
            // answer would differ in its bits. Such vectors have to refuse.
            expectWholeValuesAgree(*pVector, "set, grown, assigned or copied");
        }
    }
    // A whole number overwritten by another number, and back.
    cOpenVector colour(3u);
    colour.setValue(1, 10);
    // The fraction arrives after a whole number and is then overwritten by 20. None of these
    // changes may disturb entry 1.
    colour.setValue(2, 0.75);
    colour.setValue(2, 20);
    colour.setValue(3, 30);
    EXPECT_EQ((std::vector<double>{10, 20, 30}), valuesOf(colour));
}

// Small whole numbers are read at once; any other vector refuses, and the
// caller reads entry by entry.
TEST(cQelVectorTest, WholeValuesOfShortVectorsOfSmallWholeNumbers) {
    cQelVariable variable(nullptr);
    // The value is itself a small whole number, so the refusal in the variable case comes from the
    // kind of the entry and not from its size.
    variable.setValue(4.0);
    struct tCase {
        const char* szName;
        std::vector<double> vecValues;
        bool bVariable;  // entry 1 becomes the variable
        bool bAnswered;
        std::vector<std::int32_t> vecExpected;  // three entries read
    };
    const std::vector<tCase> cases = {
        {"three numbers", {1, -2, 3}, false, true, {1, -2, 3}},
        {"one number, the rest read 0", {7}, false, true, {7, 0, 0}},
        {"no entries", {}, false, true, {0, 0, 0}},
        {"the largest and smallest", {524287, -524288}, false, true, {524287, -524288, 0}},
        {"a fraction", {255, 0.25, 3}, false, false, {}},
        {"too large", {1, 524288}, false, false, {}},
        {"four entries", {1, 2, 3, 4}, false, false, {}},
        {"a variable", {0, 2}, true, false, {}},
    };
    for (const tCase& c : cases) {
        cOpenVector vector(static_cast<unsigned int>(c.vecValues.size()));
        for (unsigned int i = 1; i <= c.vecValues.size(); ++i) {
            vector.setValue(i, c.vecValues[i - 1]);
        }
        if (c.bVariable) vector.setVariable(1, &variable);
        // Filled with -7 so that the zeros expected behind a short vector must have been written
        // by the call.
        std::vector<std::int32_t> vecRead(3, -7);
        ASSERT_EQ(c.bAnswered, vector.getWholeValues(vecRead.data(), 3)) << c.szName;
        // After a refusal the content of the array isn't looked at, so nothing is promised about
        // it.
        if (c.bAnswered) {
            EXPECT_EQ(c.vecExpected, vecRead) << c.szName;
        }
        expectWholeValuesAgree(vector, c.szName);
    }
    std::int32_t aiFour[4];
    // Asking for four is refused even though the vector has just one entry: the limit applies to
    // the count asked for as well.
    EXPECT_FALSE(cOpenVector(1u).getWholeValues(aiFour, 4));
}

// hasVariables answers as the set of used variables would, however the
// entries are kept.
TEST(cQelVectorTest, HasVariablesAgreesWithTheUsedVariables) {
    cQelVariable variable(nullptr);
    struct tCase {
        const char* szName;
        unsigned int uiCount;
        std::vector<unsigned int> vecVariableAt;
        std::vector<unsigned int> vecNumberAt;  // set after the variables
        bool bHas;
    };
    const std::vector<tCase> cases = {
        {"no entries", 0, {}, {}, false},
        {"three numbers", 3, {}, {}, false},
        {"five numbers", 5, {}, {}, false},
        {"a variable first", 3, {1}, {}, true},
        {"a variable last of five", 5, {5}, {}, true},
        {"the variable overwritten", 2, {2}, {2}, false},
        {"one of two overwritten", 4, {1, 4}, {1}, true},
    };
    for (const tCase& c : cases) {
        cOpenVector vector(c.uiCount);
        // The variables go in first and the numbers after them, so a number at the same position
        // overwrites. With variables at 1 and 4 and a number at 1, entry 4 still makes the answer
        // true.
        for (unsigned int uiAt : c.vecVariableAt) ASSERT_TRUE(vector.setVariable(uiAt, &variable));
        for (unsigned int uiAt : c.vecNumberAt) ASSERT_TRUE(vector.setValue(uiAt, 1.5));
        EXPECT_EQ(c.bHas, vector.hasVariables()) << c.szName;
        // The set is the slower way to the same answer, and comparing the two catches a quick
        // check that has gone stale after an overwrite.
        EXPECT_EQ(!vector.getUsedVariables().empty(), vector.hasVariables()) << c.szName;
    }
}

// A vector of small whole numbers moves its entries to the heap when one no
// longer fits; every entry, old and new, reads back bit for bit, and copies
// and assignments of the moved vector read the same.
TEST(cQelVectorTest, EntriesKeepTheirBitsWhenTheyMoveToTheHeap) {
    cQelVariable variable(nullptr);
    variable.setValue(9.5);
    struct tCase {
        const char* szName;
        // Edits the prepared vector of 524287, -1, -524288. Each edit must end with no entry
        // holding the variable, because the checks after it expect plain numbers and no user.
        std::function<void(cOpenVector&)> change;
        std::vector<double> vecExpected;
    };
    const std::vector<tCase> cases = {
        {"a number past the bound",
         [](cOpenVector& v) { v.setValue(2, 524288.0); },
         {524287.0, 524288.0, -524288.0}},
        {"a number below the bound",
         [](cOpenVector& v) { v.setValue(3, -524289.0); },
         {524287.0, -1, -524289.0}},
        {"a fraction", [](cOpenVector& v) { v.setValue(1, 0.5); }, {0.5, -1, -524288.0}},
        {"minus zero", [](cOpenVector& v) { v.setValue(2, -0.0); }, {524287.0, -0.0, -524288.0}},
        {"a variable, then a number again",
         [&variable](cOpenVector& v) {
             v.setVariable(2, &variable);
             // Tested in the middle of the change, as the variable is gone again when the common
             // checks run.
             EXPECT_EQ(9.5, v.getValue(2));
             v.setValue(2, 7);
         },
         {524287.0, 7, -524288.0}},
        {"an undefined entry, then a number again",
         [](cOpenVector& v) {
             v.makeUndefined(1);
             v.setValue(1, -3);
         },
         {-3, -1, -524288.0}},
        {"a fourth entry", [](cOpenVector& v) { v.resize(4); }, {524287.0, -1, -524288.0, 0}},
        {"four entries and back to two",
         [](cOpenVector& v) {
             // Shrinking back to two must keep the first two entries and drop the 4 just written.
             v.resize(4);
             v.setValue(4, 4);
             v.resize(2);
         },
         {524287.0, -1}},
        {"assigned a longer vector",
         [](cOpenVector& v) {
             cVectorPosition longer(4u);
             // Only entry 4 is set, so the three zeros before it must replace the old numbers.
             longer.setValue(4, -524288.0);
             v = longer;
         },
         {0, 0, 0, -524288.0}},
        {"assigned a copy that went to the heap",
         [](cOpenVector& v) {
             cVectorPosition moved(v);
             // This changes the copy alone. The assignment that follows then brings the
             // differently kept entries back into the vector.
             moved.setValue(1, 2147483648.0);
             v = moved;
         },
         {2147483648.0, -1, -524288.0}},
        {"assigned a vector of a variable",
         [&variable](cOpenVector& v) {
             cVectorPosition holding(1u);
             holding.setVariable(1, &variable);
             v = holding;
             EXPECT_TRUE(v.isVariable(1));
             // The number overwrites the only entry with the variable, which has to end the
             // registration that the assignment made.
             v.setValue(1, 1e300);
         },
         {1e300}},
    };
    for (const tCase& c : cases) {
        cOpenVector vector(3u);
        // Two of the three numbers lie exactly on the bounds, where a wrong sign or a lost bit
        // would show after a move.
        vector.setValue(1, 524287.0);
        vector.setValue(2, -1);
        vector.setValue(3, -524288.0);
        c.change(vector);
        expectBits(c.vecExpected, vector, c.szName);
        const cVectorPosition copy(vector);
        expectBits(c.vecExpected, copy, c.szName);
        // The target has its own length and numbers, so the assignment has to replace both.
        cOpenVector assigned(2u);
        assigned = vector;
        expectBits(c.vecExpected, assigned, c.szName);
        // Copy and assignment have their own histories, and equality must rest on the entries and
        // not on how they came to be kept.
        EXPECT_TRUE(copy == vector && assigned == vector) << c.szName;
        EXPECT_EQ(0u, variable.getNumberOfUsingElements()) << c.szName;
    }
}

// Two entries and five cover a short and a long vector. An undefined entry is neither a variable
// nor a written number, and setting a value makes it an ordinary entry again.
TEST(cQelVectorTest, UndefinedEntriesOfShortAndLongVectors) {
    for (unsigned int uiCount : {2u, 5u}) {
        cOpenVector vector(uiCount);
        vector.setValue(1, 4.0);
        vector.makeUndefined(2);
        EXPECT_FALSE(vector.isVariable(2)) << uiCount;
        EXPECT_NE(std::string::npos, xmlOf(vector).find("<undefined/>")) << uiCount;
        vector.setValue(2, 3.0);
        EXPECT_EQ(std::string::npos, xmlOf(vector).find("<undefined/>")) << uiCount;
        EXPECT_EQ(3.0, vector.getValue(2)) << uiCount;
    }
}

TEST(cQelVectorTest, CopyTurnsUndefinedEntriesIntoNumbers) {
    cOpenVector source(2);
    source.setValue(1, 4.0);
    source.makeUndefined(2);
    // The copy is a plain position vector. It turns the undefined entry into the number 0, while
    // the source keeps it undefined.
    const cVectorPosition copy(source);
    EXPECT_EQ(0.0, copy.getValue(2));
    EXPECT_EQ("<vector type=\"position\">\n<value>4</value>\n<value>0</value>\n</vector>\n",
              xmlOf(copy));
}

// XML form

TEST(cQelVectorTest, XmlTextOfEveryEntryKind) {
    cQelVariable numbered(nullptr);
    // Both variables are written by their value: the integer one as 3, the other as 2.5. That text
    // is what a reader later uses to find the variable.
    numbered.setIntegerValue(3);
    cQelVariable floating(nullptr);
    floating.setValue(2.5);
    cOpenVector vector(6);
    vector.setValue(1, 1.0);
    vector.setValue(2, -2.5);
    // Chosen because its text isn't the plain decimal: it takes the form with a power of two, as
    // the last check of this test confirms.
    vector.setValue(3, 0.001);
    vector.setVariable(4, &numbered);
    vector.setVariable(5, &floating);
    vector.makeUndefined(6);
    EXPECT_EQ(
        "<vector type=\"position\">\n"
        "<value>1</value>\n"
        "<value>-2.5</value>\n"
        "<value>" +
            doubleToXmlText(0.001) +
            "</value>\n"
            "<variable>3</variable>\n"
            "<variable>2.5</variable>\n"
            "<undefined/>\n"
            "</vector>\n",
        xmlOf(vector));
    EXPECT_NE(std::string::npos, doubleToXmlText(0.001).find(" * 2^("));
}

TEST(cQelVectorTest, XmlWriterReportsAFailedStream) {
    cVectorPosition vector(1);
    std::ostringstream out;
    // The stream is bad before the first write, and the result of storeXml is the caller's only
    // sign that nothing was stored.
    out.setstate(std::ios::badbit);
    EXPECT_FALSE(vector.storeXml(out));
}

struct XmlCase {
    const char* szName;
    std::string szText;
    // In these cases 0 means that all was read, 2 that some part was unusable while the rest was
    // still read, and -2 that the element was refused.
    int iStatus;
    // With a negative status an empty list means that the values aren't compared.
    std::vector<double> vecValues;
};

TEST(cQelVectorTest, XmlReaderCases) {
    const std::string szOpen = "<vector type=\"position\">";
    const std::string szClose = "</vector>";
    // A number attribute sets the position, and values without one continue from there. After 1
    // and 2, the value 5 with number 1 overwrites entry 1 and the following 6 goes to entry 2.
    // Number 3 on the first value leaves entries 1 and 2 at 0. An unusable child still takes up
    // its position, so a 2 after it lands in entry 2.
    const std::vector<XmlCase> cases = {
        {"plain", szOpen + "<value>1</value><value>-2.5</value>" + szClose, 0, {1.0, -2.5}},
        {"exact form", szOpen + "<value>3 * 2^(-1)</value>" + szClose, 0, {1.5}},
        {"number attribute", szOpen + "<value number=\"3\">1</value>" + szClose, 0, {0, 0, 1}},
        {"number goes back",
         szOpen + "<value>1</value><value>2</value><value number=\"1\">5</value><value>6</value>" +
             szClose,
         0,
         {5, 6}},
        {"number below one",
         szOpen + "<value number=\"0\">1</value><value>2</value>" + szClose,
         2,
         {0, 2}},
        {"empty value", szOpen + "<value/><value>2</value>" + szClose, 2, {0, 2}},
        {"no number", szOpen + "<value>abc</value>" + szClose, 2, {0}},
        {"unknown child", szOpen + "<values>1</values><value>2</value>" + szClose, 2, {0, 2}},
        {"undefined child", szOpen + "<undefined/>" + szClose, 2, {0}},
        {"unknown variable", szOpen + "<variable>9</variable>" + szClose, 2, {0}},
        {"variable no integer", szOpen + "<variable>1.5</variable>" + szClose, 2, {0}},
        {"variable out of int", szOpen + "<variable>4294967297</variable>" + szClose, 2, {0}},
        {"other nodes passed over", szOpen + "text<!-- c --><value>4</value>" + szClose, 0, {4}},
        {"number past the limit",
         szOpen + "<value number=\"" + std::to_string(limits::ulReadBudgetBase + 1) +
             "\">1</value>" + szClose,
         -2,
         {}},
        {"number far past int",
         szOpen + "<value number=\"99999999999999999999\">1</value>" + szClose,
         -2,
         {}},
        {"wrong element", "<vectors type=\"position\"><value>1</value></vectors>", -2, {}},
        {"no type", "<vector><value>1</value></vector>", -2, {1}},
        {"wrong type", "<vector type=\"Position\"><value>1</value></vector>", -2, {1}},
    };
    for (const XmlCase& c : cases) {
        const Xml xml(c.szText);
        // The text has to be well-formed XML, so that a bad status can come only from the vector's
        // own reading.
        ASSERT_FALSE(xml.document.Error()) << c.szName;
        // No variables are offered, so every variable number is unknown and its entry reads 0 with
        // status 2.
        std::list<cQelVariable*> liVariables;
        int iStatus = 0;
        const cVectorPosition vector(xml.root(), iStatus, liVariables);
        EXPECT_EQ(c.iStatus, iStatus) << c.szName;
        // The cases with a missing or wrong type expect the values to be there in spite of status
        // -2, which is why the status alone doesn't decide.
        if (c.iStatus >= 0 || !c.vecValues.empty()) {
            EXPECT_EQ(c.vecValues, valuesOf(vector)) << c.szName;
        }
    }
}

TEST(cQelVectorTest, XmlReaderWithoutElement) {
    std::list<cQelVariable*> liVariables;
    int iStatus = 0;
    // The cast gives the null a type, so that the constructor reading XML is the one chosen.
    const cVectorPosition vector(static_cast<const TiXmlElement*>(nullptr), iStatus, liVariables);
    // A missing element gives -1, which tells it apart from the -2 for an element that is there
    // but can't be used.
    EXPECT_EQ(-1, iStatus);
    EXPECT_EQ(0u, vector.getNumberOfElements());
}

// The number in the text is matched with the integer value of the listed variables in list order.
// Front and shadowed both carry 2, so front wins, and near is found under 1 because 0.6 rounds to
// it.
TEST(cQelVectorTest, XmlVariablesResolveToTheFirstListedCarrier) {
    cQelVariable front(nullptr);
    cQelVariable shadowed(nullptr);
    cQelVariable near(nullptr);
    front.setIntegerValue(2);
    shadowed.setIntegerValue(2);
    near.setValue(0.6);  // integer value 1
    std::list<cQelVariable*> liVariables = {&front, &shadowed, &near};
    const Xml xml(
        "<vector type=\"position\"><variable>2</variable><variable> 1 </variable></vector>");
    int iStatus = 0;
    cVectorPosition vector(xml.root(), iStatus, liVariables);
    EXPECT_EQ(0, iStatus);
    ASSERT_EQ(2u, vector.getNumberOfElements());
    EXPECT_EQ(&front, vector.getVariable(1));
    EXPECT_EQ(&near, vector.getVariable(2));
    EXPECT_EQ(1u, front.getNumberOfUsingElements());
    // A variable that was passed over must not gain the vector as a user.
    EXPECT_EQ(0u, shadowed.getNumberOfUsingElements());
}

TEST(cQelVectorTest, XmlRoundTrip) {
    cQelVariable variable(nullptr);
    variable.setIntegerValue(4);
    cVectorPosition vector(4);
    vector.setValue(1, 123456.78);
    // One third has no finite decimal form, so a text cut to a few digits would fail the exact
    // comparison at the end.
    vector.setValue(2, 1.0 / 3.0);
    vector.setVariable(3, &variable);
    vector.setValue(4, -1e300);
    // The reader makes no variables of its own. It has to find the one with integer value 4 in
    // this list.
    std::list<cQelVariable*> liVariables = {&variable};
    const Xml xml(xmlOf(vector));
    int iStatus = 0;
    const cVectorPosition read(xml.root(), iStatus, liVariables);
    EXPECT_EQ(0, iStatus);
    EXPECT_TRUE(read == vector);
}

// Compressed form

struct CompressedCase {
    const char* szName;
    std::shared_ptr<cDomainVectorBasis> domain;
    unsigned int uiCount;  // passed to the reader
    std::vector<double> vecValues;
    std::vector<int> vecVariableAt;  // 1-based entries holding the variable
    // What is read back, which differs from vecValues where the domain rounds or where the entry
    // is a variable.
    std::vector<double> vecExpected;
    // Bits of the entries alone, before the last byte is filled up. Variable entries are counted
    // with a variable domain of 3 bits.
    unsigned long long ulBits;
};

// Takes over the elements and deletes them once the domain is built, so callers pass fresh objects
// and must not use them afterwards.
std::shared_ptr<cDomainVectorBasis> fixed(std::vector<cDomain*> elements) {
    std::shared_ptr<cDomainVectorBasis> domain(new cDomainVector(elements));
    for (cDomain* pElement : elements) delete pElement;
    return domain;
}

// The last element domain serves all further entries, so one 6-bit integer domain is enough for a
// vector of any length. The elements are deleted here as well.
std::shared_ptr<cDomainVectorBasis> openEnd(std::vector<cDomain*> elements) {
    std::shared_ptr<cDomainVectorBasis> domain(new cDomainVectorOpenEnd(elements));
    for (cDomain* pElement : elements) delete pElement;
    return domain;
}

// Each entry takes a flag bit and then its value or variable number, so 8-bit and 4-bit naturals
// need 1 + 8 + 1 + 4 = 14 bits. In 3 bits 9.4 stops at 7, and with factor 0.5 the value -3.3 is
// -6.6 steps, rounded to -7 and read as -3.5. A variable entry uses the variable domain, 1 + 3
// bits, whatever its element domain.
std::vector<CompressedCase> compressedCases() {
    return {
        {"naturals",
         fixed({new cDomainNaturalNumberBit(8), new cDomainNaturalNumberBit(4)}),
         0,
         {200, 9},
         {},
         {200, 9},
         1 + 8 + 1 + 4},
        {"rounded into the domain",
         fixed({new cDomainNaturalNumberBit(3), new cDomainIntegerBit(8, 0.5)}),
         0,
         {9.4, -3.3},
         {},
         {7, -3.5},
         1 + 3 + 1 + 8},
        {"variable entry",
         fixed({new cDomainIntegerBit(8), new cDomainIntegerBit(8)}),
         0,
         {-5, 0},
         {2},
         {-5, 6},
         1 + 8 + 1 + 3},
        {"open end with count",
         openEnd({new cDomainIntegerBit(6)}),
         3,
         {-1, 2, -32},
         {},
         {-1, 2, -32},
         3 * 7},
        {"empty domain", fixed({}), 0, {}, {}, {}, 0},
    };
}

TEST(cQelVectorTest, CompressedRoundTrips) {
    const cDomainNaturalNumberBit variableDomain(3);
    for (const CompressedCase& c : compressedCases()) {
        cQelVariable variable(nullptr);
        variable.setIntegerValue(6);
        // Listed before the right variable but with the number 5, so a reader that took the first
        // one without comparing would be caught.
        cQelVariable decoy(nullptr);
        decoy.setIntegerValue(5);
        cVectorPosition vector(static_cast<unsigned int>(c.vecValues.size()));
        for (unsigned int i = 1; i <= c.vecValues.size(); ++i)
            vector.setValue(i, c.vecValues[i - 1]);
        // Set after the numbers, so the variable replaces the placeholder 0 of its entry.
        for (int i : c.vecVariableAt) vector.setVariable(static_cast<unsigned int>(i), &variable);

        Writer writer;
        ASSERT_TRUE(
            vector.store(writer.out, writer.cRest, writer.uiRestBits, *c.domain, variableDomain))
            << c.szName;
        EXPECT_EQ(c.ulBits, writer.bitsWritten()) << c.szName;
        // The size is worked out without writing, and it has to match the bits that store really
        // produced.
        EXPECT_EQ(c.ulBits, vector.getCompressedSize(*c.domain, variableDomain)) << c.szName;
        const std::string data = writer.finish();

        std::list<cQelVariable*> liVariables = {&decoy, &variable};
        Reader reader(data);
        int iStatus = 0;
        cVectorPosition read(reader, iStatus, liVariables, c.domain.get(), &variableDomain);
        EXPECT_EQ(0, iStatus) << c.szName;
        // An open-ended domain doesn't tell how many entries there are, so the count comes from
        // the caller. The reading without it needs to succeed, but its values aren't compared.
        if (c.uiCount != 0) {
            Reader counted(data);
            iStatus = 0;
            // Binding the temporary to a const reference keeps it alive until the end of this
            // block.
            const cQelVector& readCounted = cVectorQelSet(
                counted, iStatus, liVariables, c.domain.get(), &variableDomain, c.uiCount);
            EXPECT_EQ(0, iStatus) << c.szName;
            EXPECT_EQ(c.vecExpected, valuesOf(readCounted)) << c.szName;
            continue;
        }
        EXPECT_EQ(c.vecExpected, valuesOf(read)) << c.szName;
        // The reader must stop right behind the last entry, because data stored after the vector
        // would otherwise be read from the wrong bit.
        EXPECT_EQ(c.ulBits, reader.getBitReadedCount()) << c.szName;
        for (int i : c.vecVariableAt) {
            EXPECT_EQ(&variable, read.getVariable(static_cast<unsigned int>(i))) << c.szName;
        }
    }
}

// Natural-number entries of factor 1 are written in one field with their
// flag: every value, from every pending count (its unused bits set), must
// give the bytes of the flag bit and the domain's own value writer.
TEST(cQelVectorTest, NaturalEntriesWriteWhatTheFlagAndTheDomainWrite) {
    const double dNan = std::nan("");
    const double dInfinity = HUGE_VAL;
    const double dTwo52 = 4503599627370496.0;
    // Functions rather than finished domains, because fixed deletes what it is given and so needs
    // a new object for each use.
    const std::vector<std::function<cDomain*()>> domains = {
        [] { return new cDomainNaturalNumberBit(0); },
        [] { return new cDomainNaturalNumberBit(1); },
        [] { return new cDomainNaturalNumberBit(5); },
        [] { return new cDomainNaturalNumberBit(16); },
        [] { return new cDomainNaturalNumberBit(52); },
        [] { return new cDomainNaturalNumberBit(53); },
        [] { return new cDomainNaturalNumberBit(63); },
        [] { return new cDomainNaturalNumberBit(5, 0.5); },
        [] { return new cDomainNaturalNumber(0); },
        [] { return new cDomainNaturalNumber(1); },
        [] { return new cDomainNaturalNumber(9); },
        [] { return new cDomainNaturalNumber(1000); },
        [] { return new cDomainNaturalNumber((1ULL << 52) - 1); },
        [] { return new cDomainNaturalNumber(1ULL << 52); },
        [] { return new cDomainNaturalNumber(1000, 3.0); },
        [] { return new cDomainIntegerBit(6); },
    };
    // The values lie around the places where rounding or limiting can differ: halves, the largest
    // value of the small domains, the neighbourhood of 2^52 where a double has no room left for
    // halves, and negative, infinite and NaN input.
    const std::vector<double> values = {dNan,         -0.0,   -3,    0,         0.4,
                                        0.5,          1.5,    2.5,   3.4999999, 7.5,
                                        8.5,          9,      9.5,   31,        31.5,
                                        32,           999.5,  1000,  1001,      dTwo52 - 1.5,
                                        dTwo52 - 0.5, dTwo52, 1e300, dInfinity, -dInfinity};
    const cDomainNaturalNumberBit variableDomain(3);
    // A flag bit of 0 announces a number, a flag bit of 1 a variable.
    const char cValueFlag = 0;
    for (std::size_t uiDomain = 0; uiDomain < domains.size(); ++uiDomain) {
        const std::shared_ptr<cDomainVectorBasis> domain = fixed({domains[uiDomain]()});
        // The element domain is handed out under a more general type, and storeValue needs the
        // scalar one.
        const cDomainSingle* pEntryDomain =
            dynamic_cast<const cDomainSingle*>(domain->getElementDomain(1));
        ASSERT_NE(nullptr, pEntryDomain);
        for (double dValue : values) {
            // From 0 to 7 bits can be waiting in an unfinished byte, and each count shifts the
            // entry to another place across the byte borders.
            for (unsigned char uiPending = 0; uiPending < 8; ++uiPending) {
                SCOPED_TRACE("domain " + std::to_string(uiDomain) + " value " +
                             std::to_string(dValue) + " pending " + std::to_string(uiPending));
                cVectorPosition vector(1);
                vector.setValue(1, dValue);
                Writer writer;
                Writer expected;
                // Both writers start with the same pending one bits, so that leftovers merged
                // wrongly into the entry would change the bytes.
                ASSERT_TRUE(writer.put(-1, uiPending));
                ASSERT_TRUE(expected.put(-1, uiPending));
                ASSERT_TRUE(vector.store(writer.out, writer.cRest, writer.uiRestBits, *domain,
                                         variableDomain));
                // The expected bytes are made in two steps, first the flag and then the value, to
                // be compared with what store writes for the whole entry.
                ASSERT_TRUE(nBitStream::store(expected.out, expected.cRest, expected.uiRestBits,
                                              &cValueFlag, 1));
                ASSERT_TRUE(pEntryDomain->storeValue(vector.getValue(1), expected.out,
                                                     expected.cRest, expected.uiRestBits));
                // Compared before finish, since bytes filled up at the end could hide a difference
                // in length.
                EXPECT_EQ(expected.bitsWritten(), writer.bitsWritten());
                EXPECT_EQ(expected.finish(), writer.finish());
            }
        }
    }
}

// A fixed domain with one element covers entry 1 only. Entries 2 and 3 are left out without an
// error, and the result is 1 + 4 = 5 bits in both the writing and the size.
TEST(cQelVectorTest, EntriesWithoutElementDomainAreNotStored) {
    const cDomainNaturalNumberBit variableDomain(3);
    const std::shared_ptr<cDomainVectorBasis> domain = fixed({new cDomainNaturalNumberBit(4)});
    cVectorPosition vector(3);
    vector.setValue(1, 5);
    vector.setValue(2, 6);
    vector.setValue(3, 7);
    Writer writer;
    ASSERT_TRUE(vector.store(writer.out, writer.cRest, writer.uiRestBits, *domain, variableDomain));
    EXPECT_EQ(5u, writer.bitsWritten());
    EXPECT_EQ(5u, vector.getCompressedSize(*domain, variableDomain));
}

TEST(cQelVectorTest, StoreFailsForANonScalarElementDomain) {
    const cDomainNaturalNumberBit variableDomain(3);
    // The element domain is itself a vector domain, which can't store a single number.
    const std::shared_ptr<cDomainVectorBasis> domain =
        fixed({qelTest::vectorOf({qelTest::natural(4)})});
    cVectorPosition vector(1);
    Writer writer;
    EXPECT_FALSE(
        vector.store(writer.out, writer.cRest, writer.uiRestBits, *domain, variableDomain));
    // A variable entry needs no scalar element domain.
    cQelVariable variable(nullptr);
    vector.setVariable(1, &variable);
    EXPECT_TRUE(vector.store(writer.out, writer.cRest, writer.uiRestBits, *domain, variableDomain));
}

// Without given domains each entry takes a flag and 16 bits, so two entries make 34. The 70000
// doesn't fit and is stored as 65535, the largest 16-bit value.
TEST(cQelVectorTest, StoreWithoutDefiningElementUsesTheStandardDomains) {
    cVectorPosition vector(2);
    vector.setValue(1, 70000);  // rounded into 16 bits
    vector.setValue(2, 3);
    Writer writer;
    ASSERT_TRUE(vector.store(writer.out, writer.cRest, writer.uiRestBits));
    EXPECT_EQ(34u, writer.bitsWritten());
    EXPECT_EQ(34u, vector.getCompressedSize());
    // The caller owns both domains it gets here, hence the unique pointers.
    const std::unique_ptr<cDomain> pStandard(vector.getStandardDomain());
    const std::unique_ptr<cDomainSingle> pVariableDomain(vector.getVariableDomain());
    ASSERT_NE(nullptr, pVariableDomain);
    Reader reader(writer.finish());
    std::list<cQelVariable*> liVariables;
    int iStatus = 0;
    // If the standard domain were no vector domain the cast would give null, and the reader would
    // answer with -2 instead of 0.
    const cVectorPosition read(reader, iStatus, liVariables,
                               dynamic_cast<const cDomainVectorBasis*>(pStandard.get()),
                               pVariableDomain.get());
    EXPECT_EQ(0, iStatus);
    EXPECT_EQ((std::vector<double>{65535, 3}), valuesOf(read));
}

// An unknown number doesn't end the reading: its entry becomes 0, its bits are used up, and the
// second entry still reads 3.
TEST(cQelVectorTest, UnknownVariableNumberGivesStatusTwo) {
    const cDomainNaturalNumberBit variableDomain(4);
    const std::shared_ptr<cDomainVectorBasis> domain =
        fixed({new cDomainNaturalNumberBit(4), new cDomainNaturalNumberBit(4)});
    cQelVariable variable(nullptr);
    variable.setIntegerValue(9);
    cVectorPosition vector(2);
    vector.setVariable(1, &variable);
    vector.setValue(2, 3);
    Writer writer;
    ASSERT_TRUE(vector.store(writer.out, writer.cRest, writer.uiRestBits, *domain, variableDomain));
    Reader reader(writer.finish());
    // Left empty although 9 was stored, so the number has nothing to match.
    std::list<cQelVariable*> liVariables;
    int iStatus = 0;
    const cVectorPosition read(reader, iStatus, liVariables, domain.get(), &variableDomain);
    EXPECT_EQ(2, iStatus);
    EXPECT_EQ((std::vector<double>{0, 3}), valuesOf(read));
}

TEST(cQelVectorTest, TruncatedStreamsGiveMinusTwo) {
    const cDomainNaturalNumberBit variableDomain(5);
    for (const CompressedCase& c : compressedCases()) {
        // The empty domain writes no bits, so there is nothing to cut off.
        if (c.ulBits == 0) continue;
        cQelVariable variable(nullptr);
        variable.setIntegerValue(6);
        cVectorPosition vector(static_cast<unsigned int>(c.vecValues.size()));
        for (unsigned int i = 1; i <= c.vecValues.size(); ++i)
            vector.setValue(i, c.vecValues[i - 1]);
        for (int i : c.vecVariableAt) vector.setVariable(static_cast<unsigned int>(i), &variable);
        Writer writer;
        ASSERT_TRUE(
            vector.store(writer.out, writer.cRest, writer.uiRestBits, *c.domain, variableDomain));
        const std::string data = writer.finish();
        std::list<cQelVariable*> liVariables = {&variable};
        // Tries every shorter length, from no bytes at all to one byte less than the whole. Losing
        // the last byte always loses bits of an entry, so no cut may pass as a complete vector.
        for (size_t uiBytes = 0; uiBytes < data.size(); ++uiBytes) {
            Reader reader(data.substr(0, uiBytes));
            int iStatus = 0;
            // This kind takes the entry count that the open-ended case needs. The other cases pass
            // 0 and get their length from the domain.
            const cVectorQelSet read(reader, iStatus, liVariables, c.domain.get(), &variableDomain,
                                     c.uiCount);
            EXPECT_EQ(-2, iStatus) << c.szName << " " << uiBytes;
        }
    }
}

// The count is no promise about the data. Three zero bytes hold 24 bits, enough for three entries
// of 1 + 7 bits, so the vector must not grow towards 4000000000 before the entries are read.
TEST(cQelVectorTest, HugeEntryCountFromTheCallerReadsOnlyWhatIsThere) {
    const cDomainNaturalNumberBit variableDomain(4);
    const std::shared_ptr<cDomainVectorBasis> domain = openEnd({new cDomainNaturalNumberBit(7)});
    Reader reader(std::string(3, '\0'));
    std::list<cQelVariable*> liVariables;
    int iStatus = 0;
    const cVectorQelSet read(reader, iStatus, liVariables, domain.get(), &variableDomain,
                             4000000000u);
    EXPECT_EQ(-2, iStatus);
    EXPECT_LE(read.getNumberOfElements(), 3u);
}

TEST(cQelVectorTest, CompressedReaderRefusals) {
    const cDomainNaturalNumberBit natural(4);
    const cDomainIntegerBit integer(4);
    const cDomainRational rational(cDomainIntegerBit(4), cDomainIntegerBit(4));
    const std::shared_ptr<cDomainVectorBasis> domain = fixed({new cDomainNaturalNumberBit(4)});
    const std::shared_ptr<cDomainVectorBasis> nested =
        fixed({qelTest::vectorOf({qelTest::natural(4)})});
    struct Case {
        const char* szName;
        const cDomainVectorBasis* pDomain;
        const cDomainSingle* pVariableDomain;
        std::string data;
        int iStatus;
    };
    // The first bit picks the path: \xff begins with a 1 and so with a variable, the zero byte
    // with a number. A missing or rational variable domain is refused with -2, an integer one is
    // accepted. The nested domain fails because a number can't be read with a vector domain.
    const std::vector<Case> cases = {
        {"no vector domain", nullptr, &natural, "\xff", -2},
        {"no variable domain", domain.get(), nullptr, "\xff", -2},
        {"rational variable domain", domain.get(), &rational, "\xff", -2},
        {"integer variable domain", domain.get(), &integer, std::string(1, '\0'), 0},
        {"non-scalar element", nested.get(), &natural, std::string(1, '\0'), -2},
    };
    for (const Case& c : cases) {
        Reader reader(c.data);
        std::list<cQelVariable*> liVariables;
        int iStatus = 0;
        const cVectorPosition read(reader, iStatus, liVariables, c.pDomain, c.pVariableDomain);
        EXPECT_EQ(c.iStatus, iStatus) << c.szName;
    }
    std::istringstream failed("\xff");
    // The stream has failed before the first bit is read, which gives -1 and not the -2 of data
    // that ends too early.
    failed.setstate(std::ios::failbit);
    cReadBits reader(failed, 16);
    std::list<cQelVariable*> liVariables;
    int iStatus = 0;
    const cVectorPosition read(reader, iStatus, liVariables, domain.get(), &natural);
    EXPECT_EQ(-1, iStatus);
}

// Comparison and order

TEST(cQelVectorTest, LowerVectorOrder) {
    struct Case {
        std::vector<double> first;
        std::vector<double> second;
        bool bLower;
    };
    const std::vector<Case> cases = {
        {{5}, {0, 0}, true},
        {{0, 0}, {5}, false},
        {{1, 2}, {1, 3}, true},
        {{1, 3}, {1, 2}, false},
        {{1, 2}, {1, 2}, false},
        {{}, {}, false},
        {{-1, 9}, {0, 0}, true},
        // Kept in the vectors' own words, listed, and one of each.
        {{-3, 2, 1}, {-2, 0, 0}, true},
        {{2, 1, -5}, {2, 1, -6}, false},
        {{2, 1, 7}, {2, 1, 7}, false},
        {{1, 2.5}, {1, 3}, true},
        {{1, 3}, {1, 2.5}, false},
        {{1, 2, 3, 4}, {1, 2, 3, 5}, true},
        {{524288}, {-524288}, false},
        {{-524288}, {524288}, true},
    };
    for (const Case& c : cases) {
        cVectorPosition first(static_cast<unsigned int>(c.first.size()));
        // The second vector is of another kind on purpose: the order looks at the entries and not
        // at the kind.
        cVectorQelSet second(static_cast<unsigned int>(c.second.size()));
        for (unsigned int i = 1; i <= c.first.size(); ++i) first.setValue(i, c.first[i - 1]);
        for (unsigned int i = 1; i <= c.second.size(); ++i) second.setValue(i, c.second[i - 1]);
        EXPECT_EQ(c.bLower, cQelVector::lowerVector(first, second));
        // The operator has to give the same order as the static function.
        EXPECT_EQ(c.bLower, first < second);
    }
}

TEST(cQelVectorTest, EqualityIsExact) {
    cQelVariable variable(nullptr);
    cQelVariable other(nullptr);
    cVectorPosition base(2);
    base.setValue(1, 1.0);
    base.setVariable(2, &variable);

    cVectorPosition same(2);
    same.setValue(1, 1.0);
    same.setVariable(2, &other);  // variables without defining element are equal
    EXPECT_TRUE(base == same);
    EXPECT_FALSE(base != same);

    cVectorPosition close(2);
    // The sum is a different double from 1.0, so a comparison with a tolerance would wrongly call
    // the two equal.
    close.setValue(1, 1.0 + 1e-15);
    close.setVariable(2, &variable);
    EXPECT_FALSE(base == close);

    cVectorPosition number(2);
    number.setValue(1, 1.0);
    // The unset variable reads 0 as well, but a number and a variable are never equal entries.
    number.setValue(2, 0.0);
    EXPECT_FALSE(base == number);

    cVectorPosition longer(3);
    // All entries on both sides are 0, so the length alone makes the difference.
    EXPECT_FALSE(cVectorPosition(2) == longer);

    // The entries are those of base. The kind makes the vectors unequal, even when equal is called
    // with false.
    cVectorQelSet set(2);
    set.setValue(1, 1.0);
    set.setVariable(2, &variable);
    EXPECT_FALSE(base == set);
    EXPECT_FALSE(base.equal(set, false));

    cOpenVector undefinedA(1);
    cOpenVector undefinedB(1);
    undefinedA.makeUndefined(1);
    // One entry is undefined and the other is the number 0. They become equal once both are
    // undefined.
    EXPECT_FALSE(undefinedA == undefinedB);
    undefinedB.makeUndefined(1);
    EXPECT_TRUE(undefinedA == undefinedB);
}

}  // namespace
}  // namespace qel
