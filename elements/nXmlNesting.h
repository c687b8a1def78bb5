// The nesting depth of the elements of an XML text, found before the text is
// handed to the XML library: the library parses nested elements recursively,
// so a deep enough text would overflow the stack.
#ifndef QEL_ELEMENTS_NXMLNESTING_H
#define QEL_ELEMENTS_NXMLNESTING_H

namespace nXmlNesting {

// Whether the elements of the text (up to its first NUL) nest deeper than
// uiMaxDepth, as the XML library's Parse of the same text would nest them;
// a top-level element has depth 1. The text is split exactly as the library
// splits it (comments, declarations, unknown "<!" and "<?" tags, CDATA,
// quoted attribute values, entities, the document's encoding); the scan
// itself keeps no more than uiMaxDepth open elements. The library may look
// up to four bytes past the end of a text, so the buffer needs that many
// more NUL bytes.
bool isNestedDeeperThan(const char* szText, unsigned int uiMaxDepth);

}  // namespace nXmlNesting

#endif
