// An ordered, 1-based list of entries, each a number or a variable.
// So far only the entry access that the vector domains use is declared; the
// vector itself comes with the element tree.
#ifndef QEL_VALUES_CQELVECTOR_H
#define QEL_VALUES_CQELVECTOR_H

#include <vector>

#include "values/iVariableUser.h"

namespace qel {

class cQelVector : public iVariableUser {
public:
    enum eVectorType { VALUE = 0, VARIABLE = 1, UNDEFINED = 2 };

    // A new vector of the same kind with that many entries, all the number 0.
    virtual cQelVector* createInstance(unsigned int uiNumberOfElements,
                                       cQelElement* pDefiningElement = nullptr) const = 0;

    virtual bool isVariable(unsigned int uiPosition) const = 0;
    virtual double getValue(unsigned int uiPosition) const = 0;
    virtual bool setValue(unsigned int uiPosition, double dValue) = 0;
    virtual cQelVariable* getVariable(unsigned int uiPosition) = 0;
    virtual bool setVariable(unsigned int uiPosition, cQelVariable* pVariable) = 0;

    unsigned int getNumberOfElements() const {
        return static_cast<unsigned int>(vecElementType.size());
    }

protected:
    std::vector<eVectorType> vecElementType;
    std::vector<double> vecValues;
    std::vector<cQelVariable*> vecVariables;
    cQelElement* pDefiningElement = nullptr;
};

}  // namespace qel

#endif
