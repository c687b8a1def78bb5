// The set element: its vector operations, evaluation once per value vector,
// cost, variables, copying, comparison, both stored forms and their readers
// on damaged or hostile input.
#include <gtest/gtest.h>

#include <climits>
#include <list>
#include <memory>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "elements/cList.h"
#include "elements/cPoint.h"
#include "elements/cRoot.h"
#include "kinds/cQelMatrix.h"
#include "kinds/cQelSet.h"
#include "tests/kinds/setMatrixTestSupport.h"
#include "values/cDomainIntegerBit.h"
#include "values/cDomainNaturalNumberBit.h"
#include "values/cDomainSingle.h"
#include "values/cQelVariable.h"
#include "values/cTypeQelSet.h"
#include "values/cTypeVariable.h"
#include "values/qelLimits.h"

namespace {

using namespace qelTest;
using qel::cList;
using qel::cPoint;
using qel::cQelElement;
using qel::cQelSet;
using qel::cQelVariable;
using qel::cRoot;
using qel::cVectorQelSet;

// Vector positions count from 1, so values[i] goes to position i + 1: setVector({5, 6}) holds 5 at
// position 1 and 6 at position 2. The length of the list becomes the length of the vector, which
// is how the tests below make vectors that do or do not fit a set.
cVectorQelSet setVector(std::vector<double> values) {
    cVectorQelSet vector(static_cast<unsigned int>(values.size()));
    for (unsigned int i = 0; i < values.size(); ++i) vector.setValue(i + 1, values[i]);
    return vector;
}

// A set of two variables over a point at (variable 1, variable 2).
cQelSet* newSetOverPoint(const std::vector<std::vector<double>>& vectors) {
    // The set has to exist before its point, because the point refers to the two variables the set
    // defines. The caller receives a bare pointer and hands it to an ObjectOwner. A refused vector
    // marks the test as failed but the set is still returned, so the caller can go on.
    cQelSet* pSet = new cQelSet(2);
    pSet->insertObjectInElement(
        newVariablePoint({pSet->getDefinedVariable(1), pSet->getDefinedVariable(2)}));
    for (const std::vector<double>& values : vectors)
        EXPECT_TRUE(pSet->addVector(setVector(values)));
    return pSet;
}

// Reads through getVector with 1-based positions up to the current count. The upper bound matters,
// because getVector gives nullptr for a missing position and the result is dereferenced here
// unchecked.
std::vector<std::vector<double>> vectorsOf(cQelSet& set) {
    std::vector<std::vector<double>> vectors;
    for (unsigned long long i = 1; i <= set.getNumberOfVectors(); ++i) {
        vectors.push_back(valuesOf(*set.getVector(i)));
    }
    return vectors;
}

TEST(SetTest, ConstructorsMakeTheirVariables) {
    // Asking for 0 variables still gives a set with one, so the expectations below find a variable
    // at position 1 and nothing at 0 or 2.
    cQelSet* pSet = new cQelSet(0);
    ObjectOwner owner(pSet);
    EXPECT_EQ(pSet->getType(), 'v');
    EXPECT_EQ(pSet->getNumberOfVariables(), 1u);
    EXPECT_EQ(pSet->getDefinedVariable(1)->getDefiningElement(), pSet);
    EXPECT_EQ(pSet->getDefinedVariable(0), nullptr);
    EXPECT_EQ(pSet->getDefinedVariable(2), nullptr);
    // Validity depends on the value vectors: the same set, still without a subobject, becomes
    // valid once a single fitting vector is in it.
    EXPECT_FALSE(pSet->isValidQelElement());
    EXPECT_TRUE(pSet->addVector(setVector({4})));
    EXPECT_TRUE(pSet->isValidQelElement());

    // Under a superior the set enters it in front, over the given subobject.
    cPoint* pFirst = new cPoint();
    cPoint* pSecond = new cPoint();
    cList* pList = new cList(pFirst, pSecond);
    ObjectOwner listOwner(pList);
    // pSecond already hangs in the list when the set is made over it. The set has to take it out
    // of its old place and become its superior, otherwise the point would have two superiors. Only
    // the list gets an owner here, since the set and both points stand below it.
    cQelSet* pUnder = new cQelSet(3, pSecond, pList);
    EXPECT_EQ(pUnder->getSuperiorQelElement(), pList);
    EXPECT_EQ(pList->getUnderobject(1), pUnder);
    EXPECT_EQ(pSecond->getSuperiorQelElement(), pUnder);
    EXPECT_EQ(pUnder->getNumberOfVariables(), 3u);
    EXPECT_EQ(pList->getNumberOfElements('v'), 1u);
}

TEST(SetTest, VectorOperationsByPosition) {
    cQelSet set(2);
    // Position 0 and a missing position both append, 1 inserts in front, and count + 1 appends
    // too. Traced by first entries: 1; then 1 2; position 1 gives 0 1 2; position 4 gives 0 1 2 3;
    // position 3 puts 9 before the 2, giving 0 1 9 2 3.
    EXPECT_TRUE(set.addVector(setVector({1, 1})));
    EXPECT_TRUE(set.addVector(setVector({2, 2}), 0));
    EXPECT_TRUE(set.addVector(setVector({0, 0}), 1));
    EXPECT_TRUE(set.addVector(setVector({3, 3}), 4));
    EXPECT_TRUE(set.addVector(setVector({9, 9}), 3));
    EXPECT_EQ(vectorsOf(set),
              (std::vector<std::vector<double>>{{0, 0}, {1, 1}, {9, 9}, {2, 2}, {3, 3}}));
    // Wrong lengths and missing positions are refused without change.
    EXPECT_FALSE(set.addVector(setVector({1})));
    EXPECT_FALSE(set.setVector(setVector({1, 2, 3}), 1));
    EXPECT_FALSE(set.setVector(setVector({5, 5}), 0));
    EXPECT_FALSE(set.setVector(setVector({5, 5}), 6));
    EXPECT_FALSE(set.deleteVector(0));
    EXPECT_FALSE(set.deleteVector(6));
    EXPECT_EQ(set.getVector(0), nullptr);
    EXPECT_EQ(set.getVector(6), nullptr);
    // A 64-bit position is not taken by its low 32 bits.
    EXPECT_EQ(set.getVector(0x100000001ULL), nullptr);
    // The low 32 bits of 0x100000001 are 1, so a position cut down to 32 bits would delete the
    // first vector here. The count of 5 below shows that nothing was removed.
    EXPECT_FALSE(set.deleteVector(0x100000001ULL));
    EXPECT_EQ(set.getNumberOfVectors(), 5u);

    // Replacing keeps the count and deleting closes the gap: 0 1 9 2 3 becomes 0 1 7 2 3 by first
    // entries, then 1 7 2 3 after the first is gone.
    EXPECT_TRUE(set.setVector(setVector({7, 8}), 3));
    EXPECT_TRUE(set.deleteVector(1));
    EXPECT_EQ(vectorsOf(set), (std::vector<std::vector<double>>{{1, 1}, {7, 8}, {2, 2}, {3, 3}}));
    // A stored vector names the set as its defining element however it came in, by adding or by
    // replacing, although the vectors given in were made without one. The list from getVectors
    // keeps that link.
    for (unsigned long long i = 1; i <= set.getNumberOfVectors(); ++i) {
        EXPECT_EQ(set.getVector(i)->getDefiningQelElement(), &set);
    }
    const std::list<cVectorQelSet> copies = set.getVectors();
    ASSERT_EQ(copies.size(), 4u);
    EXPECT_EQ(copies.front().getDefiningQelElement(), &set);

    // Replacing all vectors is all or nothing. The first vector fits two variables and the second
    // does not, so the four old vectors stay, not just the one that fitted.
    EXPECT_FALSE(set.setVectors({setVector({1, 2}), setVector({1})}));
    EXPECT_EQ(set.getNumberOfVectors(), 4u);
    EXPECT_TRUE(set.setVectors({setVector({5, 6})}));
    EXPECT_EQ(vectorsOf(set), (std::vector<std::vector<double>>{{5, 6}}));
    // The own vectors may be given back.
    EXPECT_TRUE(set.setVectors(set.getVectors()));
    EXPECT_EQ(vectorsOf(set), (std::vector<std::vector<double>>{{5, 6}}));

    set.setDomainNr(0x1FFFFFFFFULL);
    EXPECT_EQ(set.getDomainNr(), 0xFFFFFFFFu);
}

TEST(SetTest, EvaluatesItsSubobjectOncePerVectorInOrder) {
    cQelSet* pSet = newSetOverPoint({{1, 2}, {3, 4}});
    ObjectOwner owner(pSet);
    bool bAnswer = false;
    EXPECT_EQ(evaluatedPositions(*pSet, &bAnswer),
              (std::vector<std::vector<double>>{{1, 2}, {3, 4}}));
    EXPECT_TRUE(bAnswer);
    // The variables keep the last vector's values.
    EXPECT_EQ(pSet->getDefinedVariable(1)->getValue(), 3);

    // This collector refuses after one point. The set has to pass the false on and must not go to
    // its second vector, so exactly one position is seen.
    PositionCollector stopAtFirst(1);
    EXPECT_FALSE(pSet->evalueObjectSimple(stopAtFirst));
    EXPECT_EQ(stopAtFirst.seen.size(), 1u);

    // A time limit is asked between the vectors.
    StoppingCollector stopped(1);
    EXPECT_FALSE(pSet->evalueObjectSimple(stopped));
    EXPECT_EQ(stopped.seen.size(), 1u);

    // Element form: 'v' hands the set itself; otherwise the subobject's points.
    ElementCollector elements;
    // The filter decides who answers. With 'v' the set hands over itself once, whatever its number
    // of vectors; with 'p' the point below is handed over once for each of the two vectors.
    EXPECT_TRUE(pSet->evalueObjectSimple(elements, 0, {'v'}));
    ASSERT_EQ(elements.elements.size(), 1u);
    EXPECT_EQ(elements.elements[0], pSet);
    ElementCollector points;
    EXPECT_TRUE(pSet->evalueObjectSimple(points, 0, {'p'}));
    EXPECT_EQ(points.elements.size(), 2u);

    // A short vector sets the further variables to 0.
    cQelSet* pShort = newSetOverPoint({});
    ObjectOwner shortOwner(pShort);
    pShort->getVectors();
    // addVector refuses a vector whose length differs from the number of variables. To get a short
    // one into the set, a fitting vector is added first and then overwritten through the pointer
    // from getVector.
    cVectorQelSet shortVector = setVector({6});
    shortVector.setDefiningQelElement(pShort, false);
    // ASSERT rather than EXPECT, because the next statement dereferences the vector at position 1
    // and would hit nullptr if the adding had failed.
    ASSERT_TRUE(pShort->addVector(setVector({1, 1})));
    *pShort->getVector(1) = shortVector;
    EXPECT_EQ(evaluatedPositions(*pShort), (std::vector<std::vector<double>>{{6, 0}}));
}

TEST(SetTest, WithoutVectorsOrSubobject) {
    cQelSet* pEmpty = newSetOverPoint({});
    ObjectOwner owner(pEmpty);
    bool bAnswer = false;
    // With no vector the point is never evaluated, yet the evaluation counts as successful and
    // costs nothing. A missing subobject, as in the second half, makes the answer false instead.
    EXPECT_TRUE(evaluatedPositions(*pEmpty, &bAnswer).empty());
    EXPECT_TRUE(bAnswer);
    EXPECT_EQ(pEmpty->getTimeNeed(), 0u);

    cQelSet alone(2);
    alone.addVector(setVector({1, 2}));
    EXPECT_TRUE(evaluatedPositions(alone, &bAnswer).empty());
    EXPECT_FALSE(bAnswer);
    // The cost is that of the one vector with its two entries; nothing is added for the missing
    // subobject.
    EXPECT_EQ(alone.getTimeNeed(), 2u);
}

TEST(SetTest, TimeNeed) {
    // 2 vectors of 2 entries, then twice the point's 3.
    cQelSet* pSet = newSetOverPoint({{1, 2}, {3, 4}});
    ObjectOwner owner(pSet);
    struct Case {
        unsigned long long ulMax;
        unsigned long long ulTime;
    };
    // The full cost is 2 * 2 + 2 * 3 = 10. A limit of 0 means no limit, limits of 10 and more
    // leave the 10 as it is, and a smaller limit is returned itself: 5 gives 5, although the
    // vectors alone already cost 4.
    for (const Case& c :
         std::vector<Case>{{0, 10}, {100, 10}, {10, 10}, {9, 9}, {5, 5}, {3, 3}, {1, 1}}) {
        EXPECT_EQ(pSet->getTimeNeed(c.ulMax), c.ulTime) << c.ulMax;
    }
}

TEST(SetTest, VariablesByDirection) {
    cQelSet* pOuter = new cQelSet(1);
    ObjectOwner owner(pOuter);
    // The inner set is built without a subobject and directly under the outer one, so that its
    // point can afterwards be made from variables of both sets.
    cQelSet* pInner = new cQelSet(2, nullptr, pOuter);
    cQelVariable* pOuterVariable = pOuter->getDefinedVariable(1);
    pInner->insertObjectInElement(
        newVariablePoint({pOuterVariable, pInner->getDefinedVariable(1)}));
    // The second entry starts as a plain 1 and is then replaced by the outer variable. This makes
    // the inner set itself a user of that variable, besides the point below it.
    cVectorQelSet usesOuter = setVector({1, 1});
    usesOuter.setVariable(2, pOuterVariable);
    ASSERT_TRUE(pInner->addVector(usesOuter));

    using L = std::list<cQelVariable*>;
    const L own = {pInner->getDefinedVariable(1), pInner->getDefinedVariable(2)};
    EXPECT_EQ(pInner->getDefinedVariables(qel::ED_THIS), own);
    EXPECT_EQ(pInner->getDefinedVariables(qel::ED_ABOVE), L{pOuterVariable});
    EXPECT_EQ(pInner->getDefinedVariables(qel::ED_BELOW), L{});
    // Variables from above come first, then the set's own in the order of their positions. The
    // point defines none, so ED_ALL gives the same list as ED_THIS_AND_ABOVE.
    EXPECT_EQ(pInner->getDefinedVariables(qel::ED_THIS_AND_ABOVE),
              (L{pOuterVariable, own.front(), own.back()}));
    EXPECT_EQ(pInner->getDefinedVariables(qel::ED_ALL),
              (L{pOuterVariable, own.front(), own.back()}));
    EXPECT_EQ(pOuter->getDefinedVariables(qel::ED_THIS_AND_BELOW),
              (L{pOuterVariable, own.front(), own.back()}));
    EXPECT_TRUE(pInner->isDefinedVariable(own.front(), qel::ED_THIS));
    EXPECT_FALSE(pInner->isDefinedVariable(pOuterVariable, qel::ED_THIS));
    EXPECT_TRUE(pInner->isDefinedVariable(pOuterVariable, qel::ED_ABOVE));
    EXPECT_FALSE(pInner->isDefinedVariable(own.front(), qel::ED_BELOW));

    // What a set uses itself is what its value vectors hold, not what it defines. Its own first
    // variable stands only in the point, so it is found with ED_BELOW and not with ED_THIS.
    EXPECT_TRUE(pInner->isUsedVariable(pOuterVariable, qel::ED_THIS));
    EXPECT_FALSE(pInner->isUsedVariable(own.front(), qel::ED_THIS));
    EXPECT_TRUE(pInner->isUsedVariable(own.front(), qel::ED_BELOW));
    EXPECT_EQ(pInner->getUsedVariables(qel::ED_THIS), (std::set<cQelVariable*>{pOuterVariable}));
    // The outer variable is used by the vector and by the point but counts once; the second
    // variable is the inner set's first one. Its other own variable is used nowhere.
    EXPECT_EQ(pInner->getUsedVariables(qel::ED_THIS_AND_BELOW).size(), 2u);

    // Storing numbers continue below; the numbers the vectors hold follow.
    EXPECT_EQ(pOuter->enumerateVariablesForStoring(4), 7u);
    // Numbering goes on from the given 4: the outer variable gets 5, the inner ones 6 and 7. The
    // returned 7 is the last number given out, so a caller can continue from it.
    EXPECT_EQ(pOuterVariable->getIntegerValue(), 5);
    EXPECT_EQ(own.back()->getIntegerValue(), 7);

    cQelVariable other(nullptr);
    // A null variable to be replaced is refused. A real replacement reaches the value vector as
    // well as the point below, which is why the old variable is no longer found in either.
    EXPECT_FALSE(pInner->replaceVariable(nullptr, &other));
    EXPECT_TRUE(pInner->replaceVariable(pOuterVariable, &other));
    EXPECT_EQ(pInner->getVector(1)->getVariable(2), &other);
    EXPECT_FALSE(pInner->isUsedVariable(pOuterVariable, qel::ED_THIS_AND_BELOW));
    // The outer variable has to be put back before the test ends. The local variable other is
    // declared after owner and so is destroyed first; without this line the sets would still refer
    // to it while the owner takes them down.
    pInner->replaceVariable(&other, pOuterVariable);
}

TEST(SetTest, CopiesHaveTheirOwnVariables) {
    cQelSet* pSet = newSetOverPoint({{1, 2}, {3, 4}});
    ObjectOwner owner(pSet);
    pSet->setDomainNr(3);
    cQelSet* pCopy = static_cast<cQelSet*>(pSet->copy());
    ObjectOwner copyOwner(pCopy);
    ASSERT_NE(pCopy, nullptr);
    EXPECT_EQ(pCopy->getDomainNr(), 3u);
    EXPECT_EQ(vectorsOf(*pCopy), vectorsOf(*pSet));
    // The copied vectors must name the copy as their defining element. If they kept pointing to
    // the original, they would refer to an element with a lifetime of its own.
    EXPECT_EQ(pCopy->getVector(1)->getDefiningQelElement(), pCopy);
    EXPECT_NE(pCopy->getDefinedVariable(1), pSet->getDefinedVariable(1));
    EXPECT_EQ(pCopy->getDefinedVariable(1)->getDefiningElement(), pCopy);
    // The copied point refers to the copy's variables.
    EXPECT_TRUE(pCopy->isUsedVariable(pCopy->getDefinedVariable(2), qel::ED_BELOW));
    EXPECT_FALSE(pCopy->isUsedVariable(pSet->getDefinedVariable(2), qel::ED_BELOW));
    EXPECT_EQ(evaluatedPositions(*pCopy), (std::vector<std::vector<double>>{{1, 2}, {3, 4}}));
    // Equality cannot go by the addresses of the variables, as the copy has its own. Variables
    // match when they stand at the same place in the set that defines them.
    EXPECT_TRUE(pCopy->equal(*pSet));

    // copyElement at 0 copies the set alone.
    cQelElement* pAlone = pSet->copyElement('u', 0);
    ObjectOwner aloneOwner(pAlone);
    // A count of one element shows that the point was left out. Object point 2, used next, is the
    // point itself, so that copy has no set around it.
    EXPECT_EQ(pAlone->getNumberOfElements('u'), 1u);
    cQelElement* pPoint = pSet->copyElement('u', 2);
    ObjectOwner pointOwner(pPoint);
    EXPECT_EQ(pPoint->getType(), 'p');
    // Without subobject only object point 0 can be copied.
    EXPECT_EQ(cQelSet(1).copy(1), nullptr);

    // A value vector that holds an own variable holds the copy's.
    cQelSet* pSelf = newSetOverPoint({{1, 2}});
    ObjectOwner selfOwner(pSelf);
    // Entry 2 now refers to variable 1 of the very set that holds the vector. A copy that took
    // over the pointer as it stands would depend on the original set, so copying has to translate
    // references in the vectors as it does in the subobject.
    pSelf->getVector(1)->setVariable(2, pSelf->getDefinedVariable(1));
    cQelSet* pSelfCopy = static_cast<cQelSet*>(pSelf->copy());
    ObjectOwner selfCopyOwner(pSelfCopy);
    EXPECT_EQ(pSelfCopy->getVector(1)->getVariable(2), pSelfCopy->getDefinedVariable(1));
    EXPECT_TRUE(pSelfCopy->equal(*pSelf));
}

TEST(SetTest, Equality) {
    cQelSet* pSet = newSetOverPoint({{1, 2}, {3, 4}});
    ObjectOwner owner(pSet);
    struct Case {
        const char* szName;
        std::vector<std::vector<double>> vectors;
        unsigned int uiDomainNr;
        bool bEqual;
    };
    const std::vector<Case> cases = {
        {"the same", {{1, 2}, {3, 4}}, 0, true},
        {"another order", {{3, 4}, {1, 2}}, 0, false},
        {"one vector less", {{1, 2}}, 0, false},
        {"another domain number", {{1, 2}, {3, 4}}, 1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.szName);
        cQelSet* pOther = newSetOverPoint(c.vectors);
        ObjectOwner otherOwner(pOther);
        pOther->setDomainNr(c.uiDomainNr);
        // The differences in this table lie in the set itself, so comparing whole objects and
        // comparing the elements alone must give the same answer. The order of the vectors counts,
        // since it decides the order of evaluation.
        EXPECT_EQ(pSet->equal(*pOther), c.bEqual);
        EXPECT_EQ(pSet->equalElement(*pOther), c.bEqual);
    }
    // The point refers to the other variable of the set.
    cQelSet* pSwapped = new cQelSet(2);
    ObjectOwner swappedOwner(pSwapped);
    pSwapped->insertObjectInElement(
        newVariablePoint({pSwapped->getDefinedVariable(2), pSwapped->getDefinedVariable(1)}));
    pSwapped->addVector(setVector({1, 2}));
    pSwapped->addVector(setVector({3, 4}));
    // Both sets have the same variable count, vectors and domain number, so as elements they are
    // equal. Only comparing whole objects goes down to the points, where variables 1 and 2 have
    // changed places.
    EXPECT_TRUE(pSet->equalElement(*pSwapped));
    EXPECT_FALSE(pSet->equal(*pSwapped));
    // Here variables are compared by the values their sets give them: variable 2 takes 2 and 4 in
    // both sets, while variable 1 of the other set takes 1 and 3.
    EXPECT_TRUE(pSet->equalValuesSet(pSet->getDefinedVariable(2), *pSwapped,
                                     pSwapped->getDefinedVariable(2)));
    EXPECT_FALSE(pSet->equalValuesSet(pSet->getDefinedVariable(2), *pSwapped,
                                      pSwapped->getDefinedVariable(1)));
    cQelSet three(3);
    EXPECT_FALSE(pSet->equalElement(three));
    EXPECT_FALSE(
        pSet->equalValuesSet(pSet->getDefinedVariable(1), three, three.getDefinedVariable(1)));
}

// The XML form

TEST(SetTest, XmlText) {
    cQelSet* pSet = newSetOverPoint({{1, 2}, {3.5, -4}});
    ObjectOwner owner(pSet);
    pSet->setDomainNr(7);
    // The numbers must be given out before anything is written, because the text holds them:
    // starting from 2, the variables become 3 and 4. The point's own text is taken only
    // afterwards, so that it shows the same numbers.
    pSet->enumerateVariablesForStoring(2);
    cQelElement* pPoint = pSet->getQelElement(2);
    const std::string szPoint = elementXml(*pPoint);
    EXPECT_EQ(elementXml(*pSet),
              "<set domainNr=\"7\">\n<defined_variables>\n<variable>3</variable>\n"
              "<variable>4</variable>\n</defined_variables>\n<values>\n"
              "<vector type=\"set\">\n<value>1</value>\n<value>2</value>\n</vector>\n"
              "<vector type=\"set\">\n<value>3.5</value>\n<value>-4</value>\n</vector>\n"
              "</values>\n" +
                  szPoint + "</set>\n");
    EXPECT_NE(szPoint.find("<variable>4</variable>"), std::string::npos);

    // What the reader would complete is not a stored set.
    struct Case {
        const char* szName;
        cQelSet* pSet;
    };
    cQelSet* pWithoutVectors = newSetOverPoint({});
    const std::vector<Case> cases = {{"no value vector", pWithoutVectors},
                                     {"no value vector nor subobject", new cQelSet(1)}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.szName);
        // The table only holds bare pointers. Each set gets its owner inside the loop, so every
        // case has to come up once or its set would stay behind.
        ObjectOwner caseOwner(c.pSet);
        std::ostringstream out;
        EXPECT_FALSE(c.pSet->storeXml(out));
    }

