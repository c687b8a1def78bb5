// The wall-clock limit of one evaluation, in whole seconds from its start.
// Every evaluator and loop of that evaluation asks this one object.
#ifndef QEL_TOOLS_CEVALUEDEADLINE_H
#define QEL_TOOLS_CEVALUEDEADLINE_H

#include <ctime>

class cEvalueDeadline {
public:
    // Starts now; a limit of 0 never ends.
    explicit cEvalueDeadline(unsigned long ulTimeLimit);
    cEvalueDeadline(unsigned long ulTimeLimit, std::time_t tStartTime);

    bool hasLimit() const;
    unsigned long getTimeLimit() const;
    std::time_t getStartTime() const;
    // Whether more whole seconds than the limit have passed since the start.
    bool isExceeded() const;
    bool isExceeded(std::time_t tNow) const;

    // The wall-clock time in whole seconds.
    static std::time_t now();

private:
    unsigned long ulTimeLimit;
    std::time_t tStartTime;
};

#endif
