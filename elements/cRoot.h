// The root element of every object and sub-object. It heads the main object,
// holds sub-roots under 64-bit identifiers, and carries what belongs to the
// object as a whole: multimedia info, optional part, domains and value
// domains, checksum, input variables and the database objects it uses.
#ifndef QEL_ELEMENTS_CROOT_H
#define QEL_ELEMENTS_CROOT_H

#include <list>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <utility>

#include "elements/cMultimediaInfo.h"
#include "elements/cOptionalPart.h"
#include "elements/cQelBranch.h"
#include "elements/cStoredVectorDomains.h"
#include "values/cDomains.h"
#include "values/cTypeProperty.h"

class TiXmlElement;

namespace qel {

class cDomain;
class cDomainSingle;
class cExtObject;
class cQelDatabase;
class cQelVariable;
class cReadBits;
class cTypeDimension;
class cVectorChecksum;

class cRoot : public cQelBranch {
public:
    // A root over the main object (taken over; null or a root leave it
    // without one). Under a superior root it joins it as a new sub-root.
    explicit cRoot(cQelElement* pInMainQelObject = nullptr,
                   cRoot* pInSuperiorRootElement = nullptr);
    // The root's own data only: no superior, no main object, no sub-roots,
    // new input variables with the same standard values.
    cRoot(const cRoot& root);
    // Reads a "root" element; the variables in the list are those defined
    // above, which the reader numbers and extends.
    cRoot(const TiXmlElement* pXmlElement, int& outStatus,
          std::list<cQelVariable*>& liDefinedVariables);
    // Reads a root in the compressed form; a topmost root (no superior)
    // begins with the magic.
    cRoot(cReadBits& iBitStream, int& outStatus, cRoot* pInSuperiorRootElement);
    // Deletes the checksum, the input variables and the saved values; the
    // main object and the sub-roots go with deleteObject.
    ~cRoot() override;
    cRoot& operator=(const cRoot&) = delete;

    char getType() const override;
    // A valid branch with a main object.
    bool isValidQelElement() const override;
    bool evalueObject(iEvaluePosition& evaluePosition, unsigned int uiObjectPoint,
                      std::list<cVectorProperty>& liVecProperties) const override;
    bool evalueObject(iEvalueQelElement& evalueQelElement, unsigned int uiObjectPoint,
                      std::list<cVectorProperty>& liVecProperties,
                      const std::list<char>& liCType) override;
    unsigned long long getTimeNeed(unsigned long long ulMaxTime = 0) const override;
    // With the optional part.
    unsigned long long getCompressedSize() const override;
    bool insertElement(cQelElement* pElement, char cType = 'u', unsigned int uiElementPoint = 0,
                       bool bAbsolute = false, bool bCheckVariables = true) override;
    bool insertObjectInElement(cQelElement* pObject, char cType = 'u',
                               unsigned int uiElementPoint = 0, bool bBefore = false,
                               bool bAbsolute = false) override;
    bool overwriteObjectWithObject(cQelElement* pObject, char cType = 'u',
                                   unsigned int uiElementPoint = 0, bool bDeleteOld = true,
                                   bool bAbsolute = false) override;
    bool hasUnderAllObjects() const override;
    cQelElement* cutElement(char cType = 'u', unsigned int uiElementPoint = 0,
                            bool bAbsolute = false, bool bCheckVariables = false) override;
    bool isMovable() const override;
    int moveLimbElement(char cType = 'u', unsigned int uiElementPoint = 0, int iHowfar = 1,
                        bool bAbsolute = false) override;
    cQelElement* copyElement(char cType = 'u', unsigned int uiElementPoint = 0,
                             bool bAbsolute = false) const override;
    bool storeXml(std::ostream& ostream) const override;
    std::list<long long> getAllRootObjectIdentifiers() const override;
    std::list<long long> getAllDatabaseObjectIdentifiers() const override;
    cRoot* getRootObject(long long lIdentifier) override;
    std::list<long long> getAllAccessibleRootObjectIdentifiers() const override;
    cRoot* getAccessibleRootObject(long long lIdentifier) override;
    cDomains getValidDomains() const override;
    cDomains getValidValueDomains() const override;
    unsigned int getNumberOfDimensions() const override;
    unsigned int getDimensionMapping(unsigned int uiDimensionNumber) const override;
    // With the optional part.
    bool storeBit(std::ostream& stream, char& cRestBits,
                  unsigned char& uiRestBitPosition) const override;
    void cutConnectionsTo(const cQelElement* pQelElement) override;
    cQelElement* copyInternal(unsigned int uiObjectPoint = 0) const override;
    bool isDefinedVariableInternal(const cQelVariable* pVariable, edDirection direction = ED_THIS,
                                   const cQelElement* pCallingElement = nullptr) const override;
    std::list<cQelVariable*> getDefinedVariablesInternal(
        edDirection direction = ED_THIS, const cQelElement* pCallingElement = nullptr) override;
    bool equalInternal(const cQelElement& ofQelElement, tMapRoots& mapEqualRootObjects,
                       tMapElements& mapEqualDefinedVariables,
                       bool bCheckExternalObjects) const override;
    bool equalElementInternal(const cQelElement& ofQelElement, tMapRoots& mapEqualRootObjects,
                              tMapElements& mapEqualDefinedVariables,
                              bool bCheckExternalObjects) const override;
    bool equalValuesSetInternal(const cQelVariable* pVariableOwn, const cQelElement& element,
                                const cQelVariable* pVariableElement,
                                tMapRoots& mapEqualRootObjects,
                                tMapElements& mapEqualDefinedVariables,
                                bool bCheckExternalObjects) const override;

