// The point element: a leaf that places something. It holds at most one
// position vector; a position without entries is the background point, a
// point without position evaluates to nothing.
#ifndef QEL_ELEMENTS_CPOINT_H
#define QEL_ELEMENTS_CPOINT_H

#include <cstddef>

#include "elements/cQelLeaf.h"
#include "values/cVectorPosition.h"

class TiXmlElement;

namespace qel {

class cPoint : public cQelLeaf {
public:
    // Points come by the million (one per pixel): their blocks are pooled.
    static void* operator new(std::size_t uiBytes);
    static void operator delete(void* pBlock, std::size_t uiBytes) noexcept;

    // Enters itself into the superior when one is given, then keeps a copy
    // of the position (fitted to the position domain only with a superior).
    explicit cPoint(const cVectorPosition* pInVectorPosition = nullptr,
                    cQelElement* pInSuperiorElement = nullptr);
    // No superior; the position is copied without fitting.
    cPoint(const cPoint& point);
    // Reads a "point" element: its "vector" of type "position", if any.
    cPoint(const TiXmlElement* pXmlElement, int& outStatus,
           std::list<cQelVariable*>& liDefinedVariables);
    // Reads the position after the code 1 with the position domain and the
    // domain of variable numbers valid at the point.
    cPoint(cReadBits& iBitStream, int& outStatus, std::list<cQelVariable*>& liDefinedVariables,
           const cDomains& validDomains);
    // Unlinks the point, then deletes the position vector.
    ~cPoint() override;

    char getType() const override;

    bool evalueObject(iEvaluePosition& evaluePosition, unsigned int uiObjectPoint,
                      std::list<cVectorProperty>& liVecProperties) const override;
    bool evalueObject(iEvalueQelElement& evalueQelElement, unsigned int uiObjectPoint,
                      std::list<cVectorProperty>& liVecProperties,
                      const std::list<char>& liCType) override;
    // The number of position entries plus 1.
    unsigned long long getTimeNeed(unsigned long long ulMaxTime = 0) const override;
    unsigned long long getCompressedSize() const override;

    bool isUsedVariable(const cQelVariable* pVariable,
                        edDirection direction = ED_THIS) const override;
    std::set<cQelVariable*> getUsedVariables(edDirection direction = ED_THIS) override;
    bool replaceVariable(cQelVariable* pVariableOld, cQelVariable* pVariableNew) override;

    cQelElement* copyElement(char cType = 'u', unsigned int uiElementPoint = 0,
                             bool bAbsolute = false) const override;
    bool storeXml(std::ostream& ostream) const override;
    bool storeBit(std::ostream& stream, char& cRestBits,
                  unsigned char& uiRestBitPosition) const override;
    cQelElement* copyInternal(unsigned int uiObjectPoint = 0) const override;
    bool equalInternal(const cQelElement& ofQelElement, tMapRoots& mapEqualRootObjects,
                       tMapElements& mapEqualDefinedVariables,
                       bool bCheckExternalObjects) const override;
    bool equalElementInternal(const cQelElement& ofQelElement, tMapRoots& mapEqualRootObjects,
                              tMapElements& mapEqualDefinedVariables,
                              bool bCheckExternalObjects) const override;

    // The position vector (owned by the point), null without position.
    virtual cVectorPosition* getPosition();
    virtual const cVectorPosition* getPosition() const;
    // Replaces the position by a copy of the given one, fitted to the
    // position domain; null leaves the point without position.
    virtual void setPosition(const cVectorPosition* pInVectorPosition);

private:
    void restoreXmlPosition(const TiXmlElement* pXmlElement, int& outStatus,
                            std::list<cQelVariable*>& liDefinedVariables);
    // The position read for the point being built, without defining
    // element; when the stream fails first, no position is read and the
    // empty vector answered names the point as its defining element.
    static cVectorPosition restoreBitPosition(cPoint* pPoint, cReadBits& iBitStream, int& outStatus,
                                              std::list<cQelVariable*>& liDefinedVariables,
                                              const cDomains& validDomains);

    // Takes the entries of the position into the point's own vector.
    void holdPosition(const cVectorPosition& position);

    bool hasPosition() const { return vecPosition.getDefiningQelElement() == this; }

    // The position lies in the point itself (a heap block per point would
    // cost more than the position). The point has a position exactly when
    // this vector names the point as its defining element; without one it
    // is empty and names none.
    cVectorPosition vecPosition;
};

}  // namespace qel

#endif