    // Without a subobject the set writes what it has, and that is all.
    cQelSet withoutSubobject(1);
    // One vector is enough for storing, even without a subobject. The domain number is still 0,
    // and then no domainNr attribute is written.
    EXPECT_TRUE(withoutSubobject.addVector(setVector({5})));
    withoutSubobject.enumerateVariablesForStoring(0);
    std::ostringstream out;
    EXPECT_TRUE(withoutSubobject.storeXml(out));
    EXPECT_EQ(out.str(),
              "<set>\n<defined_variables>\n<variable>1</variable>\n</defined_variables>\n"
              "<values>\n<vector type=\"set\">\n<value>5</value>\n</vector>\n</values>\n</set>\n");
}

// The point names the variables 1 and 2 by number only, so it can be read just where two variables
// with these numbers are known.
const std::string szPointOf12 =
    "<point><vector type=\"position\"><variable>1</variable><variable>2</variable></vector>"
    "</point>";

TEST(SetTest, XmlReader) {
    struct Case {
        const char* szName;
        std::string szText;
        // 0 stands for text taken as it is, 2 for text where something was skipped, changed or
        // completed, and -2 for a set that could not be read properly. Even with -2 the object
        // exists, and what was read up to then is checked.
        int iStatus;
        unsigned int uiVariables;
        std::vector<std::vector<double>> vectors;
        std::vector<long long> numbers;
    };
    const std::string szVectors =
        "<values><vector type=\"set\"><value>1</value><value>2</value></vector></values>";
    // A number must be at least the expected one. 0 and 1 therefore become 1 and 2, an empty
    // variable element takes the expected 1, and 9 may follow with a gap. The texts x and
    // 99999999999999999999 give no variable at all; after the latter the expected number is
    // already 2, so the following 1 becomes 2. With a subobject alone, one variable and one vector
    // holding 0 are added.
    const std::vector<Case> cases = {
        {"complete",
         "<set><defined_variables><variable>1</variable><variable>2</variable>"
         "</defined_variables>" +
             szVectors + szPointOf12 + "</set>",
         0,
         2,
         {{1, 2}},
         {1, 2}},
        {"only a subobject", "<set><point/></set>", 2, 1, {{0}}, {1}},
        {"a variable text that is no number",
         "<set><defined_variables><variable>x</variable><variable>5</variable>"
         "</defined_variables>" +
             szVectors + "<point/></set>",
         2,
         1,
         {{1, 2}},
         {5}},
        {"a number below the expected one",
         "<set><defined_variables><variable>0</variable><variable>1</variable>"
         "</defined_variables>" +
             szVectors + "<point/></set>",
         2,
         2,
         {{1, 2}},
         {1, 2}},
        {"a variable without text",
         "<set><defined_variables><variable/><variable>9</variable></defined_variables>" +
             szVectors + "<point/></set>",
         2,
         2,
         {{1, 2}},
         {1, 9}},
        {"a number beyond the integers",
         "<set><defined_variables><variable>99999999999999999999</variable>"
         "<variable>1</variable></defined_variables>" +
             szVectors + "<point/></set>",
         2,
         1,
         {{1, 2}},
         {2}},
        {"a wrong entry number",
         "<set><defined_variables><variable number=\"2\">1</variable></defined_variables>"
         "<values><vector type=\"set\"><value>1</value></vector></values><point/></set>",
         2,
         1,
         {{1}},
         {1}},
        {"a vector of another type",
         "<set><defined_variables><variable>1</variable></defined_variables><values>"
         "<vector type=\"matrix\"><value>7</value></vector><vector type=\"set\"><value>8</value>"
         "</vector></values><point/></set>",
         2,
         1,
         {{8}},
         {1}},
        {"vectors of any length",
         "<set domainNr=\"x\"><!-- a comment -->text<defined_variables><variable>1</variable>"
         "</defined_variables>" +
             szVectors + "<point/></set>",
         0,
         1,
         {{1, 2}},
         {1}},
        {"a second subobject", "<set>" + szVectors + "<point/><point/></set>", 2, 1, {{1, 2}}, {1}},
        {"no subobject", "<set>" + szVectors + "</set>", -2, 1, {{1, 2}}, {1}},
        {"a subobject that fails", "<set>" + szVectors + "<pointer/></set>", -2, 0, {{1, 2}}, {}},
        {"another name", "<sets><point/></sets>", -2, 0, {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.szName);
        ElementXmlRead<cQelSet> read(c.szText);
        EXPECT_EQ(read.iStatus, c.iStatus);
        EXPECT_EQ(read.pRead->getNumberOfVariables(), c.uiVariables);
        EXPECT_EQ(vectorsOf(*read.pRead), c.vectors);
        std::vector<long long> numbers;
        for (unsigned int i = 1; i <= read.pRead->getNumberOfVariables(); ++i) {
            if (i <= c.numbers.size()) {
                numbers.push_back(read.pRead->getDefinedVariable(i)->getIntegerValue());
            }
        }
        EXPECT_EQ(numbers, c.numbers);
        EXPECT_EQ(read.pRead->getDomainNr(), 0u);
        // The own variables are known below the set only.
        EXPECT_TRUE(read.liVariables.empty());
    }
    ElementXmlRead<cQelSet> numbered("<set domainNr=\"12\"><point/></set>");
    EXPECT_EQ(numbered.pRead->getDomainNr(), 12u);
    int iStatus = 0;
    std::list<cQelVariable*> liVariables;
    // Reading from a null node must not crash; it reports -1, which sets it apart from the -2 of a
    // node that is there but cannot be used.
    const cQelSet none(nullptr, iStatus, liVariables);
    EXPECT_EQ(iStatus, -1);
}

TEST(SetTest, XmlDomainNumbersOfSetsAndMatricesAreLeadingNumbers) {
    // Read as the C library reads a number: "3x" is 3, a text without a
    // leading number is 0.
    struct Case {
        const char* szText;
        unsigned int uiNumber;
    };
    // Leading blanks and a sign are accepted and whatever follows the digits is ignored, so " 12 "
    // gives 12 and "+7;" gives 7. For "-1" the C library negates in unsigned arithmetic, which
    // ends up as the largest 32-bit number here.
    const std::vector<Case> cases = {{"3x", 3}, {" 12 ", 12}, {"+7;", 7},
                                     {"x3", 0}, {"", 0},      {"-1", 0xFFFFFFFFu}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.szText);
        const std::string szAttribute = std::string(" domainNr=\"") + c.szText + "\"";
        ElementXmlRead<cQelSet> set("<set" + szAttribute + "><point/></set>");
        EXPECT_EQ(set.pRead->getDomainNr(), c.uiNumber);
        ElementXmlRead<qel::cQelMatrix> matrix("<matrix dimensions=\"1\"" + szAttribute +
                                               "><point/></matrix>");
        EXPECT_EQ(matrix.pRead->getDomainNr(), c.uiNumber);
    }
}

