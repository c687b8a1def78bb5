// The comment element: a limb that attaches a key text and a value text to
// its subobject and changes nothing in what the object shows. The compressed
// form holds only the comment's number; the texts travel in the root's
// optional part.
#ifndef QEL_KINDS_CCOMMENT_H
#define QEL_KINDS_CCOMMENT_H

#include <string>

#include "elements/cQelLimb.h"

class TiXmlElement;

namespace qel {

class cComment : public cQelLimb {
public:
    // Takes over the subobject and enters itself into the superior when one
    // is given; the number is 0.
    cComment(const std::string& szInKey, const std::string& szInValue,
             cQelElement* pInUnderObject = nullptr, cQelElement* pInSuperiorElement = nullptr);
    // The texts alone: number 0, no superior, no subobject.
    cComment(const cComment& comment);
    // Reads a "comment" element.
    cComment(const TiXmlElement* pXmlElement, int& outStatus,
             std::list<cQelVariable*>& liDefinedVariables);
    // Reads the fields after the code 7: the number, then the subobject.
    cComment(cReadBits& iBitStream, int& outStatus, std::list<cQelVariable*>& liDefinedVariables,
             const cDomains& validDomains, cRoot* pNextRoot);
    ~cComment() override;

    char getType() const override;

    // Passes straight through to the subobject; false without one.
    bool evalueObject(iEvaluePosition& evaluePosition, unsigned int uiObjectPoint,
                      std::list<cVectorProperty>& liVecProperties) const override;
    // Hands itself when 'c' is asked for, else as the form above.
    bool evalueObject(iEvalueQelElement& evalueQelElement, unsigned int uiObjectPoint,
                      std::list<cVectorProperty>& liVecProperties,
                      const std::list<char>& liCType) override;
    unsigned long long getTimeNeed(unsigned long long ulMaxTime = 0) const override;
    unsigned long long getCompressedSize() const override;

    cQelElement* copyElement(char cType = 'u', unsigned int uiElementPoint = 0,
                             bool bAbsolute = false) const override;
    bool storeXml(std::ostream& ostream) const override;
    bool storeBit(std::ostream& stream, char& cRestBits,
                  unsigned char& uiRestBitPosition) const override;
    cQelElement* copyInternal(unsigned int uiObjectPoint = 0) const override;
    // Key and value compared byte for byte; the numbers are not compared.
    bool equalInternal(const cQelElement& ofQelElement, tMapRoots& mapEqualRootObjects,
                       tMapElements& mapEqualDefinedVariables,
                       bool bCheckExternalObjects) const override;
    bool equalElementInternal(const cQelElement& ofQelElement, tMapRoots& mapEqualRootObjects,
                              tMapElements& mapEqualDefinedVariables,
                              bool bCheckExternalObjects) const override;

    std::string getKey() const;
    std::string getValue() const;
    void setKey(const std::string& szInKey);
    void setValue(const std::string& szInValue);
    // The number the compressed form writes; the root's comment export sets it.
    unsigned long long getCommentNumber() const;

private:
    void restoreXmlParts(const TiXmlElement* pXmlElement, int& outStatus,
                         std::list<cQelVariable*>& liDefinedVariables);
    void restoreBitParts(cReadBits& iBitStream, int& outStatus,
                         std::list<cQelVariable*>& liDefinedVariables, const cDomains& validDomains,
                         cRoot* pNextRoot);

    std::string szKey;
    std::string szValue;
    unsigned long long ulCommentNumber;

    friend class cRoot;
};

}  // namespace qel

#endif
