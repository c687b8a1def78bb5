// The help texts of convertToQel.
#ifndef QEL_CONVERTER_CONVERTTOQELHELP_H
#define QEL_CONVERTER_CONVERTTOQELHELP_H

#include <ostream>

// The options and calls of the program, line by line.
void printDetailedHelp(std::ostream& out);
// What the program writes when it is given no input file.
void printMissingInput(std::ostream& out);

#endif