TEST(SetTest, XmlVariableNumbersResolveInnermostFirst) {
    // Both sets name a variable 5; the inner one is found first below it.
    cQelVariable above(nullptr);
    above.setIntegerValue(1);
    // The outer set gives its 5 the value 10, the inner one gives its own 5 the value 20 and its 6
    // the value of variable 1. The point (5, 1) must therefore give 20 and not 10 at its first
    // position.
    ElementXmlRead<cQelSet> read(
        "<set><defined_variables><variable>5</variable></defined_variables>"
        "<values><vector type=\"set\"><value>10</value></vector></values>"
        "<set><defined_variables><variable>5</variable><variable>6</variable>"
        "</defined_variables><values><vector type=\"set\"><value>20</value><variable>1</variable>"
        "</vector></values><point><vector type=\"position\"><variable>5</variable>"
        "<variable>1</variable></vector></point></set></set>",
        {&above});
    EXPECT_EQ(read.iStatus, 0);
    // The value is set only after reading. That 30 arrives in the result shows that the read point
    // holds the variable itself and not a value taken from it while reading.
    above.setValue(30);
    EXPECT_EQ(evaluatedPositions(*read.pRead), (std::vector<std::vector<double>>{{20, 30}}));
    EXPECT_EQ(read.liVariables, (std::list<cQelVariable*>{&above}));
    // The expected number counts the variables above.
    ElementXmlRead<cQelSet> low(
        "<set><defined_variables><variable>1</variable></defined_variables>"
        "<point/></set>",
        {&above});
    // One variable stands above, so the set's first number has to be at least 2. The stored 1 is
    // raised to 2 and the status tells of the change.
    EXPECT_EQ(low.iStatus, 2);
    EXPECT_EQ(low.pRead->getDefinedVariable(1)->getIntegerValue(), 2);
}

