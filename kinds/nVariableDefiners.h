// What the set and matrix elements share as definers of variables: their
// own variables, the "defined_variables" part of their XML form, the
// numbering of the compressed form, and the questions and copies that walk
// their variables.
#ifndef QEL_KINDS_NVARIABLEDEFINERS_H
#define QEL_KINDS_NVARIABLEDEFINERS_H

#include <list>
#include <ostream>
#include <unordered_set>
#include <vector>

#include "elements/cQelLimb.h"

class TiXmlElement;

namespace qel {

class cQelVector;

namespace nVariableDefiners {

using tVariables = std::vector<cQelVariable*>;

// Appends that many new, unset variables of the defining element.
void appendNew(tVariables& vecOwn, unsigned long long ulCount, cQelElement* pDefiningElement);
void deleteAll(tVariables& vecOwn);
bool contains(const tVariables& vecOwn, const cQelVariable* pVariable);
// The n-th variable (1-based), null for 0 or past the end.
cQelVariable* get(const tVariables& vecOwn, unsigned long long ulPosition);

// The variables take the numbers n + 1, n + 2, ...; returns the last one.
unsigned int enumerate(const tVariables& vecOwn, unsigned int uiLastVariableNumber);

// Reads the "variable" entries of a "defined_variables" element: each new
// variable is appended and put at the front of the readers' list.
void restoreXml(const TiXmlElement* pXmlElement, int& outStatus,
                std::list<cQelVariable*>& liDefinedVariables, cQelElement* pDefiningElement,
                tVariables& vecOwn);
void storeXml(std::ostream& ostream, const tVariables& vecOwn);
// The variables an XML reader adds where the text names too few: numbered
// after every number in use, so that the numbers written for them do not
// take the place of an own variable when read back; not listed, since
// nothing read refers to them.
void appendUnlisted(tVariables& vecOwn, unsigned long long ulCount, cQelElement* pDefiningElement,
                    unsigned long long ulAbove);

// The compressed form: that many new variables, numbered after the size of
// the readers' list and put at its front.
void appendNumbered(tVariables& vecOwn, unsigned long long ulCount, cQelElement* pDefiningElement,
                    std::list<cQelVariable*>& liDefinedVariables);
// Spends the budget of the read for that many variables made without bits
// of their own; false, spending nothing, when it cannot afford them.
bool spendForVariables(unsigned long long ulCount);

// Whether the variable stands at the same position among the own variables
// as the other variable among the other element's.
bool atSamePosition(const tVariables& vecOwn, const cQelVariable* pVariableOwn,
                    const tVariables& vecOther, const cQelVariable* pVariableOther);

// In pElement, variable i of the old list becomes variable i of the new one.
bool replaceAll(const tVariables& vecOld, const tVariables& vecNew, cQelElement* pElement);
bool replaceAll(const tVariables& vecOld, const tVariables& vecNew, cQelVector& vector);

// The own variables for the test whether a stored vector refers to one:
// the compressed form reads a definer's vectors before its variables exist,
// so it cannot store such a reference.
std::unordered_set<const cQelVariable*> asSet(const tVariables& vecOwn);
bool refersTo(const cQelVector& vector, const std::unordered_set<const cQelVariable*>& setOwn);

// The defined variables of a direction: those above, the own ones, those
// below (the two outer groups as the limb base answers them).
std::list<cQelVariable*> collect(edDirection direction, cQelLimb& limb,
                                 const cQelElement* pCallingElement, const tVariables& vecOwn);

// A decimal integer attribute that is one number; false when the attribute
// is missing or holds anything else.
bool readXmlDecimal(const TiXmlElement* pXmlElement, const char* szName, long long& lValue);
// The leading number of an attribute as the C library reads it (text
// without a leading number gives 0), its low 64 bits; false when the
// attribute is missing.
bool readXmlLeadingNumber(const TiXmlElement* pXmlElement, const char* szName,
                          unsigned long long& ulValue);

}  // namespace nVariableDefiners
}  // namespace qel

#endif
