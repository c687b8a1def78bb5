// A variable of an object: defined by exactly one element, referred to by
// vector entries and variable under-functions, which register as its users.
#ifndef QEL_VALUES_CQELVARIABLE_H
#define QEL_VALUES_CQELVARIABLE_H

#include <map>
#include <memory>
#include <set>
#include <vector>

namespace qel {

class cQelElement;
class cRoot;
class iVariableUser;

class cQelVariable {
public:
    explicit cQelVariable(cQelElement* pDefiningElement);
    // Copies kind and values; the defining element is the given one, or the
    // source's when none is given. The copy has no users.
    cQelVariable(const cQelVariable& variable, cQelElement* pDefiningElement = nullptr);
    // Tells every user still registered, once each.
    virtual ~cQelVariable();

    virtual bool equal(const cQelVariable& variable, bool bCheckExternalObjects) const;
    virtual bool operator==(const cQelVariable& variable) const;
    // Copies kind, values and defining element; the own users stay.
    virtual cQelVariable& operator=(const cQelVariable& variable);
    // Variables are equal when they play the same role in equal objects; the
    // values held are not compared.
    virtual bool equalInternal(const cQelVariable& variable,
                               std::map<const cRoot*, const cRoot*>& mapEqualRootObjects,
                               std::map<const cQelElement*, const cQelElement*>& mapEqualElements,
                               bool bCheckExternalObjects) const;

    // 0 when the variable is not set.
    double getValue() const;
    // The value rounded half away from zero, saturated at the bounds of long long.
    long long getIntegerValue() const;
    void setValue(double dValue);
    void setIntegerValue(long long lValue);
    bool isSet() const;
    bool isIntegerValue() const;

    cQelElement* getDefiningElement() const;

    void registerUsingElement(iVariableUser* pUser);
    void unregisterUsingElement(iVariableUser* pUser);
    unsigned int getNumberOfUsingElements() const;
    // The elements on whose behalf the users refer to the variable.
    std::set<cQelElement*> getUsingElements() const;

private:
    enum eValueKind { NOT_SET = 0, FLOATING = 1, INTEGER = 2 };

    int iValueKind;
    double dValue;
    long long lValue;
    cQelElement* pDefiningElement;
    // Up to uiFewUsers users wait in the vector, 8 bytes each; more go into
    // the set, so that no variable with many users searches through them all.
    static constexpr unsigned int uiFewUsers = 16;
    std::vector<iVariableUser*> vecUsers;
    std::unique_ptr<std::set<iVariableUser*>> pManyUsers;
};

}  // namespace qel

#endif