// The compressed form

using tFields = std::vector<std::pair<unsigned long long, unsigned char>>;

// Each pair is a value and the number of bits it takes, written one after the other in the order
// of the list. The compressed forms below are spelled out field by field this way.
std::string bitString(const tFields& fields) {
    Writer writer;
    for (const auto& field : fields) EXPECT_TRUE(writer.put(field.first, field.second));
    return writer.finish();
}

// A set of one variable over a point without position (5 bits: 18).
cQelSet* newSetOfOne(const std::vector<std::vector<double>>& vectors) {
    // The results of addVector are not looked at here, so each list passed in has to hold exactly
    // one value.
    cQelSet* pSet = new cQelSet(1, new cPoint());
    for (const std::vector<double>& values : vectors) pSet->addVector(setVector(values));
    return pSet;
}

// Reads a set with the element dispatcher under the root.
struct BitRead {
    Reader reader;
    int iStatus = 0;
    std::list<cQelVariable*> liVariables;
    cQelElement* pRead = nullptr;
    // The root supplies the value domains and acts as the superior, so it has to outlive this
    // object. The tests declare the root's owner first, which makes the read element go first.
    BitRead(const std::string& szData, cRoot* pRoot, std::list<cQelVariable*> liAbove = {})
        : reader(szData), liVariables(std::move(liAbove)) {
        pRead = cQelElement::restoreInternal(reader, iStatus, liVariables,
                                             pRoot->getValidValueDomains(), pRoot);
    }
    ~BitRead() { cQelElement::deleteObject(pRead); }
    // Gives nullptr when nothing was read or the read element is no set, so tests check it before
    // use.
    cQelSet* set() const { return dynamic_cast<cQelSet*>(pRead); }
};

