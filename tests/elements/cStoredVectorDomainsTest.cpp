// The domains an element codes its vector with: inside a reading scope of
// the domain list they are those the list itself gives, for every kind of
// type element, looked up once per scope and with the runs of fields
// planned; a scope serves its own list only.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "elements/cStoredVectorDomains.h"
#include "values/cDomainNaturalNumber.h"
#include "values/cDomainNaturalNumberBit.h"
#include "values/cDomainSingle.h"
#include "values/cDomainVector.h"
#include "values/cDomainVectorBasis.h"
#include "values/cDomains.h"
#include "values/cTypeDimension.h"
#include "values/cTypeProperty.h"
#include "values/cTypeVariable.h"

namespace qel {
namespace {

using tMake = std::function<std::unique_ptr<cStoredVectorDomains>(const cDomains&)>;

struct LookUpCase {
    const char* szName;
    tMake make;
    // Whether the list holds the vector domain; else it is a standard one.
    bool bInList;
    // Whether that domain is a vector domain of plain natural numbers.
    bool bRuns;
};

template <class tType>
tMake lookUpOf(const tType& type) {
    return [type](const cDomains& domains) {
        return std::make_unique<cStoredVectorDomains>(domains, type);
    };
}

// The same type, through the overload for any type element.
template <class tType>
tMake lookUpAsElementOf(const tType& type) {
    return [type](const cDomains& domains) {
        return std::make_unique<cStoredVectorDomains>(domains,
                                                      static_cast<const cTypeElement&>(type));
    };
}

std::vector<LookUpCase> lookUpCases() {
    return {
        {"positions", lookUpOf(cTypeDimension(2)), true, true},
        {"positions by a type of three dimensions", lookUpOf(cTypeDimension(3)), true, true},
        {"positions as a type element", lookUpAsElementOf(cTypeDimension(2)), true, true},
        {"colours", lookUpOf(cTypeProperty(1, 2)), true, true},
        {"colours of three dimensions", lookUpOf(cTypeProperty(1, 3)), true, true},
        {"colours as a type element", lookUpAsElementOf(cTypeProperty(1, 2)), true, true},
        {"grey values, not in the list", lookUpOf(cTypeProperty(2, 2)), false, true},
        {"transparency, not in the list", lookUpOf(cTypeProperty(200, 2)), false, true},
        {"a kind without a name", lookUpOf(cTypeProperty(12345, 2)), false, true},
        {"variable numbers, no vector domain", lookUpAsElementOf(cTypeVariable()), false, false},
    };
}

const cDomainVector* vectorOf(std::vector<cDomain*> vecElements) {
    const cDomainVector* pDomain = new cDomainVector(vecElements);
    for (cDomain* pElement : vecElements) delete pElement;
    return pDomain;
}

// A list with positions, colours and, when asked, variable numbers.
std::unique_ptr<cDomains> domainList(bool bVariables) {
    auto pDomains = std::make_unique<cDomains>();
    const std::unique_ptr<const cDomainVector> pPositions(
        vectorOf({new cDomainNaturalNumber(1023), new cDomainNaturalNumber(767)}));
    const std::unique_ptr<const cDomainVector> pColours(
        vectorOf({new cDomainNaturalNumberBit(8), new cDomainNaturalNumberBit(8),
                  new cDomainNaturalNumberBit(8)}));
    pDomains->addDomain(cTypeDimension(2), *pPositions);
    pDomains->addDomain(cTypeProperty(1, 2), *pColours);
    if (bVariables) pDomains->addDomain(cTypeVariable(), cDomainNaturalNumberBit(5));
    return pDomains;
}

// Whether the domain is one of the list's own.
bool isInList(const cDomains& domains, const cDomain* pDomain) {
    for (unsigned int i = 1; i <= domains.getNumberOfDomains(); ++i) {
        if (domains.getDomain(i) == pDomain) return true;
    }
    return false;
}

void expectSameDomains(const cStoredVectorDomains& expected, const cStoredVectorDomains& found,
                       bool bInList, const std::string& szCase) {
    if (bInList || expected.getVectorDomain() == nullptr) {
        EXPECT_EQ(expected.getVectorDomain(), found.getVectorDomain()) << szCase;
    } else {
        ASSERT_NE(nullptr, found.getVectorDomain()) << szCase;
        EXPECT_TRUE(*expected.getVectorDomain() == *found.getVectorDomain()) << szCase;
    }
    EXPECT_EQ(expected.getVariableDomain(), found.getVariableDomain()) << szCase;
    EXPECT_EQ(expected.getFields().getVectorDomain(), expected.getVectorDomain()) << szCase;
    EXPECT_EQ(found.getFields().getVectorDomain(), found.getVectorDomain()) << szCase;
}

TEST(cStoredVectorDomainsTest, ScopeFindsWhatTheListGives) {
    for (bool bVariables : {true, false}) {
        const std::unique_ptr<cDomains> pDomains = domainList(bVariables);
        const std::vector<LookUpCase> cases = lookUpCases();
        std::vector<std::unique_ptr<cStoredVectorDomains>> vecOutside;
        for (const LookUpCase& c : cases) {
            vecOutside.push_back(c.make(*pDomains));
            const cStoredVectorDomains& outside = *vecOutside.back();
            EXPECT_EQ(c.bInList, isInList(*pDomains, outside.getVectorDomain())) << c.szName;
            // Outside a scope nothing is planned.
            EXPECT_EQ(0u, outside.getFields().getNumberOfRuns()) << c.szName;
        }
        const cStoredVectorDomains::cReadingScope scope(*pDomains);
        // Twice each, in turns: the second look-up gives what the first found.
        for (int iRound = 0; iRound < 2; ++iRound) {
            for (std::size_t i = 0; i < cases.size(); ++i) {
                const std::string szCase = std::string(cases[i].szName) +
                                           (bVariables ? "" : ", no variable domain") + ", round " +
                                           std::to_string(iRound);
                const std::unique_ptr<cStoredVectorDomains> pInside = cases[i].make(*pDomains);
                expectSameDomains(*vecOutside[i], *pInside, cases[i].bInList, szCase);
                EXPECT_EQ(cases[i].bRuns, pInside->getFields().getNumberOfRuns() > 0) << szCase;
                const std::unique_ptr<cStoredVectorDomains> pAgain = cases[i].make(*pDomains);
                EXPECT_EQ(&pInside->getFields(), &pAgain->getFields()) << szCase;
            }
        }
    }
}

TEST(cStoredVectorDomainsTest, ScopeServesItsOwnListOnly) {
    const std::unique_ptr<cDomains> pOuter = domainList(true);
    const std::unique_ptr<cDomains> pInner = domainList(false);
    const cTypeDimension positions(2);
    const cTypeProperty colours(1, 2);
    const cStoredVectorDomains::cReadingScope outerScope(*pOuter);
    const cStoredVectorDomains outerFirst(*pOuter, positions);
    {
        const cStoredVectorDomains::cReadingScope innerScope(*pInner);
        for (const cTypeElement* pType : {static_cast<const cTypeElement*>(&positions),
                                          static_cast<const cTypeElement*>(&colours)}) {
            const cStoredVectorDomains inner(*pInner, *pType);
            EXPECT_EQ(pInner->getDomainForElement(*pType), inner.getVectorDomain());
            // The outer list is looked up in the list itself meanwhile.
            const cStoredVectorDomains outer(*pOuter, *pType);
            EXPECT_EQ(pOuter->getDomainForElement(*pType), outer.getVectorDomain());
            EXPECT_EQ(0u, outer.getFields().getNumberOfRuns());
        }
        const cStoredVectorDomains innerPositions(*pInner, positions);
        EXPECT_NE(outerFirst.getVariableDomain(), innerPositions.getVariableDomain());
    }
    // Once the inner scope is gone, the outer one serves again.
    const cStoredVectorDomains outerAgain(*pOuter, positions);
    EXPECT_EQ(&outerFirst.getFields(), &outerAgain.getFields());
}

}  // namespace
}  // namespace qel
