// The two version numbers of an object: the format version and the version
// of the object database that the object was made for.
#ifndef QEL_ELEMENTS_CMULTIMEDIAINFO_H
#define QEL_ELEMENTS_CMULTIMEDIAINFO_H

#include <ostream>

class TiXmlElement;

namespace qel {

class cRoot;

class cMultimediaInfo {
public:
    explicit cMultimediaInfo(cRoot* pRoot);
    virtual ~cMultimediaInfo();

    virtual cMultimediaInfo* clone() const;
    virtual bool equal(const cMultimediaInfo& other) const;
    virtual bool operator==(const cMultimediaInfo& other) const;
    virtual bool storeXml(std::ostream& stream) const;
    virtual int restoreXml(const TiXmlElement* pXmlElement);

    unsigned long long getQelVersion() const;
    void setQelVersion(unsigned long long ulVersion);
    unsigned long long getDatabaseVersion() const;
    void setDatabaseVersion(unsigned long long ulVersion);

    // Sets the lowest versions that describe every object of this system.
    bool evalueMinVersionsNumbers();

private:
    unsigned long long ulQelVersion;
    unsigned long long ulDatabaseVersion;
    cRoot* pRoot;  // holder, not owned
};

}  // namespace qel

#endif
