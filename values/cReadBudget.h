// The memory one read of an object may spend on entries that its input does
// not hold (the rule stands in values/qelLimits.h).
#ifndef QEL_VALUES_CREADBUDGET_H
#define QEL_VALUES_CREADBUDGET_H

namespace qel {

class cReadBudget {
public:
    // Opens the budget of a read of ulInputBytes on this thread, unless a
    // read is open already: nested readers share the outermost budget.
    explicit cReadBudget(unsigned long long ulInputBytes);
    ~cReadBudget();
    cReadBudget(const cReadBudget&) = delete;
    cReadBudget& operator=(const cReadBudget&) = delete;

    // Whether a read is open on this thread.
    static bool isOpen();
    // Spends ulBytes of the open read's budget; false, spending nothing, when
    // fewer are left. Without an open read only the base is at hand.
    [[nodiscard]] static bool spend(unsigned long long ulBytes);
    // The same for uiCount entries of ulEntryBytes each.
    [[nodiscard]] static bool spend(unsigned long long ulCount, unsigned long long ulEntryBytes);

private:
    bool bOutermost;
};

}  // namespace qel

#endif
