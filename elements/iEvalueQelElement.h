// The receiver of whole elements of requested kinds.
#ifndef QEL_ELEMENTS_IEVALUEQELELEMENT_H
#define QEL_ELEMENTS_IEVALUEQELELEMENT_H

#include <list>

namespace qel {

class cQelElement;
class cVectorProperty;

class iEvalueQelElement {
public:
    virtual ~iEvalueQelElement() = default;
    // An element with the property vectors in force; false asks the
    // evaluation to stop.
    virtual bool evalueElement(const cQelElement& element,
                               const std::list<cVectorProperty>& liVecProperties) = 0;
};

}  // namespace qel

#endif