    // While this root holds its domains in force, the answer of
    // getValidDomains() (or, with the flag, getValidValueDomains()) without
    // a copy; else null.
    const cDomains* getHeldDomains(bool bValueDomains) const;

    // The size in bits that storeBit with the same flag writes.
    virtual unsigned long long getCompressedSize(bool bStoreOptionalPart) const;
    // The domains in force here; with bOnlyInherited only those passed down
    // to sub-roots.
    virtual cDomains getValidDomains(bool bOnlyInherited) const;
    // Writes the root in the compressed form, with the optional part when
    // the flag is set.
    virtual bool storeBit(std::ostream& stream, char& cRestBits, unsigned char& uiRestBitPosition,
                          bool bStoreOptionalPart) const;

    // The root's own parts; the caller may change them but never deletes them.
    cMultimediaInfo* getMultimediaInfo();
    cOptionalPart* getOptionalPart();
    cDomains* getDomains();
    cDomains* getValueDomains();
    cVectorChecksum* getChecksum();
    // Keeps a copy of the checksum (null: none).
    void setChecksum(const cVectorChecksum* pInChecksum);
    // true: saves the input variables' values; false: restores the last save.
    void backupVariablesValues(bool bStore) const;

    // The value domains in force here, without falling back on the domains.
    cDomains getValidPureValueDomains(bool bOnlyInherited = false) const;

    // Input variables, numbered from 1.
    unsigned int getNumberOfInputVariables() const;
    // Adds or removes input variables at the end; false when a variable to be
    // removed is still used.
    bool setNumberOfInputVariables(unsigned int uiNumberOfInputVariables);
    cQelVariable* getInputVariable(unsigned int uiNumberOfInputVariable);
    std::list<cQelVariable*> getInputVariables();
    double getStandardValueOfInputVariable(unsigned int uiNumberOfInputVariable) const;
    // Sets the standard value and the present value; false when the value
    // lies outside the variable's domain.
    bool setStandardValueOfInputVariable(unsigned int uiNumberOfInputVariable, double dValue);

    // Sub-roots, numbered from 1.
    unsigned int getNumberOfSubRootObjects() const;
    std::pair<long long, cRoot*> getSubRootObject(unsigned int uiNumber);
    unsigned int getSubRootObjectNumber(long long lIdentifier) const;
    cRoot* getSubRootObjectForIdentifier(long long lIdentifier);
    // Enters the root so that it becomes sub-root uiPosition (0 and 1: the
    // first; past the end: appended); false for an identifier in use.
    bool addSubRootObject(long long lIdentifier, cRoot* pRootObject, unsigned int uiPosition = 0);
    bool deleteSubRootObject(unsigned int uiNumber, bool bDeleteOld = true);