TEST(SetTest, CompressedFormWithTheStandardDomain) {
    cRoot* pRoot = new cRoot(newSetOfOne({{5}, {-3}}));
    ObjectOwner owner(pRoot);
    const cQelElement* pSet = pRoot->getConstQelElement(2);
    const Stored stored = elementBits(*pSet);
    ASSERT_TRUE(stored.bOk);
    // After the 16 bits of the element code come the flag for a domain number, 1 variable in 8
    // bits and 2 vectors in 32 bits. Every entry has a flag, 0 for a value and 1 for a variable,
    // then its 32 bits; -3 is stored in two's complement as 0xFFFFFFFD. Together: 16 + 1 + 8 + 32
    // + 2 * 33 + 5 = 128 bits.
    EXPECT_EQ(stored.data, bitString({{15, 4},
                                      {1, 12},
                                      {0, 1},
                                      {1, 8},
                                      {2, 32},
                                      {0, 1},
                                      {5, 32},
                                      {0, 1},
                                      {0xFFFFFFFDULL, 32},
                                      {18, 5}}));
    EXPECT_EQ(stored.ulBits, 128u);
    EXPECT_EQ(pSet->getCompressedSize(), stored.ulBits);

    BitRead read(stored.data, pRoot);
    EXPECT_EQ(read.iStatus, 0);
    ASSERT_NE(read.set(), nullptr);
    EXPECT_TRUE(read.pRead->equal(*pSet));
    // The reader must stop exactly where the writer did, as any difference would shift whatever
    // element follows in the stream.
    EXPECT_EQ(read.reader.getBitReadedCount(), stored.ulBits);
    EXPECT_EQ(read.set()->getVector(1)->getDefiningQelElement(), read.pRead);

    // Without a set domain for it a domain number writes the flag alone and
    // reads back as 0.
    static_cast<cQelSet*>(pRoot->getQelElement(2))->setDomainNr(5);
    const Stored numbered = elementBits(*pSet);
    ASSERT_TRUE(numbered.bOk);
    // Bit 16 is the first one after the element code, that is the domain number flag. It is set
    // now, but the length stays the same because the number itself takes no bits.
    EXPECT_EQ(bitsAt(numbered.data, 16, 1), 1u);
    EXPECT_EQ(numbered.ulBits, stored.ulBits);
    BitRead numberedRead(numbered.data, pRoot);
    EXPECT_EQ(numberedRead.iStatus, 0);
    EXPECT_EQ(numberedRead.set()->getDomainNr(), 0u);
}

