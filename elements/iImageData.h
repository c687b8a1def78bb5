// A two-dimensional image of points with properties: which property and
// position domains it supports, writing and reading single points, clearing.
#ifndef QEL_ELEMENTS_IIMAGEDATA_H
#define QEL_ELEMENTS_IIMAGEDATA_H

#include <list>

namespace qel {

class cDomains;
class cVectorPosition;
class cVectorProperty;

class iImageData {
public:
    virtual ~iImageData() = default;
    // A new domain list of the supported property kinds; the caller deletes it.
    virtual cDomains* getPropertyDomains() const = 0;
    // A new domain list holding the position domain; the caller deletes it.
    virtual cDomains* getPositionDomain() const = 0;
    // Writes one point; false when it cannot be written.
    virtual bool setPoint(const cVectorPosition& vPosition,
                          const std::list<cVectorProperty>& liProperties) = 0;
    // The property vectors of one point.
    virtual std::list<cVectorProperty> getPointProperties(
        const cVectorPosition& vPosition) const = 0;
    virtual void clear() = 0;
};

}  // namespace qel

#endif
