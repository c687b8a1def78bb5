// The root element: construction, copy, comparison, domains in force, input
// variables, sub-roots and their look-up, and editing at the root.
#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>

#include "elements/cDomainsInForce.h"
#include "elements/cList.h"
#include "elements/cQelDatabase.h"
#include "elements/cStoredVectorDomains.h"
#include "tests/elements/rootTestSupport.h"
#include "tests/scratchFolder.h"
#include "values/cQelVariable.h"
#include "values/cTypeExtSubobject.h"
#include "values/cTypeInVar.h"
#include "values/cVectorChecksum.h"

using namespace qel;
using namespace qelTest;

namespace {

using Ids = std::list<long long>;

// The count with 'u' takes elements of whatever kind and includes the root itself, so a root
// without main object gives 1.
unsigned int allElements(const cRoot& root) {
    return root.getNumberOfElements('u');
}

// The type numbers of a domain list in order.
std::vector<unsigned int> typesOf(const cDomains& domains) {
    std::vector<unsigned int> types;
    for (unsigned int i = 1; i <= domains.getNumberOfDomains(); ++i) {
        types.push_back(domains.getType(i)->getType());
    }
    return types;
}

TEST(cRoot, WithoutMainObjectIsInvalidAndEvaluatesNothing) {
    RootPtr root(new cRoot());
    EXPECT_FALSE(root->isValidQelElement());
    EXPECT_FALSE(root->hasUnderAllObjects());
    // The collector receives the evaluated points. Without a main object the evaluation reports
    // false, yet the time need is still 1 and not 0.
    PositionCollector collector;
    EXPECT_FALSE(root->evalueObjectSimple(collector));
    EXPECT_EQ(root->getTimeNeed(), 1u);
    EXPECT_EQ(root->getType(), 'r');
    EXPECT_FALSE(root->isMovable());
    // A null or root main object is refused.
    cRoot* pOther = new cRoot();
    // The owner is set up before the refused calls, since a refused object is not taken over and
    // would otherwise have no owner.
    RootPtr other(pOther);
    EXPECT_FALSE(root->setMainQelObject(nullptr));
    EXPECT_FALSE(root->setMainQelObject(pOther));
}

TEST(cRoot, MainObjectIsEvaluatedAndCounted) {
    // Three elements: the root, the property and the point. Neither the property nor the point
    // starts an object point, so the main object is the single one.
    RootPtr root(new cRoot(new cProperty(property(1, {1, 2, 3}), newPoint({4, 5}))));
    EXPECT_TRUE(root->isValidQelElement());
    EXPECT_EQ(allElements(*root), 3u);
    EXPECT_EQ(root->getNumberOfElements('r'), 1u);
    EXPECT_EQ(root->getNumberOfObjectPoints(), 1u);
    PositionCollector collector;
    EXPECT_TRUE(root->evalueObjectSimple(collector));
    ASSERT_EQ(collector.seen.size(), 1u);
    EXPECT_EQ(collector.seen[0].position, (std::vector<double>{4, 5}));
    // The point carries the property that lies above it, so its kinds hold the property's type 1.
    EXPECT_EQ(collector.seen[0].kinds, std::vector<unsigned int>{1});
    // The time need counts the root's 3 and stays within a maximum.
    EXPECT_EQ(root->getTimeNeed(0), 3 + root->getQelElement('y', 1)->getTimeNeed());
    EXPECT_EQ(root->getTimeNeed(2), 2u);
}

TEST(cRoot, NewRootUnderRootTakesNextFreeIdentifier) {
    RootPtr top(new cRoot(newPoint({1, 1})));
    // Passing a superior root enters the new root there at once, so top owns it from here on.
    cRoot* pFirst = new cRoot(newPoint({2, 2}), top.get());
    EXPECT_EQ(top->getSubRootObject(1), std::make_pair(1LL, pFirst));
    // With false the sub-root is taken out but not deleted. It then belongs to the caller, which
    // is why the next line gives it a new owner.
    ASSERT_TRUE(top->deleteSubRootObject(1, false));
    RootPtr detached(pFirst);
    EXPECT_EQ(pFirst->getSuperiorQelElement(), nullptr);

    cRoot* pFive = new cRoot(newPoint({3}));
    cRoot* pMinus = new cRoot(newPoint({4}));
    // The last argument is the place among the sub-roots, counted from 1. The identifiers 5 and -3
    // leave gaps to show that the next free one is the largest plus one, 6, and not the first gap.
    ASSERT_TRUE(top->addSubRootObject(5, pFive, 1));
    ASSERT_TRUE(top->addSubRootObject(-3, pMinus, 2));
    cRoot* pNew = new cRoot(newPoint({5}), top.get());
    // The new root stands first, both in the sub-roots and after the main object.
    EXPECT_EQ(top->getSubRootObject(1), std::make_pair(6LL, pNew));
    EXPECT_EQ(top->getAllSubRootObjectIdentifiers(), (Ids{6, 5, -3}));
    // The top root is itself 'r' number 1, so the first sub-root is number 2.
    EXPECT_EQ(top->getQelElement('r', 2), pNew);
    EXPECT_EQ(top->getNumberOfElements('r'), 4u);
    // The main object gives one object point and each of the three sub-roots gives two, one for
    // itself and one for its own main object: 1 + 3 * 2 = 7.
    EXPECT_EQ(top->getNumberOfObjectPoints(), 7u);
}

TEST(cRoot, CopyHasOwnInputVariablesAndNoDatabaseIdentifiers) {
    cPoint* pPoint = newPoint({0, 0});
    RootPtr root(new cRoot(pPoint));
    ASSERT_TRUE(root->setNumberOfInputVariables(2));
    ASSERT_TRUE(root->setStandardValueOfInputVariable(1, 7));
    ASSERT_TRUE(root->setStandardValueOfInputVariable(2, 9));
    // The second coordinate now refers to an input variable of this root. A copy has to redirect
    // it to its own variable, or it would depend on the original staying alive.
    pPoint->getPosition()->setVariable(2, root->getInputVariable(2));
    root->addUsedDatabaseIdentifier(12);

    ElementPtr copy(root->copy());
    ASSERT_NE(copy, nullptr);
    cRoot& rootCopy = static_cast<cRoot&>(*copy);
    ASSERT_EQ(rootCopy.getNumberOfInputVariables(), 2u);
    EXPECT_NE(rootCopy.getInputVariable(2), root->getInputVariable(2));
    // The variable's current value follows its standard value and is carried into the copy.
    EXPECT_EQ(rootCopy.getInputVariable(2)->getValue(), 9);
    EXPECT_EQ(rootCopy.getStandardValueOfInputVariable(1), 7);
    cPoint* pPointCopy = static_cast<cPoint*>(rootCopy.getQelElement('p', 1));
    EXPECT_EQ(pPointCopy->getPosition()->getVariable(2), rootCopy.getInputVariable(2));
    EXPECT_TRUE(rootCopy.getUsedDatabaseIdentifiers().empty());
    // The copy lost the database identifier 12 and is still equal, so these identifiers take no
    // part in the comparison.
    EXPECT_TRUE(root->equal(rootCopy));
    // The copied root alone has no main object.
    ElementPtr alone(root->copyElement());
    EXPECT_FALSE(alone->isValidQelElement());
    // Input variables belong to the root itself, so they come along even when the object below is
    // left behind.
    EXPECT_EQ(static_cast<cRoot&>(*alone).getNumberOfInputVariables(), 2u);
}

TEST(cRoot, EqualityLooksAtTheRootsOwnData) {
    // Builds the same root twice without sharing anything between the two. The check inside is an
    // EXPECT because the ASSERT macros can't be used in a function that returns a value.
    const auto makeRoot = [] {
        RootPtr root(new cRoot(newPoint({1, 2})));
        EXPECT_TRUE(root->setNumberOfInputVariables(1));
        root->getOptionalPart()->addEntry("key", "value");
        return root;
    };
    RootPtr a = makeRoot();
    RootPtr b = makeRoot();
    EXPECT_TRUE(a->equal(*b));
    // The way the optional part is compressed is a matter of storage, so it does not make two
    // roots different.
    b->getOptionalPart()->setCompressionType(0);
    EXPECT_TRUE(a->equal(*b));
    ASSERT_TRUE(b->setStandardValueOfInputVariable(1, 1));
    EXPECT_FALSE(a->equal(*b));
    // Each difference is taken back before the next one is made, so that an unequal result can
    // have one cause only. The checksum comes last and stays.
    ASSERT_TRUE(b->setStandardValueOfInputVariable(1, 0));
    b->getMultimediaInfo()->setDatabaseVersion(9);
    EXPECT_FALSE(a->equal(*b));
    b->getMultimediaInfo()->setDatabaseVersion(a->getMultimediaInfo()->getDatabaseVersion());
    cVectorChecksum checksum;
    b->setChecksum(&checksum);
    EXPECT_FALSE(a->equal(*b));
    // Input variables take their values alike at the same place only.
    EXPECT_TRUE(a->equalValuesSet(a->getInputVariable(1), *b, b->getInputVariable(1)));
    // This variable belongs to neither root, so it has no place in b that could match place 1 in
    // a.
    cQelVariable stranger(nullptr);
    EXPECT_FALSE(a->equalValuesSet(a->getInputVariable(1), *b, &stranger));
}

TEST(cRoot, EveryKindOfRootAnswersTheElementsBelowIt) {
    // Roots made each way (built, below another, copied, read in both forms)
    // are the nearest root of their points, and of nothing above them; a
    // point moved to another root answers to that one.
    RootPtr top(new cRoot(new cList(newPoint({1, 1}), newPoint({2, 2}))));
    // Both sub-roots are owned through top, from which the copy and the two stored forms are made.
    // The raw pointers merely look into that tree.
    cRoot* pSub = new cRoot(newPoint({3, 3}), top.get());
    cRoot* pSubSub = new cRoot(new cList(newPoint({4, 4}), newPoint({5, 5})), pSub);
    ElementPtr copy(top->copy(0));
    ASSERT_NE(copy, nullptr);
    std::ostringstream xml;
    std::ostringstream bits;
    // The two formats are written to separate streams and read by separate functions, since each
    // reader may set up the links to the root in its own way.
    ASSERT_TRUE(top->storeXml(xml));
    ASSERT_TRUE(top->store(bits));
    int iXmlStatus = 0;
    int iBitStatus = 0;
    std::istringstream xmlIn(xml.str());
    std::istringstream bitIn(bits.str());
    ElementPtr fromXml(cQelElement::restoreXml(xmlIn, &iXmlStatus));
    ElementPtr fromBits(cQelElement::restore(bitIn, &iBitStatus));
    ASSERT_NE(fromXml, nullptr);
    ASSERT_NE(fromBits, nullptr);
    const struct {
        const char* szName;
        cQelElement* pRoot;
        // The nearest root above, null for a topmost root. A root does not count as its own
        // superior.
        const cRoot* pAbove;
    } cases[] = {
        {"built", top.get(), nullptr},
        {"below a root", pSub, top.get()},
        {"two below", pSubSub, pSub},
        {"copied", copy.get(), nullptr},
        {"read from XML", fromXml.get(), nullptr},
        {"read compressed", fromBits.get(), nullptr},
    };
    for (const auto& testCase : cases) {
        SCOPED_TRACE(testCase.szName);
        ASSERT_EQ(testCase.pRoot->getType(), 'r');
        EXPECT_EQ(testCase.pRoot->getSuperiorRootElement(), testCase.pAbove);
        // The first point lies in the root's main object, which is numbered before the sub-roots.
        // Its nearest root is thus the root under test and not one further down.
        const cQelElement* pPoint = testCase.pRoot->getConstQelElement('p', 1);
        ASSERT_NE(pPoint, nullptr);
        EXPECT_EQ(pPoint->getSuperiorRootElement(), testCase.pRoot);
    }
    cQelElement* pMoved = pSubSub->getQelElement('p', 1);
    // The old main list has to be fetched now. After the exchange below, the copy no longer leads
    // to it and the test must own it.
    cQelElement* pFormer = copy->getQelElement('l', 1);
    ASSERT_NE(pMoved, nullptr);
    ASSERT_NE(pFormer, nullptr);
    ASSERT_TRUE(static_cast<cRoot*>(copy.get())->setMainQelObject(pMoved));
    EXPECT_EQ(pMoved->getSuperiorRootElement(), copy.get());
    ElementPtr former(pFormer);
    // The detached list has no root above it any more, so its points must not keep naming the copy
    // as theirs.
    EXPECT_EQ(former->getConstQelElement('p', 1)->getSuperiorRootElement(), nullptr);
}

TEST(cRoot, CopyOfAnObjectPointInsideASubRoot) {
    RootPtr top(new cRoot(new cList(newPoint({1}), newPoint({2}))));
    // The identifiers 4 and 8 are unrelated to the object points. That the copied object point is
    // also 8 is a coincidence.
    ASSERT_TRUE(top->addSubRootObject(4, new cRoot(newPoint({3})), 1));
    ASSERT_TRUE(top->addSubRootObject(8, new cRoot(new cList(newPoint({4}), newPoint({5}))), 2));
    // Points: 1 main (3 points), 4 the first sub-root (2), 6 the second (4).
    // Point 8 is the first point of the second sub-root.
    ElementPtr copy(top->copy(8));
    ASSERT_NE(copy, nullptr);
    cRoot& rootCopy = static_cast<cRoot&>(*copy);
    // A copy of a point in a sub-root keeps the way to it: the sub-root stays with its identifier
    // 8, while the other sub-root is dropped.
    EXPECT_EQ(rootCopy.getAllSubRootObjectIdentifiers(), Ids{8});
    // The main object is copied whole with its two points, and the sub-root is cut down to the one
    // chosen. The point with value 4 is therefore the third.
    EXPECT_EQ(rootCopy.getNumberOfElements('p'), 2u + 1u);
    EXPECT_EQ(static_cast<cPoint*>(rootCopy.getQelElement('p', 3))->getPosition()->getValue(1), 4);
    // An object point beyond the last gives no copy instead of falling back to the whole object.
    EXPECT_EQ(top->copy(40), nullptr);
}

TEST(cRoot, ObjectPointsAreEvaluatedAsTheyAreCopied) {
    // Object points: 1 the main list, 2 P1, 3 the inner list, 4 P2, 5 P3,
    // 6 the sub-root and 7 its point, which are not evaluated.
    RootPtr root(new cRoot(new cList(newPoint({1}), new cList(newPoint({2}), newPoint({3})))));
    ASSERT_TRUE(root->addSubRootObject(9, new cRoot(newPoint({4})), 1));
    // One question to the root: the object point, whether it is evaluated, and the first
    // coordinates of the points it must deliver, in order.
    struct EvaluationCase {
        unsigned int uiObjectPoint;
        bool bEvaluated;
        std::vector<double> points;
    };
    // Points 0 and 1 both give the whole main object. Point 3 is the inner list, so it delivers 2
    // and 3 but not the 1 beside it. Point 8 lies behind the last one and fails like the sub-root.
    const std::vector<EvaluationCase> cases = {
        {0, true, {1, 2, 3}}, {1, true, {1, 2, 3}}, {2, true, {1}},
        {3, true, {2, 3}},    {4, true, {2}},       {5, true, {3}},
        {6, false, {}},       {7, false, {}},       {8, false, {}},
    };
    // Reduces the points to their first coordinate, which is different for each point here and so
    // identifies it.
    const auto firstCoordinates = [](const std::vector<SeenPoint>& seen) {
        std::vector<double> values;
        for (const SeenPoint& point : seen) values.push_back(point.position.at(0));
        return values;
    };
    for (const EvaluationCase& testCase : cases) {
        SCOPED_TRACE(testCase.uiObjectPoint);
        PositionCollector collector;
        EXPECT_EQ(root->evalueObjectSimple(collector, testCase.uiObjectPoint), testCase.bEvaluated);
        EXPECT_EQ(firstCoordinates(collector.seen), testCase.points);
        // The element receiver counts the same way.
        ElementCollector elements;
        // The filter admits points only. Without it the lists would be delivered too and the
        // number would no longer match the points seen.
        EXPECT_EQ(root->evalueObjectSimple(elements, testCase.uiObjectPoint, {'p'}),
                  testCase.bEvaluated);
        EXPECT_EQ(elements.elements.size(), testCase.points.size());
        // Copying an object point of the main object gives what it evaluates.
        if (testCase.uiObjectPoint != 0 && testCase.bEvaluated) {
            ElementPtr copy(root->copy(testCase.uiObjectPoint));
            ASSERT_NE(copy, nullptr);
            PositionCollector copied;
            EXPECT_TRUE(copy->evalueObjectSimple(copied));
            EXPECT_EQ(firstCoordinates(copied.seen), testCase.points);
        }
    }
}

TEST(cRoot, ValidDomainsMergeWithTheRootsAbove) {
    RootPtr top(new cRoot(newPoint({1, 1})));
    declarePlane(*top);
    declare(*top->getDomains(), cTypeInVar(1), natural(4));
    declare(*top->getDomains(), cTypeExtSubobject(1), vectorOf({natural(2)}));
    declare(*top->getDomains(), cTypeProperty(1), vectorOf({natural(8), natural(8), natural(8)}));
    declare(*top->getDomains(), cTypeProperty(2), vectorOf({natural(8)}));
    // The list keeps the order of declaration: dimensions 1, input variable 5, external subobject
    // 13, and the two properties 6.
    EXPECT_EQ(typesOf(top->getValidDomains()), (std::vector<unsigned int>{1, 5, 13, 6, 6}));
    // With true, the domains of input variables and external subobjects are left out. These belong
    // to one root alone, and a sub-root's list below lacks them as well.
    EXPECT_EQ(typesOf(top->getValidDomains(true)), (std::vector<unsigned int>{1, 6, 6}));

    cRoot* pSub = new cRoot(newPoint({2, 2}), top.get());
    // The sub-root's colour replaces the superior's in its place.
    declare(*pSub->getDomains(), cTypeProperty(1), vectorOf({natural(4), natural(4), natural(4)}));
    const cDomains valid = pSub->getValidDomains();
    // There are still three entries, because the sub-root's domain for property 1 takes over the
    // second place instead of being added. The dimensions come unchanged from the root above.
    ASSERT_EQ(typesOf(valid), (std::vector<unsigned int>{1, 6, 6}));
    EXPECT_EQ(valid.getDomain(2), pSub->getDomains()->getDomain(1));
    EXPECT_EQ(valid.getDomain(1), top->getDomains()->getDomain(1));
    // A colour type that only matches by kind stands last.
    declare(*pSub->getDomains(), cTypeProperty(2, 3), vectorOf({natural(5)}));
    const cDomains validLater = pSub->getValidDomains();
    // The count stays at three although a domain was added: the superior's domain for property 2
    // gives way to the new one, which stands third.
    ASSERT_EQ(validLater.getNumberOfDomains(), 3u);
    EXPECT_EQ(validLater.getDomain(3), pSub->getDomains()->getDomain(2));

    // Value domains come first, the domains of the other types after them.
    declare(*pSub->getValueDomains(), cTypeProperty(2), vectorOf({natural(3)}));
    const cDomains values = pSub->getValidValueDomains();
    // The value domain for property 2 leads. The dimensions and property 1 follow, while the other
    // domains for property 2 are dropped because that type already has a value domain.
    ASSERT_EQ(typesOf(values), (std::vector<unsigned int>{6, 1, 6}));
    EXPECT_EQ(values.getDomain(1), pSub->getValueDomains()->getDomain(1));
    // The top root has no value domains of its own, so both questions lead to the same types in
    // the same order.
    EXPECT_EQ(typesOf(top->getValidValueDomains()), typesOf(top->getValidDomains()));
}

// While a root holds its domains, the elements below borrow its answers
// instead of copying them; the borrowed lists are the ones a question gives.
TEST(cRoot, HeldDomainsAreTheAnswersWithoutACopy) {
    RootPtr top(new cRoot(newPoint({1, 1})));
    declarePlane(*top);
    declare(*top->getDomains(), cTypeProperty(1), vectorOf({natural(8), natural(8), natural(8)}));
    cPoint* pPoint = newPoint({2, 2});
    cRoot* pSub = new cRoot(pPoint, top.get());
    // This value domain has one field while the one declared above has three, so the lists for
    // values and for validity differ and can't be mistaken for each other.
    declare(*pSub->getValueDomains(), cTypeProperty(1), vectorOf({natural(3)}));
    // Compares what cDomainsInForce hands out with a freshly asked list, for both kinds. It is
    // called with and without a hold because the result must be the same either way. The types are
    // compared as well, which checks the order.
    const auto sameAsAsked = [](const cQelElement& element) {
        const cDomainsInForce values(element, cDomainsInForce::edKind::VALUE);
        const cDomainsInForce valid(element, cDomainsInForce::edKind::VALID);
        EXPECT_TRUE(values.get() == element.getValidValueDomains());
        EXPECT_EQ(typesOf(values.get()), typesOf(element.getValidValueDomains()));
        EXPECT_TRUE(valid.get() == element.getValidDomains());
        EXPECT_EQ(typesOf(valid.get()), typesOf(element.getValidDomains()));
    };
    for (const cQelElement* pElement :
         {static_cast<const cQelElement*>(pPoint), static_cast<const cQelElement*>(pSub)}) {
        EXPECT_EQ(pElement->getHeldValidValueDomains(), nullptr);
        sameAsAsked(*pElement);
    }
    {
        // The hold lasts until the closing brace of this block. Inside it the held lists have an
        // address that elements can borrow, so pHeld must not be used after the block.
        const cRoot::cDomainsHold hold(*pSub);
        const cDomains* pHeld = pPoint->getHeldValidValueDomains();
        ASSERT_NE(pHeld, nullptr);
        // The point asks its root, and the root answers for itself.
        EXPECT_EQ(pSub->getHeldValidValueDomains(), pHeld);
        EXPECT_NE(pPoint->getHeldValidDomains(), nullptr);
        // A hold serves the root it was made for and the elements that ask it. The root above is
        // not affected.
        EXPECT_EQ(top->getHeldValidValueDomains(), nullptr);
        // The temporary lives until the end of the whole expression, which is long enough to read
        // one domain from its list.
        EXPECT_EQ(cDomainsInForce(*pPoint, cDomainsInForce::edKind::VALUE).get().getDomain(1),
                  pHeld->getDomain(1));
        sameAsAsked(*pPoint);
        {
            // A hold within a hold gives the former one back at its end.
            const cRoot::cDomainsHold inner(*pSub);
            EXPECT_NE(pPoint->getHeldValidValueDomains(), nullptr);
            sameAsAsked(*pPoint);
        }
        // The same address as before the inner hold shows that the outer list was kept aside and
        // not built again.
        EXPECT_EQ(pPoint->getHeldValidValueDomains(), pHeld);
    }
    EXPECT_EQ(pPoint->getHeldValidValueDomains(), nullptr);
    EXPECT_EQ(pSub->getHeldValidDomains(), nullptr);
}

// While a root holds its domains, the vectors below it look each type's
// domains up once, and find what a look-up in the held list gives.
TEST(cRoot, HeldDomainsAreLookedUpOncePerType) {
    // The point has two coordinates, matching the plane declared for the root, and serves here to
    // reach the held list from below.
    cPoint* pPoint = newPoint({1, 1});
    RootPtr top(new cRoot(pPoint));
    declarePlane(*top);
    declareColour(*top);
    const cTypeDimension positions(2);
    const cTypeProperty colours(1);
    // Looks up the positions at index 0 and the colours at index 1. The comparisons below go by
    // the address of the fields: the same address means the same stored look-up, not just equal
    // content.
    const auto lookUps = [&](const cDomains& held) {
        std::vector<std::unique_ptr<cStoredVectorDomains>> vecFound;
        vecFound.push_back(std::make_unique<cStoredVectorDomains>(held, positions));
        vecFound.push_back(std::make_unique<cStoredVectorDomains>(held, colours));
        return vecFound;
    };
    // Asks anew at each call, so it follows whichever hold is innermost. It may be called only
    // while a hold exists, because without one the pointer is null.
    const auto inForce = [&]() -> const cDomains& { return *pPoint->getHeldValidValueDomains(); };
    {
        const cRoot::cDomainsHold hold(*top);
        const auto first = lookUps(inForce());
        const auto again = lookUps(inForce());
        for (std::size_t i = 0; i < first.size(); ++i) {
            // The two types differ, so both are cast to their common base for the conditional
            // expression to have one type.
            const cTypeElement& type = i == 0 ? static_cast<const cTypeElement&>(positions)
                                              : static_cast<const cTypeElement&>(colours);
            EXPECT_EQ(first[i]->getVectorDomain(), inForce().getDomainForElement(type)) << i;
            // The second round must arrive at the very fields of the first. Equal content at
            // another address would mean that the look-up was done twice.
            EXPECT_EQ(&first[i]->getFields(), &again[i]->getFields()) << i;
        }
        {
            // A hold within a hold serves its own list, and gives the former one back.
            const cRoot::cDomainsHold inner(*top);
            // The results in first are still alive here, so a different address really means a
            // separate store and not reused memory.
            EXPECT_NE(&lookUps(inForce())[0]->getFields(), &first[0]->getFields());
        }
        EXPECT_EQ(&lookUps(inForce())[0]->getFields(), &first[0]->getFields());
    }
    // Without a hold every look-up is the list's own.
    const cDomains valid = top->getValidValueDomains();
    // Both results are kept in variables. If the first were gone before the second was made, the
    // two could get the same address by chance.
    const auto plainFirst = lookUps(valid);
    const auto plainAgain = lookUps(valid);
    EXPECT_NE(&plainFirst[0]->getFields(), &plainAgain[0]->getFields());
}

TEST(cRoot, DimensionsComeFromTheNearestDeclaration) {
    RootPtr top(new cRoot(newPoint({1, 1})));
    // No dimensions are declared yet, so the number comes from the main object's point and each
    // dimension maps to itself. Dimensions count from 1, and 0 and 3 lie outside and answer 0.
    EXPECT_EQ(top->getNumberOfDimensions(), 2u);
    EXPECT_EQ(top->getDimensionMapping(1), 1u);
    EXPECT_EQ(top->getDimensionMapping(2), 2u);
    EXPECT_EQ(top->getDimensionMapping(0), 0u);
    EXPECT_EQ(top->getDimensionMapping(3), 0u);

    cRoot* pSub = new cRoot(newPoint({2, 2, 2}), top.get());
    // The declaration is made after the sub-root was built and still reaches it, so dimensions are
    // looked up when asked for. By the list 2, 1, 3, dimension 1 maps to 2.
    declare(*top->getDomains(), cTypeDimension(std::vector<unsigned int>{2, 1, 3}),
            vectorOf({natural(4), natural(4), natural(4)}));
    EXPECT_EQ(pSub->getNumberOfDimensions(), 3u);
    EXPECT_EQ(pSub->getDimensionMapping(1), 2u);
    EXPECT_EQ(pSub->getQelElement('p', 1)->getNumberOfDimensions(), 3u);

    // A root under a list asks the list, which has no root above it.
    cRoot* pInList = new cRoot(newPoint({3}));
    ElementPtr list(new cList(newPoint({4}), pInList));
    // The point has one coordinate, but the question is passed up to the list and ends there with
    // 0. The root's own main object is not consulted.
    EXPECT_EQ(pInList->getNumberOfDimensions(), 0u);
    EXPECT_TRUE(typesOf(pInList->getValidDomains()).empty());
}

TEST(cRoot, InputVariablesTakeTheNullOfTheirDomains) {
    RootPtr root(new cRoot(newPoint({1, 1})));
    declare(*root->getValueDomains(), cTypeInVar(2), new cDomainInteger(3, 9));
    ASSERT_TRUE(root->setNumberOfInputVariables(2));
    // Variable 1 has no domain yet and starts at 0, while variable 2 starts at 3, the null element
    // of its own domain.
    EXPECT_EQ(root->getStandardValueOfInputVariable(1), 0.0);
    EXPECT_EQ(root->getStandardValueOfInputVariable(2), 3.0);
    // Numbers outside 1 to 2 also answer 0, which looks like a real value. Only getInputVariable()
    // shows by its null that the variable is missing.
    EXPECT_EQ(root->getStandardValueOfInputVariable(0), 0.0);
    EXPECT_EQ(root->getStandardValueOfInputVariable(3), 0.0);
    EXPECT_EQ(root->getInputVariable(3), nullptr);
    EXPECT_EQ(root->getInputVariables().size(), 2u);

    declare(*root->getDomains(), cTypeInVar(1), natural(8));
    // A value outside the variable's domain is refused and the old one stays. The 200 is accepted,
    // and the variable's current value changes with it.
    EXPECT_FALSE(root->setStandardValueOfInputVariable(1, 300));
    EXPECT_EQ(root->getStandardValueOfInputVariable(1), 0.0);
    EXPECT_TRUE(root->setStandardValueOfInputVariable(1, 200));
    EXPECT_EQ(root->getInputVariable(1)->getValue(), 200);
    EXPECT_FALSE(root->setStandardValueOfInputVariable(3, 1));

    // A variable still in use is not removed; those after it are gone.
    static_cast<cPoint*>(root->getQelElement('p', 1))
        ->getPosition()
        ->setVariable(1, root->getInputVariable(1));
    // Removal runs from the last variable to the first: variable 2 goes, then variable 1 is found
    // in use and stops it. The answer false therefore does not mean that nothing changed.
    EXPECT_FALSE(root->setNumberOfInputVariables(0));
    EXPECT_EQ(root->getNumberOfInputVariables(), 1u);
}

TEST(cRoot, SubRootsKeepTheirPlacesInBothLists) {
    RootPtr top(new cRoot(newPoint({0})));
    cRoot* pA = new cRoot(newPoint({1}));
    cRoot* pB = new cRoot(newPoint({2}));
    cRoot* pC = new cRoot(newPoint({3}));
    cRoot* pD = new cRoot(newPoint({4}));
    // Place 0 and place 1 both mean the front, and a place past the end means the back. The list
    // grows as 1, then 2 1, then 3 2 1, then 3 2 1 4.
    ASSERT_TRUE(top->addSubRootObject(1, pA, 0));
    ASSERT_TRUE(top->addSubRootObject(2, pB, 0));
    ASSERT_TRUE(top->addSubRootObject(3, pC, 1));
    ASSERT_TRUE(top->addSubRootObject(4, pD, 5));
    EXPECT_EQ(top->getAllSubRootObjectIdentifiers(), (Ids{3, 2, 1, 4}));
    const std::vector<cQelElement*> expected{pC, pB, pA, pD};
    for (unsigned int i = 0; i < expected.size(); ++i) {
        // The shift by 2 turns the index counted from 0 into a number counted from 1 and skips the
        // top root, which is 'r' number 1.
        EXPECT_EQ(top->getQelElement('r', i + 2), expected[i]) << i;
    }
    cRoot* pSame = new cRoot(newPoint({5}));
    RootPtr same(pSame);
    // Identifier 2 is already taken, so the root is refused and stays with its owner here. A null
    // root is refused as well.
    EXPECT_FALSE(top->addSubRootObject(2, pSame, 0));
    EXPECT_FALSE(top->addSubRootObject(9, nullptr, 0));
    // Identifier 1 stands at place 3. Places count from 1, so 0 is free to mean that the
    // identifier is not there.
    EXPECT_EQ(top->getSubRootObjectNumber(1), 3u);
    EXPECT_EQ(top->getSubRootObjectNumber(7), 0u);
    EXPECT_EQ(top->getSubRootObjectForIdentifier(4), pD);
    // The null is cast because make_pair would otherwise deduce a pair with another type than the
    // one returned.
    EXPECT_EQ(top->getSubRootObject(9), std::make_pair(0LL, static_cast<cRoot*>(nullptr)));

    ASSERT_TRUE(top->deleteSubRootObject(2, true));
    EXPECT_EQ(top->getAllSubRootObjectIdentifiers(), (Ids{3, 1, 4}));
    EXPECT_EQ(top->getNumberOfElements('r'), 4u);
    // The argument is a place and not an identifier: three sub-roots are left, so place 4 is empty
    // although identifier 4 still exists.
    EXPECT_FALSE(top->deleteSubRootObject(4));
}

TEST(cRoot, AccessibleRootsAreThoseAfterTheAskingOne) {
    RootPtr top(new cRoot(newPoint({0})));
    cRoot* pA = new cRoot(newPoint({1}));
    cRoot* pB = new cRoot(newPoint({2}));
    cRoot* pC = new cRoot(newPoint({3}));
    cRoot* pInA = new cRoot(newPoint({4}));
    // The sub-roots stand in the order 7, 2, 9, and 11 lies inside 7. The identifiers are not
    // sorted, so that a result by place can't be confused with one by size.
    ASSERT_TRUE(top->addSubRootObject(7, pA, 1));
    ASSERT_TRUE(top->addSubRootObject(2, pB, 2));
    ASSERT_TRUE(top->addSubRootObject(9, pC, 3));
    ASSERT_TRUE(pA->addSubRootObject(11, pInA, 1));

    EXPECT_EQ(top->getAccessibleRootObject(7), pA);
    EXPECT_EQ(pB->getAccessibleRootObject(9), pC);
    // Root 2 sees 9, which comes after it, but not 7, which comes before it.
    EXPECT_EQ(pB->getAccessibleRootObject(7), nullptr);
    EXPECT_EQ(pC->getAccessibleRootObject(2), nullptr);
    EXPECT_EQ(pA->getAccessibleRootObject(2), pB);
    // Found by the search down from the topmost root.
    EXPECT_EQ(pC->getRootObject(11), pInA);
    EXPECT_EQ(top->getRootObjectDown(11), pInA);
    // A nested root also reaches the roots that follow its superior, so the one inside 7 can see
    // 9.
    EXPECT_EQ(pInA->getAccessibleRootObject(9), pC);

    // The database is shared by the whole program, so its content is read here and appended to
    // each expected list instead of being assumed empty.
    const Ids databaseIds = top->getAllDatabaseObjectIdentifiers();
    // Identifier 11 is missing, since a root nested in a sub-root is not accessible from the top,
    // although the search down finds it.
    Ids expected{7, 2, 9};
    expected.insert(expected.end(), databaseIds.begin(), databaseIds.end());
    EXPECT_EQ(top->getAllAccessibleRootObjectIdentifiers(), expected);
    Ids fromB{9};
    fromB.insert(fromB.end(), databaseIds.begin(), databaseIds.end());
    EXPECT_EQ(pB->getAllAccessibleRootObjectIdentifiers(), fromB);
    // Each root is followed at once by those inside it, so 11 comes right after 7.
    Ids all{7, 11, 2, 9};
    all.insert(all.end(), databaseIds.begin(), databaseIds.end());
    EXPECT_EQ(pInA->getAllRootObjectIdentifiers(), all);
    EXPECT_EQ(top->getAllDownRootObjectIdentifiers(), (Ids{7, 11, 2, 9}));
}

TEST(cRoot, RootsNotInTheObjectAreLookedUpInTheDatabase) {
    // The path is static and holds for every root in the program. It must therefore be changed
    // again at the end of this test.
    ASSERT_TRUE(cRoot::setDatabasePath(std::string(QEL_TEST_DATA_DIR) + "/database/objects/"));
    EXPECT_EQ(cRoot::getDatabasePath(), std::string(QEL_TEST_DATA_DIR) + "/database/objects/");
    RootPtr top(new cRoot(newPoint({0})));
    cRoot* pSub = new cRoot(newPoint({1}), top.get());
    // The loaded root belongs to the database, so it is not given to an owning pointer here.
    cRoot* pLoaded = pSub->getAccessibleRootObject(5);
    ASSERT_NE(pLoaded, nullptr);
    EXPECT_EQ(pLoaded->getType(), 'r');
    // The database keeps what it loaded: the same root comes back.
    EXPECT_EQ(top->getRootObject(5), pLoaded);
    EXPECT_EQ(top->getAccessibleRootObject(6), nullptr);
    const Ids ids = top->getAllAccessibleRootObjectIdentifiers();
    EXPECT_NE(std::find(ids.begin(), ids.end(), 5), ids.end());
    // A new sub-root's identifier lies above the database's largest, 42.
    EXPECT_EQ(top->getSubRootObject(1), std::make_pair(43LL, pSub));
    // The identifiers found in the object itself come before those of the database.
    EXPECT_EQ(ids.front(), 43);
    // The other tests see an empty database again.
    qelTest::ScratchFolder empty("qelRootTest");
    EXPECT_TRUE(cRoot::setDatabasePath(empty.path() + "/"));
    EXPECT_TRUE(top->getAllDatabaseObjectIdentifiers().empty());
}

TEST(cRoot, DatabaseIdentifiersAreASet) {
    RootPtr root(new cRoot(newPoint({0})));
    root->addUsedDatabaseIdentifier(4);
    root->addUsedDatabaseIdentifier(4);
    root->addUsedDatabaseIdentifier(2);
    EXPECT_EQ(root->getUsedDatabaseIdentifiers(), (std::set<long long>{2, 4}));
    // The two additions of 4 made a single entry, so one deletion removes it and the second finds
    // nothing.
    EXPECT_TRUE(root->deleteUsedDatabaseIdentifier(4));
    EXPECT_FALSE(root->deleteUsedDatabaseIdentifier(4));
}

TEST(cRoot, ReplacedMainObjectIsLeftToTheCaller) {
    cPoint* pFirst = newPoint({1});
    RootPtr root(new cRoot(pFirst));
    RootPtr other(new cRoot(new cList(newPoint({2}), newPoint({3}))));
    cQelElement* pList = other->getQelElement('l', 1);
    // The list is still the main object of the other root. Setting it here also unhooks it there,
    // so that it never has two owners.
    ASSERT_TRUE(root->setMainQelObject(pList));
    // The replaced point is no longer reachable from the root and is not deleted by it, so the
    // test takes it over.
    ElementPtr first(pFirst);
    EXPECT_EQ(pFirst->getSuperiorQelElement(), nullptr);
    EXPECT_EQ(pList->getSuperiorQelElement(), root.get());
    EXPECT_FALSE(other->isValidQelElement());
    // The other root counts just itself. The four elements here are the root, the list and its two
    // points, and the object points are the list and each point in it.
    EXPECT_EQ(allElements(*other), 1u);
    EXPECT_EQ(allElements(*root), 4u);
    EXPECT_EQ(root->getNumberOfObjectPoints(), 3u);
}

TEST(cRoot, InsertingAtTheMainObjectMakesAList) {
    for (bool bBefore : {true, false}) {
        cPoint* pMain = newPoint({1});
        RootPtr root(new cRoot(pMain));
        cPoint* pNew = newPoint({2});
        // Position 0 means the main object as a whole. A root holds one main object, so the old
        // and the new one are put into a list that takes the place.
        ASSERT_TRUE(root->insertObjectInElement(pNew, 'u', 0, bBefore));
        cQelElement* pList = root->getQelElement('l', 1);
        ASSERT_NE(pList, nullptr);
        EXPECT_EQ(pList->getSuperiorQelElement(), root.get());
        // The flag decides the order in the new list: with true the inserted point comes before
        // the old main object.
        EXPECT_EQ(root->getQelElement('p', 1), bBefore ? pNew : pMain);
        EXPECT_EQ(allElements(*root), 4u);
        EXPECT_EQ(root->getNumberOfObjectPoints(), 3u);
    }
}

TEST(cRoot, OverwritingTheMainObject) {
    for (bool bDeleteOld : {true, false}) {
        cPoint* pMain = newPoint({1});
        RootPtr root(new cRoot(pMain));
        cPoint* pNew = newPoint({2});
        ASSERT_TRUE(root->overwriteObjectWithObject(pNew, 'u', 0, bDeleteOld));
        EXPECT_EQ(root->getQelElement('p', 1), pNew);
        EXPECT_EQ(allElements(*root), 2u);
        // With true the old point is already deleted and pMain must not be touched. With false it
        // comes back without a superior and the test deletes it.
        if (!bDeleteOld) {
            EXPECT_EQ(pMain->getSuperiorQelElement(), nullptr);
            delete pMain;
        }
    }
    // An empty main object's place takes the object at point 0.
    RootPtr empty(new cRoot());
    ASSERT_TRUE(empty->overwriteObjectWithObject(newPoint({3}), 'u', 0));
    EXPECT_TRUE(empty->isValidQelElement());
}

TEST(cRoot, CuttingConnectionsAndRemovingEntriesKeepTheViewsInLine) {
    RootPtr top(new cRoot(newPoint({0})));
    cRoot* pA = new cRoot(newPoint({1}));
    cRoot* pB = new cRoot(newPoint({2}));
    ASSERT_TRUE(top->addSubRootObject(4, pA, 1));
    ASSERT_TRUE(top->addSubRootObject(9, pB, 2));
    // A sub-root taken by another root leaves both lists.
    RootPtr other(new cRoot(newPoint({3})));
    // The sub-root is not taken out of top first. Adding it elsewhere must cut the old link, in
    // the sub-root list as well as in the element numbering.
    ASSERT_TRUE(other->addSubRootObject(1, pA, 1));
    EXPECT_EQ(top->getAllSubRootObjectIdentifiers(), Ids{9});
    EXPECT_EQ(top->getNumberOfElements('r'), 2u);
    // One object point for the main object and two for the remaining sub-root.
    EXPECT_EQ(top->getNumberOfObjectPoints(), 3u);

    // The main object taken away leaves its place empty.
    ElementPtr formerMain(other->getQelElement('p', 1));
    ASSERT_TRUE(other->setMainQelObject(top->getQelElement('p', 1)));
    EXPECT_FALSE(top->isValidQelElement());
    // The empty place of the main object does not shift the sub-roots: the remaining one is still
    // 'r' number 2. Its two object points are all that is left.
    EXPECT_EQ(top->getQelElement('r', 2), pB);
    EXPECT_EQ(top->getNumberOfObjectPoints(), 2u);
    EXPECT_TRUE(top->setMainQelObject(newPoint({5})));
    EXPECT_TRUE(top->isValidQelElement());
}

TEST(cRoot, SubRootsSeeNoVariablesOfTheRootAbove) {
    RootPtr top(new cRoot(newPoint({0})));
    ASSERT_TRUE(top->setNumberOfInputVariables(2));
    cRoot* pSub = new cRoot(newPoint({1}), top.get());
    ASSERT_TRUE(pSub->setNumberOfInputVariables(1));
    cQelElement* pMain = top->getQelElement('p', 1);
    // The second argument names the element below from which the question comes. For a sub-root
    // the two variables are hidden, for the main object they are visible.
    EXPECT_EQ(top->getDefinedVariablesInternal(ED_THIS_AND_ABOVE, pSub).size(), 0u);
    EXPECT_EQ(top->getDefinedVariablesInternal(ED_THIS_AND_ABOVE, pMain).size(), 2u);
    // The view downwards is not cut off: all counts the root's own two variables and the one of
    // the sub-root, and below counts just that one.
    EXPECT_EQ(top->getDefinedVariables(ED_ALL).size(), 3u);
    EXPECT_EQ(top->getDefinedVariables(ED_BELOW).size(), 1u);
    EXPECT_EQ(top->getDefinedVariables(ED_ABOVE).size(), 0u);
    EXPECT_TRUE(top->isDefinedVariable(pSub->getInputVariable(1), ED_ALL));
    EXPECT_FALSE(top->isDefinedVariable(pSub->getInputVariable(1), ED_THIS));
    EXPECT_FALSE(top->isDefinedVariableInternal(top->getInputVariable(1), ED_THIS_AND_ABOVE, pSub));
    EXPECT_TRUE(top->isDefinedVariableInternal(top->getInputVariable(1), ED_THIS_AND_ABOVE, pMain));
}

TEST(cRoot, SavedInputValuesComeBack) {
    RootPtr root(new cRoot(newPoint({0})));
    ASSERT_TRUE(root->setNumberOfInputVariables(2));
    root->getInputVariable(1)->setValue(3);
    root->getInputVariable(2)->setValue(4);
    // True saves the current values and false brings them back. The values are changed in between,
    // so that the check can't pass without a real restore.
    root->backupVariablesValues(true);
    root->getInputVariable(1)->setValue(30);
    root->getInputVariable(2)->setValue(40);
    root->backupVariablesValues(false);
    EXPECT_EQ(root->getInputVariable(1)->getValue(), 3);
    EXPECT_EQ(root->getInputVariable(2)->getValue(), 4);
    root->backupVariablesValues(false);  // nothing saved: nothing happens
}

}  // namespace
