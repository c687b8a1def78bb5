// The level of the expression node that a reader or a walk is at, counted on
// this thread: trees deeper than the bound are refused by the readers and
// cut off by the walks, so that neither can overflow the stack.
#ifndef QEL_KINDS_CEXPRESSIONDEPTH_H
#define QEL_KINDS_CEXPRESSIONDEPTH_H

namespace qel {

class cExpressionDepth {
public:
    // Enters one level deeper, for the lifetime of the object.
    cExpressionDepth();
    ~cExpressionDepth();
    cExpressionDepth(const cExpressionDepth&) = delete;
    cExpressionDepth& operator=(const cExpressionDepth&) = delete;

    // Whether this level lies below the bound (limits::uiMaxExpressionNesting).
    bool isTooDeep() const;
    // For the readers: a level too deep sets the status to -2 (wrong data).
    bool refusesReading(int& outStatus) const;

private:
    unsigned int uiLevel;
};

}  // namespace qel

#endif