TEST(SetTest, CompressedDomainNumberAndDeclaredDomain) {
    // Set domains 2 and 6: the number takes 3 bits; set 5 uses domain 2,
    // whose counts take 2 and 3 bits and whose entries 4 bits.
    cRoot* pRoot = new cRoot(newSetOfOne({{5}, {-3}}));
    ObjectOwner owner(pRoot);
    const std::unique_ptr<qel::cDomain> pNarrow(
        vectorOf({natural(2), natural(3), vectorOf({new qel::cDomainIntegerBit(4)}, true)}));
    const std::unique_ptr<qel::cDomain> pWide(
        vectorOf({natural(8), natural(8), vectorOf({new qel::cDomainIntegerBit(8)}, true)}));
    pRoot->getDomains()->addDomain(qel::cTypeQelSet(2), *pNarrow);
    pRoot->getDomains()->addDomain(qel::cTypeQelSet(6), *pWide);
    cQelSet* pSet = static_cast<cQelSet*>(pRoot->getQelElement(2));
    pSet->setDomainNr(5);
    const Stored stored = elementBits(*pSet);
    ASSERT_TRUE(stored.bOk);
    // The number 5 lies between the domains 2 and 6 and falls to the lower one. With entries of 4
    // bits, -3 is written as 16 - 3 = 13. The whole set takes 16 + 1 + 3 + 2 + 3 + 2 * 5 + 5 = 40
    // bits.
    EXPECT_EQ(stored.data, bitString({{15, 4},
                                      {1, 12},
                                      {1, 1},
                                      {5, 3},
                                      {1, 2},
                                      {2, 3},
                                      {0, 1},
                                      {5, 4},
                                      {0, 1},
                                      {13, 4},
                                      {18, 5}}));
    EXPECT_EQ(pSet->getCompressedSize(), stored.ulBits);
    BitRead read(stored.data, pRoot);
    EXPECT_EQ(read.iStatus, 0);
    EXPECT_EQ(read.set()->getDomainNr(), 5u);
    EXPECT_TRUE(read.pRead->equal(*pSet));

    // A number beyond the width is clamped and finds the same domain (6).
    pSet->setDomainNr(1000);
    const Stored clamped = elementBits(*pSet);
    ASSERT_TRUE(clamped.bOk);
    // The number follows the element code and the flag, so it starts at bit 17. Three bits hold at
    // most 7, which is what 1000 is stored as; a set numbered 7 must therefore give the very same
    // data.
    EXPECT_EQ(bitsAt(clamped.data, 17, 3), 7u);
    EXPECT_EQ(pSet->getCompressedSize(), clamped.ulBits);
    pSet->setDomainNr(7);
    EXPECT_EQ(elementBits(*pSet).data, clamped.data);
}

