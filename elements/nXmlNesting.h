// The nesting depth and the attribute counts of the elements of an XML text,
// found before the text is handed to the XML library: the library parses
// nested elements recursively, so a deep enough text would overflow the
// stack, and it checks every new attribute of an element against all before
// it, so an element with very many would take minutes.
#ifndef QEL_ELEMENTS_NXMLNESTING_H
#define QEL_ELEMENTS_NXMLNESTING_H

namespace nXmlNesting {

// Whether the elements of the text (up to its first NUL) nest deeper than
// uiMaxDepth, as the XML library's Parse of the same text would nest them
// (a top-level element has depth 1), or one of them has more than
// uiMaxAttributes attributes. The text is split exactly as the library
// splits it (comments, declarations, unknown "<!" and "<?" tags, CDATA,
// quoted attribute values, entities, the document's encoding); the scan
// itself keeps no more than uiMaxDepth open elements and uiMaxAttributes
// attribute names. The library may look up to four bytes past the end of a
// text, so the buffer needs that many more NUL bytes.
bool isBeyondBounds(const char* szText, unsigned int uiMaxDepth, unsigned int uiMaxAttributes);

}  // namespace nXmlNesting

#endif
