// Everything that refers to variables: a variable tells each of its users
// when it is destroyed.
#ifndef QEL_VALUES_IVARIABLEUSER_H
#define QEL_VALUES_IVARIABLEUSER_H

namespace qel {

class cQelElement;
class cQelVariable;

class iVariableUser {
public:
    virtual ~iVariableUser() = default;
    // The element that uses the variable through this user.
    virtual cQelElement* getVariableUsingQelElement() const = 0;
    // The variable is being destroyed: drop every reference to it.
    virtual bool deleteVariable(cQelVariable* pVariable) = 0;
};

}  // namespace qel

#endif
