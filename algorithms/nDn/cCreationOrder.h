// The fixed order of the bodies' record sets: the order in which the records
// were made, so that a body's walks do not depend on where records lie in
// memory.
#ifndef QEL_ALGORITHMS_NDN_CCREATIONORDER_H
#define QEL_ALGORITHMS_NDN_CCREATIONORDER_H

namespace qel {
namespace algorithms {
namespace nDn {

// A new number for every call, ascending.
unsigned long nextCreationNumber();

// Orders records by their member ulCreation.
template <class tRecord>
class cCreationOrder {
public:
    bool operator()(const tRecord* a, const tRecord* b) const {
        return a->ulCreation < b->ulCreation;
    }
};

}  // namespace nDn
}  // namespace algorithms
}  // namespace qel

#endif
