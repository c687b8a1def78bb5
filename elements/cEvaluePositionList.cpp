/*
 * Stores evaluated points as plain numbers and tidies them on request. evaluePosition counts a
 * point's values against the maximum and appends copies; sortPositionsData sorts by position,
 * folds equal positions into the first of them through mergeProperties, drops points without
 * properties if asked and sorts each property list. The static functions work on points handed to
 * them: they measure the distance of two property lists, build elements from a point or print a
 * list.
 */
#include "elements/cEvaluePositionList.h"

#include "elements/cPoint.h"
#include "elements/cProperty.h"

namespace qel {

namespace {

// Whether an earlier property is overwritten by the later vector.
bool overwritesAny(const std::list<cVectorProperty>& liEarlier, const cVectorProperty& later) {
    // A later vector that does not overwrite is kept whatever the earlier point holds.
    if (!later.isOverwriting()) return false;
    for (const cVectorProperty& earlier : liEarlier) {
        if (earlier.isOverwritenVector(later)) return true;
    }
    return false;
}

}  // namespace

cEvaluePositionList::cEvaluePositionList(unsigned long long ulMaxValues)
    : ulValuesHeld(0), ulMaxValues(ulMaxValues) {}

cEvaluePositionList::~cEvaluePositionList() = default;

bool cEvaluePositionList::evaluePosition(const cVectorPosition& vPosition,
                                         const std::list<cVectorProperty>& vProperties) {
    const unsigned long long ulValues = countValues(vPosition, vProperties);
    // Adding ulValues to the count could wrap; the subtraction cannot as long as ulValuesHeld
    // stays within ulMaxValues. With a maximum of 10 and 7 held, a point of 3 values still fits
    // and one of 4 is refused.
    if (ulValues > ulMaxValues - ulValuesHeld) return false;
    positionData.emplace_back(valuesOfPosition(vPosition), valuesOfProperties(vProperties));
    ulValuesHeld += ulValues;
    return true;
}

void cEvaluePositionList::clear() {
    positionData.clear();
    ulValuesHeld = 0;
}

void cEvaluePositionList::sortPositionsData(bool bDeletePointsWithoutProperties) {
    sortPositionsData(&positionData, bDeletePointsWithoutProperties);
}

void cEvaluePositionList::sortPositionsData(std::list<tPositionData>* pPositionsData,
                                            bool bDeletePointsWithoutProperties) {
    if (pPositionsData == nullptr || pPositionsData->empty()) return;
    // std::list::sort is stable: equal positions keep their evaluation order.
    pPositionsData->sort(lowerPositionPair);
    for (auto itPair = pPositionsData->begin(); itPair != pPositionsData->end(); ++itPair) {
        auto itNext = std::next(itPair);
        // Only neighbours are compared, which is enough after the sort. Of three equal points the
        // first takes in the second, and the result then takes in the third.
        while (itNext != pPositionsData->end() && itPair->first == itNext->first) {
            itPair->second = mergeProperties(itPair->second, itNext->second);
            itNext = pPositionsData->erase(itNext);
        }
    }
    // A point goes only when none of the points merged into it had a property, since merging into
    // an empty list keeps all later vectors.
    if (bDeletePointsWithoutProperties) {
        pPositionsData->remove_if([](const tPositionData& pair) { return pair.second.empty(); });
    }
    // From here on the vectors no longer stand outermost first but in the order of
    // lowerPropertyVector.
    for (tPositionData& pair : *pPositionsData) {
        pair.second.sort([](const cVectorProperty& first, const cVectorProperty& second) {
            return cVectorProperty::lowerPropertyVector(first, second);
        });
    }
}

bool cEvaluePositionList::lowerPositionPair(const tPositionData& first,
                                            const tPositionData& second) {
    return cQelVector::lowerVector(first.first, second.first);
}

std::list<cVectorProperty> cEvaluePositionList::mergeProperties(
    const std::list<cVectorProperty>& liEarlier, const std::list<cVectorProperty>& liLater) {
    std::list<cVectorProperty> liMerged(liEarlier);
    // The test runs against liEarlier and not liMerged, so vectors of the later point do not push
    // each other out.
    for (const cVectorProperty& later : liLater) {
        if (!overwritesAny(liEarlier, later)) liMerged.push_back(later);
    }
    return liMerged;
}

// Walks both lists in step: equal kinds are compared in pairs, and a vector without a partner adds
// its distance to null. Kinds 1, 1, 200 against 1, 200 give the pair 1 and 1, then the second 1
// alone, then the pair 200 and 200. Unsorted lists would miss pairs.
double cEvaluePositionList::distanceOfProperties(const std::list<cVectorProperty>& liFirst,
                                                 const std::list<cVectorProperty>& liSecond) {
    double dDistance = 0.0;
    auto itFirst = liFirst.begin();
    auto itSecond = liSecond.begin();
    while (itFirst != liFirst.end() || itSecond != liSecond.end()) {
        // The end tests stand before the comparison so that neither iterator is read at its end.
        if (itSecond == liSecond.end() ||
            (itFirst != liFirst.end() &&
             itFirst->getPropertyType() < itSecond->getPropertyType())) {
            dDistance += cVectorProperty::distanceOfPropertyToNull(*itFirst++);
        } else if (itFirst == liFirst.end() ||
                   itSecond->getPropertyType() < itFirst->getPropertyType()) {
            dDistance += cVectorProperty::distanceOfPropertyToNull(*itSecond++);
        } else {
            dDistance += cVectorProperty::distanceOfProperty(*itFirst++, *itSecond++);
        }
    }
    return dDistance;
}

cQelElement* cEvaluePositionList::toQelObject(const cVectorPosition& vPosition,
                                              const std::list<cVectorProperty>& liProperties) {
    cQelElement* pObject = new cPoint(&vPosition);
    for (const cVectorProperty& property : liProperties) {
        // The object built so far becomes the inner element of the new property, so pObject is the
        // outermost element after each pass.
        pObject = new cProperty(property, pObject);
    }
    return pObject;
}

// Each entry is followed by a semicolon, the last one too: a position of 3 and 4 prints as ( 3; 4;
// )-> with its vectors behind it.
bool cEvaluePositionList::printPositionsData(const std::list<tPositionData>& liPositionsData,
                                             std::ostream& stream) {
    for (const tPositionData& pair : liPositionsData) {
        stream << "( ";
        for (unsigned int i = 1; i <= pair.first.getNumberOfElements(); ++i) {
            stream << pair.first.getValue(i) << "; ";
        }
        stream << ")-> ";
        for (const cVectorProperty& property : pair.second) {
            stream << property.getVectorType() << "( ";
            for (unsigned int i = 1; i <= property.getNumberOfElements(); ++i) {
                stream << property.getValue(i) << "; ";
            }
            stream << "); ";
        }
        stream << "\n" << std::flush;
        // The flush above brings a write error to light at this line, so the remaining points are
        // not tried.
        if (!stream) return false;
    }
    return static_cast<bool>(stream);
}

unsigned long long cEvaluePositionList::countValues(
    const cVectorPosition& vPosition, const std::list<cVectorProperty>& liProperties) {
    // A position of 2 entries with one property of 3 entries counts (1 + 2) + (1 + 3) = 7. The
    // 1ULL makes the sums run in the wide type.
    unsigned long long ulValues = 1ULL + vPosition.getNumberOfElements();
    for (const cVectorProperty& property : liProperties) {
        ulValues += 1ULL + property.getNumberOfElements();
    }
    return ulValues;
}

cVectorPosition cEvaluePositionList::valuesOfPosition(const cVectorPosition& vPosition) {
    // A fresh vector filled with the values read, since a copy of vPosition could bring along more
    // than its numbers.
    cVectorPosition copy(vPosition.getNumberOfElements());
    for (unsigned int i = 1; i <= vPosition.getNumberOfElements(); ++i) {
        copy.setValue(i, vPosition.getValue(i));
    }
    return copy;
}

std::list<cVectorProperty> cEvaluePositionList::valuesOfProperties(
    const std::list<cVectorProperty>& liProperties) {
    std::list<cVectorProperty> liCopies(liProperties);
    for (cVectorProperty& property : liCopies) {
        for (unsigned int i = 1; i <= property.getNumberOfElements(); ++i) {
            // Writing the value just read over the entry puts a number in the variable's place, so
            // the stored point no longer depends on it.
            if (property.isVariable(i)) property.setValue(i, property.getValue(i));
        }
    }
    return liCopies;
}

}  // namespace qel
