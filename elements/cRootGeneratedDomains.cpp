// The domains a root generates for the values its main object holds, so that
// the compressed form spends only the bits these values need.
#include <algorithm>
#include <deque>
#include <list>
#include <map>
#include <memory>
#include <vector>

#include "elements/cDomainsInForce.h"
#include "elements/cRoot.h"
#include "kinds/cArea.h"
#include "kinds/cCondition.h"
#include "kinds/cConditionComparison.h"
#include "kinds/cConditionNot.h"
#include "kinds/cConditionTwoValue.h"
#include "kinds/cExtObject.h"
#include "kinds/cExtSubobject.h"
#include "kinds/cFunction.h"
#include "kinds/cFunctionIf.h"
#include "kinds/cFunctionOneValue.h"
#include "kinds/cFunctionTwoValue.h"
#include "kinds/cIf.h"
#include "kinds/cQelMatrix.h"
#include "kinds/cQelSet.h"
#include "kinds/cUnderFunction.h"
#include "values/cDomainIntegerBasis.h"
#include "values/cDomainSingle.h"
#include "values/cDomainVector.h"
#include "values/cDomainVectorBasis.h"
#include "values/cDomainVectorOpenEnd.h"
#include "values/cTypeArea.h"
#include "values/cTypeExtObject.h"
#include "values/cTypeExtObjectInput.h"
#include "values/cTypeExtSubobject.h"
#include "values/cTypeQelMatrix.h"
#include "values/cTypeQelSet.h"
#include "values/cTypeUnderFunction.h"
#include "values/cVectorArea.h"

namespace qel {

namespace {

using tIntegers = std::vector<long long>;
using tDomainPointer = std::unique_ptr<cDomain>;

// The value vectors of the set or matrix elements of one domain number, each
// in the form the writer stores it: exactly as many entries as its element
// expects, padded with 0 or cut.
struct tNumberedVectors {
    std::list<cQelVector*> liVectors;
    // Owned stored forms of the vectors whose length differs.
    std::list<std::unique_ptr<cQelVector>> liFitted;
    unsigned int uiMaxEntries = 0;

    template <class tVector>
    void add(const std::list<tVector>& liElementVectors, unsigned int uiEntries) {
        uiMaxEntries = std::max(uiMaxEntries, uiEntries);
        for (const tVector& vector : liElementVectors) {
            if (vector.getNumberOfElements() == uiEntries) {
                liVectors.push_back(const_cast<tVector*>(&vector));
                continue;
            }
            tVector* pStored = new tVector(uiEntries);
            liFitted.emplace_back(pStored);
            tVector& source = const_cast<tVector&>(vector);
            for (unsigned int uiPosition = 1;
                 uiPosition <= uiEntries && uiPosition <= vector.getNumberOfElements();
                 ++uiPosition) {
                // A variable entry adds no value; the copy keeps it out of the domain.
                if (source.isVariable(uiPosition)) {
                    pStored->setVariable(uiPosition, source.getVariable(uiPosition));
                } else {
                    pStored->setValue(uiPosition, source.getValue(uiPosition));
                }
            }
            liVectors.push_back(pStored);
        }
    }
};

struct tSetValues {
    tIntegers liVariableCounts;
    tIntegers liVectorCounts;
    tNumberedVectors vectors;
};

struct tMatrixValues {
    tIntegers liCounts;
    tIntegers liVectorCounts;
    tIntegers liLowerBounds;
    tIntegers liUpperBounds;
    tNumberedVectors vectors;
};

// The domains in force that a walk checks the values of the constants and
// the areas against: the areas' values need not be kept then, only their
// bounds, and the constants only when one is not held (most walks find
// every one held; one that meets one that is not is made again).
struct tHeldTests {
    const cDomainSingle* pConstants = nullptr;
    const cDomainIntegerBasis* pSubareaCounts = nullptr;
    const cDomainSingle* pLowerBounds = nullptr;
    const cDomainSingle* pUpperBounds = nullptr;
};

// The smallest and the largest of the integers added: all that their good
// domain takes.
struct tIntegerBounds {
    void add(long long lValue) {
        lMinimum = ulCount == 0 ? lValue : std::min(lMinimum, lValue);
        lMaximum = ulCount == 0 ? lValue : std::max(lMaximum, lValue);
        ++ulCount;
    }
    tIntegers asValues() const {
        return ulCount == 0 ? tIntegers() : tIntegers{lMinimum, lMaximum};
    }

