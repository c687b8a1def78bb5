#include "elements/cMultimediaInfo.h"

#include <tinyxml.h>

#include <cctype>
#include <limits>

namespace qel {

namespace {

constexpr unsigned long long ulMinQelVersion = 6;
constexpr unsigned long long ulMinDatabaseVersion = 5;

// Reads a plain unsigned decimal; false (value untouched) for anything else,
// including a number beyond 64 bits.
bool readUnsignedDecimal(const char* szText, unsigned long long& ulValue) {
    if (szText == nullptr || *szText == '\0') return false;
    unsigned long long ulRead = 0;
    constexpr unsigned long long ulMax = std::numeric_limits<unsigned long long>::max();
    for (const char* p = szText; *p != '\0'; ++p) {
        if (!std::isdigit(static_cast<unsigned char>(*p))) return false;
        const unsigned int uiDigit = static_cast<unsigned int>(*p - '0');
        if (ulRead > (ulMax - uiDigit) / 10) return false;
        ulRead = ulRead * 10 + uiDigit;
    }
    ulValue = ulRead;
    return true;
}

}  // namespace

cMultimediaInfo::cMultimediaInfo(cRoot* pRoot)
    : ulQelVersion(ulMinQelVersion), ulDatabaseVersion(ulMinDatabaseVersion), pRoot(pRoot) {}

cMultimediaInfo::~cMultimediaInfo() = default;

cMultimediaInfo* cMultimediaInfo::clone() const {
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

int cMultimediaInfo::restoreXml(const TiXmlElement* pXmlElement) {
    if (pXmlElement == nullptr) return -1;
    if (pXmlElement->ValueStr() != "multimedia_info") return -2;
    int iStatus = 0;
    // A missing or unreadable version keeps the one held.
    if (!readUnsignedDecimal(pXmlElement->Attribute("qel_version"), ulQelVersion)) iStatus = 2;
    if (!readUnsignedDecimal(pXmlElement->Attribute("db_version"), ulDatabaseVersion)) iStatus = 2;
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
