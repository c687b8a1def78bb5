// The matrix element: a limb that walks a grid of integer points, one area
// vector (lower and upper bound) per dimension, and evaluates its subobject
// at every point with one variable per dimension set to the coordinate. With
// value vectors the k-th point takes the k-th vector, whose entries set the
// further variables, and the walk ends when the grid or the vectors run out.
#ifndef QEL_KINDS_CQELMATRIX_H
#define QEL_KINDS_CQELMATRIX_H

#include <list>
#include <vector>

#include "kinds/cVariableDefiningLimb.h"
#include "values/cVectorQelMatrix.h"

class TiXmlElement;

namespace qel {

class cVectorArea;

class cQelMatrix : public cVariableDefiningLimb<cQelMatrix, cVectorQelMatrix> {
public:
    // A number of dimensions of 0 counts as 1; one variable per dimension and
    // per vector element, one area (0, 0) per dimension, no value vectors;
    // takes over the subobject and enters itself into the superior.
    cQelMatrix(unsigned int uiNumberOfDimensions, unsigned int uiNumberOfVectorElements,
               cQelElement* pUnderObject = nullptr, cQelElement* pSuperiorElement = nullptr);
    // The area and value vectors and the domain number, and as many new
    // variables; no superior, no subobject.
    cQelMatrix(const cQelMatrix& matrix);
    // Reads a "matrix" element: its variables, areas, value vectors and
    // subobject.
    cQelMatrix(const TiXmlElement* pXmlElement, int& outStatus,
               std::list<cQelVariable*>& liDefinedVariables);
    // Reads the fields after the code 15 and its extension 2.
    cQelMatrix(cReadBits& iBitStream, int& outStatus, std::list<cQelVariable*>& liDefinedVariables,
               const cDomains& validDomains, cRoot* pNextRoot);
    ~cQelMatrix() override;

    char getType() const override;
    // At least one variable and one area vector, and every value vector with
    // one entry per vector element.
    bool isValidQelElement() const override;

    bool evalueObject(iEvaluePosition& evaluePosition, unsigned int uiObjectPoint,
                      std::list<cVectorProperty>& liVecProperties) const override;
    // Hands itself when 'm' is asked for, else as the form above.
    bool evalueObject(iEvalueQelElement& evalueQelElement, unsigned int uiObjectPoint,
                      std::list<cVectorProperty>& liVecProperties,
                      const std::list<char>& liCType) override;
    unsigned long long getTimeNeed(unsigned long long ulMaxTime = 0) const override;
    unsigned long long getCompressedSize() const override;

    bool isUsedVariable(const cQelVariable* pVariable,
                        edDirection direction = ED_THIS) const override;
    std::set<cQelVariable*> getUsedVariables(edDirection direction = ED_THIS) override;
    bool replaceVariable(cQelVariable* pVariableOld, cQelVariable* pVariableNew) override;

    // False, with what was written, when the text would not read back as
    // this matrix (no area vector, too few variables, no subobject).
    bool storeXml(std::ostream& ostream) const override;
    // Every area vector with two entries and every value vector with one per
    // vector element; false when a count does not fit its domain or a vector
    // refers to an own variable (the reader makes them after the vectors).
    bool storeBit(std::ostream& stream, char& cRestBits,
                  unsigned char& uiRestBitPosition) const override;
    bool equalElementInternal(const cQelElement& ofQelElement, tMapRoots& mapEqualRootObjects,
                              tMapElements& mapEqualDefinedVariables,
                              bool bCheckExternalObjects) const override;

    unsigned int getNumberOfMatrixDimensions() const;
    // The defined variables less the dimensions: the entries of a value vector.
    unsigned int getNumberOfVectorElements() const;
    // The area vector of the n-th dimension, kept by the matrix.
    cVectorArea* getArea(unsigned int uiPosition);

protected:
    // Walks the grid, first dimension fastest, setting the variables at each
    // point and asking visitPoint, which answers false to end the walk with
    // false; true when the grid or the value vectors ran out.
    template <class tVisit>
    bool walkGrid(tVisit visitPoint) const;
    void restoreXmlParts(const TiXmlElement* pXmlElement, int& outStatus,
                         std::list<cQelVariable*>& liDefinedVariables);
    void restoreXmlAreas(const TiXmlElement* pXmlElement, int& outStatus,
                         std::list<cQelVariable*>& liDefinedVariables);
    void restoreXmlValues(const TiXmlElement* pXmlElement, int& outStatus,
                          std::list<cQelVariable*>& liDefinedVariables);
    // The checks after the children: dimensions, a default area, variables
    // (numbered after those in use, ulAbove the variables defined above).
    void completeXml(long long lDimensions, unsigned long long ulAbove, int& outStatus);
    void restoreBitParts(cReadBits& iBitStream, int& outStatus,
                         std::list<cQelVariable*>& liDefinedVariables, const cDomains& validDomains,
                         cRoot* pNextRoot);
    // Takes a vector just read (it has no defining element yet).
    void appendArea(cVectorArea* pArea);
    // One entry per vector element.
    unsigned int getNumberOfVectorEntries() const override;

    // One area vector per dimension, owned.
    std::vector<cVectorArea*> vecAreas;
};

}  // namespace qel

#endif
