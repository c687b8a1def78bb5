// Shared helpers of the root tests: owning pointers, points and domains.
#ifndef QEL_TESTS_ELEMENTS_ROOTTESTSUPPORT_H
#define QEL_TESTS_ELEMENTS_ROOTTESTSUPPORT_H

#include <gtest/gtest.h>

#include <memory>

#include "elements/cPoint.h"
#include "elements/cProperty.h"
#include "elements/cRoot.h"
#include "tests/elements/pointPropertyTestSupport.h"
#include "tests/values/valueTestSupport.h"
#include "values/cDomainInteger.h"
#include "values/cDomainNaturalNumberBit.h"
#include "values/cDomainVector.h"
#include "values/cTypeDimension.h"
#include "values/cTypeProperty.h"

namespace qelTest {

struct RootDeleter {
    void operator()(qel::cQelElement* pElement) const { qel::cQelElement::deleteObject(pElement); }
};
using RootPtr = std::unique_ptr<qel::cRoot, RootDeleter>;
using ElementPtr = std::unique_ptr<qel::cQelElement, RootDeleter>;

inline qel::cPoint* newPoint(std::initializer_list<double> values) {
    const qel::cVectorPosition vector = position(values);
    return new qel::cPoint(&vector);
}

// Declares a domain (cloned) for the type in the list; frees the domain.
inline void declare(qel::cDomains& domains, const qel::cTypeElement& type, qel::cDomain* pDomain) {
    domains.addDomain(type, *pDomain);
    delete pDomain;
}

// Positions of two dimensions of uiBits bits each.
inline void declarePlane(qel::cRoot& root, unsigned int uiBits = 8) {
    declare(*root.getDomains(), qel::cTypeDimension(2),
            vectorOf({natural(uiBits), natural(uiBits)}));
}

// Colours of three 8-bit channels.
inline void declareColour(qel::cRoot& root) {
    declare(*root.getDomains(), qel::cTypeProperty(1),
            vectorOf({natural(8), natural(8), natural(8)}));
}

}  // namespace qelTest

#endif
