/*
 * Holds one number, as a double or as a long long with a kind telling which one counts, and keeps
 * track of the users that refer to it. Users register and unregister themselves; a variable being
 * destroyed calls those still left, so that they can drop their pointers to it. The users stand in
 * a vector at first and move to a set for good once they become too many, so they never stand in
 * both. Whether two variables are equal is left to their defining elements.
 */
#include "values/cQelVariable.h"

#include <algorithm>
#include <cmath>

#include "elements/cQelElement.h"
#include "values/iVariableUser.h"
#include "values/qelDatatyps.h"

namespace qel {

cQelVariable::cQelVariable(cQelElement* pDefiningElement)
    : iValueKind(NOT_SET), dValue(0.0), lValue(0), pDefiningElement(pDefiningElement) {}

cQelVariable::cQelVariable(const cQelVariable& variable, cQelElement* pDefiningElement)
    : iValueKind(variable.iValueKind),
      dValue(variable.dValue),
      lValue(variable.lValue),
      pDefiningElement(pDefiningElement != nullptr ? pDefiningElement : variable.pDefiningElement) {
}

cQelVariable::~cQelVariable() {
    // Each user is taken out before it is called, so the loop moves on even when the callback does
    // not unregister, and a callback that does finds nothing left to erase.
    while (pManyUsers != nullptr && !pManyUsers->empty()) {
        iVariableUser* pUser = *pManyUsers->begin();
        pManyUsers->erase(pManyUsers->begin());
        pUser->deleteVariable(this);
    }
    while (!vecUsers.empty()) {
        iVariableUser* pUser = vecUsers.back();
        vecUsers.pop_back();
        pUser->deleteVariable(this);
    }
}

bool cQelVariable::equal(const cQelVariable& variable, bool bCheckExternalObjects) const {
    std::map<const cRoot*, const cRoot*> mapEqualRootObjects;
    std::map<const cQelElement*, const cQelElement*> mapEqualElements;
    return equalInternal(variable, mapEqualRootObjects, mapEqualElements, bCheckExternalObjects);
}

bool cQelVariable::operator==(const cQelVariable& variable) const {
    return equal(variable, true);
}

cQelVariable& cQelVariable::operator=(const cQelVariable& variable) {
    iValueKind = variable.iValueKind;
    dValue = variable.dValue;
    lValue = variable.lValue;
    pDefiningElement = variable.pDefiningElement;
    return *this;
}

bool cQelVariable::equalInternal(const cQelVariable& variable,
                                 std::map<const cRoot*, const cRoot*>& mapEqualRootObjects,
                                 std::map<const cQelElement*, const cQelElement*>& mapEqualElements,
                                 bool bCheckExternalObjects) const {
    // Without an element on both sides there is no role to compare: two variables without one are
    // equal, one with and one without are not.
    if (pDefiningElement == nullptr || variable.pDefiningElement == nullptr) {
        return pDefiningElement == nullptr && variable.pDefiningElement == nullptr;
    }
    return pDefiningElement->equalValuesSetInternal(this, *variable.pDefiningElement, &variable,
                                                    mapEqualRootObjects, mapEqualElements,
                                                    bCheckExternalObjects);
}

double cQelVariable::getValue() const {
    switch (iValueKind) {
        case FLOATING:
            return dValue;
        case INTEGER:
            return static_cast<double>(lValue);
        default:
            return 0.0;
    }
}

long long cQelVariable::getIntegerValue() const {
    switch (iValueKind) {
        case FLOATING:
            // std::round rounds half away from zero without the error that
            // adding 0.5 makes near 0.5 and above 2^52.
            return toLongLongSaturated(std::round(dValue));
        case INTEGER:
            return lValue;
        default:
            return 0;
    }
}

void cQelVariable::setValue(double dNewValue) {
    // Only the field named by the kind is current; lValue keeps its old number and must not be
    // read while the kind is FLOATING.
    dValue = dNewValue;
    iValueKind = FLOATING;
}

void cQelVariable::setIntegerValue(long long lNewValue) {
    lValue = lNewValue;
    iValueKind = INTEGER;
}

bool cQelVariable::isSet() const {
    return iValueKind != NOT_SET;
}

bool cQelVariable::isIntegerValue() const {
    return iValueKind == INTEGER;
}

cQelElement* cQelVariable::getDefiningElement() const {
    return pDefiningElement;
}

void cQelVariable::registerUsingElement(iVariableUser* pUser) {
    if (pUser == nullptr) return;
    if (pManyUsers != nullptr) {
        pManyUsers->insert(pUser);
        return;
    }
    if (std::find(vecUsers.begin(), vecUsers.end(), pUser) != vecUsers.end()) return;
    if (vecUsers.size() < uiFewUsers) {
        vecUsers.push_back(pUser);
        return;
    }
    // The 17th distinct user brings the change: the 16 from the vector go into the set, then the
    // new one. From here on a non-null pManyUsers decides where users are looked up.
    pManyUsers = std::make_unique<std::set<iVariableUser*>>(vecUsers.begin(), vecUsers.end());
    pManyUsers->insert(pUser);
    // Swapping with an empty vector gives its memory back, which clear() need not do.
    std::vector<iVariableUser*>().swap(vecUsers);
}

void cQelVariable::unregisterUsingElement(iVariableUser* pUser) {
    if (pManyUsers != nullptr) {
        pManyUsers->erase(pUser);
        return;
    }
    // Most users go soon after they came.
    const auto itUser = std::find(vecUsers.rbegin(), vecUsers.rend(), pUser);
    // The base() of a reverse iterator lies one past the entry it shows, so it is moved on first:
    // for the last of three users base() would be end(), and after std::next it is the third
    // entry.
    if (itUser != vecUsers.rend()) vecUsers.erase(std::next(itUser).base());
}

unsigned int cQelVariable::getNumberOfUsingElements() const {
    return static_cast<unsigned int>(pManyUsers != nullptr ? pManyUsers->size() : vecUsers.size());
}

std::set<cQelElement*> cQelVariable::getUsingElements() const {
    std::set<cQelElement*> setElements;
    for (const iVariableUser* pUser : vecUsers) {
        setElements.insert(pUser->getVariableUsingQelElement());
    }
    if (pManyUsers != nullptr) {
        for (const iVariableUser* pUser : *pManyUsers) {
            setElements.insert(pUser->getVariableUsingQelElement());
        }
    }
    return setElements;
}

}  // namespace qel