    unsigned long long ulCount = 0;
    long long lMinimum = 0;
    long long lMaximum = 0;
};

// What one walk over the main object gathers.
struct tNeededValues {
    explicit tNeededValues(const tHeldTests& held = tHeldTests()) : held(held) {}

    void addConstant(double dValue) {
        ++ulConstants;
        if (held.pConstants == nullptr) {
            vecConstants.push_back(dValue);
        } else if (!held.pConstants->isElement(dValue)) {
            bConstantMissing = true;
        }
    }
    void addArea(const cArea& area);
    // The domain in force holds every area's values.
    bool holdsAreas() const { return held.pSubareaCounts != nullptr && !bAreaValueMissing; }

    const tHeldTests held;
    // A constant that the domain in force does not hold was met.
    bool bConstantMissing = false;
    bool bAreaValueMissing = false;
    unsigned long long ulConstants = 0;
    std::vector<double> vecConstants;
    tIntegerBounds subareaCounts;
    tIntegerBounds subareaLowerBounds;
    tIntegerBounds subareaUpperBounds;
    tIntegers liIdentifiers;
    tIntegers liInputCounts;
    tIntegers liSubobjectCounts;
    tIntegers liOutputCounts;
    std::map<long long, std::list<cQelVector*>> mapInputVectors;
    std::map<unsigned int, std::list<cQelVector*>> mapOutputVectors;
    std::map<unsigned int, tSetValues> mapSets;
    std::map<unsigned int, tMatrixValues> mapMatrices;
};

// The bounds as the area walks them (rounded, saturated); variables left out.
void addBounds(const cVectorArea& area, tIntegers& liLower, tIntegers& liUpper) {
    if (!area.isVariable(1)) liLower.push_back(area.getLowerBound());
    if (!area.isVariable(2)) liUpper.push_back(area.getUpperBound());
}

// Adds the bound; false when the domain to check against does not hold it.
bool addHeldBound(long long lBound, const cDomainSingle* pHeld, tIntegerBounds& bounds) {
    bounds.add(lBound);
    return pHeld == nullptr || pHeld->isElement(static_cast<double>(lBound));
}

void tNeededValues::addArea(const cArea& area) {
    const long long lCount = static_cast<long long>(area.getNumberOfSubareas());
    subareaCounts.add(lCount);
    bool bHeld = held.pSubareaCounts == nullptr || held.pSubareaCounts->isUnscaledElement(lCount);
    for (const cVectorArea& subarea : area.getSubareas()) {
        if (!subarea.isVariable(1)) {
            bHeld &= addHeldBound(subarea.getLowerBound(), held.pLowerBounds, subareaLowerBounds);
        }
        if (!subarea.isVariable(2)) {
            bHeld &= addHeldBound(subarea.getUpperBound(), held.pUpperBounds, subareaUpperBounds);
        }
    }
    if (!bHeld) bAreaValueMissing = true;
}

// The type numbers of a value and of an if.
constexpr unsigned int uiValueType = 0;
constexpr unsigned int uiIfType = 30;

// The constants of the expression trees, worked off breadth first without
// recursion, so that deep trees cannot overflow the stack.
class cConstantCollector {
public:
    explicit cConstantCollector(tNeededValues& values) : values(values) {}

