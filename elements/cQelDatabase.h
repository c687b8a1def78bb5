// The process-wide object database: a folder of object files named by their
// identifiers ("id<number>.qel" or "id<number>.xml"). It lists the folder
// when it comes into being and loads an object only when it is first asked.
#ifndef QEL_ELEMENTS_CQELDATABASE_H
#define QEL_ELEMENTS_CQELDATABASE_H

#include <list>
#include <map>
#include <string>

class cFolder;

namespace qel {

class cRoot;

class cQelDatabase {
public:
    // The instance; the first call creates it.
    static cQelDatabase* getInstance();
    // Searches the database folder upwards from the working directory.
    static bool searchForDatabasePath();
    // Reads the folder's list; false (and nothing changed) when the folder
    // cannot be read.
    static bool setDatabasePath(const std::string& szPath);
    static bool setDatabasePath(const char* szPath);
    static std::string getDatabasePath();
    // Reads the list of the present folder again; deletes loaded objects.
    static bool reloadDatabase();
    static bool loadListContainedDbObjects(const cFolder& folder);

    // Deletes every loaded object.
    virtual ~cQelDatabase();
    cQelDatabase(const cQelDatabase&) = delete;
    cQelDatabase& operator=(const cQelDatabase&) = delete;

    std::list<long long> getAllDatabaseObjectIdentifiers() const;
    // The loaded objects stay owned by the database.
    std::map<long long, cRoot*> getLoadedDatabaseObjects();
    // The root object of the identifier, loaded on first request; null when
    // no file carries it or the file cannot be read.
    cRoot* getQelObject(long long lIdentifier);
    void loadQelObject(long long lIdentifier);
    void freeQelObject(long long lIdentifier);

private:
    cQelDatabase();
    // Deletes every loaded object.
    static void freeAllObjects();

    // Deletes the instance at program exit.
    class cQelDatabaseDeleter {
    public:
        ~cQelDatabaseDeleter();
    };

    static cQelDatabase* pQelDbInstance;
    static std::string szDatabasePath;
    static std::list<long long> liDatabaseIdentifiers;
    static std::map<long long, std::string> mapDatabaseIdentifiers;
    static std::map<long long, cRoot*> mapLoadedDatabaseObjects;
    static cQelDatabaseDeleter qelDatabaseDeleter;
};

}  // namespace qel

#endif
