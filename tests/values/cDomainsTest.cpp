// The domain element and the domain list: building, look-up with reference
// resolution, equality and both stored forms.
#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "tests/values/valueTestSupport.h"
#include "values/cDomain.h"
#include "values/cDomainElement.h"
#include "values/cDomainNaturalNumberBit.h"
#include "values/cDomainReference.h"
#include "values/cDomainVector.h"
#include "values/cDomainVectorBasis.h"
#include "values/cDomains.h"
#include "values/cReadBits.h"
#include "values/cTypeComments.h"
#include "values/cTypeDimension.h"
#include "values/cTypeExtSubobject.h"
#include "values/cTypeInVar.h"
#include "values/cTypeProperty.h"
#include "values/cTypeVariable.h"

namespace qel {
namespace {

using namespace qelTest;
using Path = std::vector<unsigned int>;

// In a table of statuses: any negative status.
constexpr int kAnyNegative = -100;

// The const_cast only serves the constructor, which takes non-const pointers, so callers can pass
// their const locals. vecCopies holds the given pointers themselves, not copied domains, and the
// same pointer may stand in it more than once.
cDomainVector vectorOf(const std::vector<const cDomain*>& vecElements) {
    std::vector<cDomain*> vecCopies;
    for (const cDomain* pElement : vecElements) vecCopies.push_back(const_cast<cDomain*>(pElement));
    return cDomainVector(vecCopies);
}

// Wraps a mapping of directions. The XML test below shows how to read it: {1, 2} is written as
// dimension 1 horizontal and dimension 2 vertical, so {2, 1} has the same size but other
// directions.
cTypeDimension dimension(std::vector<unsigned int> vecMapping) {
    return cTypeDimension(std::move(vecMapping));
}

// A small list of every sort of entry: positions with a vector domain, a
// colour property, variable numbers, and comments that refer to the variables.
cDomains smallList() {
    // The order of the calls matters: tests rely on entry 1 being the dimensions, 2 the property,
    // 3 the variable and 4 the comments.
    cDomains domains;
    const cDomainNaturalNumberBit nat12(12), nat10(10), nat5(5), nat6(6), nat7(7);
    domains.addDomain(dimension({1, 2}), vectorOf({&nat12, &nat10}));
    domains.addDomain(cTypeProperty(1, 2), vectorOf({&nat5, &nat6, &nat5}));
    domains.addDomain(cTypeVariable(), nat7);
    // Held as a reference, this entry resolves through entry 3 to the 7 bit domain. The equality
    // test depends on that.
    domains.addDomain(cTypeComments(), cDomainReference(cTypeVariable()));
    return domains;
}

// Domain element

TEST(DomainElementTest, ConstructionKeepsCompatibleDomainsAndReplacesOthers) {
    const cTypeVariable variable;
    cDomainNaturalNumberBit nat8(8);
    cDomainVector vector = vectorOf({&nat8});
    cDomainReference reference{cTypeComments()};
    // The caller owns what getStandardDomain returns, hence the unique_ptr.
    const std::unique_ptr<cDomain> pStandard(variable.getStandardDomain());

    // pExpected is compared by value. bSameObject is checked by address and concerns only the
    // pointer form, because the reference form is expected to hold another object in every case.
    struct Case {
        const char* szName;
        cDomain* pGiven;
        bool bSameObject;  // pointer form: the given object is referred to
        const cDomain* pExpected;
    };
    const std::vector<Case> cases = {
        {"compatible", &nat8, true, &nat8},
        {"reference always compatible", &reference, true, &reference},
        {"incompatible vector", &vector, false, pStandard.get()},
        {"null", nullptr, false, pStandard.get()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.szName);
        const cDomainElement byPointer(variable, c.pGiven);
        // For null the comparison is false as well, since a standard domain has to take the place
        // of the missing one.
        EXPECT_EQ(byPointer.getDomain() == c.pGiven, c.bSameObject);
        EXPECT_TRUE(*byPointer.getDomain() == *c.pExpected);
        // The element keeps its own copy of the type: another address, equal content.
        EXPECT_NE(byPointer.getElementType(), &variable);
        EXPECT_TRUE(*byPointer.getElementType() == variable);
        // The reference form cannot be tried with null, as *c.pGiven would dereference it.
        if (c.pGiven == nullptr) continue;
        const cDomainElement byReference(variable, *c.pGiven);
        EXPECT_NE(byReference.getDomain(), c.pGiven);
        EXPECT_TRUE(*byReference.getDomain() == *c.pExpected);
    }
}

TEST(DomainElementTest, CopiesCloneOwnedDomainsAndShareReferredOnes) {
    // Declared before the elements so that it outlives them: the pointer form does not take the
    // domain over, and neither do copies of such an element.
    cDomainNaturalNumberBit nat8(8);
    // The overload decides about ownership: &nat8 makes an element that refers to the caller's
    // object, nat8 one that owns a clone.
    const cDomainElement referring(cTypeVariable(), &nat8);
    const cDomainElement owning(cTypeVariable(), nat8);

    const cDomainElement referringCopy(referring);
    EXPECT_EQ(referringCopy.getDomain(), &nat8);
    const cDomainElement owningCopy(owning);
    EXPECT_NE(owningCopy.getDomain(), owning.getDomain());
    EXPECT_TRUE(*owningCopy.getDomain() == nat8);
    EXPECT_NE(owningCopy.getElementType(), owning.getElementType());

    // Starts with another type and a standard domain, so the assignment below has to replace the
    // type as well as the domain.
    cDomainElement assigned(cTypeComments(), nullptr);
    assigned = owning;
    EXPECT_NE(assigned.getDomain(), owning.getDomain());
    // 10 is the number getType gives for a cTypeVariable. The other tests use it in the same way
    // to recognise the variable entry.
    EXPECT_EQ(assigned.getElementType()->getType(), 10u);
    // Goes from an owned domain to a referred one: the address must now be that of nat8, not that
    // of another clone.
    assigned = referring;
    EXPECT_EQ(assigned.getDomain(), &nat8);
    // Self-assignment must not drop the domain or turn the referred one into a clone.
    assigned = assigned;
    EXPECT_EQ(assigned.getDomain(), &nat8);
}

TEST(DomainElementTest, SetDomainRefusesIncompatibleDomainsAndSurvivesItsOwn) {
    cDomainNaturalNumberBit nat8(8), nat4(4);
    cDomainVector vector = vectorOf({&nat8});
    cDomainElement element(cTypeVariable(), nat8);
    // Kept to show that a refused call leaves the very same object in place, not just an equal
    // one.
    cDomain* pOld = element.getDomain();

    // A vector does not fit a variable type. Unlike the constructor, which falls back to the
    // standard domain, setDomain reports false and changes nothing.
    EXPECT_FALSE(element.setDomain(&vector));
    EXPECT_FALSE(element.setDomain(static_cast<const cDomain&>(vector)));
    EXPECT_FALSE(element.setDomain(static_cast<cDomain*>(nullptr)));
    EXPECT_EQ(element.getDomain(), pOld);

    // The element's own domain given back in either form.
    EXPECT_TRUE(element.setDomain(*element.getDomain()));
    // Only the value is checked, because the element may hold a new clone after the call. What
    // matters is that the old domain is not destroyed before it has been copied.
    EXPECT_TRUE(*element.getDomain() == nat8);
    EXPECT_TRUE(element.setDomain(element.getDomain()));
    EXPECT_TRUE(*element.getDomain() == nat8);

    // Switches from an owned domain to a referred one, and the reference form below switches back
    // to an owned clone.
    EXPECT_TRUE(element.setDomain(&nat4));
    EXPECT_EQ(element.getDomain(), &nat4);
    EXPECT_TRUE(element.setDomain(static_cast<const cDomain&>(nat8)));
    EXPECT_NE(element.getDomain(), &nat8);
    EXPECT_TRUE(*element.getDomain() == nat8);
}

TEST(DomainElementTest, SetDomainCopiesADomainInsideTheOldOne) {
    const cDomainNaturalNumberBit nat4(4), nat8(8), nat16(16);
    const cDomainVector inner = vectorOf({&nat8, &nat4});
    cDomainElement element(dimension({1, 2}), vectorOf({&inner, &nat16}));
    // Element 1 of the owned vector, that is the vector of 8 and 4 bits. It lives only as long as
    // the outer vector that holds it.
    cDomain* pInner = dynamic_cast<cDomainVectorBasis&>(*element.getDomain()).getElementDomain(1);
    // The pointer form normally just refers to its argument. Here that would leave a dangling
    // pointer once the outer vector is released, so the element has to copy the inner domain
    // first. After this call pInner may be compared as an address but not dereferenced.
    ASSERT_TRUE(element.setDomain(pInner));
    // The old vector is gone: the element owns a copy of its first element.
    EXPECT_NE(element.getDomain(), pInner);
    EXPECT_TRUE(*element.getDomain() == inner);
    // keepsAlive tells whether a domain lives through this element: true for the owned copy here,
    // false below for a vector that belongs to the caller.
    EXPECT_TRUE(element.keepsAlive(*element.getDomain()));

    // A domain of the caller is still only referred to.
    cDomainVector callers = vectorOf({&nat16, &nat16});
    ASSERT_TRUE(element.setDomain(&callers));
    EXPECT_EQ(element.getDomain(), &callers);
    EXPECT_FALSE(element.keepsAlive(callers));
}

// Building the list

TEST(DomainsTest, DimensionOfOtherDirectionsMovesTheEntryToTheEnd) {
    const cDomainNaturalNumberBit nat8(8), nat9(9), nat16(16);
    cDomains domains;
    // addDomain returns the number of the entry, counted from 1.
    EXPECT_EQ(domains.addDomain(dimension({1, 2}), vectorOf({&nat8, &nat8})), 1u);
    EXPECT_EQ(domains.addDomain(cTypeVariable(), nat8), 2u);

    // The same directions: the entry keeps its place and takes the domain.
    EXPECT_EQ(domains.addDomain(dimension({1, 2}), vectorOf({&nat9, &nat9})), 1u);
    EXPECT_TRUE(*domains.getDirectDomain(1) == vectorOf({&nat9, &nat9}));

    // The old dimension entry goes and the new one is appended. The variable entry therefore moves
    // from 2 to 1, the dimensions get number 2 and the count stays 2.
    EXPECT_EQ(domains.addDomain(dimension({2, 1}), vectorOf({&nat16, &nat16})), 2u);
    ASSERT_EQ(domains.getNumberOfDomains(), 2u);
    EXPECT_EQ(domains.getType(1)->getType(), 10u);
    EXPECT_TRUE(*domains.getType(2) == dimension({2, 1}));
    EXPECT_TRUE(*domains.getDirectDomain(2) == vectorOf({&nat16, &nat16}));
}

TEST(DomainsTest, AddingTwiceForOneTypeKeepsOneEntryWithTheSecondDomain) {
    const cDomainNaturalNumberBit nat8(8), nat6(6);
    cDomains domains;
    EXPECT_EQ(domains.addDomain(cTypeVariable(), nat8), 1u);
    // The second call finds the entry by its type and replaces the domain, so the number is 1
    // again.
    EXPECT_EQ(domains.addDomain(cTypeVariable(), nat6), 1u);
    ASSERT_EQ(domains.getNumberOfDomains(), 1u);
    EXPECT_TRUE(*domains.getDirectDomain(1) == nat6);

    // An incompatible domain is refused; the entry keeps its domain.
    EXPECT_EQ(domains.addDomain(cTypeVariable(), vectorOf({&nat8})), 1u);
    EXPECT_TRUE(*domains.getDirectDomain(1) == nat6);

    // The pointer form refers to the caller's domain.
    cDomainNaturalNumberBit nat5(5);
    EXPECT_EQ(domains.addDomain(cTypeVariable(), &nat5), 1u);
    // Compared by address: after the pointer form nat5 must outlive the entry's use of it.
    EXPECT_EQ(domains.getDirectDomain(1), &nat5);
    // Drops the reference to nat5 in favour of the type's standard domain of 8 bits. The entry
    // keeps its number.
    EXPECT_EQ(domains.setStandardDomain(cTypeVariable()), 1u);
    EXPECT_TRUE(*domains.getDirectDomain(1) == cDomainNaturalNumberBit(8));
}

TEST(DomainsTest, ReplacingAnEntryWithItsOwnDomainKeepsTheDomain) {
    const cDomainNaturalNumberBit nat8(8);
    // Both forms of addDomain face the same danger: the argument belongs to the entry that the
    // call is about to replace.
    for (bool bPointerForm : {false, true}) {
        SCOPED_TRACE(bPointerForm);
        cDomains domains;
        domains.addDomain(dimension({1, 2}), vectorOf({&nat8, &nat8}));
        // Owned by entry 1. The other directions used below remove that entry, so the domain must
        // be copied before the removal.
        cDomain* pOwn = domains.getDirectDomain(1);
        if (bPointerForm) {
            domains.addDomain(dimension({2, 1}), pOwn);
        } else {
            domains.addDomain(dimension({2, 1}), *pOwn);
        }
        // One entry, not two: the new directions replaced the old ones although the domain came
        // from the old entry.
        ASSERT_EQ(domains.getNumberOfDomains(), 1u);
        EXPECT_TRUE(*domains.getDirectDomain(1) == vectorOf({&nat8, &nat8}));
        EXPECT_TRUE(*domains.getType(1) == dimension({2, 1}));
    }
}

TEST(DomainsTest, PointerIntoTheReplacedDomainIsCopiedFirst) {
    // What getDomain hands out for a reference with an index path: an element
    // domain inside another entry's vector, given back for that entry.
    const cDomainNaturalNumberBit nat4(4), nat8(8), nat16(16);
    const cDomainVector inner = vectorOf({&nat8, &nat4});
    // {1, 2} replaces the domain in place, while {2, 1} removes the entry and appends a new one.
    // The inner domain has to survive on both ways.
    for (const cTypeDimension& replacing : {dimension({1, 2}), dimension({2, 1})}) {
        SCOPED_TRACE(replacing.getDimensionMapping(1));
        cDomains domains;
        domains.addDomain(dimension({1, 2}), vectorOf({&inner, &nat16}));
        domains.addDomain(cTypeVariable(), nat8);
        // Path{1} leads into the vector of the dimension entry, so this third entry resolves to
        // its first element, the inner vector.
        domains.addDomain(cTypeExtSubobject(1), cDomainReference(dimension({1, 2}), Path{1}));
        // Points into the vector held by entry 1, not to a copy, so it dangles as soon as that
        // vector is released.
        cDomain* pInner = domains.getDomain(3);
        ASSERT_TRUE(*pInner == inner);

        // The same directions keep the entry in place, others move it to the end.
        const unsigned int uiNumber = domains.addDomain(replacing, pInner);
        // The list is dimensions, variable, subobject. With {2, 1} the dimensions leave place 1
        // and are appended behind the two others, which gives 3.
        EXPECT_EQ(uiNumber, replacing == dimension({1, 2}) ? 1u : 3u);
        ASSERT_EQ(domains.getNumberOfDomains(), 3u);
        // The entry now holds the former inner vector of 8 and 4 bits directly. Path{1} of the
        // subobject's reference therefore reaches the 8 bit domain next.
        EXPECT_TRUE(*domains.getDirectDomain(uiNumber) == inner);
        EXPECT_TRUE(*domains.getType(uiNumber) == replacing);
        // The reference now ends at the copy's first element.
        EXPECT_TRUE(*domains.getDomainForElement(cTypeExtSubobject(1)) == nat8);
    }
}

TEST(DomainsTest, LookUpsByKeyAndNumberFollowEveryChange) {
    // Many keys of one kind, then deletions, moves and copies: every look-up
    // by type and by number must give the entry a walk of the list gives.
    cDomains domains;
    const cDomainNaturalNumberBit nat8(8);
    for (unsigned int uiNumber = 0; uiNumber < 200; ++uiNumber) {
        // Number n becomes entry n + 1. The bit counts differ between neighbours, so a look-up
        // that is off by one shows up in the domain as well.
        EXPECT_EQ(domains.addDomain(cTypeInVar(uiNumber), cDomainNaturalNumberBit(uiNumber % 60)),
                  uiNumber + 1);
    }
    domains.addDomain(dimension({1, 2}), vectorOf({&nat8, &nat8}));
    domains.addDomain(cTypeProperty(1, 2), vectorOf({&nat8, &nat8, &nat8}));
    // Removes entry 11. The entries behind it move up by one, and so must whatever the look-up by
    // type relies on. The second deletion has to find nothing.
    EXPECT_TRUE(domains.deleteDomain(cTypeInVar(10)));
    EXPECT_FALSE(domains.deleteDomain(cTypeInVar(10)));
    // Removes cTypeInVar(0), the first entry, so every number shifts once more.
    EXPECT_TRUE(domains.deleteDomain(1u));
    // cTypeInVar(50) began as entry 51, and two entries before it have been deleted, which makes
    // it 49.
    EXPECT_EQ(domains.addDomain(cTypeInVar(50), nat8), 49u);  // set in place
    // The dimensions stood at 199 and the property at 200. The move swaps them, and the count
    // stays 200.
    EXPECT_EQ(domains.addDomain(dimension({2, 1}), vectorOf({&nat8, &nat8})), 200u);  // moved
    EXPECT_EQ(domains.addDomain(cTypeInVar(10), nat8), 201u);  // appended again

    const cDomains copy(domains);
    cDomains assigned;
    // An entry from before the assignment must not remain in the list or in its look-up.
    assigned.addDomain(cTypeInVar(3), nat8);
    assigned = domains;
    for (const cDomains* pList : std::vector<const cDomains*>{&domains, &copy, &assigned}) {
        ASSERT_EQ(pList->getNumberOfDomains(), 201u);
        for (unsigned int uiEntry = 1; uiEntry <= pList->getNumberOfDomains(); ++uiEntry) {
            const cTypeElement* pType = pList->getType(uiEntry);
            ASSERT_NE(pType, nullptr);
            // Compares addresses: the look-up by type must reach the very object that the entry
            // holds, not an equal domain of another entry.
            EXPECT_EQ(pList->getDirectDomainForElement(*pType), pList->getDirectDomain(uiEntry))
                << uiEntry;
        }
        EXPECT_EQ(pList->getDirectDomainForElement(cTypeInVar(0)), nullptr);
        EXPECT_TRUE(*pList->getType(199) == cTypeProperty(1, 2));
        EXPECT_TRUE(*pList->getType(200) == dimension({2, 1}));
        EXPECT_TRUE(*pList->getDirectDomain(49) == nat8);
        // cTypeInVar(49) was entry 50 and is now 48. It still has its first domain, as 49 % 60 is
        // 49.
        EXPECT_TRUE(*pList->getDirectDomain(48) == cDomainNaturalNumberBit(49));
    }
    EXPECT_TRUE(copy == domains);
}

TEST(DomainsTest, DeleteAndLookUpByNumberStayWithinTheList) {
    cDomains domains = smallList();
    // Entries count from 1, so 0 and 5 are the nearest numbers outside a list of four.
    EXPECT_EQ(domains.getType(0), nullptr);
    EXPECT_EQ(domains.getType(5), nullptr);
    EXPECT_EQ(domains.getDirectDomain(0), nullptr);
    EXPECT_EQ(domains.getDomain(5), nullptr);
    // Looking up a type without an entry gives null. Only a reference that leads to such a type is
    // answered with a standard domain.
    EXPECT_EQ(domains.getDomainForElement(cTypeInVar(1)), nullptr);
    EXPECT_FALSE(domains.deleteDomain(0u));
    EXPECT_FALSE(domains.deleteDomain(5u));
    EXPECT_FALSE(domains.deleteDomain(cTypeInVar(1)));

    EXPECT_TRUE(domains.deleteDomain(2u));
    EXPECT_EQ(domains.getNumberOfDomains(), 3u);
    // With the property gone the variable moves from 3 to 2.
    EXPECT_EQ(domains.getType(2)->getType(), 10u);
    // Any dimension type keys the dimension entry.
    EXPECT_TRUE(domains.deleteDomain(dimension({3})));
    EXPECT_EQ(domains.getNumberOfDomains(), 2u);
    EXPECT_EQ(domains.getType(1)->getType(), 10u);
}

// Reference resolution

TEST(DomainsTest, ReferenceToATypeWithoutEntryGivesTheCachedStandardDomain) {
    cDomains domains;
    // cTypeInVar(3) has no entry here. The fallback then depends on the type of the entry that
    // holds the reference: 8 bits for the variable, not the 16 of the referenced type.
    domains.addDomain(cTypeVariable(), cDomainReference(cTypeInVar(3)));
    cDomain* pFirst = domains.getDomain(1);
    ASSERT_NE(pFirst, nullptr);
    EXPECT_TRUE(*pFirst == cDomainNaturalNumberBit(8));  // the variable type's standard
    // The same address shows that the list keeps the standard domain it made and does not create
    // one per call.
    EXPECT_EQ(domains.getDomainForElement(cTypeVariable()), pFirst);
    EXPECT_EQ(domains.getDomain(1), pFirst);
    // Resolving must not overwrite the entry: it still holds the reference, so an entry added
    // later for the referenced type can take effect.
    EXPECT_TRUE(domains.getDirectDomain(1)->isReference());

    // Without the entry's type the referenced type's standard domain is used.
    cDomainReference reference(cTypeInVar(3));
    cDomain* pReferenced = domains.getDomainForReferenceDomain(&reference, nullptr);
    ASSERT_NE(pReferenced, nullptr);
    EXPECT_TRUE(*pReferenced == cDomainNaturalNumberBit(16));
    EXPECT_EQ(domains.getDomainForReferenceDomain(&reference, nullptr), pReferenced);

    cTypeComments comments;
    // With neither a reference nor a type there is nothing to take a standard domain from. With a
    // type alone, its own standard domain is given.
    EXPECT_EQ(domains.getDomainForReferenceDomain(nullptr, nullptr), nullptr);
    cDomain* pCommentsStandard = domains.getDomainForReferenceDomain(nullptr, &comments);
    EXPECT_TRUE(*pCommentsStandard == cDomainNaturalNumberBit(8));
    EXPECT_EQ(domains.getDomainForReferenceDomain(nullptr, &comments), pCommentsStandard);

    // Dimension types of other sizes share a key but not a standard domain.
    cTypeDimension twoDimensions(2), threeDimensions(3);
    cDomain* pTwo = domains.getDomainForReferenceDomain(nullptr, &twoDimensions);
    cDomain* pThree = domains.getDomainForReferenceDomain(nullptr, &threeDimensions);
    EXPECT_TRUE(*pTwo == *std::unique_ptr<cDomain>(twoDimensions.getStandardDomain()));
    EXPECT_TRUE(*pThree == *std::unique_ptr<cDomain>(threeDimensions.getStandardDomain()));
    // Asked again after the request for three dimensions: the domain for two must still be there,
    // at its old address, and not have been replaced by the other size.
    EXPECT_EQ(domains.getDomainForReferenceDomain(nullptr, &twoDimensions), pTwo);
}

TEST(DomainsTest, CyclesOfReferencesFallBackToTheStandardDomain) {
    const cDomainNaturalNumberBit nat16(16);
    const cDomainNaturalNumberBit variableStandard(8);

    {
        SCOPED_TRACE("two references to each other");
        cDomains domains;
        // Variable leads to comments and comments back to variable. The resolution has to notice
        // the type it started from and end with a standard domain instead of looping.
        domains.addDomain(cTypeVariable(), cDomainReference(cTypeComments()));
        domains.addDomain(cTypeComments(), cDomainReference(cTypeVariable()));
        ASSERT_NE(domains.getDomain(1), nullptr);
        EXPECT_TRUE(*domains.getDomain(1) == variableStandard);
        EXPECT_FALSE(domains.getDomain(2)->isReference());
    }
    {
        SCOPED_TRACE("a reference to itself");
        cDomains domains;
        domains.addDomain(cTypeVariable(), cDomainReference(cTypeVariable()));
        EXPECT_TRUE(*domains.getDomain(1) == variableStandard);
    }
    {
        // The position vector holds, at index 2, a reference back into itself.
        SCOPED_TRACE("through an index path");
        // Refers to index 2 of the dimension entry's vector, which is the place where this
        // reference itself is put below.
        const cDomainReference inner(dimension({1, 2}), Path{2});
        cDomains domains;
        domains.addDomain(dimension({1, 2}), vectorOf({&nat16, &inner}));
        domains.addDomain(cTypeVariable(), cDomainReference(dimension({1, 2}), Path{2}));
        ASSERT_NE(domains.getDomain(2), nullptr);
        EXPECT_TRUE(*domains.getDomain(2) == variableStandard);
        // The entry's vector is given as it stands. The circular reference inside it does not make
        // the vector itself unusable.
        EXPECT_TRUE(domains.getDomain(1)->isVector());
    }
    {
        SCOPED_TRACE("through an index path to another visited reference");
        const cDomainReference toVariable{cTypeVariable()};
        cDomains domains;
        domains.addDomain(dimension({1, 2}), vectorOf({&nat16, &toVariable}));
        // The circle here runs from the variable entry to element 2 of the vector and from there
        // back to the variable.
        domains.addDomain(cTypeVariable(), cDomainReference(dimension({1, 2}), Path{2}));
        EXPECT_TRUE(*domains.getDomain(2) == variableStandard);
    }
}

TEST(DomainsTest, ChainOfReferencesEndsInTheRealDomain) {
    const cDomainNaturalNumberBit nat12(12);
    cDomains domains;
    domains.addDomain(cTypeVariable(), cDomainReference(cTypeComments()));
    domains.addDomain(cTypeComments(), cDomainReference(cTypeInVar(1)));
    domains.addDomain(cTypeInVar(1), nat12);
    // Compared by address: two references are followed and the result is the object held by entry
    // 3, not a copy.
    EXPECT_EQ(domains.getDomain(1), domains.getDirectDomain(3));
    EXPECT_EQ(domains.getDomainForElement(cTypeComments()), domains.getDirectDomain(3));
}

TEST(DomainsTest, IndexPathsLeadIntoVectorDomains) {
    const cDomainNaturalNumberBit nat4(4), nat8(8), nat16(16);
    const cDomainVector flat = vectorOf({&nat16, &nat8});
    const cDomainVector inner = vectorOf({&nat8, &nat16});
    const cDomainVector nested = vectorOf({&inner, &nat4});
    const cDomainVector empty = vectorOf({});
    const cTypeDimension twoDimensions(2);
    const cTypeVariable variable;

    // The expected domain as an index path into the held vector ({} is the
    // vector itself).
    struct Case {
        const char* szName;
        const cDomainVector* pHeld;
        const cTypeDimension* pDimension;
        Path path;
        const cTypeElement* pType;
        Path expected;
    };
    const cTypeDimension noDimensions(0);
    // For {1, 2} on nested, index 1 enters the inner vector and index 2 gives its 16 bit element.
    // With {1, 1} and two dimensions the path ends at an 8 bit number, which that type does not
    // accept, so the result is the inner vector one step higher. A variable accepts neither vector
    // on path {1}, and the deepest one reached is given.
    const std::vector<Case> cases = {
        {"index 2", &flat, &twoDimensions, {2}, &variable, {2}},
        {"index past the end takes the last", &flat, &twoDimensions, {5}, &variable, {2}},
        {"index 0 takes the last", &flat, &twoDimensions, {0}, nullptr, {2}},
        {"ends at a scalar", &flat, &twoDimensions, {1, 1}, nullptr, {1}},
        {"two levels", &nested, &twoDimensions, {1, 2}, &variable, {1, 2}},
        {"deepest accepted", &nested, &twoDimensions, {1, 1}, &twoDimensions, {1}},
        {"none accepted gives the deepest", &nested, &twoDimensions, {1}, &variable, {1}},
        {"without type the deepest", &nested, &twoDimensions, {1, 1}, nullptr, {1, 1}},
        {"empty vector gives itself", &empty, &noDimensions, {1}, &variable, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.szName);
        cDomains domains;
        domains.addDomain(*c.pDimension, *c.pHeld);
        // The walk starts at the domain the list holds, not at c.pHeld: addDomain by reference
        // stores a copy, and the check below compares addresses.
        cDomain* pExpected = domains.getDirectDomain(1);
        for (unsigned int uiIndex : c.expected) {
            pExpected = dynamic_cast<cDomainVectorBasis&>(*pExpected).getElementDomain(uiIndex);
        }
        cDomainReference reference(*c.pDimension, c.path);
        // The const_cast only fits the parameter type. The type objects are shared by several
        // cases, so they must stay unchanged.
        EXPECT_EQ(
            domains.getDomainForReferenceDomain(&reference, const_cast<cTypeElement*>(c.pType)),
            pExpected);
    }

    // Through an entry: the variable entry's own type is the one given.
    cDomains domains;
    domains.addDomain(twoDimensions, flat);
    domains.addDomain(variable, cDomainReference(twoDimensions, Path{2}));
    const cDomain* pEight =
        dynamic_cast<cDomainVectorBasis&>(*domains.getDirectDomain(1)).getElementDomain(2);
    EXPECT_EQ(domains.getDomain(2), pEight);
    EXPECT_TRUE(*pEight == nat8);
}

TEST(DomainsTest, DomainsHandedOutStayValidWhileTheListGrows) {
    const cDomainNaturalNumberBit nat8(8), nat16(16);
    cDomains domains;
    // Three sources of pointers are prepared: a domain held by an entry, an element inside a held
    // vector, and a standard domain that the list keeps for a reference without a target.
    domains.addDomain(dimension({1, 2}), vectorOf({&nat16, &nat8}));
    domains.addDomain(cTypeVariable(), cDomainReference(dimension({1, 2}), Path{2}));
    domains.addDomain(cTypeComments(), cDomainReference(cTypeInVar(1000)));
    cDomain* pEntry = domains.getDomain(1);
    cDomain* pElement = domains.getDomain(2);
    cDomain* pCached = domains.getDomain(3);

    // Each round adds an entry and resolves a reference to a type without an entry, numbers 1001
    // to 1300, so both the list and its standard domains are put to use while the three pointers
    // are held.
    for (unsigned int uiNumber = 1; uiNumber <= 300; ++uiNumber) {
        domains.addDomain(cTypeInVar(uiNumber), cDomainReference(cTypeInVar(uiNumber + 1000)));
        ASSERT_NE(domains.getDomain(domains.getNumberOfDomains()), nullptr);
    }
    EXPECT_EQ(domains.getNumberOfDomains(), 303u);
    // Addresses are compared before the pointers are dereferenced below. A list that moved its
    // domains while growing would fail here.
    EXPECT_EQ(domains.getDomain(1), pEntry);
    EXPECT_EQ(domains.getDomain(2), pElement);
    EXPECT_EQ(domains.getDomain(3), pCached);
    EXPECT_TRUE(*pEntry == vectorOf({&nat16, &nat8}));
    EXPECT_TRUE(*pElement == nat8);
    EXPECT_TRUE(*pCached == nat8);
}

// Equality, copies

TEST(DomainsTest, EqualityComparesResolvedDomainsPerType) {
    const cDomainNaturalNumberBit nat7(7), nat8(8), nat12(12), nat10(10);
    const cDomains reference = smallList();

    cDomains reordered;
    // The comments entry comes first, before the variable it refers to. That is allowed, because
    // references are resolved when asked for and not when added.
    reordered.addDomain(cTypeComments(), cDomainReference(cTypeVariable()));
    for (unsigned int uiNumber : {3u, 1u, 2u}) {
        reordered.addDomain(*reference.getType(uiNumber), *reference.getDirectDomain(uiNumber));
    }
    EXPECT_TRUE(reordered == reference);
    EXPECT_TRUE(reference.equal(reordered));

    // The comments entry holding the variable domain itself resolves alike.
    cDomains resolvedAlike = smallList();
    // Direct 7 bits instead of a reference to the variable's 7 bits: equality looks at the
    // resolved domains, so the two lists are equal.
    resolvedAlike.addDomain(cTypeComments(), nat7);
    EXPECT_TRUE(resolvedAlike == reference);

    cDomains otherDomain = smallList();
    otherDomain.addDomain(cTypeVariable(), nat8);
    EXPECT_FALSE(otherDomain == reference);

    cDomains otherDirections = smallList();
    // The domain is the same, 12 and 10 bits. Only the directions of the type differ, and that is
    // enough to make the lists unequal.
    otherDirections.addDomain(dimension({2, 1}), vectorOf({&nat12, &nat10}));
    EXPECT_FALSE(otherDirections == reference);

    cDomains shorter = smallList();
    shorter.deleteDomain(cTypeComments());
    // Checked from both sides, so that a surplus entry is noticed whether it is in the left or the
    // right list.
    EXPECT_FALSE(shorter == reference);
    EXPECT_FALSE(reference == shorter);
    EXPECT_TRUE(cDomains() == cDomains());
}

TEST(DomainsTest, CloneAndAssignmentCopyEntries) {
    cDomainNaturalNumberBit nat9(9);
    cDomains original = smallList();
    // The pointer form makes entry 5 refer to nat9, which the clone and the assigned list below
    // then share.
    original.addDomain(cTypeInVar(1), &nat9);

    const std::unique_ptr<cDomains> pClone(original.clone());
    EXPECT_TRUE(*pClone == original);
    EXPECT_EQ(pClone->getDirectDomain(5), &nat9);
    // Domains that the list owns are cloned, so the two lists do not depend on each other for
    // them.
    EXPECT_NE(pClone->getDirectDomain(1), original.getDirectDomain(1));

    cDomains assigned;
    assigned.addDomain(cTypeInVar(7), nat9);
    // The type passed in belongs to entry 1, which the assignment replaces. The standard domain
    // obtained for it must not depend on that entry.
    cDomain* pCached = assigned.getDomainForReferenceDomain(nullptr, assigned.getType(1));
    assigned = original;
    EXPECT_TRUE(assigned == original);
    EXPECT_EQ(assigned.getDirectDomain(5), &nat9);
    EXPECT_TRUE(*pCached == cDomainNaturalNumberBit(16));  // the cache outlives assignment
    // An assignment that clears its target before reading the source would leave the list empty
    // here.
    assigned = assigned;
    EXPECT_EQ(assigned.getNumberOfDomains(), 5u);
}

// Compressed form

TEST(DomainsTest, CompressedRoundTripKeepsTheList) {
    const cDomainNaturalNumberBit nat16(16);
    // Holds raw pointers for the vector's constructor, while vecOwned frees the domains at the end
    // of the test.
    std::vector<cDomain*> vecSound;
    std::vector<std::unique_ptr<cDomain>> vecOwned;
    for (int i = 0; i < 6; ++i) {
        vecOwned.emplace_back(new cDomainNaturalNumberBit(8 + i));
        vecSound.push_back(vecOwned.back().get());
    }
    cDomains polarized = smallList();
    // Six elements, of 8 to 13 bits, become entry 5 behind the four of the small list.
    polarized.addDomain(cTypeProperty(301, 3), cDomainVector(vecSound));

    // The null pointer stands for the empty list, so the same checks cover a list without entries.
    for (const cDomains* pList :
         {static_cast<const cDomains*>(&polarized), static_cast<const cDomains*>(nullptr)}) {
        const cDomains original = (pList != nullptr) ? *pList : cDomains();
        const Stored stored = store(original);
        ASSERT_TRUE(stored.bOk);
        // The size is calculated without writing and must match the written bits exactly.
        EXPECT_EQ(original.getCompressedSize(), stored.ulBits);

        // Filled beforehand: restoring has to replace the old entries, not add to them. The empty
        // list shows this most clearly.
        cDomains read = smallList();
        EXPECT_EQ(restoreInto(read, stored.data), 0);
        EXPECT_TRUE(read == original);
        EXPECT_EQ(read.getNumberOfDomains(), original.getNumberOfDomains());
    }

    // The property type read back is fitted to its domain: 3 dimensions.
    cDomains read;
    ASSERT_EQ(restoreInto(read, store(polarized).data), 0);
    const cTypeElement* pPolarized = read.getType(5);
    ASSERT_NE(pPolarized, nullptr);
    EXPECT_EQ(dynamic_cast<const cTypeProperty&>(*pPolarized).getUnit().size(), 6u);
    // The reference is stored as a reference. Equality alone would not show a resolved domain in
    // its place, since it compares resolved domains.
    EXPECT_TRUE(read.getDirectDomain(4)->isReference());
}

TEST(DomainsTest, CompressedWriterRefusesABadPendingCount) {
    std::ostringstream out;
    char cRest = 0;
    // The pending bits share one char and a full byte would already have been written, so 8 is out
    // of range. The call must fail before anything reaches the stream.
    unsigned char uiRestBits = 8;
    EXPECT_FALSE(smallList().store(out, cRest, uiRestBits));
    EXPECT_EQ(out.str(), "");

    // Written after 3 pending bits, the list reads back behind them.
    uiRestBits = 3;
    cRest = 5;
    EXPECT_TRUE(smallList().store(out, cRest, uiRestBits));
    // store leaves an incomplete last byte in cRest, and the caller has to write it, or the end of
    // the list would be missing.
    if (uiRestBits != 0) out.put(cRest);
    Reader reader(out.str());
    unsigned int uiPrefix = 0;
    // The prefix has to be taken off first, so that the reader stands at the first bit of the
    // list, in the middle of a byte.
    ASSERT_EQ(reader.readBits(uiPrefix, 3), 3u);
    EXPECT_EQ(uiPrefix, 5u);
    cDomains read;
    EXPECT_EQ(read.restore(reader), 0);
    EXPECT_TRUE(read == smallList());
}

TEST(DomainsTest, BrokenCompressedInputGivesNegativeStatus) {
    const std::string full = store(smallList()).data;
    // Tries every proper prefix, from the empty one to the one short of a single byte. The full
    // text is left out, as it is sound.
    for (std::size_t uiLength = 0; uiLength < full.size(); ++uiLength) {
        SCOPED_TRACE(uiLength);
        cDomains read;
        const int iStatus = restoreInto(read, full.substr(0, uiLength));
        EXPECT_LT(iStatus, 0);
        // A cut list may keep the entries read before the break, but never all four.
        EXPECT_LT(read.getNumberOfDomains(), 4u);
    }

    // Stores a list of one variable entry and cuts off the 8 bytes of the count. What is left, the
    // type byte and the domain, can be put behind any count.
    const std::string oneEntry = store([] {
                                     cDomains domains;
                                     domains.addDomain(cTypeVariable(), cDomainNaturalNumberBit(7));
                                     return domains;
                                 }())
                                     .data.substr(8);
    struct Case {
        const char* szName;
        std::string data;
        int iStatus;
        unsigned int uiEntries;
    };
    // Negative statuses end the reading and keep the entries read so far: count 2 with one sound
    // entry gives -2 and one entry. A sound entry behind an unknown type byte is not reached. The
    // huge count must end with the stream rather than with the count. Extra low bits in the type
    // byte give only status 2, and the entry is kept.
    const std::vector<Case> cases = {
        {"empty stream", "", -2, 99},
        {"short count", le64(1).substr(0, 5), -2, 99},
        {"count 0", le64(0), 0, 0},
        {"unknown type byte", le64(1) + "\x30" + oneEntry, -2, 0},
        // 0x40 names no type but an integer domain: it must not be read as one.
        {"unknown type byte that is a domain byte", le64(1) + "\x40\x07" + oneEntry, -2, 0},
        {"unknown type byte after an entry", le64(2) + oneEntry + "\x30", -2, 1},
        {"count 3, one entry", le64(3) + oneEntry, kAnyNegative, 1},
        {"huge count, one entry", le64(1ULL << 60) + oneEntry, kAnyNegative, 1},
        {"unknown domain byte", le64(1) + oneEntry.substr(0, 1) + "\x08", -2, 0},
        {"variable type byte with low bits", le64(1) + "\x8F" + oneEntry.substr(1), 2, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.szName);
        cDomains read;
        // One entry of another type and domain beforehand makes it possible to tell an untouched
        // list from a cleared one.
        read.addDomain(cTypeInVar(1), cDomainNaturalNumberBit(3));
        const int iStatus = restoreInto(read, c.data);
        if (c.iStatus == kAnyNegative) {
            EXPECT_LT(iStatus, 0);
        } else {
            EXPECT_EQ(iStatus, c.iStatus);
        }
        // 99: the list was not touched.
        EXPECT_EQ(read.getNumberOfDomains(), c.uiEntries == 99 ? 1u : c.uiEntries);
        if (c.uiEntries != 99 && c.uiEntries > 0) {
            // With one expected entry the count alone could also be that of the old list. The
            // value settles it: 7 bits were read, whereas the entry from before has 3.
            EXPECT_TRUE(*read.getDirectDomain(1) == cDomainNaturalNumberBit(7));
        }
    }

    // A stream at its end before the count.
    std::istringstream atEnd("");
    // An empty string stream does not report its end until something is read from it, so the bit
    // is set by hand. This gives -1, unlike the -2 of the empty stream in the table.
    atEnd.setstate(std::ios::eofbit);
    cReadBits reader(atEnd, 256);
    cDomains untouched = smallList();
    EXPECT_EQ(untouched.restore(reader), -1);
    EXPECT_EQ(untouched.getNumberOfDomains(), 4u);
}

// XML form

TEST(DomainsTest, XmlTextOfASmallList) {
    cDomains domains;
    // A single number does not fit a dimension type. A new entry then gets the standard domain, a
    // vector of two 16 bit numbers, whereas an existing entry would keep what it has.
    domains.addDomain(dimension({1, 2}), cDomainNaturalNumberBit(3));  // standard domain
    domains.addDomain(cTypeVariable(), cDomainNaturalNumberBit(7));
    domains.addDomain(cTypeComments(), cDomainReference(cTypeVariable()));
    // The text is compared character by character. The reference element ends without a line
    // break, so the closing comments tag follows it directly.
    const std::string expected =
        "<domains>\n"
        "<dim count=\"2\">\n"
        "<dimension number=\"1\" direction=\"horizontal\"/>\n"
        "<dimension number=\"2\" direction=\"vertical\"/>\n"
        "<vector elements=\"2\">\n"
        "<naturalNumberB bit=\"16\" />\n"
        "<naturalNumberB bit=\"16\" />\n"
        "</vector>\n"
        "</dim>\n"
        "<variable>\n"
        "<naturalNumberB bit=\"7\" />\n"
        "</variable>\n"
        "<comments>\n"
        "<domainReference>\n"
        "<variable/>\n"
        "</domainReference></comments>\n"
        "</domains>\n";
    EXPECT_EQ(xmlText(domains, "domains"), expected);

    cDomains read;
    EXPECT_EQ(restoreXmlInto(read, expected), 0);
    EXPECT_TRUE(read == domains);
    // Checks the directions on their own, as they come from the direction attributes and not from
    // the domain.
    EXPECT_TRUE(*read.getType(1) == dimension({1, 2}));
}

TEST(DomainsTest, XmlRoundTripKeepsTheList) {
    const cDomains original = smallList();
    cDomains read;
    read.addDomain(cTypeInVar(4), cDomainNaturalNumberBit(3));
    EXPECT_EQ(restoreXmlInto(read, xmlText(original, "domains")), 0);
    EXPECT_TRUE(read == original);
    // Stricter than the equality above, which ignores the order of the entries and resolves
    // references: the texts differ if either has changed.
    EXPECT_EQ(xmlText(read, "domains"), xmlText(original, "domains"));

    std::ostringstream failed;
    // The stream is broken before the first write, and storeXml has to report that by its result.
    failed.setstate(std::ios::failbit);
    EXPECT_FALSE(original.storeXml(failed, "domains"));
}

TEST(DomainsTest, BrokenXmlInputIsSkippedOrEndsReading) {
    struct Case {
        const char* szName;
        const char* szText;
        int iStatus;
        unsigned int uiEntries;
    };
    // Unknown children and types without a domain are skipped with status 2, and reading goes on:
    // after colour the variable is still read. A reference without a target ends the reading with
    // -2, so the sound inVar behind it is not added and only the variable remains.
    const std::vector<Case> cases = {
        {"no children", "<domains/>", 0, 0},
        {"unknown child",
         "<domains><colour/><variable><naturalNumberB bit=\"7\"/></variable>"
         "</domains>",
         2, 1},
        {"type without domain", "<domains><variable/></domains>", 2, 0},
        {"broken domain ends reading",
         "<domains><variable><naturalNumberB bit=\"7\"/></variable>"
         "<comments><domainReference/></comments><inVar number=\"1\"><naturalNumberB bit=\"2\"/>"
         "</inVar></domains>",
         -2, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.szName);
        cDomains read;
        // This entry must be gone afterwards, even for an element without children, where the
        // expected count is 0.
        read.addDomain(cTypeInVar(9), cDomainNaturalNumberBit(3));
        EXPECT_EQ(restoreXmlInto(read, c.szText), c.iStatus);
        EXPECT_EQ(read.getNumberOfDomains(), c.uiEntries);
    }
    cDomains untouched = smallList();
    // Without an element the call gives -1 and leaves the list as it was, while an empty element
    // clears it.
    EXPECT_EQ(untouched.restoreXml(nullptr), -1);
    EXPECT_EQ(untouched.getNumberOfDomains(), 4u);
}

}  // namespace
}  // namespace qel