    void add(const cUnderFunction* pUnderFunction) {
        if (pUnderFunction != nullptr) dqUnderFunctions.push_back(pUnderFunction);
    }
    void add(const cCondition* pCondition) {
        if (pCondition != nullptr) dqConditions.push_back(pCondition);
    }
    void workOff() {
        while (!dqUnderFunctions.empty() || !dqConditions.empty()) {
            if (!dqUnderFunctions.empty()) {
                const cUnderFunction* pUnderFunction = dqUnderFunctions.front();
                dqUnderFunctions.pop_front();
                visit(*pUnderFunction);
            } else {
                const cCondition* pCondition = dqConditions.front();
                dqConditions.pop_front();
                visit(*pCondition);
            }
        }
    }

private:
    // The kind is tried by the number of operands first: a cast that fails
    // costs a walk over the class names.
    void visit(const cUnderFunction& underFunction) {
        const unsigned int uiOperands = underFunction.getNumberOfUnderFunctions();
        if (uiOperands == 0) {
            if (underFunction.getType() == uiValueType) {
                values.addConstant(underFunction.getValue());
            }
        } else if (const auto* pTwo = uiOperands == 2
                                          ? dynamic_cast<const cFunctionTwoValue*>(&underFunction)
                                          : nullptr) {
            add(pTwo->getFirstUnderFunction());
            add(pTwo->getSecondUnderFunction());
            const auto* pIf =
                pTwo->getType() == uiIfType ? dynamic_cast<const cFunctionIf*>(pTwo) : nullptr;
            if (pIf != nullptr) add(pIf->getCondition());
        } else if (const auto* pOne = dynamic_cast<const cFunctionOneValue*>(&underFunction)) {
            add(pOne->getUnderFunction());
        }
    }
    void visit(const cCondition& condition) {
        if (const auto* pNot = dynamic_cast<const cConditionNot*>(&condition)) {
            add(pNot->getSubCondition());
        } else if (const auto* pTwo = dynamic_cast<const cConditionTwoValue*>(&condition)) {
            add(pTwo->getFirstSubCondition());
            add(pTwo->getSecondSubCondition());
        } else if (const auto* pComparison =
                       dynamic_cast<const cConditionComparison*>(&condition)) {
            add(pComparison->getFirstSubFunction());
            add(pComparison->getSecondSubFunction());
        }
    }