    // Look-ups of root objects by identifier; the roots found belong to their
    // trees or to the database.
    cRoot* getRootObjectDown(long long lIdentifier);
    cRoot* getAccessibleRootObject(long long lIdentifier, const cRoot* pAskingRoot);
    std::list<long long> getAllSubRootObjectIdentifiers() const;
    std::list<long long> getAllDownRootObjectIdentifiers() const;
    std::list<long long> getAllAccessibleRootObjectIdentifiers(const cRoot* pAskingRoot) const;

    // The identifiers of the database objects this object uses.
    void addUsedDatabaseIdentifier(long long lIdentifier);
    std::set<long long> getUsedDatabaseIdentifiers() const;
    bool deleteUsedDatabaseIdentifier(long long lIdentifier);
    static std::string getDatabasePath();
    static bool setDatabasePath(const char* szDatabasePath);
    static bool setDatabasePath(const std::string& szDatabasePath);

    // Sets the main object (not null, not a root); the former main object is
    // unlinked and left to the caller.
    bool setMainQelObject(cQelElement* pInMainQelObject);
    // Brings the main object and the sub-root list in line with the
    // underobject list.
    void syncSubobjects();

    // Numbers the comments of the main object and sets the domain of their
    // numbers; answers a copy of the optional part with one entry
    // "@number@key" per comment appended (the caller owns it).
    cOptionalPart* exportCommentsIntoOptionalPart();
    // Gives the comments of the main object their texts from the entries
    // whose keys begin with "@", and removes those entries.
    void extractCommentsFromOptionalPart();

    // Calls from external objects: the caller is pushed and the input
    // variables take its input values (on a nested call the variables
    // defined below are saved too); unsetting restores what was saved.
    void setCallingQelElement(cExtObject* pCaller);
    void unsetCallingQelElement();
    // The external object that evaluates this root now, null outside a call.
    cExtObject* getCallingExtObject();
    // The element number of the first external subobject that does not fit
    // (0 when all do); the status, when given, tells the fault. Generating
    // enters the output vector domains of the numbers used into the domains.
    unsigned int generateExternSubobjectsDefinitions(int* pOutStatus = nullptr);
    unsigned int checkExternSubobjects(int* pOutStatus = nullptr);
    // The highest external subobject number declared, 0 for none.
    unsigned int getNumberOfExternSubobjects() const;
    // The number of output values declared for the subobject number.
    unsigned int getNumberOfOutputVariables(unsigned int uiNumberSubobject) const;

    // Adds the smallest domains that hold the values of the main object (the
    // constants of expressions, areas, sets and matrices), then does the same
    // in every sub-root. With bAlwaysNew false a domain in force that holds
    // them already stays.
    void generateNeededDomains(bool bAlwaysNew);

    // The property kinds in the order the compressed form numbers them.
    bool createStorePropertyOrder();
    unsigned int getBitsForStoredPropertyType() const;
    bool storePropertyType(std::ostream& stream, char& cRestBits, unsigned char& uiRestBitPosition,
                           const cTypeProperty& typeProperty) const;
    cTypeProperty restorePropertyType(cReadBits& iBitStream, int& outStatus) const;

    // The process-wide object database; set by the first root.
    static cQelDatabase* pQelDatabase;

    // While it lives, the root answers domain questions from the domains now
    // in force, as while it is stored: for runs of questions about the
    // elements below (such as their sizes) in which no domain changes. The
    // elements below look each vector type's domains up once meanwhile.
    class cDomainsHold;

protected:
    void entriesChanged() override;

private:
    using tSubRoot = std::pair<long long, cRoot*>;
    using tInputVariable = std::pair<cQelVariable*, double>;

