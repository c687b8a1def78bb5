// The list of property vectors in force during an evaluation grows by one
// copy for each property element passed and shrinks again after each
// subobject of a list: the nodes dropped are kept for the next copies, so
// that an evaluation allocates no node per point.
#ifndef QEL_ELEMENTS_NPROPERTIESINFORCE_H
#define QEL_ELEMENTS_NPROPERTIESINFORCE_H

#include <cstddef>
#include <list>

namespace qel {

class cVectorProperty;

namespace nPropertiesInForce {

// Appends a copy of the vector (with its defining element).
void append(std::list<cVectorProperty>& liInForce, const cVectorProperty& property);

// Drops the vectors after the first uiKept ones.
void dropAfter(std::list<cVectorProperty>& liInForce, std::size_t uiKept);

}  // namespace nPropertiesInForce

}  // namespace qel

#endif
