// Expression nodes waiting to be deleted. Nodes hand their children over
// before they are deleted, so that a tree of any depth is deleted without
// recursion.
#ifndef QEL_KINDS_CEXPRESSIONNODES_H
#define QEL_KINDS_CEXPRESSIONNODES_H

#include <vector>

namespace qel {

class cCondition;
class cUnderFunction;

class cExpressionNodes {
public:
    cExpressionNodes() = default;
    // Deletes every node still held, with its subtree.
    ~cExpressionNodes();
    cExpressionNodes(const cExpressionNodes&) = delete;
    cExpressionNodes& operator=(const cExpressionNodes&) = delete;

    // Takes a node over; null is ignored.
    void add(cUnderFunction* pUnderFunction);
    void add(cCondition* pCondition);
    // Deletes every node held and everything below them.
    void deleteAll();

private:
    std::vector<cUnderFunction*> vecUnderFunctions;
    std::vector<cCondition*> vecConditions;
};

}  // namespace qel

#endif
