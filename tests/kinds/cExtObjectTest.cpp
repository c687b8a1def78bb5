// The external object and external subobject elements: calls of sub-roots
// and database objects with input values, output variables set by the
// called object, the bound on calls that never end, editing of the
// subobjects, copying, comparison and both stored forms.
#include <gtest/gtest.h>

#include <climits>
#include <limits>
#include <list>
#include <sstream>
#include <string>
#include <vector>

#include "elements/cList.h"
#include "elements/cPoint.h"
#include "elements/cQelDatabase.h"
#include "elements/cRoot.h"
#include "kinds/cComment.h"
#include "kinds/cExtObject.h"
#include "kinds/cExtSubobject.h"
#include "kinds/cExternalCallDepth.h"
#include "tests/kinds/setMatrixTestSupport.h"
#include "values/cDomainNaturalNumberBit.h"
#include "values/cDomainVector.h"
#include "values/cQelVariable.h"
#include "values/cReadBits.h"
#include "values/cTypeExtObject.h"
#include "values/cTypeExtSubobject.h"

namespace {

using namespace qelTest;
using qel::cComment;
using qel::cExtObject;
using qel::cExtSubobject;
using qel::cList;
using qel::cPoint;
using qel::cQelElement;
using qel::cQelVariable;
using qel::cRoot;
using Positions = std::vector<std::vector<double>>;

// The callers use this as identifier, and newMaster() enters the called root under the same
// number. The two have to agree for a call to find its sub-root.
constexpr long long lCalled = 7;

// A root of three input variables (standard values 10, 20, 30) over the main
// object that the maker builds from them.
template <class tMaker>
cRoot* newCalledRoot(tMaker makeMain) {
    // The variables and their standard values are set up before the maker runs, because the main
    // object it builds may hold pointers to them. The maker gets the root by reference for this
    // purpose.
    cRoot* pRoot = new cRoot();
    EXPECT_TRUE(pRoot->setNumberOfInputVariables(3));
    for (unsigned int i = 1; i <= 3; ++i) {
        EXPECT_TRUE(pRoot->setStandardValueOfInputVariable(i, 10.0 * i));
    }
    pRoot->setMainQelObject(makeMain(*pRoot));
    return pRoot;
}

cExtSubobject* newExtSubobject(unsigned int uiNumber, std::vector<double> values) {
    cExtSubobject* pSubobject =
        new cExtSubobject(uiNumber, static_cast<unsigned int>(values.size()));
    // The output vector counts its values from 1, so the index is shifted by one. With an empty
    // list the loop does nothing and the external subobject passes no outputs.
    for (unsigned int i = 0; i < values.size(); ++i) {
        pSubobject->getOutputVector()->setValue(i + 1, values[i]);
    }
    return pSubobject;
}

// A caller of the identifier with the input values and one subobject: a
// point at its two output variables swapped.
cExtObject* newCaller(long long lIdentifier, std::vector<double> inputs) {
    cExtObject* pCaller = new cExtObject(lIdentifier, static_cast<unsigned int>(inputs.size()));
    for (unsigned int i = 0; i < inputs.size(); ++i) {
        pCaller->getInputVector()->setValue(i + 1, inputs[i]);
    }
    // The pair is created first with a placeholder point, since the output variables must exist
    // before a point can use them. setSubobject() then replaces the placeholder and leaves the two
    // variables in place.
    EXPECT_TRUE(pCaller->addSubobject(new cPoint(), 0, 2));
    EXPECT_TRUE(pCaller->setSubobject(
        1, newVariablePoint({pCaller->getOutputVariable(1, 2), pCaller->getOutputVariable(1, 1)})));
    return pCaller;
}

// A master root over the caller that holds the called root as sub-root 7.
cRoot* newMaster(cQelElement* pMain, cRoot* pCalled) {
    cRoot* pMaster = new cRoot(pMain);
    // The master takes over the called root together with the caller, so one ObjectOwner for the
    // master is enough.
    EXPECT_TRUE(pMaster->addSubRootObject(lCalled, pCalled));
    return pMaster;
}

// The called object: a point at input variables 1 and 3, then the caller's
// subobject with the outputs (5, input 2) and with the one output 6.
cRoot* newDrawingRoot() {
    return newCalledRoot([](cRoot& root) {
        cExtSubobject* pFirst = newExtSubobject(1, {5, 0});
        // The 0 given above only makes room for the second output. Tied to input variable 2, it
        // follows the value of the call, and 20 applies only outside one.
        pFirst->getOutputVector()->setVariable(2, root.getInputVariable(2));
        return new cList(std::list<cQelElement*>{
            newVariablePoint({root.getInputVariable(1), root.getInputVariable(3)}), pFirst,
            newExtSubobject(1, {6})});
    });
}

std::vector<double> inputValues(cRoot& root) {
    std::vector<double> values;
    for (cQelVariable* pVariable : root.getInputVariables())
        values.push_back(pVariable->getValue());
    return values;
}

TEST(ExtObjectTest, CallsASubRootWithItsInputsAndGetsItsSubobjectsBack) {
    cRoot* pCalled = newDrawingRoot();
    cExtObject* pCaller = newCaller(lCalled, {1, 2});
    // For the inputs (1, 2) the variables become 1, 2 and 30. The first point gives (1, 30); the
    // outputs (5, 2) swapped give (2, 5); the single output 6 gives (0, 6), as its missing partner
    // counts as 0.
    ObjectOwner owner(newMaster(pCaller, pCalled));
    bool bAnswer = false;
    // Input 3 keeps its standard value; the second subobject's missing
    // output is 0.
    EXPECT_EQ(evaluatedPositions(*owner.pObject, &bAnswer), (Positions{{1, 30}, {2, 5}, {0, 6}}));
    EXPECT_TRUE(bAnswer);
    // After the call the input variables must hold their standard values again and no caller may
    // be entered. Otherwise the next evaluation would start from the values of this one.
    EXPECT_EQ(inputValues(*pCalled), (std::vector<double>{10, 20, 30}));
    EXPECT_EQ(pCalled->getCallingExtObject(), nullptr);

    // Surplus input values are passed over.
    pCaller->setNumberOfInputValues(5);
    for (unsigned int i = 1; i <= 5; ++i) pCaller->getInputVector()->setValue(i, i);
    EXPECT_EQ(evaluatedPositions(*owner.pObject)[0], (std::vector<double>{1, 3}));

    // A part of the own subobjects is evaluated without any call, its
    // output variables 0.
    PositionCollector collector;
    std::list<qel::cVectorProperty> liProperties;
    // Number 1 means the caller's first subobject and not something in the called root. With no
    // call that sets the output variables, its point lies at (0, 0). There is no second subobject,
    // hence the false below.
    EXPECT_TRUE(pCaller->evalueObject(collector, 1, liProperties));
    EXPECT_EQ(positionsOf(collector), (Positions{{0, 0}}));
    EXPECT_FALSE(pCaller->evalueObject(collector, 2, liProperties));
    EXPECT_EQ(pCaller->getTimeNeed(3), 3u);
    // A need of 5 is what a caller without any object to call costs, as the next test shows, so a
    // larger value proves that the called root is counted.
    EXPECT_GT(pCaller->getTimeNeed(), 5u);
}

TEST(ExtObjectTest, WithoutRootObjectNothingIsEvaluated) {
    cRoot::setDatabasePath(std::string(QEL_TEST_DATA_DIR) + "/extObject/qelDatabase/");
    // The identifier 404 belongs neither to a sub-root here nor to an object of the database
    // folder, so the call has no target. The answer starts as true to show that the evaluation
    // really sets it to false.
    ObjectOwner owner(new cRoot(newCaller(404, {})));
    bool bAnswer = true;
    EXPECT_TRUE(evaluatedPositions(*owner.pObject, &bAnswer).empty());
    EXPECT_FALSE(bAnswer);
    const cQelElement* pCaller = owner.pObject->getConstQelElement('o', 1);
    // The need is still 5 and not 0 when nothing is found, and a lower maximum cuts it as usual.
    EXPECT_EQ(pCaller->getTimeNeed(), 5u);
    EXPECT_EQ(pCaller->getTimeNeed(3), 3u);
}

TEST(ExtObjectTest, ExternalSubobjectOutsideACallGivesNothing) {
    cExtSubobject* pSubobject = newExtSubobject(1, {1, 2});
    // Its root is evaluated directly and so has no calling object to take the subobject from. The
    // result is an empty evaluation with false and not an error.
    ObjectOwner owner(new cRoot(pSubobject));
    bool bAnswer = true;
    EXPECT_TRUE(evaluatedPositions(*owner.pObject, &bAnswer).empty());
    EXPECT_FALSE(bAnswer);
    // Without a caller the need is 2, and a maximum of 1 cuts it to 1.
    EXPECT_EQ(pSubobject->getTimeNeed(), 2u);
    EXPECT_EQ(pSubobject->getTimeNeed(1), 1u);
}

TEST(ExtObjectTest, NumbersWithoutSubobjectAndObjectPointsBelowGiveFalse) {
    // The caller has exactly one subobject and counting starts at 1, so 0 and 2 lie just outside
    // on either side.
    for (unsigned int uiNumber : {0u, 2u}) {
        SCOPED_TRACE(uiNumber);
        // The lambda takes the number by value and names no parameter for the root, because this
        // main object uses no input variables.
        cRoot* pCalled =
            newCalledRoot([uiNumber](cRoot&) { return newExtSubobject(uiNumber, {}); });
        ObjectOwner owner(newMaster(newCaller(lCalled, {}), pCalled));
        bool bAnswer = true;
        EXPECT_TRUE(evaluatedPositions(*owner.pObject, &bAnswer).empty());
        EXPECT_FALSE(bAnswer);
    }
}

TEST(ExtObjectTest, NestedCallsRestoreTheVariablesOfTheOuterCall) {
    cRoot* pCalled = newDrawingRoot();
    cExtObject* pOuter = newCaller(lCalled, {1, 2});
    cExtObject* pInner = newCaller(lCalled, {3, 4});
    // Both callers aim at the same called root. Its input variables exist only once, so an inner
    // call overwrites those of the outer one and has to put them back.
    ObjectOwner owner(newMaster(new cList(pOuter, pInner), pCalled));
    cQelVariable* pOutput = pOuter->getOutputVariable(1, 1);
    // The value 77 marks an output variable of a caller. Entering and leaving calls of the called
    // root must not touch it, as the check near the end confirms.
    pOutput->setValue(77);

    // The calls are entered by hand here, without evaluation, so that the state between them can
    // be seen. Input 3 gets no value from either caller and keeps 30 throughout.
    pCalled->setCallingQelElement(pOuter);
    EXPECT_EQ(pCalled->getCallingExtObject(), pOuter);
    EXPECT_EQ(inputValues(*pCalled), (std::vector<double>{1, 2, 30}));
    pCalled->setCallingQelElement(pInner);
    EXPECT_EQ(pCalled->getCallingExtObject(), pInner);
    EXPECT_EQ(inputValues(*pCalled), (std::vector<double>{3, 4, 30}));
    // Each unset undoes the latest set, like a stack: the first brings back the outer caller with
    // 1 and 2, the second the standard values. Every set must therefore be matched by one unset,
    // in reverse order.
    pCalled->unsetCallingQelElement();
    EXPECT_EQ(pCalled->getCallingExtObject(), pOuter);
    EXPECT_EQ(inputValues(*pCalled), (std::vector<double>{1, 2, 30}));
    pCalled->unsetCallingQelElement();
    EXPECT_EQ(pCalled->getCallingExtObject(), nullptr);
    EXPECT_EQ(inputValues(*pCalled), (std::vector<double>{10, 20, 30}));
    // Unsetting without a call changes nothing.
    pCalled->unsetCallingQelElement();
    EXPECT_EQ(inputValues(*pCalled), (std::vector<double>{10, 20, 30}));
    EXPECT_EQ(pOutput->getValue(), 77);
    // A null caller begins no call, so there is nothing to undo after it.
    pCalled->setCallingQelElement(nullptr);
    EXPECT_EQ(pCalled->getCallingExtObject(), nullptr);
}

// The root's defined variables of a nested call come back after it.
TEST(ExtObjectTest, NestedCallRestoresTheVariablesDefinedBelow) {
    // This caller lies inside the called root itself and defines an output variable there. Such a
    // variable is shared by nested calls of the root in the same way as its input variables.
    cExtObject* pInside = new cExtObject(lCalled, 0u);
    ASSERT_TRUE(pInside->addSubobject(new cPoint(), 0, 1));
    cRoot* pCalled = new cRoot(pInside);
    cExtObject* pCaller = new cExtObject(lCalled, 0u);
    ObjectOwner owner(newMaster(pCaller, pCalled));
    cQelVariable* pBelow = pInside->getOutputVariable(1, 1);
    // The value is set before the calls, saved on the way in, overwritten with 9 during the inner
    // call and found as 3 again after the unset. Without that, the outer call would go on with
    // values from the inner one.
    pBelow->setValue(3);
    pCalled->setCallingQelElement(pCaller);
    pCalled->setCallingQelElement(pInside);
    pBelow->setValue(9);
    pCalled->unsetCallingQelElement();
    EXPECT_EQ(pBelow->getValue(), 3);
    // The outer call is closed too, so that the root is not destroyed with a call still entered.
    pCalled->unsetCallingQelElement();
}

// An object of the database folder that calls itself, and an external
// subobject that leads back into itself through its caller, stop at the
// bound of active calls.
TEST(ExtObjectTest, CallsWithoutEndStopAtTheBound) {
    // The path is static and thus stays set for later tests in the same process. Each test that
    // reads the folder sets it itself and so does not depend on the order of the tests.
    ASSERT_TRUE(cRoot::setDatabasePath(std::string(QEL_TEST_DATA_DIR) + "/extObject/qelDatabase/"));
    ObjectOwner owner(new cRoot(new cExtObject(2, 0u)));
    bool bAnswer = true;
    EXPECT_TRUE(evaluatedPositions(*owner.pObject, &bAnswer).empty());
    EXPECT_FALSE(bAnswer);
    // When the bound is hit, the calls entered so far have to be left again one by one. A count
    // above 0 would take depth away from later evaluations.
    EXPECT_EQ(qel::cExternalCallDepth::getActiveCalls(), 0u);
    const cQelElement* pCaller = owner.pObject->getConstQelElement('o', 1);
    // An endless chain has no finite need, so the largest value stands for it. Given a maximum,
    // the caller answers with that maximum, here 1000000.
    EXPECT_EQ(pCaller->getTimeNeed(), std::numeric_limits<unsigned long long>::max());
    EXPECT_EQ(pCaller->getTimeNeed(1000000), 1000000u);
    // Beside other elements in a list the refused call keeps the sum at the
    // largest value.
    cList* pList = new cList(new cExtObject(2, 0u), new cPoint());
    ObjectOwner listOwner(new cRoot(pList));
    EXPECT_EQ(pList->getTimeNeed(), std::numeric_limits<unsigned long long>::max());

    // The caller's subobject is the external subobject itself.
    cExtObject* pSelf = new cExtObject(lCalled, 0u);
    // The external subobject asks the calling object for its subobject 1, which is this very
    // element. Evaluating it leads straight back to it until the bound stops the circle.
    cExtSubobject* pBack = newExtSubobject(1, {});
    ASSERT_TRUE(pSelf->addSubobject(pBack));
    ObjectOwner selfOwner(new cRoot(pSelf));
    cRoot* pRoot = static_cast<cRoot*>(selfOwner.pObject);
    // The call is entered by hand, because the way back runs through the root's calling object,
    // which is null outside a call.
    pRoot->setCallingQelElement(pSelf);
    PositionCollector collector;
    std::list<qel::cVectorProperty> liProperties;
    EXPECT_FALSE(pBack->evalueObject(collector, 0, liProperties));
    EXPECT_EQ(pBack->getTimeNeed(), std::numeric_limits<unsigned long long>::max());
    EXPECT_EQ(pBack->getTimeNeed(500), 500u);
    // The call must be left by hand again before the owner frees the tree. The count checked after
    // it shows that the refused evaluation left no call open either.
    pRoot->unsetCallingQelElement();
    EXPECT_EQ(qel::cExternalCallDepth::getActiveCalls(), 0u);
}

TEST(ExtObjectTest, CallsAnObjectOfTheDatabaseFolder) {
    ASSERT_TRUE(cRoot::setDatabasePath(std::string(QEL_TEST_DATA_DIR) + "/extObject/qelDatabase/"));
    // No sub-root is declared here, so the identifier 1 is looked up in the folder. The inputs 4
    // and 9 show up once in order and once swapped by the caller's own point.
    ObjectOwner owner(new cRoot(newCaller(1, {4, 9})));
    bool bAnswer = false;
    EXPECT_EQ(evaluatedPositions(*owner.pObject, &bAnswer), (Positions{{4, 9}, {9, 4}}));
    EXPECT_TRUE(bAnswer);

    // Comparing objects that call the self-calling one ends.
    ObjectOwner first(new cRoot(new cExtObject(2, 0u)));
    ObjectOwner second(new cRoot(new cExtObject(2, 0u)));
    EXPECT_TRUE(first.pObject->equal(*second.pObject, true));
    // The object is taken from the database by pointer and gets no owner here. Only the copy made
    // from it does.
    cRoot* pSelfCalling = cRoot::pQelDatabase->getQelObject(2);
    ASSERT_NE(pSelfCalling, nullptr);
    cQelElement* pCopy = pSelfCalling->copy();
    ObjectOwner copyOwner(pCopy);
    EXPECT_TRUE(pCopy->equal(*pSelfCalling, true));
    EXPECT_FALSE(pCopy->equal(*owner.pObject, true));
}

// Two roots that call each other's copy: the comparison meets the pair
// again while it compares it.
TEST(ExtObjectTest, ComparingRootsThatCallEachOtherEnds) {
    auto makeMaster = []() {
        // The sub-root calls object 2 of the folder, and the master calls the sub-root through
        // identifier 5. The comparison thus passes both kinds of target.
        cRoot* pSub = new cRoot(new cExtObject(2, 0u));
        cRoot* pMaster = new cRoot(new cExtObject(5, 0u));
        EXPECT_TRUE(pMaster->addSubRootObject(5, pSub));
        return pMaster;
    };
    ASSERT_TRUE(cRoot::setDatabasePath(std::string(QEL_TEST_DATA_DIR) + "/extObject/qelDatabase/"));
    ObjectOwner first(makeMaster());
    ObjectOwner second(makeMaster());
    EXPECT_TRUE(first.pObject->equal(*second.pObject, true));
    // Counted over the whole master, the second external object is the one in the sub-root. A
    // single additional input value there must make the masters differ, which proves that the
    // comparison goes down into sub-roots.
    static_cast<cExtObject*>(second.pObject->getQelElement('o', 2))->setNumberOfInputValues(1);
    EXPECT_FALSE(first.pObject->equal(*second.pObject, true));
}

TEST(ExtObjectTest, SubobjectOperationsKeepThePairsInStep) {
    cExtObject* pObject = new cExtObject(1, 0u);
    ObjectOwner owner(pObject);
    cPoint* pA = new cPoint();
    cPoint* pB = new cPoint();
    cPoint* pC = new cPoint();
    cPoint* pD = new cPoint();
    // A null subobject is refused and adds no pair, so the counts that follow start from nothing.
    EXPECT_FALSE(pObject->addSubobject(nullptr));
    // A place of 0 or one past the end appends; another place inserts before what stands there.
    // The steps give A, then A B, then C A B, and at last C A D B. The different numbers of output
    // variables, 3, 1, 0 and 2, reveal a pair that parts from its subobject.
    EXPECT_TRUE(pObject->addSubobject(pA, 0, 1));
    EXPECT_TRUE(pObject->addSubobject(pB, 9, 2));
    EXPECT_TRUE(pObject->addSubobject(pC, 1, 3));
    EXPECT_TRUE(pObject->addSubobject(pD, 3, 0));
    EXPECT_EQ(pObject->getNumberOfSubobjects(), 4u);
    const std::vector<cQelElement*> order = {pC, pA, pD, pB};
    for (unsigned int i = 1; i <= 4; ++i) EXPECT_EQ(pObject->getSubobject(i), order[i - 1]);
    EXPECT_EQ(pObject->getNumberOfOutputVariables(1), 3u);
    EXPECT_EQ(pObject->getNumberOfOutputVariables(4), 2u);
    EXPECT_EQ(pObject->getSubobject(0), nullptr);
    EXPECT_EQ(pObject->getOutputVariable(1, 4), nullptr);
    EXPECT_TRUE(pObject->isValidQelElement());
    // Counted are the external object itself and its four points, while the object points are the
    // four alone.
    EXPECT_EQ(pObject->getNumberOfElements(), 5u);
    EXPECT_EQ(pObject->getNumberOfObjectPoints(), 4u);

    // Lowering stops at a variable still used.
    cPoint* pUser = newVariablePoint({pObject->getOutputVariable(1, 2)});
    ASSERT_TRUE(pObject->setSubobject(1, pUser));
    EXPECT_EQ(pObject->setNumberOfOutputVariables(1, 1), 2u);
    // There is no ninth pair, so the number of its variables is 0 and none is created.
    EXPECT_EQ(pObject->setNumberOfOutputVariables(9, 1), 0u);

    // The branch removes the second subobject: its pair goes with it.
    cQelVariable* pKept = pObject->getOutputVariable(4, 1);
    ASSERT_NE(pKept, nullptr);
    ASSERT_TRUE(pObject->removeObject(2));
    EXPECT_EQ(pObject->getNumberOfSubobjects(), 3u);
    EXPECT_EQ(pObject->getSubobject(2), pD);
    EXPECT_EQ(pObject->getSubobject(3), pB);
    EXPECT_EQ(pObject->getOutputVariable(3, 1), pKept);

    // Overwriting keeps the output variables.
    cPoint* pNew = new cPoint();
    // Element 4 is B, counted after the object and the points at places 1 and 2. B is replaced
    // within its pair, so elements that use the pair's variables need no change.
    ASSERT_TRUE(pObject->overwriteObjectWithObject(pNew, 'u', 4));
    EXPECT_EQ(pObject->getSubobject(3), pNew);
    EXPECT_EQ(pObject->getOutputVariable(3, 1), pKept);

    // A subobject set past the end leaves empty pairs before it.
    EXPECT_TRUE(pObject->setSubobject(5, new cPoint()));
    EXPECT_EQ(pObject->getNumberOfSubobjects(), 5u);
    EXPECT_EQ(pObject->getSubobject(4), nullptr);
    EXPECT_FALSE(pObject->isValidQelElement());
    pObject->setNumberOfSubobjects(3);
    EXPECT_TRUE(pObject->isValidQelElement());

    // A subobject cut off leaves its place empty.
    pObject->cutConnectionsTo(pD);
    EXPECT_EQ(pObject->getNumberOfSubobjects(), 3u);
    EXPECT_EQ(pObject->getSubobject(2), nullptr);
    EXPECT_FALSE(pObject->isValidQelElement());
    EXPECT_EQ(pObject->getNumberOfElements(), 3u);
    pD->deleteObject();
    // Deleting takes the empty place out and closes the gap, which makes the object valid again.
    // Two places are left, so a request for the third is refused.
    EXPECT_TRUE(pObject->deleteSubobject(2));
    EXPECT_TRUE(pObject->isValidQelElement());
    EXPECT_FALSE(pObject->deleteSubobject(3));
}

// A limb put above a subobject, and cut out again, takes the subobject's
// place in its pair: the output variables stay in sight of the subobject.
TEST(ExtObjectTest, TreeEditingKeepsTheOutputVariablesOfAPlace) {
    cExtObject* pObject = newCaller(3, {});
    ObjectOwner owner(pObject);
    ASSERT_TRUE(pObject->addSubobject(new cPoint(), 0, 1));
    cQelElement* pPoint = pObject->getSubobject(1);
    cQelVariable* pOutput = pObject->getOutputVariable(1, 1);
    cComment* pComment = new cComment("key", "value");
    // The comment is built without subobject, and element 2 is the first subobject. Inserting
    // there hands the point to the comment, which steps into its place.
    ASSERT_TRUE(pObject->insertElement(pComment, 'u', 2));
    EXPECT_EQ(pObject->getSubobject(1), pComment);
    EXPECT_EQ(pObject->getOutputVariable(1, 1), pOutput);
    EXPECT_TRUE(pObject->isValidQelElement());
    // The point looks for its variables upwards. With the comment in between, the search must
    // still find them in the pair at the external object.
    EXPECT_TRUE(pPoint->variablesAreDefined(pPoint->getUsedVariables(qel::ED_THIS)));
    // An output variable is visible only below the subobject of its own pair, so the neighbour at
    // place 2 does not see it.
    EXPECT_FALSE(pObject->getSubobject(2)->isDefinedVariable(pOutput, qel::ED_ALL));

    // Element 2 is now the comment. It comes back without the point, which moves up into the place
    // again, and the caller has to delete what was cut out.
    cQelElement* pCut = pObject->cutElement('u', 2);
    ASSERT_EQ(pCut, pComment);
    pCut->deleteObject();
    EXPECT_EQ(pObject->getSubobject(1), pPoint);
    EXPECT_EQ(pObject->getOutputVariable(1, 1), pOutput);
    EXPECT_EQ(pObject->getNumberOfSubobjects(), 2u);
    EXPECT_TRUE(pObject->isValidQelElement());

    // Inserting beside a subobject gives the new one a pair of its own.
    ASSERT_TRUE(pObject->insertObjectInElement(new cPoint(), 'u', 2, true));
    EXPECT_EQ(pObject->getNumberOfSubobjects(), 3u);
    EXPECT_EQ(pObject->getNumberOfOutputVariables(1), 0u);
    EXPECT_EQ(pObject->getSubobject(2), pPoint);
    EXPECT_EQ(pObject->getOutputVariable(2, 1), pOutput);
    EXPECT_TRUE(pObject->isValidQelElement());
}

TEST(ExtObjectTest, CopiesKeepTheNumberingOfTheSubobjects) {
    cExtObject* pObject = newCaller(3, {1});
    ObjectOwner owner(pObject);
    // The second subobject is a list, so that a copy of a part can take one point out of it. The
    // numbers of output variables are 2, 1 and 0, which makes the three places easy to tell apart.
    ASSERT_TRUE(pObject->addSubobject(new cList(new cPoint(), new cPoint()), 0, 1));
    ASSERT_TRUE(pObject->addSubobject(new cPoint(), 0, 0));

    cExtObject* pCopy = static_cast<cExtObject*>(pObject->copy());
    // The copy gets an owner of its own and must stay usable without the original. A point still
    // tied to the original's variables would dangle once that is freed.
    ObjectOwner copyOwner(pCopy);
    EXPECT_TRUE(pCopy->equal(*pObject));
    // The copied point uses the copy's output variables.
    EXPECT_TRUE(
        pCopy->getSubobject(1)->isUsedVariable(pCopy->getOutputVariable(1, 1), qel::ED_ALL));
    EXPECT_FALSE(
        pCopy->getSubobject(1)->isUsedVariable(pObject->getOutputVariable(1, 1), qel::ED_ALL));

    // Object point 4 is the first point of the second subobject's list.
    cExtObject* pPart = static_cast<cExtObject*>(pObject->copyInternal(4));
    ASSERT_NE(pPart, nullptr);
    ObjectOwner partOwner(pPart);
    // The copy holds only the chosen point but keeps an empty place before it. Called objects name
    // subobjects by number, and number 2 has to mean the same thing as before. The place after it
    // is not needed and is dropped.
    EXPECT_EQ(pPart->getNumberOfSubobjects(), 2u);
    EXPECT_EQ(pPart->getSubobject(1), nullptr);
    EXPECT_EQ(pPart->getNumberOfOutputVariables(1), 0u);
    ASSERT_NE(pPart->getSubobject(2), nullptr);
    // Only one point of the list remains, so the list itself is left out and the point stands
    // directly in the place.
    EXPECT_EQ(pPart->getSubobject(2)->getType(), 'p');
    EXPECT_EQ(pPart->getNumberOfOutputVariables(2), 1u);
    EXPECT_EQ(pObject->copyInternal(99), nullptr);

    cExtObject* pAlone = static_cast<cExtObject*>(pObject->copyElement());
    ObjectOwner aloneOwner(pAlone);
    // Copying just the element keeps the three places and their output variables but leaves the
    // subobjects out, ready to be filled again.
    EXPECT_EQ(pAlone->getNumberOfSubobjects(), 3u);
    EXPECT_EQ(pAlone->getSubobject(1), nullptr);
    EXPECT_EQ(pAlone->getNumberOfOutputVariables(1), 2u);
}

// A master root over a caller of sub-root 7, with the needed domains.
cRoot* newStorableMaster(long long lIdentifier) {
    cRoot* pCalled = newDrawingRoot();
    // The master is built here and not with newMaster(), since that enters the called root under
    // the fixed identifier 7 while this one varies.
    cRoot* pMaster = new cRoot(newCaller(lIdentifier, {1, 2}));
    EXPECT_TRUE(pMaster->addSubRootObject(lIdentifier, pCalled));
    // A vector shorter than its definition cannot be stored.
    static_cast<cExtSubobject*>(pCalled->getQelElement('s', 2))->getOutputVector()->resize(2);
    // The domains are generated last, because they depend on the identifiers and numbers in use.
    // Changes made afterwards might not fit into them any more.
    pMaster->generateNeededDomains(false);
    return pMaster;
}

TEST(ExtObjectTest, BothStoredFormsRoundTripAndSizesMatchTheBitsWritten) {
    // The first identifier fits into the 32 bits of the standard domain. The others, 2 to the
    // power 40 and minus 2 to the power 35, do not, and one is negative, so both rely on the
    // generated domains.
    for (long long lIdentifier : {7LL, 1LL << 40, -(1LL << 35)}) {
        SCOPED_TRACE(lIdentifier);
        ObjectOwner owner(newStorableMaster(lIdentifier));
        cRoot* pMaster = static_cast<cRoot*>(owner.pObject);
        for (bool bXml : {true, false}) {
            SCOPED_TRACE(bXml);
            // The start value 99 is no result of the reader, so the 0 expected below can only come
            // from the read itself.
            int iStatus = 99;
            ObjectOwner read(roundTrip(*pMaster, bXml, iStatus));
            EXPECT_EQ(iStatus, 0);
            ASSERT_NE(read.pObject, nullptr);
            EXPECT_TRUE(read.pObject->equal(*pMaster));
            // Equal structure is not enough: the object read back must also call its own sub-root.
            // The values are those of the first test, as the shortened vector leaves the second
            // output at 0.
            EXPECT_EQ(evaluatedPositions(*read.pObject), (Positions{{1, 30}, {2, 5}, {0, 6}}));
        }
        for (char cType : {'o', 's'}) {
            const cQelElement* pElement = pMaster->getConstQelElement(cType, 1);
            ASSERT_NE(pElement, nullptr);
            const Stored stored = elementBits(*pElement);
            EXPECT_TRUE(stored.bOk);
            // Both element types compute their size apart from writing, so the figure is held
            // against the bits that were really written.
            EXPECT_EQ(stored.ulBits, pElement->getCompressedSize());
        }
        std::ostringstream out;
        ASSERT_TRUE(pMaster->store(out));
        // The root's size is given in bits and the stream holds whole bytes, hence the rounding
        // up: 17 bits would take 3 bytes.
        EXPECT_EQ(out.str().size(), (pMaster->getCompressedSize() + 7) / 8);
    }
}

TEST(ExtObjectTest, WritersRefuseWhatTheirDomainsDoNotHold) {
    struct Case {
        const char* szName;
        long long lIdentifier;
        unsigned int uiInputs;
        unsigned int uiOutputs;
    };
    // The standard domain: a 32-bit identifier, 4 bits of inputs, 2 bits of
    // outputs.
    const std::vector<Case> cases = {
        {"identifier", 1LL << 33, 0, 0},
        {"inputs", 1, 16, 0},
        {"outputs", 1, 0, 4},
    };
    for (const Case& testCase : cases) {
        SCOPED_TRACE(testCase.szName);
        cExtObject* pObject = new cExtObject(testCase.lIdentifier, testCase.uiInputs);
        ASSERT_TRUE(pObject->addSubobject(new cPoint(), 0, testCase.uiOutputs));
        ObjectOwner owner(new cRoot(pObject));
        EXPECT_FALSE(elementBits(*pObject).bOk);
    }
    // An external subobject whose number its root does not declare.
    cExtSubobject* pSubobject = newExtSubobject(3, {});
    ObjectOwner owner(new cRoot(pSubobject));
    // The number 3 must be declared in the root before it can be written. Once the domains are
    // generated from the object itself, the same element is accepted.
    EXPECT_FALSE(elementBits(*pSubobject).bOk);
    static_cast<cRoot*>(owner.pObject)->generateNeededDomains(false);
    EXPECT_TRUE(elementBits(*pSubobject).bOk);
}

// A compressed external subobject number above those its root declares
// stands for no subobject.
TEST(ExtObjectTest, CompressedSubobjectNumberIsCheckedAgainstTheRoot) {
    cExtSubobject* pSubobject = newExtSubobject(3, {});
    ObjectOwner writerOwner(new cRoot(pSubobject));
    // The writing root declares subobject 3, so that valid bits exist. The reading root further
    // down knows only number 2, and the difference between the two is what is tested.
    static_cast<cRoot*>(writerOwner.pObject)->generateNeededDomains(false);
    const Stored stored = elementBits(*pSubobject);
    ASSERT_TRUE(stored.bOk);

    ObjectOwner readerOwner(new cRoot(new cPoint()));
    cRoot* pReaderRoot = static_cast<cRoot*>(readerOwner.pObject);
    // The empty vector domain declares subobject 2 without output values, in keeping with the
    // written element, which has none either.
    pReaderRoot->getDomains()->addDomain(qel::cTypeExtSubobject(2),
                                         qel::cDomainVector(std::vector<qel::cDomain*>()));
    std::istringstream in(stored.data);
    qel::cReadBits reader(in, 256);
    int iStatus = 0;
    std::list<cQelVariable*> liVariables;
    ObjectOwner read(cQelElement::restoreInternal(
        reader, iStatus, liVariables, pReaderRoot->getValidValueDomains(), pReaderRoot));
    // The element survives with a status of 2, and its number falls back to 0. That names no
    // subobject, since they are counted from 1, so an evaluation cannot reach a wrong one.
    EXPECT_EQ(iStatus, 2);
    ASSERT_NE(read.pObject, nullptr);
    EXPECT_EQ(static_cast<cExtSubobject*>(read.pObject)->getNumberSubobject(), 0u);
}

TEST(ExtObjectTest, XmlFormWritesIntegersAndReadsTheFullIdentifier) {
    cExtObject* pObject = newCaller(-(1LL << 40), {});
    ObjectOwner owner(pObject);
    // Numbering continues after 2000000, so the two variables become 2000001 and 2000002. Written
    // as floating-point values in the default six digits, both would shrink to 2e+06 and could not
    // be told apart.
    pObject->enumerateVariablesForStoring(2000000);
    const std::string szXml = elementXml(*pObject);
    EXPECT_NE(szXml.find("<obj identifier=\"-1099511627776\">"), std::string::npos) << szXml;
    EXPECT_NE(szXml.find("<variable>2000001</variable>\n<variable>2000002</variable>"),
              std::string::npos)
        << szXml;
    ElementXmlRead<cExtObject> read(szXml);
    EXPECT_EQ(read.iStatus, 0);
    // The identifier needs more than 32 bits, so a reader that went through a plain int would not
    // bring it back.
    EXPECT_EQ(read.pRead->getIdentifier(), -(1LL << 40));
    EXPECT_TRUE(read.pRead->equal(*pObject));
}

TEST(ExtObjectTest, XmlReadersReportWhatTheyPassOver) {
    struct Case {
        const char* szName;
        std::string szText;
        int iStatus;
        unsigned int uiSubobjects;
    };
    // A status of 2 means the object was built but something was missing or passed over. A
    // subobject element makes a place even when it holds no object or a variable number of 0,
    // hence the count of 1 in those cases. Only a wrong element name gives -2.
    const std::vector<Case> cases = {
        {"whole",
         "<obj identifier=\"4\"><vector type=\"externObjectInput\"><value>1</value></vector>"
         "<subobject><output_variables><variable>1</variable></output_variables><point/>"
         "</subobject></obj>",
         0, 1},
        {"no identifier", "<obj/>", 2, 0},
        {"text", "<obj identifier=\"4\">text</obj>", 2, 0},
        {"other vector", "<obj identifier=\"4\"><vector type=\"position\"/></obj>", 2, 0},
        {"numbers too low",
         "<obj identifier=\"4\"><subobject><output_variables><variable>0</variable>"
         "</output_variables><point/></subobject></obj>",
         2, 1},
        {"subobject missing", "<obj identifier=\"4\"><subobject/></obj>", 2, 1},
        {"unknown child", "<obj identifier=\"4\"><pointer/></obj>", 2, 0},
        {"other name", "<object/>", -2, 0},
    };
    for (const Case& testCase : cases) {
        SCOPED_TRACE(testCase.szName);
        ElementXmlRead<cExtObject> read(testCase.szText);
        EXPECT_EQ(read.iStatus, testCase.iStatus);
        EXPECT_EQ(read.pRead->getNumberOfSubobjects(), testCase.uiSubobjects);
    }
    // The first vector sets the output values. The second is passed over and leaves the status at
    // 0, and the one value from the first must survive it.
    ElementXmlRead<cExtSubobject> twoVectors(
        "<subobject number=\"2\"><vector type=\"externSubobject\"><value>1</value></vector>"
        "<vector type=\"externSubobject\"/></subobject>");
    EXPECT_EQ(twoVectors.iStatus, 0);
    EXPECT_EQ(twoVectors.pRead->getNumberSubobject(), 2u);
    EXPECT_EQ(twoVectors.pRead->getOutputVector()->getNumberOfElements(), 1u);
    // Here the number is missing as well as the vector, and the element is still built, with a
    // status of 2.
    ElementXmlRead<cExtSubobject> bare("<subobject/>");
    EXPECT_EQ(bare.iStatus, 2);
}

}  // namespace
