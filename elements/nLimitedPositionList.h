// What the position lists with limits share: their own copy of the position
// domain that filters the points, and the tidying at an interval of stored
// points.
#ifndef QEL_ELEMENTS_NLIMITEDPOSITIONLIST_H
#define QEL_ELEMENTS_NLIMITEDPOSITIONLIST_H

namespace qel {

class cDomainVectorBasis;
class cEvaluePositionList;
class cVectorPosition;

namespace nLimitedPositionList {

// A copy of the domain; null for null. The caller deletes it.
cDomainVectorBasis* cloneDomain(const cDomainVectorBasis* pDomain);

// Whether the point at the position is stored: every one without a domain,
// every one without entries, else the ones inside the domain.
bool isStored(const cDomainVectorBasis* pDomain, const cVectorPosition& position);

// Counts a point just stored and tidies the list (sorted, merged, with the
// flag without the points that have no properties) whenever more than
// ulInterval points arrived since the last tidying.
void countAndTidy(cEvaluePositionList& list, unsigned long long ulInterval,
                  unsigned long long& ulPointsSinceSort, bool bDeletePointsWithoutProperties);

}  // namespace nLimitedPositionList

}  // namespace qel

#endif