TEST(SetTest, CompressedWriterRefusesWhatWouldNotReadBack) {
    // Counts of 2 bits: 4 variables or 4 vectors do not fit and are not
    // clamped into a corrupt file.
    const std::unique_ptr<qel::cDomain> pNarrow(
        vectorOf({natural(2), natural(2), vectorOf({new qel::cDomainIntegerBit(4)}, true)}));
    struct Case {
        const char* szName;
        unsigned int uiVariables;
        unsigned int uiVectors;
        bool bOwnVariable;
        bool bStored;
    };
    // Two bits count up to 3, so three variables with three vectors are the largest set that fits.
    // A vector that holds a variable of its own set is refused too, since the reader looks for
    // vector variables only among those above the set.
    const std::vector<Case> cases = {
        {"counts that fit", 3, 3, false, true},
        {"too many variables", 4, 1, false, false},
        {"too many vectors", 1, 4, false, false},
        {"a vector holding an own variable", 2, 1, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.szName);
        cQelSet* pSet = new cQelSet(c.uiVariables, new cPoint());
        cRoot* pRoot = new cRoot(pSet);
        ObjectOwner owner(pRoot);
        pRoot->getDomains()->addDomain(qel::cTypeQelSet(0), *pNarrow);
        for (unsigned int i = 0; i < c.uiVectors; ++i) {
            pSet->addVector(cVectorQelSet(c.uiVariables));
        }
        if (c.bOwnVariable) pSet->getVector(1)->setVariable(2, pSet->getDefinedVariable(1));
        EXPECT_EQ(elementBits(*pSet).bOk, c.bStored);
        std::ostringstream out;
        // The refusal has to reach the top: storing the whole object fails as well, so the caller
        // learns that the stored form is not usable.
        EXPECT_EQ(pRoot->store(out), c.bStored);
    }
    // Without subobject nothing is written.
    cQelSet alone(1);
    alone.addVector(setVector({1}));
    const Stored nothing = elementBits(alone);
    EXPECT_FALSE(nothing.bOk);
    EXPECT_EQ(nothing.ulBits, 0u);
}

TEST(SetTest, CompressedVectorsHaveOneEntryPerVariable) {
    // Vectors read from XML may be short or long; the compressed form has
    // room for exactly one entry per variable.
    int iStatus = 0;
    ObjectOwner object(readXmlObject(
        "<root><main_qel_object><set><defined_variables><variable>1</variable>"
        "<variable>2</variable></defined_variables><values>"
        "<vector type=\"set\"><value>7</value></vector>"
        "<vector type=\"set\"><value>1</value><value>2</value><value>3</value></vector>"
        "</values>" +
            szPointOf12 + "</set></main_qel_object></root>",
        iStatus));
    ASSERT_NE(object.pObject, nullptr);
    EXPECT_EQ(iStatus, 0);
    const cQelElement* pSet = object.pObject->getConstQelElement(2);
    const Stored stored = elementBits(*pSet);
    ASSERT_TRUE(stored.bOk);
    // The announced size must go by the number of variables, like the writing does, and not by the
    // actual lengths 1 and 3 of the two vectors.
    EXPECT_EQ(pSet->getCompressedSize(), stored.ulBits);
    ObjectOwner back(roundTrip(*object.pObject, false, iStatus));
    EXPECT_EQ(iStatus, 0);
    ASSERT_NE(back.pObject, nullptr);
    cQelSet* pBack = static_cast<cQelSet*>(back.pObject->getQelElement(2));
    // The short vector is filled up with 0 and the long one loses its third entry. Neither changes
    // the evaluation: a variable without an entry is 0 anyway, and an entry beyond the last
    // variable reaches none.
    EXPECT_EQ(vectorsOf(*pBack), (std::vector<std::vector<double>>{{7, 0}, {1, 2}}));
    EXPECT_EQ(evaluatedPositions(*back.pObject), evaluatedPositions(*object.pObject));
}

TEST(SetTest, CompressedReaderStatuses) {
    cRoot* pRoot = new cRoot(new cPoint());
    ObjectOwner owner(pRoot);
    // After the code: flag, variables (8 bits), vectors (32 bits), entries.
    struct Case {
        const char* szName;
        tFields fields;
        int iStatus;
        unsigned int uiVariables;
        unsigned long long ulVectors;
    };
    const unsigned long long ulMany = qel::limits::ulMaxUnreadDefinitions + 1;
    // The vector that breaks off has a complete first one before it, which is kept: one vector and
    // status -2. A stream without any vector is read with status 0 here, and a missing subobject,
    // the code 0 in 4 bits, gives only 2.
    const std::vector<Case> cases = {
        {"one vector", {{0, 1}, {1, 8}, {1, 32}, {0, 1}, {9, 32}, {18, 5}}, 0, 1, 1},
        {"no vector", {{0, 1}, {2, 8}, {0, 32}, {18, 5}}, 0, 2, 0},
        {"no flag", {}, -2, 0, 0},
        {"the variable count cut short", {{0, 1}, {1, 4}}, -2, 0, 0},
        {"the vector count cut short", {{0, 1}, {1, 8}, {1, 20}}, -2, 0, 0},
        {"a vector cut short", {{0, 1}, {1, 8}, {2, 32}, {0, 1}, {9, 32}, {0, 1}}, -2, 1, 1},
        // Every entry takes a bit: the stream backs a large vector count.
        {"more vectors than the stream holds",
         {{0, 1}, {1, 8}, {0xFFFFFFFFULL, 32}, {0, 1}},
         -2,
         1,
         0},
        // Vectors without entries read no bits: only a bounded number is made.
        {"empty vectors within the bound", {{0, 1}, {0, 8}, {3, 32}, {18, 5}}, 0, 0, 3},
        {"empty vectors beyond the bound", {{0, 1}, {0, 8}, {ulMany, 32}, {18, 5}}, -2, 0, 0},
        {"empty vectors, the largest count", {{0, 1}, {0, 8}, {0xFFFFFFFFULL, 32}}, -2, 0, 0},
        {"no subobject", {{0, 1}, {1, 8}, {0, 32}, {0, 4}}, 2, 1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.szName);
        // Every case begins with the 16 bits that make the dispatcher choose a set, so a set comes
        // back even when all fields after them are missing.
        tFields fields = {{15, 4}, {1, 12}};
        fields.insert(fields.end(), c.fields.begin(), c.fields.end());
        BitRead read(bitString(fields), pRoot);
        EXPECT_EQ(read.iStatus, c.iStatus);
        ASSERT_NE(read.set(), nullptr);
        EXPECT_EQ(read.set()->getNumberOfVariables(), c.uiVariables);
        EXPECT_EQ(read.set()->getNumberOfVectors(), c.ulVectors);
    }
}

