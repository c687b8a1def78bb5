/*
 * Holds two version numbers and moves them between memory and a single XML element. The
 * constructor starts both at the lowest versions, restoreXml overwrites them from the attributes
 * that storeXml writes, and the setters take a number as it comes, with no range check. The holder
 * pointer is only kept: it takes no part in comparing or storing.
 */
#include "elements/cMultimediaInfo.h"

#include <tinyxml.h>

#include "values/qelNumberText.h"

namespace qel {

namespace {

constexpr unsigned long long ulMinQelVersion = 6;
constexpr unsigned long long ulMinDatabaseVersion = 5;

}  // namespace

cMultimediaInfo::cMultimediaInfo(cRoot* pRoot)
    : ulQelVersion(ulMinQelVersion), ulDatabaseVersion(ulMinDatabaseVersion), pRoot(pRoot) {}

cMultimediaInfo::~cMultimediaInfo() = default;

cMultimediaInfo* cMultimediaInfo::clone() const {
    // The copy keeps the same pRoot, so both objects name one holder.
    return new cMultimediaInfo(*this);
}

bool cMultimediaInfo::equal(const cMultimediaInfo& other) const {
    return *this == other;
}

bool cMultimediaInfo::operator==(const cMultimediaInfo& other) const {
    return ulQelVersion == other.ulQelVersion && ulDatabaseVersion == other.ulDatabaseVersion;
}

bool cMultimediaInfo::storeXml(std::ostream& stream) const {
    stream << "<multimedia_info qel_version=\"" << ulQelVersion << "\" "
           << "db_version=\"" << ulDatabaseVersion << "\"/>\n";
    stream.flush();
    return static_cast<bool>(stream);
}

// Returns 0 when both versions were read, 2 when at least one was not, -1 without an element and
// -2 for another element name. With a qel_version of 7 and no db_version, a new object ends with 7
// and 5 and returns 2.
int cMultimediaInfo::restoreXml(const TiXmlElement* pXmlElement) {
    if (pXmlElement == nullptr) return -1;
    if (pXmlElement->ValueStr() != "multimedia_info") return -2;
    int iStatus = 0;
    // A missing or unreadable version keeps the one held.
    const char* szQelVersion = pXmlElement->Attribute("qel_version");
    const char* szDatabaseVersion = pXmlElement->Attribute("db_version");
    if (!readUnsignedDecimalText(szQelVersion, ulQelVersion)) iStatus = 2;
    if (!readUnsignedDecimalText(szDatabaseVersion, ulDatabaseVersion)) iStatus = 2;
    return iStatus;
}

unsigned long long cMultimediaInfo::getQelVersion() const {
    return ulQelVersion;
}

void cMultimediaInfo::setQelVersion(unsigned long long ulVersion) {
    ulQelVersion = ulVersion;
}

unsigned long long cMultimediaInfo::getDatabaseVersion() const {
    return ulDatabaseVersion;
}

void cMultimediaInfo::setDatabaseVersion(unsigned long long ulVersion) {
    ulDatabaseVersion = ulVersion;
}

bool cMultimediaInfo::evalueMinVersionsNumbers() {
    ulQelVersion = ulMinQelVersion;
    ulDatabaseVersion = ulMinDatabaseVersion;
    return true;
}

}  // namespace qel
