// A receiver that collects every evaluated point, with the property vectors
// in force there, as a list, up to a maximum of values held; the list can be
// sorted by position, points at equal positions merged and points without
// properties dropped.
#ifndef QEL_ELEMENTS_CEVALUEPOSITIONLIST_H
#define QEL_ELEMENTS_CEVALUEPOSITIONLIST_H

#include <list>
#include <ostream>
#include <utility>

#include "elements/iEvaluePosition.h"
#include "values/cVectorPosition.h"
#include "values/cVectorProperty.h"
#include "values/qelLimits.h"

namespace qel {

class cQelElement;

class cEvaluePositionList : public iEvaluePosition {
public:
    // A stored point: its position and the property vectors, outermost first.
    using tPositionData = std::pair<cVectorPosition, std::list<cVectorProperty>>;

    // At most ulMaxValues values are held (each stored vector and each of
    // its entries counts one).
    explicit cEvaluePositionList(unsigned long long ulMaxValues = limits::ulMaxPositionListValues);
    cEvaluePositionList(const cEvaluePositionList& list) = default;
    cEvaluePositionList& operator=(const cEvaluePositionList& list) = default;
    ~cEvaluePositionList() override;

    // Stores a copy of the point with its variables replaced by their values;
    // false, and nothing stored, when the list would hold more values than
    // its maximum.
    bool evaluePosition(const cVectorPosition& vPosition,
                        const std::list<cVectorProperty>& vProperties) override;
    // Also starts the count of held values again.
    virtual void clear();
    // Sorts by position and merges equal positions; with the flag points
    // without properties are dropped.
    virtual void sortPositionsData(bool bDeletePointsWithoutProperties = false);
    static void sortPositionsData(std::list<tPositionData>* pPositionsData,
                                  bool bDeletePointsWithoutProperties);

    static bool lowerPositionPair(const tPositionData& first, const tPositionData& second);
    // The earlier point's properties, then those of the later point that no
    // earlier property is overwritten by.
    static std::list<cVectorProperty> mergeProperties(const std::list<cVectorProperty>& liEarlier,
                                                      const std::list<cVectorProperty>& liLater);
    // Both lists sorted by property kind.
    static double distanceOfProperties(const std::list<cVectorProperty>& liFirst,
                                       const std::list<cVectorProperty>& liSecond);
    // A new point wrapped in one property element per vector, the first
    // vector innermost; the caller deletes the outermost element returned.
    static cQelElement* toQelObject(const cVectorPosition& vPosition,
                                    const std::list<cVectorProperty>& liProperties);
    // One line per point; false when the stream fails.
    static bool printPositionsData(const std::list<tPositionData>& liPositionsData,
                                   std::ostream& stream);

    // The stored points; in evaluation order until the list is tidied.
    std::list<tPositionData> positionData;

protected:
    // The values of a point: its vectors and their entries.
    static unsigned long long countValues(const cVectorPosition& vPosition,
                                          const std::list<cVectorProperty>& liProperties);

    // The values of the points that evaluePosition stored since the list was
    // made or cleared (tidying does not count them again), and their maximum.
    unsigned long long ulValuesHeld;
    unsigned long long ulMaxValues;

    // A position without defining element holding only numbers.
    static cVectorPosition valuesOfPosition(const cVectorPosition& vPosition);
    // Copies of the vectors with every variable entry replaced by its value.
    static std::list<cVectorProperty> valuesOfProperties(
        const std::list<cVectorProperty>& liProperties);
};

}  // namespace qel

#endif