TEST(SetTest, CompressedVariableCountsAreBounded) {
    // A declared domain of 32-bit counts: variables read no bits, so a set
    // without vectors may not make billions of them.
    cRoot* pRoot = new cRoot(new cPoint());
    ObjectOwner owner(pRoot);
    const std::unique_ptr<qel::cDomain> pWide(
        vectorOf({natural(32), natural(32), vectorOf({new qel::cDomainIntegerBit(4)}, true)}));
    pRoot->getDomains()->addDomain(qel::cTypeQelSet(0), *pWide);
    struct Case {
        unsigned long long ulVariables;
        int iStatus;
    };
    // The bound itself is still allowed and one more is refused. As the stream holds no vectors,
    // nothing in its length could show that a count of 0xFFFFFFFF is out of proportion.
    for (const Case& c : std::vector<Case>{{qel::limits::ulMaxUnreadDefinitions, 0},
                                           {qel::limits::ulMaxUnreadDefinitions + 1, -2},
                                           {0xFFFFFFFFULL, -2}}) {
        SCOPED_TRACE(c.ulVariables);
        BitRead read(bitString({{15, 4}, {1, 12}, {0, 1}, {c.ulVariables, 32}, {0, 32}, {18, 5}}),
                     pRoot);
        EXPECT_EQ(read.iStatus, c.iStatus);
        // Only an upper limit is checked, because it does not matter how many variables a refused
        // read leaves behind, as long as the bound holds.
        EXPECT_LE(read.set()->getNumberOfVariables(), qel::limits::ulMaxUnreadDefinitions);
    }
}

TEST(SetTest, CompressedVariablesAreNumberedAfterThoseAbove) {
    // Two variables above (numbers 1 and 2): the set's are 3 and 4, and its
    // vector may refer only to those above.
    cRoot* pRoot = new cRoot(new cPoint());
    ObjectOwner owner(pRoot);
    cQelVariable first(nullptr);
    cQelVariable second(nullptr);
    first.setIntegerValue(1);
    second.setIntegerValue(2);
    // Variable 2 in the 32-bit variable domain standard; then a point at
    // (3, 4) written as a variable point would need the dimension domain:
    // a point without position closes the set.
    const std::unique_ptr<qel::cDomain> pVariableDomain(qel::cTypeVariable().getStandardDomain());
    // The width is asked from the domain instead of being written into the test, and the cast
    // relies on the standard domain of a variable being a cDomainSingle.
    const unsigned int uiVariableBits =
        static_cast<qel::cDomainSingle*>(pVariableDomain.get())->getCompressedSizeForValue();
    // Two variables and one vector are announced. Both entries carry the flag 1 and so name
    // variables: number 2 is found above the set, number 4 is not and leaves a null entry.
    BitRead read(bitString({{15, 4},
                            {1, 12},
                            {0, 1},
                            {2, 8},
                            {1, 32},
                            {1, 1},
                            {2, uiVariableBits},
                            {1, 1},
                            {4, uiVariableBits},
                            {18, 5}}),
                 pRoot, {&second, &first});
    EXPECT_EQ(read.iStatus, 2);  // variable 4 is the set's own: not found
    ASSERT_NE(read.set(), nullptr);
    EXPECT_EQ(read.set()->getDefinedVariable(1)->getIntegerValue(), 3);
    EXPECT_EQ(read.set()->getDefinedVariable(2)->getIntegerValue(), 4);
    EXPECT_EQ(read.set()->getVector(1)->getVariable(1), &second);
    EXPECT_EQ(read.set()->getVector(1)->getVariable(2), nullptr);
    // The caller's list must come back as it went in. If the set's own variables stayed in it,
    // elements read later outside the set could refer to them.
    EXPECT_EQ(read.liVariables, (std::list<cQelVariable*>{&second, &first}));
}

TEST(SetTest, WholeObjectsRoundTripInBothForms) {
    // Nested sets: the inner point uses the variables of both.
    cQelSet* pOuter = new cQelSet(1);
    cQelSet* pInner = new cQelSet(1, nullptr, pOuter);
    pInner->insertObjectInElement(
        newVariablePoint({pOuter->getDefinedVariable(1), pInner->getDefinedVariable(1)}));
    pOuter->addVector(setVector({1}));
    pOuter->addVector(setVector({2}));
    // The inner set's first vector takes its value from the outer variable at evaluation, so it
    // changes with each outer vector. For the outer value 1 the inner set gives 1 and 7, for 2 it
    // gives 2 and 7.
    cVectorQelSet fromOuter(1);
    fromOuter.setVariable(1, pOuter->getDefinedVariable(1));
    pInner->addVector(fromOuter);
    pInner->addVector(setVector({7}));
    cRoot* pRoot = new cRoot(pOuter);
    ObjectOwner owner(pRoot);
    const std::vector<std::vector<double>> points = {{1, 1}, {1, 7}, {2, 2}, {2, 7}};
    EXPECT_EQ(evaluatedPositions(*pRoot), points);
    // Both forms have to keep the reference to the outer variable as a reference. A value frozen
    // while storing would give the same first entry for both outer vectors.
    for (bool bXml : {true, false}) {
        SCOPED_TRACE(bXml ? "XML" : "compressed");
        int iStatus = 0;
        ObjectOwner back(roundTrip(*pRoot, bXml, iStatus));
        EXPECT_EQ(iStatus, 0);
        ASSERT_NE(back.pObject, nullptr);
        EXPECT_TRUE(back.pObject->equal(*pRoot));
        EXPECT_EQ(evaluatedPositions(*back.pObject), points);
    }
}

TEST(SetTest, DispatchersBuildSets) {
    int iStatus = 0;
    ObjectOwner fromXml(readXmlObject("<set><point/></set>", iStatus));
    // The set is built although the text has neither variables nor vectors; status 2 tells that
    // they were added. With no subobject, as in the next text, the dispatcher returns no object at
    // all.
    EXPECT_EQ(iStatus, 2);
    ASSERT_NE(fromXml.pObject, nullptr);
    EXPECT_EQ(fromXml.pObject->getType(), 'v');
    EXPECT_EQ(readXmlObject("<set/>", iStatus), nullptr);
    EXPECT_EQ(iStatus, -2);

    cRoot* pRoot = new cRoot(new cPoint());
    ObjectOwner owner(pRoot);
    BitRead read(bitString({{15, 4}, {1, 12}, {0, 1}, {1, 8}, {0, 32}, {18, 5}}), pRoot);
    EXPECT_EQ(read.iStatus, 0);
    ASSERT_NE(read.pRead, nullptr);
    EXPECT_EQ(read.pRead->getType(), 'v');
}

}  // namespace
