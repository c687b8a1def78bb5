#include "tools/cEvalueDrawnColour.h"

#include "values/cTypeProperty.h"
#include "values/cVectorProperty.h"

cEvalueDrawnColour::cEvalueDrawnColour(qel::iEvaluePosition& receiver, unsigned int uiDrawnKind)
    : receiver(receiver), uiDrawnKind(uiDrawnKind) {}

cEvalueDrawnColour::~cEvalueDrawnColour() = default;

bool cEvalueDrawnColour::evaluePosition(const qel::cVectorPosition& vPosition,
                                        const std::list<qel::cVectorProperty>& vProperties) {
    return receiver.evaluePosition(vPosition, keptProperties(vProperties, uiDrawnKind));
}

bool cEvalueDrawnColour::isEvaluationStopped() const {
    return receiver.isEvaluationStopped();
}

std::list<qel::cVectorProperty> cEvalueDrawnColour::keptProperties(
    const std::list<qel::cVectorProperty>& liProperties, unsigned int uiDrawnKind) {
    // A colour of the drawn kind overwrites the colours of its own kind too,
    // so the kept drawn vector keeps later colours out as well.
    const qel::cVectorProperty* pDrawn = nullptr;
    const qel::cVectorProperty* pOverwritten = nullptr;
    for (const qel::cVectorProperty& property : liProperties) {
        if (property.getPropertyType() == uiDrawnKind) {
            // The stable sort puts the later of equal vectors behind.
            if (pDrawn == nullptr ||
                !qel::cVectorProperty::lowerPropertyVector(property, *pDrawn)) {
                pDrawn = &property;
            }
        } else if (pDrawn == nullptr && pOverwritten == nullptr &&
                   qel::cTypeProperty(property.getPropertyType()).isOverwritenTyp(uiDrawnKind)) {
            pOverwritten = &property;
        }
    }
    if (pDrawn != nullptr) return {*pDrawn};
    if (pOverwritten != nullptr) return {*pOverwritten};
    return {};
}