    static void ensureDatabase();
    // The main object's place: entry 1 of the underobject list.
    void setMainEntry(cQelElement* pObject);
    // The object points that the main object covers (it is object point 1), 0 without one.
    unsigned int getMainObjectPoints() const;
    // Turns an object point of the root into that of its main object; false
    // without main object and for a point beyond it (sub-roots are not evaluated).
    bool findMainObjectPoint(unsigned int& uiObjectPoint) const;
    // Links a root that has no superior in as the last sub-root; the caller
    // brings the counts up to date.
    void appendSubRoot(long long lIdentifier, cRoot* pSubRoot);
    // The next identifier free among those accessible from the superior.
    static long long nextSubRootIdentifier(const cRoot& superior);
    void buildStorePropertyOrder() const;
    // Appends the type's domains of one root's list to the result, each
    // overriding an earlier entry of its type.
    static void mergeDomains(cDomains& result, const cDomains& own, bool bOnlyInherited);
    const cRoot* getSuperiorRoot() const;
    // The dimension type of the root's own domains, null without one.
    const cTypeDimension* getOwnDimensionType() const;
    // The sub-roots the asking root sees in this root's list: all of them for
    // this root itself, else those after the asking one (none when it is not
    // listed).
    std::list<tSubRoot>::const_iterator firstAccessibleSubRoot(const cRoot* pAskingRoot) const;
    // Sets the standard and the present value of input variable uiNumber
    // when the value lies in its domain.
    bool setStandardValue(tInputVariable& input, unsigned int uiNumber, double dValue);
    // The value domain of input variable uiNumber (null when it is not a
    // scalar); pOwned keeps a standard domain made for it.
    static const cDomainSingle* inputVariableDomain(const cDomains& validValueDomains,
                                                    unsigned int uiNumber,
                                                    std::unique_ptr<cDomain>& pOwned);
    // Numbers the input variables and the variables below for storing;
    // returns the highest number.
    unsigned int enumerateForStoring() const;
    // Whether the stored forms hold the versions: only where they differ
    // from those of the root above.
    bool storesMultimediaInfo() const;
    // Takes the versions over, and passes them to the sub-roots that had
    // the old ones (a stored sub-root without versions has its superior's).
    void adoptMultimediaInfo(const cMultimediaInfo& info);
    // The optional part as the compressed form stores it, with the comments'
    // texts; the caller owns it. Null when it cannot be stored faithfully.
    cOptionalPart* exportOptionalPart() const;

    // XML form.
    struct tXmlParts {
        bool bMultimediaInfo = false;
        bool bOptionalPart = false;
        bool bDomains = false;
        bool bValueDomains = false;
        bool bInputVariables = false;
        bool bSubRoots = false;
    };
    bool storeXmlBody(std::ostream& ostream) const;
    void restoreXmlChild(const TiXmlElement* pChild, int& outStatus,
                         std::list<cQelVariable*>& liDefinedVariables, tXmlParts& parts);
    void restoreXmlInputVariables(const TiXmlElement* pXmlElement, int& outStatus,
                                  std::list<cQelVariable*>& liDefinedVariables);
    void restoreXmlMainObject(const TiXmlElement* pXmlElement, int& outStatus,
                              std::list<cQelVariable*>& liDefinedVariables);
    void restoreXmlSubRoots(const TiXmlElement* pXmlElement, int& outStatus);
    void restoreXmlDatabaseIdentifiers(const TiXmlElement* pXmlElement, int& outStatus);
    void restoreXmlChecksum(const TiXmlElement* pXmlElement, int& outStatus,
                            std::list<cQelVariable*>& liDefinedVariables);
    // A root read below this one from the given element.
    void takeXmlRoot(cRoot* pRoot, const TiXmlElement* pRootElement);

