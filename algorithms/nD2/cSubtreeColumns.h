// The positions that a subtree of the area builder paints, read column by
// column instead of point by point: an x area over a chain of function
// elements, ending in a point (a line subtree) or in a y area over a point
// (an area subtree). Each value of the x area is one column; its functions
// are computed and its y area's bounds read as the evaluation does, and the
// column holds the point's entries there, with the y area's rows as one run
// instead of one position per row.
#ifndef QEL_ALGORITHMS_ND2_CSUBTREECOLUMNS_H
#define QEL_ALGORITHMS_ND2_CSUBTREECOLUMNS_H

#include <vector>

namespace qel {

class cArea;
class cFunction;
class cPoint;
class cQelElement;

namespace algorithms {
namespace nD2 {

class cSubtreeColumns {
public:
    enum class eRead {
        // The subtree has another shape, or coordinates that doubles do not
        // keep apart: only its evaluation tells what it paints.
        OTHER_SHAPE,
        // It paints more positions than the limit.
        TOO_MANY,
        READ
    };

    // A column: the point's entries 1 and 2 there; with a y area the rows
    // walked from lFrom to lTo (in steps of one, up or down) replace the
    // entry that holds the y area's variable.
    struct structColumn {
        double dFirst;
        double dSecond;
        long long lFrom;
        long long lTo;
    };

    // Reads the columns of the subtree, stopping once it paints more than
    // ulLimit positions. The variables of a read subtree end with the
    // values its evaluation leaves. The positions of a read subtree are all
    // distinct, in the evaluation's order.
    eRead read(cQelElement& subtree, unsigned long long ulLimit);

    const std::vector<structColumn>& getColumns() const { return vecColumns; }
    // 0 without a y area, else the point's entry (1 or 2) that takes its rows.
    unsigned int getRowEntry() const { return uiRowEntry; }
    unsigned long long getNumberOfPositions() const { return ulPositions; }

private:
    // Takes the chain apart; false for another shape.
    bool takeApart(cQelElement& subtree);
    // Reads one column at the x area's value; false when its coordinates
    // reach too far for doubles.
    bool readColumn(long long lValue, structColumn& column) const;
    // Room for the columns of the x area's values, as many as the limit
    // lets the read take.
    void reserveColumns(unsigned long long ulLimit);

    cArea* pXArea = nullptr;
    std::vector<cFunction*> vecFunctions;
    cArea* pYArea = nullptr;
    cPoint* pPoint = nullptr;
    unsigned int uiRowEntry = 0;
    std::vector<structColumn> vecColumns;
    unsigned long long ulPositions = 0;
};

}  // namespace nD2
}  // namespace algorithms
}  // namespace qel

#endif
