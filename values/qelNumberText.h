// How the readers take numbers from the texts of the XML form, from file
// names and from the command line: one scanner for every rule. A decimal
// integer is optional white space, an optional sign and decimal digits. A
// number that the XML form gives must be the whole text, white space around
// it allowed, and lie within its range (anything else is no number); a
// leading number as the C library reads it ends at the first non-digit and
// beyond its range gives the nearest bound.
#ifndef QEL_VALUES_QELNUMBERTEXT_H
#define QEL_VALUES_QELNUMBERTEXT_H

namespace qel {

// The leading number of szText, clamped into [lMin, lMax]; bInRange tells
// whether it lay inside. Returns the position after its digits, or null
// (value untouched) when no digits stand there.
const char* scanDecimalInteger(const char* szText, long long lMin, long long lMax,
                               long long& lValue, bool& bInRange);

// A decimal integer in [lMin, lMax] at the front of szText, whatever
// follows it; the position after it, or null (value untouched) for none.
const char* readLeadingDecimal(const char* szText, long long lMin, long long lMax,
                               long long& lValue);

// A text that is one decimal integer in [lMin, lMax], white space around it
// allowed; false (value untouched) for anything else.
bool readDecimalText(const char* szText, long long lMin, long long lMax, long long& lValue);

// The same for the whole unsigned 64-bit range.
bool readUnsignedDecimalText(const char* szText, unsigned long long& ulValue);

// The decimal floating-point number at the front of szText: white space, a
// sign, digits with a point and a fraction, an exponent. Neither the
// hexadecimal form nor words such as nan or inf are numbers. Returns the
// position after it, or null (value untouched) for none.
const char* readLeadingDecimalDouble(const char* szText, double& dValue);

// A text that is one double as the C library writes it (infinities and
// not-a-number included), white space around it allowed.
bool readDoubleText(const char* szText, double& dValue);

}  // namespace qel

#endif
