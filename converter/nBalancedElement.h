// Elements grouped for a converted object in a form that can be stored: a
// list element holds at least two subobjects, so a single element stands
// for itself and no elements give none.
#ifndef QEL_CONVERTER_NBALANCEDELEMENT_H
#define QEL_CONVERTER_NBALANCEDELEMENT_H

#include <list>

namespace qel {
class cQelElement;
}

namespace nConvertToQel {

// The lists of at most 8 subobjects the converters group elements into.
constexpr unsigned long ulMaxListUnderobjects = 8;

// Null for no elements, the element itself for one, else a new balanced
// list over them, which takes them out of the list; the caller owns the
// result. Null entries leave the list.
qel::cQelElement* createBalancedElement(std::list<qel::cQelElement*>& liElements);

}  // namespace nConvertToQel

#endif
