// The domains a root generates for the values of its object, and that the
// object stored with them reads back the same.
#include <gtest/gtest.h>

#include <functional>
#include <iterator>
#include <list>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "elements/cList.h"
#include "elements/cRoot.h"
#include "kinds/cArea.h"
#include "tests/kinds/setMatrixTestSupport.h"
#include "values/cDomainInteger.h"
#include "values/cDomainNaturalNumberBit.h"
#include "values/cDomainSingle.h"
#include "values/cDomainVector.h"
#include "values/cDomainVectorOpenEnd.h"
#include "values/cTypeArea.h"
#include "values/cTypeQelMatrix.h"
#include "values/cTypeQelSet.h"
#include "values/cTypeUnderFunction.h"
#include "values/cVectorArea.h"

using namespace qel;
using namespace qelTest;

namespace {

using tDomain = std::unique_ptr<cDomain>;

// The bounds are unscaled integers and the scaling gives the step, so integer(1, 8, 0.5) holds
// 0.5, 1, 1.5 and so on up to 4.
tDomain integer(long long lMin, long long lMax, double dScaling = 1.0) {
    return tDomain(new cDomainInteger(lMin, lMax, dScaling));
}

// Takes pointers to the owners because a unique_ptr cannot be copied out of a braced list. The
// element domains stay with the caller, and the result must outlive them: areaDomain returns one
// after its locals are gone.
tDomain vectorOf(const std::vector<const tDomain*>& vecElements) {
    std::vector<cDomain*> vecDomains;
    for (const tDomain* pElement : vecElements) vecDomains.push_back(pElement->get());
    return tDomain(new cDomainVector(vecDomains));
}

// [counts, [lower bounds, upper bounds]]
tDomain areaDomain(long long lCountMin, long long lCountMax, long long lLowMin, long long lLowMax,
                   long long lUpMin, long long lUpMax) {
    // Counts are numbers of subareas in one area. areaDomain(1, 2, -3, 1, 3, 9) means one or two
    // subareas, lower bounds from -3 to 1 and upper bounds from 3 to 9.
    const tDomain count = integer(lCountMin, lCountMax);
    const tDomain lower = integer(lLowMin, lLowMax);
    const tDomain upper = integer(lUpMin, lUpMax);
    const tDomain subarea = vectorOf({&lower, &upper});
    return vectorOf({&count, &subarea});
}

// The variable numbers refer to what the function, area, set or matrix around the point defines.
// The evaluated positions therefore depend on the stored values, which lets the round trip notice
// a wrong one.
const std::string szPointOf1 =
    "<point><vector type=\"position\"><variable>1</variable></vector></point>";
const std::string szPointOf12 =
    "<point><vector type=\"position\"><variable>1</variable><variable>2</variable></vector>"
    "</point>";

// Declares no domains, so the value domains a test sees come from generation or from its own
// addDomain call.
std::string rootOf(const std::string& szMain) {
    return "<root><main_qel_object>" + szMain + "</main_qel_object></root>";
}

// Always defines variable 1, so functions next to each other in a list can use the same number.
std::string function(const std::string& szTree, const std::string& szSubobject) {
    return "<function define_variable=\"1\"><subfunction>" + szTree + "</subfunction>" +
           szSubobject + "</function>";
}

// Several subareas can be given as one joined string; their number is what the count domain has to
// hold.
std::string area(const std::string& szSubareas, const std::string& szSubobject) {
    return "<area define_variable=\"1\">" + szSubareas + szSubobject + "</area>";
}

// The bounds are passed as finished XML, so that each can be a value or a variable.
std::string subarea(const std::string& szLower, const std::string& szUpper) {
    return "<vector type=\"subarea\">" + szLower + szUpper + "</vector>";
}

std::string value(const std::string& szNumber) {
    return "<value>" + szNumber + "</value>";
}

const cDomain* valueDomain(cRoot& root, const cTypeElement& type) {
    return root.getValueDomains()->getDomainForElement(type);
}

// Equality of the domains decides. The XML of both is only there to make a failure readable.
void expectDomain(cRoot& root, const cTypeElement& type, const tDomain& expected) {
    const cDomain* pDomain = valueDomain(root, type);
    ASSERT_NE(pDomain, nullptr);
    std::ostringstream got;
    std::ostringstream wanted;
    pDomain->storeXml(got);
    expected->storeXml(wanted);
    EXPECT_TRUE(*pDomain == *expected) << got.str() << "\nexpected\n" << wanted.str();
}

// The element domain at the path of positions in the vector domain of the type.
void expectElement(cRoot& root, const cTypeElement& type, std::vector<unsigned int> vecPath,
                   const tDomain& expected) {
    // Walks down from the outer vector, counting positions from 1: the path {3, 1} takes its third
    // element and then the first element of that one.
    const cDomain* pDomain = valueDomain(root, type);
    for (unsigned int uiPosition : vecPath) {
        ASSERT_NE(pDomain, nullptr);
        // Must come before the cast, which is valid for vector domains alone. A failure leaves
        // this helper but not the test that called it.
        ASSERT_TRUE(pDomain->isVector());
        pDomain = static_cast<const cDomainVectorBasis*>(pDomain)->getElementDomain(uiPosition);
    }
    ASSERT_NE(pDomain, nullptr);
    EXPECT_TRUE(*pDomain == *expected);
}

// The scalar domain of the type holds the first values and not the others.
void expectHolds(cRoot& root, const cTypeElement& type, std::vector<double> vecHeld,
                 std::vector<double> vecNotHeld) {
    // For cases that name values on both sides of the border instead of the whole domain: holding
    // 3 and 7 but not 2 and 8 shows that the range is no wider than needed.
    const cDomain* pDomain = valueDomain(root, type);
    ASSERT_NE(pDomain, nullptr);
    // The cast below relies on this check.
    ASSERT_TRUE(pDomain->isScalar());
    const auto* pScalar = static_cast<const cDomainSingle*>(pDomain);
    for (double dValue : vecHeld) EXPECT_TRUE(pScalar->isElement(dValue)) << dValue;
    for (double dValue : vecNotHeld) EXPECT_FALSE(pScalar->isElement(dValue)) << dValue;
}

// The caller takes over the returned root, usually in an ObjectOwner. These checks do not stop the
// test, so the callers still assert that the pointer is not null.
cRoot* readRoot(const std::string& szText) {
    int iStatus = 0;
    cQelElement* pRead = readXmlObject(szText, iStatus);
    // A status above 0 is accepted here; only a negative one counts as a failure.
    EXPECT_GE(iStatus, 0);
    EXPECT_NE(pRead, nullptr);
    EXPECT_EQ(pRead != nullptr ? pRead->getType() : ' ', 'r');
    return static_cast<cRoot*>(pRead);
}

// Stored in the compressed form and read back with the same points, and
// equal where every value is one of the domains (an area bound such as -2.7
// is stored as the -3 the area walks from).
void expectCompressedRoundTrip(cRoot& root, bool bSameValues = true) {
    // Storing needs the domains to fit the values, so this is called after generateNeededDomains
    // and shows that what was generated really serves the writer and the reader.
    std::ostringstream out;
    ASSERT_TRUE(root.store(out));
    int iStatus = 0;
    ObjectOwner back(readBitObject(out.str(), iStatus));
    // Stricter than readRoot: reading back has to give exactly 0.
    EXPECT_EQ(iStatus, 0);
    ASSERT_NE(back.pObject, nullptr);
    if (bSameValues) {
        EXPECT_TRUE(back.pObject->equal(root));
    }
    // Checked in every case, also where the objects themselves may differ after storing.
    EXPECT_EQ(evaluatedPositions(*back.pObject), evaluatedPositions(root));
}

// One row of the table: a root in XML and the check of its domains. bSameValues comes last with a
// default, so only rows whose values change in storing have to name it.
struct tCase {
    const char* szName;
    std::string szObject;
    std::function<void(cRoot&)> checkDomains;
    bool bSameValues = true;
};

TEST(GeneratedDomainsTest, SmallestDomainsThatHoldTheValues) {
    const std::string szSet12 =
        "<defined_variables><variable>1</variable><variable>2</variable></defined_variables>";
    // The expected domains follow from the values alone. The first row holds 4, 0.5, 2.5 and 1.5:
    // the common step is 0.5, and 0.5 to 4 are the steps 1 to 8. In the row of two areas the lower
    // bounds 1 and -3 and the upper bounds 5, 3 and 9 give -3 to 1 and 3 to 9.
    const tCase cases[] = {
        {"constants of function trees, variables add nothing",
         rootOf(function(
             "<value>4</value>",
             "<list>" +
                 function("<add><value>0.5</value><variable>1</variable></add>", "<point/>") +
                 function("<mult><value>2.5</value><value>1.5</value></mult>", "<point/>") +
                 "</list>")),
         [](cRoot& root) { expectDomain(root, cTypeUnderFunction(), integer(1, 8, 0.5)); }},
        {"a comparison in the condition of an if element",
         rootOf("<if><condition><lo><value>3</value><value>7</value></lo></condition>"
                "<point/><background/></if>"),
         [](cRoot& root) {
             // The constants of a condition share the domain of the function constants, although
             // no function element is there.
             expectHolds(root, cTypeUnderFunction(), {3, 7}, {2, 8});
         }},
        {"an if under-function and its condition",
         rootOf(function("<if><not><gr><value>-4</value><value>2</value></gr></not>"
                         "<value>6</value><value>1</value></if>",
                         "<point/>")),
         [](cRoot& root) {
             // Constants of the condition and of both branches count together, so the range runs
             // from -4 to 6.
             expectHolds(root, cTypeUnderFunction(), {-4, 2, 6, 1}, {-5, 7});
         }},
        // The bounds count as the area walks them: -2.7 is -3.
        {"two areas, a variable bound left out",
         rootOf(area(subarea(value("1"), value("5")) + subarea(value("-2.7"), value("3")),
                     "<area define_variable=\"2\">" +
                         subarea("<variable>1</variable>", value("9")) + szPointOf12 + "</area>")),
         [](cRoot& root) { expectDomain(root, cTypeArea(), areaDomain(1, 2, -3, 1, 3, 9)); },
         false},
        {"sets with domain numbers 0 and 3 get a domain each",
         rootOf("<list><set domainNr=\"3\">" + szSet12 +
                "<values><vector type=\"set\"><value>1</value><value>4</value></vector>"
                "<vector type=\"set\"><value>2</value><value>7</value></vector></values>" +
                szPointOf12 + "</set><set>" + szSet12 +
                "<values><vector type=\"set\"><value>-1</value><value>0</value></vector>"
                "</values>" +
                szPointOf12 + "</set></list>"),
         [](cRoot& root) {
             // Element 1 holds the number of variables, 2 in both sets. Element 2 holds the number
             // of value vectors: 2 for the set with domain number 3, 1 for the other.
             expectElement(root, cTypeQelSet(3), {1}, integer(2, 2));
             expectElement(root, cTypeQelSet(3), {2}, integer(2, 2));
             expectElement(root, cTypeQelSet(0), {1}, integer(2, 2));
             expectElement(root, cTypeQelSet(0), {2}, integer(1, 1));
             const cDomains& domains = *root.getValueDomains();
             // One domain for each domain number. The type with number 0 comes first, although its
             // set is the second in the list.
             ASSERT_EQ(domains.getNumberOfDomains(), 2u);
             EXPECT_TRUE(domains.getType(1)->equal(cTypeQelSet(0)));
         }},
        {"a matrix of 2 dimensions and 3 vector elements",
         rootOf("<matrix dimensions=\"2\" domainNr=\"1\"><defined_variables><variable>1</variable>"
                "<variable>2</variable><variable>3</variable><variable>4</variable>"
                "<variable>5</variable></defined_variables><areas>"
                "<vector type=\"area\"><value>1</value><value>3</value></vector>"
                "<vector type=\"area\"><value>-2</value><value>0</value></vector></areas>"
                "<values><vector type=\"matrix\"><value>7</value><value>8</value>"
                "<value>9</value></vector></values>" +
                szPointOf12 + "</matrix>"),
         [](cRoot& root) {
             // Element 1 has to hold both sizes, 2 dimensions and 3 vector elements (5 variables
             // less the 2 dimensions). Element 2 is the number of value vectors.
             expectElement(root, cTypeQelMatrix(1), {1}, integer(2, 3));
             expectElement(root, cTypeQelMatrix(1), {2}, integer(1, 1));
             // Element 3 holds the bounds of the areas: the lower bounds 1 and -2 give -2 to 1,
             // the upper bounds 3 and 0 give 0 to 3.
             expectElement(root, cTypeQelMatrix(1), {3, 1}, integer(-2, 1));
             expectElement(root, cTypeQelMatrix(1), {3, 2}, integer(0, 3));
         }},
        // The writer needs an element domain for each of the matrix's vector
        // elements, also when it has no value vector.
        {"a matrix without value vectors",
         rootOf("<matrix dimensions=\"1\"><defined_variables><variable>1</variable>"
                "<variable>2</variable></defined_variables><areas><vector type=\"area\">"
                "<value>4</value><value>6</value></vector></areas>" +
                szPointOf12 + "</matrix>"),
         [](cRoot& root) {
             // One dimension and one vector element (2 variables less 1) give the range 1 to 1,
             // and no value vectors give 0 to 0.
             expectElement(root, cTypeQelMatrix(0), {1}, integer(1, 1));
             expectElement(root, cTypeQelMatrix(0), {2}, integer(0, 0));
         }},
        // A vector shorter than the variables is stored padded with 0.
        {"a set vector shorter than its variables",
         rootOf("<set>" + szSet12 +
                "<values><vector type=\"set\"><value>5</value></vector>"
                "<vector type=\"set\"><value>6</value><value>9</value></vector></values>" +
                szPointOf12 + "</set>"),
         [](cRoot& root) { expectElement(root, cTypeQelSet(0), {1}, integer(2, 2)); }, false},
        {"only points and properties: no domain", rootOf("<list><point/><point/></list>"),
         [](cRoot& root) { EXPECT_EQ(root.getValueDomains()->getNumberOfDomains(), 0u); }},
    };
    for (const tCase& testCase : cases) {
        SCOPED_TRACE(testCase.szName);
        ObjectOwner owner(readRoot(testCase.szObject));
        ASSERT_NE(owner.pObject, nullptr);
        cRoot& root = *static_cast<cRoot*>(owner.pObject);
        // With false a domain in force may stay. These roots declare none, so whatever the check
        // finds was generated from the values.
        root.generateNeededDomains(false);
        testCase.checkDomains(root);
        expectCompressedRoundTrip(root, testCase.bSameValues);
    }
}

// A count domain whose values hold the count but whose unscaled numbers do
// not: the writer writes counts unscaled, so it is replaced.
TEST(GeneratedDomainsTest, CountsMustBeUnscaledElements) {
    // The area starts with one subarea and the loop adds five, which makes a count of 6.
    cArea* pArea = new cArea(cVectorArea(1LL, 1LL), new cPoint());
    for (long long lBound = 2; lBound <= 6; ++lBound) {
        ASSERT_TRUE(pArea->addSubarea(cVectorArea(lBound, lBound)));
    }
    ObjectOwner owner(new cRoot(pArea));
    cRoot& root = *static_cast<cRoot*>(owner.pObject);
    // Its values are 0, 2, 4, 6 and 8, so 6 is among them, but as the unscaled number 3. The
    // unscaled 6 lies above the upper bound of 4.
    const tDomain count = integer(0, 4, 2.0);
    const tDomain bounds = integer(0, 10);
    const tDomain subarea = vectorOf({&bounds, &bounds});
    // The vector passed here is a temporary that is gone after this statement.
    root.getValueDomains()->addDomain(cTypeArea(), *vectorOf({&count, &subarea}));
    root.generateNeededDomains(false);
    // The whole vector is made anew, not just the count: the bounds shrink from 0 to 10 to the 1
    // to 6 in use, although the old range held them.
    expectDomain(root, cTypeArea(), areaDomain(6, 6, 1, 6, 1, 6));
    expectCompressedRoundTrip(root);
}

// A domain in force stays where it holds every value, and is made anew from
// all the values where one is missing, also when that one comes last.
TEST(GeneratedDomainsTest, DomainInForceStaysOnlyWhereItHoldsEveryValue) {
    // The 4.5 stands last on purpose. A whole-number domain holds 2 and 6 and fails only there,
    // and the new domain must still cover the earlier values: 4 to 12 in steps of 0.5 is 2 to 6.
    const std::string szConstants =
        rootOf("<list>" + function("<add><value>2</value><value>6</value></add>", "<point/>") +
               function("<value>4.5</value>", "<point/>") + "</list>");
    // The lower bounds are 2 and 12, the upper bounds 5 and 20. A range of -10 to 10 for the lower
    // bounds holds the first and misses the second.
    const std::string szAreas = rootOf(
        area(subarea(value("2"), value("5")) + subarea(value("12"), value("20")), "<point/>"));
    struct tInForceCase {
        const char* szName;
        std::string szObject;
        // Only a reference, so the type objects have to outlive the table; they are declared
        // before it for that reason.
        const cTypeElement& type;
        // Shared, because the rows are copied out of the braced list into the vector, which a
        // unique_ptr would not allow.
        std::shared_ptr<const cDomain> inForce;
        std::function<void(cRoot&)> checkDomains;
    };
    const cTypeUnderFunction constants;
    const cTypeArea areas;
    const std::vector<tInForceCase> cases{
        {"constants held", szConstants, constants, integer(0, 20, 0.5),
         [](cRoot& root) { expectDomain(root, cTypeUnderFunction(), integer(0, 20, 0.5)); }},
        {"the last constant not held", szConstants, constants, integer(0, 10),
         [](cRoot& root) { expectDomain(root, cTypeUnderFunction(), integer(4, 12, 0.5)); }},
        {"area values held", szAreas, areas, areaDomain(0, 8, -20, 20, 0, 30),
         [](cRoot& root) { expectDomain(root, cTypeArea(), areaDomain(0, 8, -20, 20, 0, 30)); }},
        {"the last lower bound not held", szAreas, areas, areaDomain(0, 8, -10, 10, 0, 30),
         [](cRoot& root) { expectDomain(root, cTypeArea(), areaDomain(2, 2, 2, 12, 5, 20)); }},
    };
    for (const tInForceCase& testCase : cases) {
        SCOPED_TRACE(testCase.szName);
        ObjectOwner owner(readRoot(testCase.szObject));
        ASSERT_NE(owner.pObject, nullptr);
        cRoot& root = *static_cast<cRoot*>(owner.pObject);
        // Has to come before the generation: this is the domain in force that it keeps or
        // replaces.
        root.getValueDomains()->addDomain(testCase.type, *testCase.inForce);
        root.generateNeededDomains(false);
        testCase.checkDomains(root);
        expectCompressedRoundTrip(root);
    }
}

// Gives all value domains as one text, so that two generations can be compared as a whole.
std::string domainsXml(cRoot& root) {
    std::ostringstream out;
    EXPECT_TRUE(root.getValueDomains()->storeXml(out, "value_domains"));
    return out.str();
}

// Taking an element away leaves values the generated domains hold: a new
// generation keeps them, whichever element held the smallest or largest
// value (a constant on a step of 0.5, one of mantissa and exponent, an
// area's count and bounds).
TEST(GeneratedDomainsTest, DomainsStayWhenElementsAreTakenAway) {
    // The extremes are spread over the elements: -7 and 37.25 are the ends of the constants, while
    // the third element has the lowest and highest area bounds, -4 and 30, and the only count of
    // 2.
    const std::vector<std::string> vecElements{
        function("<add><value>0.5</value><value>-7</value></add>", "<point/>"),
        function("<mult><value>0.1</value><value>37.25</value></mult>", "<point/>"),
        area(subarea(value("-4"), value("9")) + subarea(value("12"), value("30")), "<point/>"),
        area(subarea(value("3"), value("5")), function("<value>1e-3</value>", szPointOf12)),
    };
    std::string szList;
    for (const std::string& szElement : vecElements) szList += szElement;
    for (unsigned int uiTaken = 1; uiTaken <= vecElements.size(); ++uiTaken) {
        SCOPED_TRACE(uiTaken);
        // Read anew in each turn, since the removal below changes the object.
        ObjectOwner owner(readRoot(rootOf("<list>" + szList + "</list>")));
        ASSERT_NE(owner.pObject, nullptr);
        cRoot& root = *static_cast<cRoot*>(owner.pObject);
        root.generateNeededDomains(false);
        // Taken while all elements are still there; this is the text the later generation has to
        // reproduce.
        const std::string szGenerated = domainsXml(root);
        auto* pList = static_cast<cList*>(root.getQelElement('l', 1, false));
        ASSERT_NE(pList, nullptr);
        const std::list<cQelElement*> liElements = pList->getUnderobjects(1, 0);
        // The list names the entries on the way down to the element, so the last one is the
        // element's own object point, the one to remove.
        const std::list<unsigned int> liPoints =
            root.getObjectPointsForElement(*std::next(liElements.begin(), uiTaken - 1), true);
        ASSERT_FALSE(liPoints.empty());
        ASSERT_TRUE(root.removeObject(liPoints.back(), true, true));
        root.generateNeededDomains(false);
        // Smaller domains would do for what is left, but those in force still hold every value and
        // therefore stay. Without the third element, for instance, the upper bound 30 is no longer
        // used and yet remains in the domain.
        EXPECT_EQ(domainsXml(root), szGenerated);
        expectCompressedRoundTrip(root, false);
    }
}

// Even when new domains are asked for, a root without a main object gets none, and neither does
// the root below it, although that one has an area with values.
TEST(GeneratedDomainsTest, RootWithoutMainObjectGetsNothing) {
    ObjectOwner owner(new cRoot());
    cRoot& root = *static_cast<cRoot*>(owner.pObject);
    // Entered below the outer root by its constructor, so the owner of that root deletes it as
    // well.
    cRoot* pSub = new cRoot(new cArea(cVectorArea(1LL, 5LL), new cPoint()), &root);
    root.generateNeededDomains(true);
    EXPECT_EQ(root.getValueDomains()->getNumberOfDomains(), 0u);
    EXPECT_EQ(pSub->getValueDomains()->getNumberOfDomains(), 0u);
}

TEST(GeneratedDomainsTest, SubRootKeepsTheDomainInForceThatHoldsItsValues) {
    // Runs the same object through both modes: keeping domains that fit, and always making new
    // ones.
    for (const bool bAlwaysNew : {false, true}) {
        SCOPED_TRACE(bAlwaysNew);
        ObjectOwner owner(new cRoot(new cArea(cVectorArea(0LL, 20LL), new cPoint())));
        cRoot& root = *static_cast<cRoot*>(owner.pObject);
        // Wide enough for both areas: 0 and 20 of the outer root, 2 and 5 of the sub-root.
        root.getValueDomains()->addDomain(cTypeArea(), *areaDomain(0, 8, -10, 10, -10, 30));
        cRoot* pSub = new cRoot(new cArea(cVectorArea(2LL, 5LL), new cPoint()), &root);
        // One call on the outer root also deals with the sub-root.
        root.generateNeededDomains(bAlwaysNew);
        // The root's own area is held as well: it stays, or is made anew.
        expectDomain(
            root, cTypeArea(),
            bAlwaysNew ? areaDomain(1, 1, 0, 0, 20, 20) : areaDomain(0, 8, -10, 10, -10, 30));
        // When the outer domain stays, the sub-root can use it and gets none of its own. When
        // everything is made anew, the outer domain shrinks to 0 and 20 and no longer holds 2 and
        // 5, so the sub-root has one itself.
        EXPECT_EQ(pSub->getValueDomains()->getNumberOfDomains(), bAlwaysNew ? 1u : 0u);
        expectCompressedRoundTrip(root);
    }
}

}  // namespace
