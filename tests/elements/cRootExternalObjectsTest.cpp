// The root's definitions of the external subobjects its object uses: the
// check, their generation into the root's domains, and the domains that the
// generation of needed domains makes for external objects.
#include <gtest/gtest.h>

#include <list>
#include <memory>
#include <vector>

#include "elements/cList.h"
#include "elements/cPoint.h"
#include "elements/cRoot.h"
#include "kinds/cExtObject.h"
#include "kinds/cExtSubobject.h"
#include "tests/kinds/setMatrixTestSupport.h"
#include "values/cDomainNaturalNumberBit.h"
#include "values/cDomainSingle.h"
#include "values/cDomainVector.h"
#include "values/cDomainVectorBasis.h"
#include "values/cTypeExtObject.h"
#include "values/cTypeExtObjectInput.h"
#include "values/cTypeExtSubobject.h"

namespace {

using namespace qelTest;
using qel::cExtObject;
using qel::cExtSubobject;
using qel::cList;
using qel::cQelElement;
using qel::cRoot;

// One external subobject to build: its number and its count of output variables. Several entries
// may share a number, which is how the tests build repeated and contradicting uses.
struct Subobject {
    unsigned int uiNumber;
    unsigned int uiOutputs;
};

// A root over a list of external subobjects.
cRoot* newRootOf(const std::vector<Subobject>& subobjects) {
    std::list<cQelElement*> liElements;
    for (const Subobject& subobject : subobjects) {
        liElements.push_back(new cExtSubobject(subobject.uiNumber, subobject.uiOutputs));
    }
    liElements.push_back(new qel::cPoint());
    return new cRoot(new cList(liElements));
}

// Turns a place among the subobjects, counted from 1, into the number among all elements that the
// check reports. The first subobject is element 3, behind the root and the list.
unsigned int elementNumber(cRoot& root, unsigned int uiSubobject) {
    return root.getQelElement('s', uiSubobject)->getNumberOfElement(false);
}

// Answers 0 for a missing domain, for one that is no vector and for an empty vector alike, so a
// test that must tell these apart has to compare the pointer. The test for a vector comes first
// because the cast depends on it.
unsigned int vectorElements(const qel::cDomain* pDomain) {
    if (pDomain == nullptr || !pDomain->isVector()) return 0;
    return static_cast<const qel::cDomainVectorBasis*>(pDomain)->getNumberOfElements();
}

TEST(RootExternalObjectsTest, CheckAndGenerationOfTheDefinitions) {
    // One object with the expected answers. A fault of 0 means that no subobject is reported;
    // otherwise it is a place in the vector. The definitions pair a subobject number with its
    // expected outputs, where 0 outputs stands for no definition.
    struct Case {
        const char* szName;
        std::vector<Subobject> subobjects;
        unsigned int uiCheckFault;  // the subobject whose element number the check answers
        int iCheckStatus;
        unsigned int uiGenerateFault;  // the same for the generation
        int iGenerateStatus;
        std::vector<std::pair<unsigned int, unsigned int>> definitions;
    };
    // A repeated number with the same count is accepted. With different counts the second use is
    // reported with -11 and the first definition remains. Number 0 gives -13, but generation still
    // goes on to define number 1. Number 70000 fails the check and is nevertheless defined by the
    // generation.
    const std::vector<Case> cases = {
        {"numbers 1, 2, 1", {{1, 2}, {2, 3}, {1, 2}}, 0, 5, 0, 5, {{1, 2}, {2, 3}, {3, 0}}},
        {"one number, two counts", {{1, 2}, {1, 3}}, 2, -11, 2, -11, {{1, 2}}},
        {"number 0", {{0, 1}, {1, 1}}, 1, -13, 1, -13, {{0, 0}, {1, 1}}},
        {"number 70000", {{70000, 1}}, 1, -13, 0, 5, {{70000, 1}}},
    };
    for (const Case& testCase : cases) {
        SCOPED_TRACE(testCase.szName);
        ObjectOwner owner(newRootOf(testCase.subobjects));
        cRoot& root = *static_cast<cRoot*>(owner.pObject);
        // The status starts at a value that is no result, so finding 5 again shows that success
        // leaves it untouched.
        int iStatus = 5;
        const unsigned int uiChecked = root.checkExternSubobjects(&iStatus);
        EXPECT_EQ(uiChecked,
                  testCase.uiCheckFault == 0 ? 0u : elementNumber(root, testCase.uiCheckFault));
        EXPECT_EQ(iStatus, testCase.iCheckStatus);
        // The check just reads: after it, the root still defines no external subobject.
        EXPECT_EQ(root.getNumberOfExternSubobjects(), 0u);

        // Reset, because the check may have left its own fault there, which would hide whether the
        // generation wrote one.
        iStatus = 5;
        const unsigned int uiGenerated = root.generateExternSubobjectsDefinitions(&iStatus);
        EXPECT_EQ(uiGenerated, testCase.uiGenerateFault == 0
                                   ? 0u
                                   : elementNumber(root, testCase.uiGenerateFault));
        EXPECT_EQ(iStatus, testCase.iGenerateStatus);
        for (const auto& definition : testCase.definitions) {
            EXPECT_EQ(root.getNumberOfOutputVariables(definition.first), definition.second)
                << definition.first;
        }
        // The definitions live among the domains, not the value domains.
        EXPECT_EQ(root.getValueDomains()->getNumberOfDomains(), 0u);
        EXPECT_EQ(root.getDomains()->getDomainForElement(qel::cTypeExtSubobject(0)), nullptr);
        // Checking again finds the same and changes nothing.
        EXPECT_EQ(root.checkExternSubobjects(), uiChecked);
    }
    // Three subobjects with two different numbers give two definitions, so repeated uses are
    // counted once.
    ObjectOwner counted(newRootOf({{1, 2}, {2, 3}, {1, 2}}));
    cRoot& root = *static_cast<cRoot*>(counted.pObject);
    root.generateExternSubobjectsDefinitions();
    EXPECT_EQ(root.getNumberOfExternSubobjects(), 2u);
    EXPECT_EQ(root.getDomains()->getNumberOfDomains(), 2u);
}

TEST(RootExternalObjectsTest, ADefinitionInForceStays) {
    ObjectOwner owner(newRootOf({{1, 2}, {1, 3}}));
    cRoot& root = *static_cast<cRoot*>(owner.pObject);
    const std::unique_ptr<qel::cDomain> pBits(new qel::cDomainNaturalNumberBit(5));
    // Subobject 1 is defined by hand as a vector of two fields, that is two outputs, and among the
    // value domains instead of the domains.
    root.getValueDomains()->addDomain(
        qel::cTypeExtSubobject(1),
        qel::cDomainVector(std::vector<qel::cDomain*>{pBits.get(), pBits.get()}));
    int iStatus = 0;
    // The first use has two outputs and agrees with the definition in force. The second has three
    // and contradicts it, so it is the one reported.
    EXPECT_EQ(root.generateExternSubobjectsDefinitions(&iStatus), elementNumber(root, 2));
    EXPECT_EQ(iStatus, -11);
    // The definition among the value domains already serves number 1, so the generation adds
    // nothing to the domains, and the count of outputs still comes out as 2.
    EXPECT_EQ(root.getDomains()->getNumberOfDomains(), 0u);
    EXPECT_EQ(root.getNumberOfOutputVariables(1), 2u);
}

TEST(RootExternalObjectsTest, WithoutMainObjectNothingIsChecked) {
    ObjectOwner owner(new cRoot());
    cRoot& root = *static_cast<cRoot*>(owner.pObject);
    int iStatus = 0;
    // The return value 0 also means "no fault found", so a caller can recognise the missing main
    // object just by the status -1. The status pointer may be left out, as the call further down
    // does.
    EXPECT_EQ(root.checkExternSubobjects(&iStatus), 0u);
    EXPECT_EQ(iStatus, -1);
    iStatus = 0;
    EXPECT_EQ(root.generateExternSubobjectsDefinitions(&iStatus), 0u);
    EXPECT_EQ(iStatus, -1);
    EXPECT_EQ(root.checkExternSubobjects(), 0u);
    EXPECT_EQ(root.getNumberOfExternSubobjects(), 0u);
}

TEST(RootExternalObjectsTest, NeededDomainsOfExternalObjects) {
    // The first object has identifier 3 and two inputs, the second identifier 12 and none. The
    // different sizes show whether the generated domains cover both.
    cExtObject* pFirst = new cExtObject(3, 2u);
    pFirst->getInputVector()->setValue(1, 5);
    ASSERT_TRUE(pFirst->addSubobject(new cExtSubobject(1, 2u), 0, 1));
    cExtObject* pSecond = new cExtObject(12, 0u);
    cRoot* pRoot = new cRoot(new cList(pFirst, pSecond));
    ObjectOwner owner(pRoot);
    // This definition has no fields although the subobject has two outputs. It must therefore be
    // widened and cannot simply be taken over.
    pRoot->getValueDomains()->addDomain(qel::cTypeExtSubobject(1),
                                        qel::cDomainVector(std::vector<qel::cDomain*>()));
    pRoot->generateNeededDomains(false);

    const qel::cDomain* pObjects =
        pRoot->getValueDomains()->getDomainForElement(qel::cTypeExtObject());
    // This has to hold before the cast below, since vectorElements() answers 4 just for a real
    // vector.
    ASSERT_EQ(vectorElements(pObjects), 4u);
    const auto* pFields = static_cast<const qel::cDomainVectorBasis*>(pObjects);
    const auto* pIdentifiers =
        dynamic_cast<const qel::cDomainSingle*>(pFields->getElementDomain(1));
    ASSERT_NE(pIdentifiers, nullptr);
    // The identifier domain has to hold 12, the larger of the two identifiers in use, and it does
    // not reach 13.
    EXPECT_TRUE(pIdentifiers->isElement(12.0));
    EXPECT_FALSE(pIdentifiers->isElement(13.0));
    EXPECT_EQ(
        vectorElements(pRoot->getValueDomains()->getDomainForElement(qel::cTypeExtObjectInput(3))),
        2u);
    // Object 12 has no inputs, so counting fields could not tell an empty domain from a missing
    // one. The pointer itself is compared instead.
    EXPECT_NE(pRoot->getValueDomains()->getDomainForElement(qel::cTypeExtObjectInput(12)), nullptr);
    // The subobject definition moved from the value domains to the domains.
    EXPECT_EQ(pRoot->getValueDomains()->getDomainForElement(qel::cTypeExtSubobject(1)), nullptr);
    EXPECT_EQ(vectorElements(pRoot->getDomains()->getDomainForElement(qel::cTypeExtSubobject(1))),
              2u);

    // A domain in force that holds every field stays, even when asked anew.
    const unsigned int uiDomains = pRoot->getValueDomains()->getNumberOfDomains();
    // The comparison needs a clone: if the second generation replaced the domain, pObjects would
    // no longer point to a living one.
    const std::unique_ptr<qel::cDomain> pKept(pObjects->clone());
    pRoot->generateNeededDomains(true);
    EXPECT_EQ(pRoot->getValueDomains()->getNumberOfDomains(), uiDomains);
    EXPECT_TRUE(*pRoot->getValueDomains()->getDomainForElement(qel::cTypeExtObject()) == *pKept);

    // The 99 makes sure that the 0 expected afterwards was really written by the reading.
    int iStatus = 99;
    ObjectOwner read(roundTrip(*pRoot, false, iStatus));
    EXPECT_EQ(iStatus, 0);
    ASSERT_NE(read.pObject, nullptr);
    EXPECT_TRUE(read.pObject->equal(*pRoot));
}

}  // namespace
