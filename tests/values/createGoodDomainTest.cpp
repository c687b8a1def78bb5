// The choice of a small domain that holds a given set of numbers or vectors:
// the integer or rational form for doubles, the bounds for integers, plain
// and open-ended vector domains; every number chosen for must come back.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <limits>
#include <list>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "values/cDomainInteger.h"
#include "values/cDomainIntegerBasis.h"
#include "values/cDomainNaturalNumberBit.h"
#include "values/cDomainRational.h"
#include "values/cDomainSingle.h"
#include "values/cDomainVector.h"
#include "values/cDomainVectorBasis.h"
#include "values/cDomainVectorOpenEnd.h"
#include "values/cQelVariable.h"
#include "values/cVectorPosition.h"

namespace qel {
namespace {

const double kInf = std::numeric_limits<double>::infinity();
const double kNaN = std::numeric_limits<double>::quiet_NaN();

std::string xmlOf(const cDomain& domain) {
    std::ostringstream out;
    domain.storeXml(out);
    return out.str();
}

std::string integer(long long lMin, long long lMax, double dFactor = 1.0) {
    return xmlOf(cDomainInteger(lMin, lMax, dFactor));
}

std::string rational(long long lMinMantissa, long long lMaxMantissa, long long lMinExponent,
                     long long lMaxExponent) {
    return xmlOf(cDomainRational(cDomainInteger(lMinMantissa, lMaxMantissa),
                                 cDomainInteger(lMinExponent, lMaxExponent)));
}

std::string noBits() {
    return xmlOf(cDomainNaturalNumberBit(0));
}

TEST(createGoodDomainTest, DoublesGetTheIntegerOrTheRationalForm) {
    struct Case {
        std::list<double> liValues;
        std::string szExpected;
    };
    const std::vector<Case> cases = {
        {{}, noBits()},
        {{6, 0, 4, 2}, integer(0, 3, 2)},
        {{1, 2, 3}, integer(1, 3)},
        // The first value does not divide the span.
        {{3, 4, 5}, rational(1, 5, 0, 2)},
        {{0.5, 1.5, 2.5}, integer(1, 5, 0.5)},
        // A negative first step refuses any span.
        {{-4, 0, 4}, rational(-1, 1, 0, 2)},
        {{-4, -4}, integer(-1, -1, 4)},
        {{0, 0}, rational(0, 0, 0, 0)},
        {{0, 0, 5}, integer(0, 1, 5)},
        // Not-a-number is no element of any domain: it is left out.
        {{kNaN}, noBits()},
        {{2, kNaN, 1, kNaN, 3}, integer(1, 3)},
        // Infinities cannot be steps; the rational form holds them.
        {{1, kInf}, rational(1, 1, 0, 1024)},
        {{kInf, kInf}, rational(1, 1, 1024, 1024)},
        {{-kInf, 2}, rational(-1, 1, 1, 1024)},
        // More steps than 64 bits count: 1 and 2^70 + 2^18.
        {{1, std::ldexp(1.0, 70) + std::ldexp(1.0, 18)}, rational(1, 4503599627370497, 0, 18)},
        // The largest value is 2^63 + 2^11 steps of 2^600: no 64-bit bound.
        {{std::ldexp(1.0, 600), std::ldexp(1.0, 663) + std::ldexp(1.0, 611)},
         rational(1, 4503599627370497, 600, 611)},
    };
    for (const Case& testCase : cases) {
        std::list<double> liValues = testCase.liValues;
        std::unique_ptr<cDomainSingle> pDomain(cDomainSingle::createGoodDomain(liValues));
        ASSERT_NE(pDomain, nullptr);
        EXPECT_EQ(xmlOf(*pDomain), testCase.szExpected) << testCase.liValues.size() << " values";
        // The same domain for the numbers in a vector.
        std::vector<double> vecValues(testCase.liValues.begin(), testCase.liValues.end());
        std::unique_ptr<cDomainSingle> pFromVector(cDomainSingle::createGoodDomain(vecValues));
        EXPECT_EQ(xmlOf(*pFromVector), testCase.szExpected);
        // Sorted in place, not-a-number last; every number is held.
        EXPECT_TRUE(
            std::is_sorted(liValues.begin(), std::find_if(liValues.begin(), liValues.end(),
                                                          [](double d) { return std::isnan(d); })));
        for (double dValue : liValues) {
            if (std::isnan(dValue)) continue;
            EXPECT_EQ(pDomain->round(dValue), dValue) << dValue;
        }
    }
}

TEST(createGoodDomainTest, IntegersGetTheirBounds) {
    struct Case {
        std::list<long long> liValues;
        std::string szExpected;
    };
    const std::vector<Case> cases = {
        {{}, noBits()},
        {{7, -2, 5}, integer(-2, 7)},
        {{LLONG_MIN, LLONG_MAX}, integer(LLONG_MIN, LLONG_MAX)},
        {{4}, integer(4, 4)},
    };
    for (const Case& testCase : cases) {
        std::unique_ptr<cDomainIntegerBasis> pDomain(
            cDomainIntegerBasis::createGoodDomain(testCase.liValues));
        ASSERT_NE(pDomain, nullptr);
        EXPECT_EQ(xmlOf(*pDomain), testCase.szExpected);
        const std::vector<long long> vecValues(testCase.liValues.begin(), testCase.liValues.end());
        std::unique_ptr<cDomainIntegerBasis> pFromVector(
            cDomainIntegerBasis::createGoodDomain(vecValues));
        EXPECT_EQ(xmlOf(*pFromVector), testCase.szExpected);
    }
}

// Vectors of numbers; NaN stands for a variable entry.
std::list<cQelVector*> makeVectors(const std::vector<std::vector<double>>& vecEntries,
                                   std::vector<std::unique_ptr<cQelVector>>& vecOwned,
                                   cQelVariable* pVariable) {
    std::list<cQelVector*> liVectors;
    for (const std::vector<double>& vecVector : vecEntries) {
        vecOwned.emplace_back(new cVectorPosition(static_cast<unsigned int>(vecVector.size())));
        for (unsigned int i = 0; i < vecVector.size(); ++i) {
            if (std::isnan(vecVector[i])) {
                EXPECT_TRUE(vecOwned.back()->setVariable(i + 1, pVariable));
            } else {
                vecOwned.back()->setValue(i + 1, vecVector[i]);
            }
        }
        liVectors.push_back(vecOwned.back().get());
    }
    return liVectors;
}

// The vector domain of the element domains chosen for the given numbers.
std::string vectorOf(std::vector<std::list<double>> vecPositions, bool bOpenEnd) {
    std::vector<std::unique_ptr<cDomainSingle>> vecOwned;
    std::vector<cDomainSingle*> vecDomains;
    for (std::list<double>& liValues : vecPositions) {
        vecOwned.emplace_back(cDomainSingle::createGoodDomain(liValues));
        vecDomains.push_back(vecOwned.back().get());
    }
    if (bOpenEnd) return xmlOf(cDomainVectorOpenEnd(vecDomains));
    return xmlOf(cDomainVector(vecDomains));
}

TEST(createGoodDomainTest, VectorsGetOneElementDomainPerPosition) {
    struct Case {
        std::vector<std::vector<double>> vecVectors;
        std::vector<std::list<double>> vecPositions;  // the numbers each element domain holds
        bool bOpenEnd;
    };
    const std::vector<Case> cases = {
        {{}, {}, false},
        {{{}, {}}, {}, false},
        {{{1, 3}, {2, 4}}, {{1, 2}, {3, 4}}, false},
        // The last element domain takes every position from the shortest
        // length on.
        {{{1, 2, 3}, {4, 5}}, {{1, 4}, {2, 3, 5}}, true},
        {{{4, 5}, {1, 2, 3}}, {{4, 1}, {5, 2, 3}}, true},
        // An empty vector among others: one element domain for all.
        {{{1, 2}, {}}, {{1, 2}}, true},
        // Variables (NaN here) add no numbers; a position with none gets 0 bits.
        {{{kNaN, 3}, {kNaN, 4}}, {{}, {3, 4}}, false},
        {{{6, kNaN, 8}, {7}}, {{6, 8, 7}}, true},
    };
    cQelVariable variable(nullptr);
    for (const Case& testCase : cases) {
        std::vector<std::unique_ptr<cQelVector>> vecOwned;
        std::list<cQelVector*> liVectors = makeVectors(testCase.vecVectors, vecOwned, &variable);
        liVectors.push_back(nullptr);  // no vector: skipped
        std::unique_ptr<cDomainVectorBasis> pDomain(
            cDomainVectorBasis::createGoodDomain(liVectors));
        ASSERT_NE(pDomain, nullptr);
        EXPECT_EQ(xmlOf(*pDomain), vectorOf(testCase.vecPositions, testCase.bOpenEnd))
            << testCase.vecVectors.size() << " vectors";
        // Every vector long enough for the domain is an element (an empty
        // vector among longer ones is not: an open end needs one position).
        for (const cQelVector* pVector : liVectors) {
            if (pVector == nullptr ||
                pVector->getNumberOfElements() < pDomain->getNumberOfElements()) {
                continue;
            }
            EXPECT_TRUE(pDomain->isElement(*pVector));
        }
    }
}

}  // namespace
}  // namespace qel
