// The receiver of evaluated points.
#ifndef QEL_ELEMENTS_IEVALUEPOSITION_H
#define QEL_ELEMENTS_IEVALUEPOSITION_H

#include <list>

namespace qel {

class cVectorPosition;
class cVectorProperty;

class iEvaluePosition {
public:
    virtual ~iEvaluePosition() = default;
    // A point with the property vectors in force there, outermost first;
    // false asks the evaluation to stop.
    virtual bool evaluePosition(const cVectorPosition& vPosition,
                                const std::list<cVectorProperty>& vProperties) = 0;
    // Asked by the loops of the evaluation between their steps, also where no
    // point is handed over: true stops the evaluation (a time limit ran out).
    virtual bool isEvaluationStopped() const { return false; }
};

}  // namespace qel

#endif