    tNeededValues& values;
    std::deque<const cUnderFunction*> dqUnderFunctions;
    std::deque<const cCondition*> dqConditions;
};

void collectExtObject(cExtObject& extObject, tNeededValues& values) {
    values.liIdentifiers.push_back(extObject.getIdentifier());
    values.liInputCounts.push_back(static_cast<long long>(extObject.getNumberOfInputValues()));
    const unsigned int uiSubobjects = extObject.getNumberOfSubobjects();
    values.liSubobjectCounts.push_back(static_cast<long long>(uiSubobjects));
    for (unsigned int uiSubobject = 1; uiSubobject <= uiSubobjects; ++uiSubobject) {
        values.liOutputCounts.push_back(
            static_cast<long long>(extObject.getNumberOfOutputVariables(uiSubobject)));
    }
    values.mapInputVectors[extObject.getIdentifier()].push_back(extObject.getInputVector());
}

void collectExtSubobject(cExtSubobject& extSubobject, tNeededValues& values) {
    values.mapOutputVectors[extSubobject.getNumberSubobject()].push_back(
        extSubobject.getOutputVector());
}

void collectSet(const cQelSet& set, tNeededValues& values) {
    tSetValues& setValues = values.mapSets[set.getDomainNr()];
    setValues.liVariableCounts.push_back(static_cast<long long>(set.getNumberOfVariables()));
    setValues.liVectorCounts.push_back(static_cast<long long>(set.getNumberOfVectors()));
    setValues.vectors.add(set.getVectorList(), set.getNumberOfVariables());
}

void collectMatrix(cQelMatrix& matrix, tNeededValues& values) {
    tMatrixValues& matrixValues = values.mapMatrices[matrix.getDomainNr()];
    const unsigned int uiDimensions = matrix.getNumberOfMatrixDimensions();
    matrixValues.liCounts.push_back(static_cast<long long>(uiDimensions));
    for (unsigned int uiDimension = 1; uiDimension <= uiDimensions; ++uiDimension) {
        const cVectorArea* pArea = matrix.getArea(uiDimension);
        if (pArea != nullptr) {
            addBounds(*pArea, matrixValues.liLowerBounds, matrixValues.liUpperBounds);
        }
    }
    matrixValues.liCounts.push_back(static_cast<long long>(matrix.getNumberOfVectorElements()));
    matrixValues.liVectorCounts.push_back(static_cast<long long>(matrix.getNumberOfVectors()));
    matrixValues.vectors.add(matrix.getVectorList(), matrix.getNumberOfVectorElements());
}

// One walk over the main object, up to the next root.
void collectValues(cQelElement& mainObject, tNeededValues& values) {
    cConstantCollector constants(values);
    const unsigned int uiElements = mainObject.getNumberOfElements('u');
    cQelElement* pElement = &mainObject;
    for (unsigned int uiVisited = 0; uiVisited < uiElements && pElement != nullptr &&
                                     pElement->getType() != 'r' && !values.bConstantMissing;
         ++uiVisited, pElement = pElement->getNextQelElement()) {
        switch (pElement->getType()) {
            case 'f':
                constants.add(static_cast<const cFunction*>(pElement)->getUnderFunction());
                break;
            case 'i':
                constants.add(static_cast<const cIf*>(pElement)->getCondition());
                break;
            case 'a':
                values.addArea(*static_cast<const cArea*>(pElement));
                break;
            case 'o':
                collectExtObject(*static_cast<cExtObject*>(pElement), values);
                break;
            case 's':
                collectExtSubobject(*static_cast<cExtSubobject*>(pElement), values);
                break;
            case 'v':
                collectSet(*static_cast<const cQelSet*>(pElement), values);
                break;
            case 'm':
                collectMatrix(*static_cast<cQelMatrix*>(pElement), values);
                break;
            default:
                break;
        }
        constants.workOff();
    }
}

// Whether the domain holds every value of the list.
bool holdsValues(const cDomain* pDomain, const std::vector<double>& vecValues) {
    if (pDomain == nullptr || !pDomain->isScalar()) return false;
    const auto* pScalar = static_cast<const cDomainSingle*>(pDomain);
    for (double dValue : vecValues) {
        if (!pScalar->isElement(dValue)) return false;
    }
    return true;
}

bool holdsIntegers(const cDomain* pDomain, const tIntegers& vecValues) {
    if (pDomain == nullptr || !pDomain->isScalar()) return false;
    const auto* pScalar = static_cast<const cDomainSingle*>(pDomain);
    for (long long lValue : vecValues) {
        if (!pScalar->isElement(static_cast<double>(lValue))) return false;
    }
    return true;
}

// Counts are written unscaled with an integer domain: a domain holds them
// only when the writer can write each exactly.
bool holdsCounts(const cDomain* pDomain, const tIntegers& liCounts) {
    const auto* pInteger = dynamic_cast<const cDomainIntegerBasis*>(pDomain);
    if (pInteger == nullptr) return false;
    for (long long lCount : liCounts) {
        if (!pInteger->isUnscaledElement(lCount)) return false;
    }
    return true;
}

bool holdsVectors(const cDomain* pDomain, const std::list<cQelVector*>& liVectors) {
    if (pDomain == nullptr || !pDomain->isVector()) return false;
    const auto* pVectorDomain = static_cast<const cDomainVectorBasis*>(pDomain);
    for (const cQelVector* pVector : liVectors) {
        if (!pVectorDomain->isElement(*pVector)) return false;
    }
    return true;
}

// The vector domain's element domain n, null when it has none or is no
// vector domain of exactly uiElements elements.
const cDomain* elementOf(const cDomain* pDomain, unsigned int uiElements, unsigned int uiPosition) {
    if (pDomain == nullptr || !pDomain->isVector()) return nullptr;
    const auto* pVectorDomain = static_cast<const cDomainVectorBasis*>(pDomain);
    if (pVectorDomain->getNumberOfElements() != uiElements) return nullptr;
    return pVectorDomain->getElementDomain(uiPosition);
}

// A vector domain over copies of the given element domains.
tDomainPointer vectorOf(std::vector<cDomain*> vecDomains) {
    return tDomainPointer(new cDomainVector(vecDomains));
}

tDomainPointer integerDomain(const tIntegers& vecValues) {
    return tDomainPointer(cDomainIntegerBasis::createGoodDomain(vecValues));
}

// The good domain of the vectors, with an element domain for every position
// that an element of the number writes: without vectors, or with all of them
// shorter than the longest element needs, the last element domain serves on.
tDomainPointer vectorsDomain(const tNumberedVectors& vectors) {
    std::unique_ptr<cDomainVectorBasis> pGood(
        cDomainVectorBasis::createGoodDomain(vectors.liVectors));
    if (vectors.uiMaxEntries == 0 || pGood->getElementDomain(vectors.uiMaxEntries) != nullptr) {
        return tDomainPointer(pGood.release());
    }
    std::vector<cDomain*> vecDomains;
    for (unsigned int uiPosition = 1; uiPosition <= pGood->getNumberOfElements(); ++uiPosition) {
        vecDomains.push_back(pGood->getElementDomain(uiPosition));
    }
    std::list<double> liNone;
    std::unique_ptr<cDomainSingle> pEmpty(cDomainSingle::createGoodDomain(liNone));
    if (vecDomains.empty()) vecDomains.push_back(pEmpty.get());
    return tDomainPointer(new cDomainVectorOpenEnd(vecDomains));
}

// A vector domain of two elements that hold the lower and the upper bounds.
bool holdsBounds(const cDomain* pBounds, const tIntegers& liLower, const tIntegers& liUpper) {
    return holdsIntegers(elementOf(pBounds, 2, 1), liLower) &&
           holdsIntegers(elementOf(pBounds, 2, 2), liUpper);
}

tDomainPointer boundsDomain(const tIntegers& liLower, const tIntegers& liUpper) {
    const tDomainPointer pLower = integerDomain(liLower);
    const tDomainPointer pUpper = integerDomain(liUpper);
    return vectorOf({pLower.get(), pUpper.get()});
}

// The four fields of the external object domain hold the identifiers and
// the three kinds of counts.
bool holdsExtObjects(const cDomain* pValid, const tNeededValues& values) {
    return holdsCounts(elementOf(pValid, 4, 1), values.liIdentifiers) &&
           holdsCounts(elementOf(pValid, 4, 2), values.liInputCounts) &&
           holdsCounts(elementOf(pValid, 4, 3), values.liSubobjectCounts) &&
           holdsCounts(elementOf(pValid, 4, 4), values.liOutputCounts);
}

tDomainPointer extObjectDomain(const tNeededValues& values) {
    const tDomainPointer pIdentifiers = integerDomain(values.liIdentifiers);
    const tDomainPointer pInputs = integerDomain(values.liInputCounts);
    const tDomainPointer pSubobjects = integerDomain(values.liSubobjectCounts);
    const tDomainPointer pOutputs = integerDomain(values.liOutputCounts);
    return vectorOf({pIdentifiers.get(), pInputs.get(), pSubobjects.get(), pOutputs.get()});
}

bool holdsSet(const cDomain* pValid, const tSetValues& set) {
    return holdsCounts(elementOf(pValid, 3, 1), set.liVariableCounts) &&
           holdsCounts(elementOf(pValid, 3, 2), set.liVectorCounts) &&
           holdsVectors(elementOf(pValid, 3, 3), set.vectors.liVectors);
}

tDomainPointer setDomain(const tSetValues& set) {
    const tDomainPointer pVariables = integerDomain(set.liVariableCounts);
    const tDomainPointer pVectors = integerDomain(set.liVectorCounts);
    const tDomainPointer pValues = vectorsDomain(set.vectors);
    return vectorOf({pVariables.get(), pVectors.get(), pValues.get()});
}

bool holdsMatrix(const cDomain* pValid, const tMatrixValues& matrix) {
    return holdsCounts(elementOf(pValid, 4, 1), matrix.liCounts) &&
           holdsCounts(elementOf(pValid, 4, 2), matrix.liVectorCounts) &&
           holdsBounds(elementOf(pValid, 4, 3), matrix.liLowerBounds, matrix.liUpperBounds) &&
           holdsVectors(elementOf(pValid, 4, 4), matrix.vectors.liVectors);
}

tDomainPointer matrixDomain(const tMatrixValues& matrix) {
    const tDomainPointer pCounts = integerDomain(matrix.liCounts);
    const tDomainPointer pVectors = integerDomain(matrix.liVectorCounts);
    const tDomainPointer pBounds = boundsDomain(matrix.liLowerBounds, matrix.liUpperBounds);
    const tDomainPointer pValues = vectorsDomain(matrix.vectors);
    return vectorOf({pCounts.get(), pVectors.get(), pBounds.get(), pValues.get()});
}

// The area domain: the counts as element 1 and, in element 2 of two
// elements, the lower and the upper bounds (the area writer takes more).
tDomainPointer areaDomain(const tNeededValues& values) {
    const tDomainPointer pCounts = integerDomain(values.subareaCounts.asValues());
    const tDomainPointer pSubarea =
        boundsDomain(values.subareaLowerBounds.asValues(), values.subareaUpperBounds.asValues());
    return vectorOf({pCounts.get(), pSubarea.get()});
}

const cDomainSingle* scalarOf(const cDomain* pDomain) {
    if (pDomain == nullptr || !pDomain->isScalar()) return nullptr;
    return static_cast<const cDomainSingle*>(pDomain);
}

// The domains to check the values against: the constants' scalar domain,
// and the area domain's count and bound domains where it has the form the
// writer takes; none where the domain in force could hold no value.
tHeldTests heldTestsOf(const cDomains& valid) {
    tHeldTests held;
    held.pConstants = scalarOf(valid.getDomainForElement(cTypeUnderFunction()));
    const cDomain* pArea = valid.getDomainForElement(cTypeArea());
    const cDomain* pBounds = elementOf(pArea, 2, 2);
    held.pLowerBounds = scalarOf(elementOf(pBounds, 2, 1));
    held.pUpperBounds = scalarOf(elementOf(pBounds, 2, 2));
    held.pSubareaCounts = dynamic_cast<const cDomainIntegerBasis*>(elementOf(pArea, 2, 1));
    if (held.pLowerBounds == nullptr || held.pUpperBounds == nullptr) {
        held.pSubareaCounts = nullptr;
    }
    if (held.pSubareaCounts == nullptr) held.pLowerBounds = held.pUpperBounds = nullptr;
    return held;
}

// The values of the main object. The constants are kept where no domain
// is in force for them, else checked against it, and kept in a second walk
// when it lacks one.
std::unique_ptr<tNeededValues> neededValues(cQelElement& mainObject, const cDomains& valid,
                                            bool bAlwaysNew) {
    auto pValues = std::make_unique<tNeededValues>(bAlwaysNew ? tHeldTests() : heldTestsOf(valid));
    collectValues(mainObject, *pValues);
    if (pValues->bConstantMissing) {
        tHeldTests areasOnly = pValues->held;
        areasOnly.pConstants = nullptr;
        pValues.reset();
        pValues = std::make_unique<tNeededValues>(areasOnly);
        collectValues(mainObject, *pValues);
    }
    return pValues;
}

}  // namespace

void cRoot::generateNeededDomains(bool bAlwaysNew) {
    if (pMainQelObject == nullptr) return;
    const cDomainsInForce validInForce(*this, cDomainsInForce::edKind::VALUE);
    const cDomains& valid = validInForce.get();
    const std::unique_ptr<tNeededValues> pValues = neededValues(*pMainQelObject, valid, bAlwaysNew);
    tNeededValues& values = *pValues;

    if (values.ulConstants != 0 && values.held.pConstants == nullptr) {
        const cTypeUnderFunction type;
        if (bAlwaysNew || !holdsValues(valid.getDomainForElement(type), values.vecConstants)) {
            const tDomainPointer pGood(cDomainSingle::createGoodDomain(values.vecConstants));
            valueDomains.addDomain(type, *pGood);
        }
    }
    if (values.subareaCounts.ulCount != 0 && (bAlwaysNew || !values.holdsAreas())) {
        valueDomains.addDomain(cTypeArea(), *areaDomain(values));
    }
    if (!values.liIdentifiers.empty()) {
        const cTypeExtObject type;
        // The counts are written with these fields whatever the flag says.
        if (!holdsExtObjects(valid.getDomainForElement(type), values)) {
            valueDomains.addDomain(type, *extObjectDomain(values));
        }
    }
    for (const auto& inputs : values.mapInputVectors) {
        const cTypeExtObjectInput type(inputs.first);
        if (bAlwaysNew || !holdsVectors(valid.getDomainForElement(type), inputs.second)) {
            valueDomains.deleteDomain(type);
            const tDomainPointer pGood(cDomainVectorBasis::createGoodDomain(inputs.second));
            valueDomains.addDomain(type, *pGood);
        }
    }
    for (const auto& outputs : values.mapOutputVectors) {
        const cTypeExtSubobject type(outputs.first);
        if (bAlwaysNew || !holdsVectors(valid.getDomainForElement(type), outputs.second)) {
            // The definitions of external subobjects live among the domains.
            valueDomains.deleteDomain(type);
            const tDomainPointer pGood(cDomainVectorBasis::createGoodDomain(outputs.second));
            domains.addDomain(type, *pGood);
        }
    }
    for (const auto& set : values.mapSets) {
        const cTypeQelSet type(set.first);
        if (bAlwaysNew || !holdsSet(valid.getDomainForElement(type), set.second)) {
            valueDomains.addDomain(type, *setDomain(set.second));
        }
    }
    for (const auto& matrix : values.mapMatrices) {
        const cTypeQelMatrix type(matrix.first);
        if (bAlwaysNew || !holdsMatrix(valid.getDomainForElement(type), matrix.second)) {
            valueDomains.addDomain(type, *matrixDomain(matrix.second));
        }
    }
    for (const tSubRoot& subRoot : liSubRootObjects) {
        if (subRoot.second != nullptr) subRoot.second->generateNeededDomains(false);
    }
}

}  // namespace qel
