#include "values/cDomainSingle.h"

namespace qel {

bool cDomainSingle::isScalar() const {
    return true;
}

}  // namespace qel
