#include "elements/nXmlNesting.h"

#include <tinyxml.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

namespace nXmlNesting {

namespace {

// Walks a text as the XML library's document, element and element-value
// parsers walk it, but with a stack of open elements in place of their
// recursion. Everything that cannot hold an element (text, comments,
// declarations, unknown tags, attributes) is read by the library's own
// parsers, so the scan splits the text exactly where the library does. It
// stops where the library would stop with an error: nothing after that
// point is parsed. Being a document gives it the library's protected
// helpers; it never holds nodes.
class cNestingScan : public TiXmlDocument {
public:
    cNestingScan(unsigned int uiMaxDepth, unsigned int uiMaxAttributes)
        : uiMaxDepth(uiMaxDepth), uiMaxAttributes(uiMaxAttributes) {}

    bool isBeyondBounds(const char* p);

private:
    // One element at p, with everything it holds; the position after it,
    // or null where the library fails or the scan went beyond a bound.
    const char* scanElement(const char* p, TiXmlEncoding encoding);
    // The start tag at p; pushes the end tag when content follows. The
    // position after the tag, or null (also when the element lies deeper
    // than the bound or has too many attributes).
    const char* scanStartTag(const char* p, TiXmlEncoding encoding);
    // The text of the document's declaration decides the encoding of what
    // follows, as in the library's document parser.
    static TiXmlEncoding encodingAfter(const TiXmlDeclaration& declaration);

    unsigned int uiMaxDepth;
    unsigned int uiMaxAttributes;
    bool bBeyond = false;
    // The end tags ("</" and the name) of the open elements.
    std::vector<std::string> vecOpenEndTags;
};

bool cNestingScan::isBeyondBounds(const char* p) {
    if (p == nullptr || *p == '\0') return false;
    TiXmlEncoding encoding = TIXML_ENCODING_UNKNOWN;
    const unsigned char* pBytes = reinterpret_cast<const unsigned char*>(p);
    if (pBytes[0] == 0xEF && pBytes[1] == 0xBB && pBytes[2] == 0xBF) {
        encoding = TIXML_ENCODING_UTF8;
    }
    p = SkipWhiteSpace(p, encoding);
    while (p != nullptr && *p != '\0') {
        std::unique_ptr<TiXmlNode> node(Identify(p, encoding));
        if (!node) break;
        if (node->ToElement() != nullptr) {
            p = scanElement(p, encoding);
        } else {
            p = node->Parse(p, nullptr, encoding);
            if (encoding == TIXML_ENCODING_UNKNOWN && node->ToDeclaration() != nullptr) {
                encoding = encodingAfter(*node->ToDeclaration());
            }
        }
        if (bBeyond) return true;
        if (p != nullptr) p = SkipWhiteSpace(p, encoding);
    }
    return false;
}

TiXmlEncoding cNestingScan::encodingAfter(const TiXmlDeclaration& declaration) {
    const char* szEncoding = declaration.Encoding();
    if (*szEncoding == '\0' || StringEqual(szEncoding, "UTF-8", true, TIXML_ENCODING_UNKNOWN) ||
        StringEqual(szEncoding, "UTF8", true, TIXML_ENCODING_UNKNOWN)) {
        return TIXML_ENCODING_UTF8;
    }
    return TIXML_ENCODING_LEGACY;
}

const char* cNestingScan::scanStartTag(const char* p, TiXmlEncoding encoding) {
    // The library enters its element parser here, one level below the
    // innermost open element.
    if (vecOpenEndTags.size() >= uiMaxDepth) {
        bBeyond = true;
        return nullptr;
    }
    p = SkipWhiteSpace(p, encoding);
    if (p == nullptr || *p != '<') return nullptr;
    p = SkipWhiteSpace(p + 1, encoding);
    std::string szName;
    p = ReadName(p, &szName, encoding);
    if (p == nullptr || *p == '\0') return nullptr;
    std::set<std::string> setAttributes;
    for (;;) {
        p = SkipWhiteSpace(p, encoding);
        if (p == nullptr || *p == '\0') return nullptr;
        if (*p == '/') return p[1] == '>' ? p + 2 : nullptr;
        if (*p == '>') {
            vecOpenEndTags.push_back("</" + szName);
            return p + 1;
        }
        TiXmlAttribute attribute;
        p = attribute.Parse(p, nullptr, encoding);
        // The library refuses an attribute named twice.
        if (p == nullptr || *p == '\0' || !setAttributes.insert(attribute.NameTStr()).second) {
            return nullptr;
        }
        if (setAttributes.size() > uiMaxAttributes) {
            bBeyond = true;
            return nullptr;
        }
    }
}

const char* cNestingScan::scanElement(const char* p, TiXmlEncoding encoding) {
    vecOpenEndTags.clear();
    p = scanStartTag(p, encoding);
    while (p != nullptr && !vecOpenEndTags.empty()) {
        // The value of the innermost open element, up to its end tag.
        const char* pWithWhiteSpace = p;
        p = SkipWhiteSpace(p, encoding);
        bool bChildElement = false;
        while (p != nullptr && *p != '\0') {
            if (*p != '<') {
                TiXmlText text("");
                p = text.Parse(TiXmlBase::IsWhiteSpaceCondensed() ? p : pWithWhiteSpace, nullptr,
                               encoding);
            } else if (StringEqual(p, "</", false, encoding)) {
                break;
            } else {
                std::unique_ptr<TiXmlNode> node(Identify(p, encoding));
                if (!node) return nullptr;
                if (node->ToElement() != nullptr) {
                    bChildElement = true;
                    break;
                }
                p = node->Parse(p, nullptr, encoding);
            }
            pWithWhiteSpace = p;
            if (p != nullptr) p = SkipWhiteSpace(p, encoding);
        }
        if (p == nullptr || *p == '\0') return nullptr;
        if (bChildElement) {
            p = scanStartTag(p, encoding);
            continue;
        }
        const std::string& szEndTag = vecOpenEndTags.back();
        if (!StringEqual(p, szEndTag.c_str(), false, encoding)) return nullptr;
        p = SkipWhiteSpace(p + szEndTag.size(), encoding);
        if (p == nullptr || *p != '>') return nullptr;
        ++p;
        vecOpenEndTags.pop_back();
    }
    return p;
}

}  // namespace

bool isBeyondBounds(const char* szText, unsigned int uiMaxDepth, unsigned int uiMaxAttributes) {
    cNestingScan scan(uiMaxDepth, uiMaxAttributes);
    return scan.isBeyondBounds(szText);
}

}  // namespace nXmlNesting
