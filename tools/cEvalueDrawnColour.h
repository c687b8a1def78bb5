// Stands in front of the point list of the image output's general path and
// hands each point on with only the one property vector that can still
// decide its pixel, so that the list holds a vector or none per point
// however many properties are in force there.
#ifndef QEL_TOOLS_CEVALUEDRAWNCOLOUR_H
#define QEL_TOOLS_CEVALUEDRAWNCOLOUR_H

#include <list>

#include "elements/iEvaluePosition.h"

class cEvalueDrawnColour : public qel::iEvaluePosition {
public:
    // The receiver must outlive this evaluator; uiDrawnKind is the colour
    // kind that the image draws (RGB or greyscale).
    cEvalueDrawnColour(qel::iEvaluePosition& receiver, unsigned int uiDrawnKind);
    cEvalueDrawnColour(const cEvalueDrawnColour&) = delete;
    cEvalueDrawnColour& operator=(const cEvalueDrawnColour&) = delete;
    ~cEvalueDrawnColour() override;

    // The receiver's answer for the point with the kept vector.
    bool evaluePosition(const qel::cVectorPosition& vPosition,
                        const std::list<qel::cVectorProperty>& vProperties) override;
    bool isEvaluationStopped() const override;

    // Sorted by kind, the list draws its last vector of the drawn kind: that
    // one is kept (the later of equal ones). Without it, the first vector
    // that a colour of the drawn kind would overwrite is kept, for merged
    // with later points at its position it still keeps their colours out.
    // Every other vector changes no pixel.
    static std::list<qel::cVectorProperty> keptProperties(
        const std::list<qel::cVectorProperty>& liProperties, unsigned int uiDrawnKind);

private:
    qel::iEvaluePosition& receiver;
    unsigned int uiDrawnKind;
};

#endif
