/*
 * Specialises the property vector to the checksum kind and keeps variables out of its entries.
 * Reading from XML lets the base build the vector first, then corrects the result and reports each
 * correction through the status. Both assignments end in one loop that copies plain values.
 */
#include "values/cVectorChecksum.h"

#include <tinyxml.h>

#include <cstring>

#include "values/qelStatus.h"

namespace qel {

namespace {

const unsigned int uiChecksumKind = 600;

}  // namespace

cVectorChecksum::cVectorChecksum(cQelElement* pDefiningElement)
    : cVectorProperty(uiChecksumKind, pDefiningElement) {}

cVectorChecksum::cVectorChecksum(const cVectorChecksum& vector, cQelElement* pDefiningElement)
    : cVectorProperty(vector, pDefiningElement) {}

cVectorChecksum::cVectorChecksum(const TiXmlElement* pXmlElement, int& outStatus,
                                 std::list<cQelVariable*>& liDefinedVariables)
    : cVectorProperty(pXmlElement, outStatus, liDefinedVariables) {
    // After a failed base read the vector is left as it is and the status is not touched.
    if (pXmlElement == nullptr || outStatus < 0) return;
    // A checksum holds numbers only: a variable entry read is dropped.
    for (unsigned int uiPosition = 1; uiPosition <= getNumberOfElements(); ++uiPosition) {
        if (isVariable(uiPosition)) {
            // The qualified call runs the base's setValue directly, whatever overrides exist below
            // it.
            cQelVector::setValue(uiPosition, 0.0);
            mergeStatus(outStatus, 2);
        }
    }
    const char* szType = pXmlElement->Attribute("type");
    // Compares the first 17 characters, the length of the expected text, so a longer type that
    // starts with it passes too.
    if (szType == nullptr || std::strncmp(szType, "property.checksum", 17) != 0) {
        mergeStatus(outStatus, 2);
    }
    // Whatever its type text said, the vector read is a checksum.
    if (uiPropertyType != uiChecksumKind) {
        uiPropertyType = uiChecksumKind;
        mergeStatus(outStatus, 2);
    }
}

cVectorChecksum::~cVectorChecksum() = default;

cVectorChecksum* cVectorChecksum::createInstance(cQelElement* pNewDefiningElement) const {
    return new cVectorChecksum(pNewDefiningElement);
}

// Refuses without touching the entry, so its number stays.
bool cVectorChecksum::setVariable(unsigned int, cQelVariable*) {
    return false;
}

cQelVector& cVectorChecksum::operator=(const cQelVector& vector) {
    if (this == &vector) return *this;
    for (unsigned int uiPosition = 1; uiPosition <= getNumberOfElements(); ++uiPosition) {
        // A variable entry's getValue is the variable's current value.
        setValue(uiPosition, vector.getValue(uiPosition));
    }
    return *this;
}

// Without this overload the implicit copy assignment would bypass the value loop above.
cVectorChecksum& cVectorChecksum::operator=(const cVectorChecksum& vector) {
    operator=(static_cast<const cQelVector&>(vector));
    return *this;
}

}  // namespace qel