    // Compressed form: the flags and the byte sizes of the parts.
    struct tLayout {
        unsigned int uiFlags = 0;
        unsigned long long ulHeaderBytes = 0;
        unsigned long long ulDomainsBytes = 0;
        unsigned long long ulInputVariablesBytes = 0;
        unsigned long long ulMainBytes = 0;
        unsigned long long ulSubRootsBytes = 0;
        unsigned long long ulDatabaseBytes = 0;
        unsigned long long ulOptionalPartBytes = 0;
        unsigned int uiSubRootIdentifierBytes = 0;
        unsigned int uiDatabaseIdentifierBits = 0;
        // The table: the offsets of the present parts, then the end.
        std::list<unsigned long long> getOffsets() const;
    };
    // What the reader has learnt from the header.
    struct tReadState {
        unsigned long long ulStart = 0;
        unsigned int uiFlags = 0;
        unsigned long long ulDomainsOffset = 0;
        unsigned long long ulInputVariablesOffset = 0;
        unsigned long long ulMainOffset = 0;
        unsigned long long ulSubRootsOffset = 0;
        unsigned long long ulDatabaseOffset = 0;
        unsigned long long ulOptionalPartOffset = 0;
        unsigned long long ulEndOffset = 0;
    };
    // The sizes in bits of the sub-roots met in one store, each computed once.
    using tSubRootSizes = std::map<const cRoot*, unsigned long long>;
    // The domains in force, held while this root is stored or sized, so that
    // neither its elements nor the roots below walk the chain above again.
    struct tDomainsInForce {
        cDomains inherited;
        cDomains all;
        cDomains inheritedPureValues;
        cDomains pureValues;
        cDomains values;
    };
    // Holds the domains now in force until the returned former ones are put back.
    std::unique_ptr<tDomainsInForce> holdDomainsInForce() const;
    void releaseDomainsInForce(std::unique_ptr<tDomainsInForce> pFormer) const;
    // The main object's size is left out (0) unless bSizeMain.
    tLayout computeLayout(const cOptionalPart* pExported, bool bStoreOptionalPart,
                          tSubRootSizes& subRootSizes, bool bSizeMain = true) const;
    unsigned long long computeCompressedSize(bool bStoreOptionalPart,
                                             tSubRootSizes& subRootSizes) const;
    bool storeBitSized(std::ostream& stream, char& cRestBits, unsigned char& uiRestBitPosition,
                       bool bStoreOptionalPart, tSubRootSizes& subRootSizes) const;
    unsigned int getSubRootIdentifierBytes() const;
    unsigned int getDatabaseIdentifierBits() const;
    // The domain of the variable numbers up to the given one, in the own list.
    void setVariableDomain(unsigned int uiLastNumber) const;
    bool storeBitHeader(std::ostream& stream, char& cRestBits, unsigned char& uiRestBitPosition,
                        const tLayout& layout) const;
    bool storeBitBody(std::ostream& stream, char& cRestBits, unsigned char& uiRestBitPosition,
                      const cOptionalPart* pExported, bool bStoreOptionalPart,
                      tSubRootSizes& subRootSizes) const;
    bool storeBitInputVariables(std::ostream& stream, char& cRestBits,
                                unsigned char& uiRestBitPosition) const;
    void restoreBit(cReadBits& iBitStream, int& outStatus);
    bool restoreBitHeader(cReadBits& iBitStream, tReadState& state);
    // A part that does not begin where the table says is a warning.
    void checkPartPosition(cReadBits& iBitStream, int& outStatus, const tReadState& state,
                           unsigned long long ulOffset) const;
    void restoreBitParts(cReadBits& iBitStream, int& outStatus, const tReadState& state);
    // The input variables, the main object, the sub-roots and the database
    // identifiers, with the domains held in force.
    void restoreBitElements(cReadBits& iBitStream, int& outStatus, const tReadState& state);
    void restoreBitInputVariables(cReadBits& iBitStream, int& outStatus,
                                  const cDomains& validValueDomains);
    void restoreBitSubRoots(cReadBits& iBitStream, int& outStatus);
    void restoreBitDatabaseIdentifiers(cReadBits& iBitStream, int& outStatus);

    cQelElement* pMainQelObject;
    std::list<tSubRoot> liSubRootObjects;
    cMultimediaInfo multimediaInfo;
    cOptionalPart optionalPart;
    cDomains domains;
    cDomains valueDomains;
    cVectorChecksum* pChecksum;
    std::list<tInputVariable> liInputVariables;
    std::set<long long> setDatabaseIdentifiers;
    mutable std::list<cTypeProperty> liStorePropertyOrder;
    mutable std::list<std::list<cQelVariable*>> liBackupInputVariables;
    // Held while this root is stored or sized.
    mutable std::unique_ptr<tDomainsInForce> pDomainsInForce;
    std::list<cExtObject*> liCallingExtObjects;
    std::list<std::list<cQelVariable*>> liBackupDefinedVariables;
};

class cRoot::cDomainsHold {
public:
    explicit cDomainsHold(const cRoot& inRoot);
    ~cDomainsHold();
    cDomainsHold(const cDomainsHold&) = delete;
    cDomainsHold& operator=(const cDomainsHold&) = delete;

private:
    const cRoot& root;
    std::unique_ptr<tDomainsInForce> pFormer;
    // Serves the held value domains; ends before they go.
    std::optional<cStoredVectorDomains::cReadingScope> scope;
};

}  // namespace qel

#endif
