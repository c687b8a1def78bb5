// Reading elements: the dispatch of both stored forms by element name or code.
#include <tinyxml.h>

#include <cstring>
#include <string>

#include "elements/cList.h"
#include "elements/cPoint.h"
#include "elements/cProperty.h"
#include "elements/cQelElement.h"
#include "elements/cRoot.h"
#include "elements/nXmlNesting.h"
#include "kinds/cArea.h"
#include "kinds/cComment.h"
#include "kinds/cExtObject.h"
#include "kinds/cExtSubobject.h"
#include "kinds/cFunction.h"
#include "kinds/cIf.h"
#include "kinds/cQelMatrix.h"
#include "kinds/cQelSet.h"
#include "values/cQelVariable.h"
#include "values/cReadBits.h"
#include "values/cReadBudget.h"
#include "values/cVectorPosition.h"
#include "values/qelLimits.h"
#include "values/qelStatus.h"

namespace qel {

namespace {

using tDefinedVariables = std::list<cQelVariable*>;

// Levels of elements being read on this thread, the master root being 1; a
// hostile file could otherwise nest elements until the stack overflows.
thread_local unsigned int uiElementNesting = 0;

class cElementNestingGuard {
public:
    cElementNestingGuard() { ++uiElementNesting; }
    ~cElementNestingGuard() { --uiElementNesting; }
    cElementNestingGuard(const cElementNestingGuard&) = delete;
    cElementNestingGuard& operator=(const cElementNestingGuard&) = delete;
};

bool isElementNestedTooDeep() {
    return uiElementNesting >= limits::uiMaxElementNesting;
}

// About the length of the text of an XML node, the siblings after it and
// everything below them: names, attributes and texts, walked without recursion.
unsigned long long xmlTextSize(const TiXmlNode* pFirst) {
    const TiXmlNode* pStop = pFirst->Parent();
    unsigned long long ulBytes = 0;
    const TiXmlNode* pNode = pFirst;
    while (true) {
        ulBytes += pNode->ValueStr().size() + 2;
        const TiXmlElement* pElement = pNode->ToElement();
        for (const TiXmlAttribute* pAttribute = pElement ? pElement->FirstAttribute() : nullptr;
             pAttribute != nullptr; pAttribute = pAttribute->Next()) {
            ulBytes += std::strlen(pAttribute->Name()) + std::strlen(pAttribute->Value()) + 4;
        }
        if (pNode->FirstChild() != nullptr) {
            pNode = pNode->FirstChild();
            continue;
        }
        while (pNode->NextSibling() == nullptr) {
            pNode = pNode->Parent();
            if (pNode == pStop) return ulBytes;
        }
        pNode = pNode->NextSibling();
    }
}

// The bytes from the stream's position to its end, or 0 when it cannot tell.
unsigned long long bytesLeftIn(std::istream& stream) {
    std::streambuf* pBuffer = stream.rdbuf();
    if (pBuffer == nullptr) return 0;
    const std::streampos here = pBuffer->pubseekoff(0, std::ios_base::cur, std::ios_base::in);
    if (here == std::streampos(-1)) return 0;
    const std::streampos end = pBuffer->pubseekoff(0, std::ios_base::end, std::ios_base::in);
    pBuffer->pubseekpos(here, std::ios_base::in);
    return end > here ? static_cast<unsigned long long>(end - here) : 0;
}

// Whether one more element can be read from the stream here: -1 for a bad
// stream, -2 when the elements nest too deep.
bool mayReadElement(cReadBits& iBitStream, int& outStatus) {
    if (!iBitStream.getStream().good()) {
        mergeStatus(outStatus, -1);
        return false;
    }
    if (isElementNestedTooDeep()) {
        mergeStatus(outStatus, -2);
        return false;
    }
    return true;
}

// The readers of the XML form by element name. A name not listed here
// builds nothing, with status 2.
using tXmlReader = cQelElement* (*)(const TiXmlElement*, int&, tDefinedVariables&);

struct tXmlKind {
    const char* szName;
    tXmlReader reader;
};

// Builds an element of the kind from its XML element.
template <class tKind>
cQelElement* restoreXmlKind(const TiXmlElement* pXmlElement, int& outStatus,
                            tDefinedVariables& liDefinedVariables) {
    return new tKind(pXmlElement, outStatus, liDefinedVariables);
}

// Nothing of a "background" element is read.
cQelElement* restoreXmlBackground(const TiXmlElement*, int&, tDefinedVariables&) {
    const cVectorPosition emptyPosition(0u);
    return new cPoint(&emptyPosition, nullptr);
}

const tXmlKind xmlKinds[] = {
    {"root", restoreXmlKind<cRoot>},
    {"point", restoreXmlKind<cPoint>},
    {"background", restoreXmlBackground},
    {"list", restoreXmlKind<cList>},
    {"property", restoreXmlKind<cProperty>},
    {"set", restoreXmlKind<cQelSet>},
    {"matrix", restoreXmlKind<cQelMatrix>},
    {"area", restoreXmlKind<cArea>},
    {"comment", restoreXmlKind<cComment>},
    {"function", restoreXmlKind<cFunction>},
    {"if", restoreXmlKind<cIf>},
    {"obj", restoreXmlKind<cExtObject>},
    {"subobject", restoreXmlKind<cExtSubobject>},
};

// The wrapper whose children are read as those of a document.
const char* const szWrapperName = "qel_object";

tXmlReader findXmlReader(const std::string& szName) {
    for (const tXmlKind& kind : xmlKinds) {
        if (szName == kind.szName) return kind.reader;
    }
    return nullptr;
}

// The readers of the compressed form by element code. The codes 0, 2 and 15
// are read by the dispatcher itself; a code without a reader ends the
// reading, since the fields after it cannot be passed over.
using tBitReader = cQelElement* (*)(cReadBits&, int&, tDefinedVariables&, const cDomains&, cRoot*);

cQelElement* restoreBitPoint(cReadBits& iBitStream, int& outStatus,
                             tDefinedVariables& liDefinedVariables, const cDomains& validDomains,
                             cRoot*) {
    return new cPoint(iBitStream, outStatus, liDefinedVariables, validDomains);
}

// Builds an element of the kind from the compressed form.
template <class tKind>
cQelElement* restoreBitKind(cReadBits& iBitStream, int& outStatus,
                            tDefinedVariables& liDefinedVariables, const cDomains& validDomains,
                            cRoot* pNextRoot) {
    return new tKind(iBitStream, outStatus, liDefinedVariables, validDomains, pNextRoot);
}

template <unsigned int uiBitsForCount>
cQelElement* restoreBitList(cReadBits& iBitStream, int& outStatus,
                            tDefinedVariables& liDefinedVariables, const cDomains& validDomains,
                            cRoot* pNextRoot) {
    return new cList(iBitStream, outStatus, liDefinedVariables, validDomains, pNextRoot,
                     uiBitsForCount);
}

constexpr unsigned int uiCodeNone = 0;
constexpr unsigned int uiCodeShortPoint = 2;
constexpr unsigned int uiCodeExtended = 15;

const tBitReader bitKinds[16] = {
    nullptr,                        // 0: no element
    restoreBitPoint,                // 1: point with a position
    nullptr,                        // 2: background point or point without position
    restoreBitKind<cProperty>,      // 3
    restoreBitList<0>,              // 4: list of two
    restoreBitList<8>,              // 5: list with an 8-bit count
    restoreBitList<64>,             // 6: list with a 64-bit count
    restoreBitKind<cComment>,       // 7
    restoreBitKind<cArea>,          // 8
    nullptr,                        // 9: without meaning
    nullptr,                        // 10: without meaning
    restoreBitKind<cFunction>,      // 11
    restoreBitKind<cIf>,            // 12
    restoreBitKind<cExtObject>,     // 13
    restoreBitKind<cExtSubobject>,  // 14
    nullptr,                        // 15: the extension code follows
};

// The readers behind code 15 by extension code (12 bits); 0 is no kind.
const tBitReader extendedKinds[] = {
    nullptr,                     // 0
    restoreBitKind<cQelSet>,     // 1
    restoreBitKind<cQelMatrix>,  // 2
};

// The element of an XML element, or of the first child of a wrapper.
cQelElement* restoreXmlElement(const TiXmlElement* pXmlElement, int& outStatus,
                               tDefinedVariables& liDefinedVariables);

// The first element built from the children of a document or wrapper,
// passing over what builds nothing.
cQelElement* restoreXmlChildren(const TiXmlNode* pXmlNode, int& outStatus,
                                tDefinedVariables& liDefinedVariables) {
    for (const TiXmlNode* pChild = pXmlNode->FirstChild(); pChild != nullptr;
         pChild = pChild->NextSibling()) {
        if (outStatus < 0) return nullptr;
        switch (pChild->Type()) {
            case TiXmlNode::TINYXML_ELEMENT: {
                cQelElement* pElement =
                    restoreXmlElement(pChild->ToElement(), outStatus, liDefinedVariables);
                if (pElement != nullptr) return pElement;
                if (outStatus < 0) return nullptr;
                break;
            }
            case TiXmlNode::TINYXML_COMMENT:
            case TiXmlNode::TINYXML_DECLARATION:
                break;
            default:
                mergeStatus(outStatus, 2);
                break;
        }
    }
    outStatus = -2;
    return nullptr;
}

cQelElement* restoreXmlElement(const TiXmlElement* pXmlElement, int& outStatus,
                               tDefinedVariables& liDefinedVariables) {
    const std::string& szName = pXmlElement->ValueStr();
    if (szName == szWrapperName) {
        return restoreXmlChildren(pXmlElement, outStatus, liDefinedVariables);
    }
    const tXmlReader reader = findXmlReader(szName);
    if (reader == nullptr) {
        mergeStatus(outStatus, 2);
        return nullptr;
    }
    return reader(pXmlElement, outStatus, liDefinedVariables);
}

// Code 2: one more bit tells the background point (0) from the point
// without position (1).
cQelElement* restoreShortPoint(cReadBits& iBitStream, int& outStatus) {
    char cBit = 0;
    if (iBitStream.readBits(&cBit, 1) != 1) {
        mergeStatus(outStatus, -2);
        return nullptr;
    }
    if ((cBit & 1) != 0) return new cPoint(nullptr, nullptr);
    const cVectorPosition emptyPosition(0u);
    return new cPoint(&emptyPosition, nullptr);
}

}  // namespace

cQelElement* cQelElement::restoreXml(std::istream& istream, int* outStatus) {
    int iStatus = -1;
    cQelElement* pElement = nullptr;
    if (istream.good()) {
        // Read through the stream, which turns a failing read (as of a folder)
        // into its bad flag instead of an exception.
        std::string szText;
        char buffer[4096];
        while (istream.read(buffer, sizeof(buffer)) || istream.gcount() > 0) {
            szText.append(buffer, static_cast<std::size_t>(istream.gcount()));
        }
        const cReadBudget budget(szText.size());
        // The XML library may look a few bytes past the end of the text.
        szText.append(8, '\0');
        if (istream.bad()) {
            iStatus = -1;
        } else if (nXmlNesting::isBeyondBounds(szText.c_str(), limits::uiMaxXmlNesting,
                                               limits::uiMaxXmlAttributes)) {
            iStatus = -2;
        } else {
            TiXmlDocument document;
            document.Parse(szText.c_str());
            if (!document.Error()) pElement = restoreXml(&document, &iStatus);
        }
    }
    if (outStatus != nullptr) *outStatus = iStatus;
    return pElement;
}

cQelElement* cQelElement::restoreXml(const TiXmlNode* pXmlNode, int* outStatus) {
    int iStatus = -1;
    cQelElement* pElement = nullptr;
    if (pXmlNode != nullptr) {
        iStatus = 0;
        const cReadBudget budget(cReadBudget::isOpen() ? 0 : xmlTextSize(pXmlNode));
        std::list<cQelVariable*> liDefinedVariables;
        pElement = restoreXmlInternal(pXmlNode, iStatus, liDefinedVariables);
        if (pElement == nullptr) iStatus = -2;
        if (iStatus < 0 && pElement != nullptr) {
            deleteObject(pElement);
            pElement = nullptr;
        }
    }
    if (outStatus != nullptr) *outStatus = iStatus;
    return pElement;
}

cQelElement* cQelElement::restoreXml(const TiXmlNode* pXmlNode, int& outStatus,
                                     std::list<cQelVariable*>& liDefinedVariables) {
    if (pXmlNode == nullptr) {
        mergeStatus(outStatus, -1);
        return nullptr;
    }
    cQelElement* pElement = restoreXmlInternal(pXmlNode, outStatus, liDefinedVariables);
    if (pElement == nullptr) {
        outStatus = -2;
        return nullptr;
    }
    if (outStatus < 0) {
        deleteObject(pElement);
        return nullptr;
    }
    return pElement;
}

cQelElement* cQelElement::restoreXmlInternal(const TiXmlNode* pXmlNode, int& outStatus,
                                             std::list<cQelVariable*>& liDefinedVariables) {
    if (pXmlNode == nullptr) {
        mergeStatus(outStatus, -1);
        return nullptr;
    }
    if (isElementNestedTooDeep()) {
        mergeStatus(outStatus, -2);
        return nullptr;
    }
    cElementNestingGuard guard;
    for (const TiXmlNode* pNode = pXmlNode; pNode != nullptr; pNode = pNode->NextSibling()) {
        if (outStatus < 0) break;
        switch (pNode->Type()) {
            case TiXmlNode::TINYXML_DOCUMENT:
                return restoreXmlChildren(pNode, outStatus, liDefinedVariables);
            case TiXmlNode::TINYXML_ELEMENT:
                return restoreXmlElement(pNode->ToElement(), outStatus, liDefinedVariables);
            case TiXmlNode::TINYXML_COMMENT:
            case TiXmlNode::TINYXML_DECLARATION:
                break;
            default:
                mergeStatus(outStatus, 2);
                break;
        }
    }
    outStatus = -2;
    return nullptr;
}

cQelElement* cQelElement::restore(std::istream& stream, int* outStatus) {
    if (!stream.good()) {
        if (outStatus != nullptr) *outStatus = -1;
        return nullptr;
    }
    int iStatus = 0;
    const cReadBudget budget(bytesLeftIn(stream));
    cReadBits iBitStream(stream, 256);
    cQelElement* pRoot = restoreRootInternal(iBitStream, iStatus, nullptr);
    if (pRoot == nullptr) iStatus = -2;
    if (iStatus < 0 && pRoot != nullptr) {
        deleteObject(pRoot);
        pRoot = nullptr;
    }
    if (outStatus != nullptr) *outStatus = iStatus;
    return pRoot;
}

cRoot* cQelElement::restoreRootInternal(cReadBits& iBitStream, int& outStatus, cRoot* pNextRoot) {
    // A root lies a level below its superior root: chains of sub-roots count
    // as element nesting too.
    if (!mayReadElement(iBitStream, outStatus)) return nullptr;
    cElementNestingGuard guard;
    return new cRoot(iBitStream, outStatus, pNextRoot);
}

cQelElement* cQelElement::restoreInternal(cReadBits& iBitStream, int& outStatus,
                                          std::list<cQelVariable*>& liDefinedVariables,
                                          const cDomains& validDomains, cRoot* pNextRoot) {
    if (!mayReadElement(iBitStream, outStatus)) return nullptr;
    cElementNestingGuard guard;
    unsigned int uiCode = 0;
    if (iBitStream.readBits(uiCode, 4) != 4) {
        mergeStatus(outStatus, -2);
        return nullptr;
    }
    if (uiCode == uiCodeNone) {
        mergeStatus(outStatus, 2);
        return nullptr;
    }
    if (uiCode == uiCodeShortPoint) return restoreShortPoint(iBitStream, outStatus);
    tBitReader reader = bitKinds[uiCode];
    if (uiCode == uiCodeExtended) {
        unsigned int uiExtension = 0;
        if (iBitStream.readBits(uiExtension, 12) != 12) {
            mergeStatus(outStatus, -2);
            return nullptr;
        }
        // An extension code of no kind builds nothing, like code 0, and says so.
        if (uiExtension == 0 || uiExtension >= std::size(extendedKinds)) {
            mergeStatus(outStatus, 2);
            return nullptr;
        }
        reader = extendedKinds[uiExtension];
    }
    if (reader == nullptr) {
        mergeStatus(outStatus, -2);
        return nullptr;
    }
    return reader(iBitStream, outStatus, liDefinedVariables, validDomains, pNextRoot);
}

}  // namespace qel
