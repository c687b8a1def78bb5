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

    unsigned int getNumberOfMatrixDimensions() const;
    // The defined variables less the dimensions: the entries of a value vector.
    unsigned int getNumberOfVectorElements() const;
    // The area vector of the n-th dimension, kept by the matrix.
    cVectorArea* getArea(unsigned int uiPosition);

protected:
    cNumberedDomain::eKind getDomainKind() const override;
    // One entry per vector element.
    unsigned int getNumberOfVectorEntries() const override;
    // Walks the grid, first dimension fastest, setting the variables at each
    // point; true when the grid or the value vectors ran out, false without
    // area vectors.
    bool walkPoints(const std::function<bool()>& visitPoint) const override;
    // Every variable with value vectors, else every dimension.
    unsigned long long getPointTimeNeed() const override;

    // The area vectors come before the value vectors.
    bool forEachLeadingVector(const tVectorVisit& visit) const override;
    bool equalLeadingParts(const cQelMatrix& other, tMapRoots& mapEqualRootObjects,
                           tMapElements& mapEqualDefinedVariables,
                           bool bCheckExternalObjects) const override;

    // The number of dimensions.
    void storeXmlAttributes(std::ostream& ostream) const override;
    bool storeXmlLeadingParts(std::ostream& ostream) const override;
    // The reader would make up an area or variables.
    bool isCompleteForXml() const override;
    // The "areas" child.
    bool restoreXmlLeadingPart(const TiXmlElement* pXmlChild, int& outStatus,
                               std::list<cQelVariable*>& liDefinedVariables) override;
    // The dimensions given, a default area, value vectors of one length and
    // one variable per dimension and vector element at least (numbered
    // after those in use, ulAbove the variables defined above).
    void completeXml(const TiXmlElement* pXmlElement, unsigned long long ulAbove,
                     int& outStatus) override;

    // The numbers of dimensions and of vector elements.
    std::vector<unsigned long long> getStoredCounts() const override;
    tDefinitions restoreCounts(cReadBits& iBitStream, int& outStatus,
                               const cNumberedDomain& domain) override;
    unsigned long long getCompressedSizeOfLeadingParts(
        const cNumberedDomain& domain) const override;
    // An area domain of two bounds, and a variable per dimension.
    bool canStoreLeadingParts(const cNumberedDomain& domain) const override;
    bool storeBitLeadingParts(std::ostream& stream, char& cRestBits,
                              unsigned char& uiRestBitPosition,
                              const cNumberedDomain& domain) const override;
    // One area vector per dimension.
    void restoreBitLeadingParts(cReadBits& iBitStream, int& outStatus,
                                std::list<cQelVariable*>& liDefinedVariables,
                                const cNumberedDomain& domain,
                                const tDefinitions& definitions) override;

    // Takes a vector just read (it has no defining element yet).
    void appendArea(cVectorArea* pArea);
    // The variables an XML text needs: one per dimension and per entry of
    // the first value vector.
    size_t getNeededVariables() const;

    // One area vector per dimension, owned.
    std::vector<cVectorArea*> vecAreas;
};

}  // namespace qel

#endif
