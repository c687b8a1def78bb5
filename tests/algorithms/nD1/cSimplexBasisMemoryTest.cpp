#include <glpk.h>
#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "algorithms/nD1/cSimplexBasisMemory.h"

using qel::algorithms::nD1::cDataPointRange;
using qel::algorithms::nD1::cSimplexBasisMemory;

namespace {

using tRange = cDataPointRange<unsigned int, double>;
using tRanges = std::vector<tRange>;

constexpr unsigned int P = 3;

struct cDeleteProblem {
    void operator()(glp_prob* pProblem) const { glp_delete_prob(pProblem); }
};
using tProblem = std::unique_ptr<glp_prob, cDeleteProblem>;

// A fit's program over the ranges, in the standard basis: the factors'
// two parts, then each row's two error parts.
tProblem createProblem(const tRanges& ranges) {
    tProblem problem(glp_create_prob());
    glp_prob* pProblem = problem.get();
    const int R = static_cast<int>(ranges.size());
    glp_add_rows(pProblem, R);
    glp_add_cols(pProblem, static_cast<int>(2 * P) + 2 * R);
    std::vector<int> vecRows{0};
    std::vector<int> vecColumns{0};
    std::vector<double> vecValues{0};
    for (int r = 1; r <= R; ++r) {
        const tRange& range = ranges[static_cast<size_t>(r - 1)];
        glp_set_row_bnds(pProblem, r, GLP_DB, range.minY, range.maxY);
        double power = 1;
        for (unsigned int k = 0; k < P; ++k, power *= range.x) {
            for (int part = 1; part <= 2; ++part) {
                vecRows.push_back(r);
                vecColumns.push_back(static_cast<int>(2 * k) + part);
                vecValues.push_back(power);
            }
        }
        for (int part = 0; part < 2; ++part) {
            vecRows.push_back(r);
            vecColumns.push_back(static_cast<int>(2 * P) + 2 * r - 1 + part);
            vecValues.push_back(1);
        }
    }
    for (int column = 1; column <= glp_get_num_cols(pProblem); column += 2) {
        glp_set_col_bnds(pProblem, column, GLP_DB, 0, 100);
        glp_set_col_bnds(pProblem, column + 1, GLP_DB, -100, 0);
    }
    glp_load_matrix(pProblem, static_cast<int>(vecRows.size()) - 1, vecRows.data(),
                    vecColumns.data(), vecValues.data());
    return problem;
}

// One letter per variable, 'B' basic, 'L' at its lower bound, 'U' at its
// upper one: the factors' parts, then per row the row and its error parts.
std::string statuses(glp_prob* pProblem) {
    const auto letter = [](int status) {
        return status == GLP_BS ? 'B' : status == GLP_NU ? 'U' : 'L';
    };
    std::string szStatuses;
    for (unsigned int column = 1; column <= 2 * P; ++column) {
        szStatuses += letter(glp_get_col_stat(pProblem, static_cast<int>(column)));
    }
    for (int r = 1; r <= glp_get_num_rows(pProblem); ++r) {
        szStatuses += ' ';
        szStatuses += letter(glp_get_row_stat(pProblem, r));
        szStatuses += letter(glp_get_col_stat(pProblem, static_cast<int>(2 * P) + 2 * r - 1));
        szStatuses += letter(glp_get_col_stat(pProblem, static_cast<int>(2 * P) + 2 * r));
    }
    return szStatuses;
}

void setStatuses(glp_prob* pProblem, const std::string& szStatuses) {
    const auto status = [](char letter) {
        return letter == 'B' ? GLP_BS : letter == 'U' ? GLP_NU : GLP_NL;
    };
    for (unsigned int column = 1; column <= 2 * P; ++column) {
        glp_set_col_stat(pProblem, static_cast<int>(column), status(szStatuses[column - 1]));
    }
    for (int r = 1; r <= glp_get_num_rows(pProblem); ++r) {
        const size_t at = 2 * P + 4 * static_cast<size_t>(r - 1) + 1;
        glp_set_row_stat(pProblem, r, status(szStatuses[at]));
        glp_set_col_stat(pProblem, static_cast<int>(2 * P) + 2 * r - 1, status(szStatuses[at + 1]));
        glp_set_col_stat(pProblem, static_cast<int>(2 * P) + 2 * r, status(szStatuses[at + 2]));
    }
}

struct cStartCase {
    std::string szName;
    tRanges remembered;
    std::string szRemembered;
    tRanges ranges;
    // The start set, or "" when there is none and the problem keeps the
    // standard basis.
    std::string szStart;
};

void PrintTo(const cStartCase& startCase, std::ostream* pStream) {
    *pStream << startCase.szName;
}

const std::vector<cStartCase>& startTable() {
    // The factors x and x^2 basic, met at the positions 1 and 2; the third
    // row is met by its error.
    static const tRanges remembered = {{1, 1, 2}, {2, 3, 4}, {3, 5, 6}};
    static const std::string szRemembered = "LLBLBL LLL LLL LBU";
    static const std::vector<cStartCase> table = {
        {"sameRanges", remembered, szRemembered, remembered, szRemembered},
        // Counted from 0, the factors' parts would meet a row at position 0
        // where x and x^2 are 0: no basis.
        {"shiftedToZero", remembered, szRemembered, {{0, 1, 2}, {1, 3, 4}, {2, 5, 6}}, ""},
        // The same with one row: its matrix has no entry at all.
        {"oneRowShiftedToZero", {{1, 3, 4}}, "LLBLLL LLL", {{0, 3, 4}}, ""},
        // The row at position 1 gone, which a factor part met: the
        // highest such part leaves the basis.
        {"metRowGone", remembered, szRemembered, {{2, 3, 4}, {3, 5, 6}}, "LLBLLL LLL LBU"},
        // A range at a new position is met by its own row.
        {"newPosition",
         remembered,
         szRemembered,
         {{1, 1, 2}, {2, 3, 4}, {3, 5, 6}, {4, 0, 9}},
         "LLBLBL LLL LLL LBU BLU"},
        // Fewer than half the ranges shared.
        {"otherRanges", remembered, szRemembered, {{1, 1, 2}, {2, 7, 8}, {3, 9, 9.5}}, ""},
    };
    return table;
}

class cSimplexBasisMemoryTest : public ::testing::TestWithParam<cStartCase> {};

TEST_P(cSimplexBasisMemoryTest, StartsFromTheRememberedBasisWhereItIsOne) {
    const cStartCase& startCase = GetParam();
    cSimplexBasisMemory<unsigned int, double> memory;
    tProblem solved = createProblem(startCase.remembered);
    setStatuses(solved.get(), startCase.szRemembered);
    memory.remember(solved.get(), startCase.remembered, 1, P);
    tProblem problem = createProblem(startCase.ranges);
    const std::string szStandard = statuses(problem.get());
    const bool bStarted = memory.setStart(problem.get(), startCase.ranges, 1, P);
    EXPECT_EQ(bStarted, !startCase.szStart.empty());
    EXPECT_EQ(statuses(problem.get()), bStarted ? startCase.szStart : szStandard);
    EXPECT_EQ(glp_bf_exists(problem.get()) != 0, bStarted);
}

INSTANTIATE_TEST_SUITE_P(bases, cSimplexBasisMemoryTest, ::testing::ValuesIn(startTable()),
                         [](const ::testing::TestParamInfo<cStartCase>& info) {
                             return info.param.szName;
                         });

// The position of each basic variable in the basis header, rows first.
std::vector<int> basisHeader(glp_prob* pProblem) {
    std::vector<int> vecHeader;
    for (int r = 1; r <= glp_get_num_rows(pProblem); ++r) {
        vecHeader.push_back(glp_get_row_bind(pProblem, r));
    }
    for (int column = 1; column <= glp_get_num_cols(pProblem); ++column) {
        vecHeader.push_back(glp_get_col_bind(pProblem, column));
    }
    return vecHeader;
}

// A program started from the basis it ended with keeps its factorization:
// the simplex's basis header stays as its pivots left it, not renewed in
// the order of the variables, and the dual simplex ends at once. Another
// basis is factorized anew.
TEST(cSimplexBasisMemoryOwnBasisTest, StartFromTheProblemsOwnEndKeepsItsFactorization) {
    const tRanges ranges = {{1, 1, 2}, {2, 7, 8}, {3, 2, 3}, {4, 9, 10}, {5, 0, 1}, {6, 6, 7}};
    tProblem problem = createProblem(ranges);
    glp_prob* pProblem = problem.get();
    for (int column = 1; column <= glp_get_num_cols(pProblem); column += 2) {
        glp_set_obj_coef(pProblem, column, column <= static_cast<int>(2 * P) ? 1e-6 : 1.0);
        glp_set_obj_coef(pProblem, column + 1, column <= static_cast<int>(2 * P) ? -1e-6 : -1.0);
    }
    glp_smcp parameters;
    glp_init_smcp(&parameters);
    parameters.msg_lev = GLP_MSG_OFF;
    ASSERT_EQ(glp_simplex(pProblem, &parameters), 0);
    ASSERT_EQ(glp_get_status(pProblem), GLP_OPT);
    ASSERT_TRUE(glp_bf_exists(pProblem));
    const std::vector<int> vecEnded = basisHeader(pProblem);
    cSimplexBasisMemory<unsigned int, double> memory;
    memory.remember(pProblem, ranges, 1, P);

    // The factorization of the same basis again, for the order it gives.
    tProblem renewed = createProblem(ranges);
    setStatuses(renewed.get(), statuses(pProblem));
    ASSERT_EQ(glp_factorize(renewed.get()), 0);
    ASSERT_NE(basisHeader(renewed.get()), vecEnded) << "the simplex left the variables' order";

    ASSERT_TRUE(memory.setStart(pProblem, ranges, 1, P));
    EXPECT_EQ(basisHeader(pProblem), vecEnded);
    parameters.meth = GLP_DUALP;
    glp_set_it_cnt(pProblem, 0);
    ASSERT_EQ(glp_simplex(pProblem, &parameters), 0);
    EXPECT_EQ(glp_get_it_cnt(pProblem), 0);

    // From the standard basis the remembered one is set and factorized.
    glp_std_basis(pProblem);
    ASSERT_TRUE(memory.setStart(pProblem, ranges, 1, P));
    EXPECT_TRUE(glp_bf_exists(pProblem));
    EXPECT_EQ(basisHeader(pProblem), basisHeader(renewed.get()));
}

struct cNearestCase {
    std::string szName;
    // The ranges that the basis remembered at the rows' own positions and
    // the one remembered three positions further share with the rows.
    std::size_t sharedUnshifted;
    std::size_t sharedShifted;
    bool bUnshiftedFirst;
    // 'u' or 's', the basis started from; ' ' for none.
    char start;
};

// Ten rows, each with bounds of its own.
tRanges nearestRows(unsigned int firstPosition, std::size_t shared) {
    tRanges ranges;
    for (unsigned int i = 0; i < 10; ++i) {
        const double lower = i < shared ? i : 50.0 + i;
        ranges.push_back({firstPosition + i, lower, lower + 1});
    }
    return ranges;
}

// Of the remembered bases the one sharing the most ranges, at least half,
// gives the start; of those sharing as many the first remembered.
TEST(cSimplexBasisMemoryNearestTest, StartsFromTheFirstBasisSharingTheMostRanges) {
    const std::vector<cNearestCase> table = {
        {"tieUnshiftedLater", 8, 8, false, 's'}, {"tieUnshiftedFirst", 8, 8, true, 'u'},
        {"unshiftedMore", 8, 7, false, 'u'},     {"shiftedMore", 8, 9, true, 's'},
        {"shiftedHalf", 4, 5, true, 's'},        {"fewerThanHalf", 4, 4, false, ' '},
    };
    for (const cNearestCase& nearestCase : table) {
        // Every row met by its negative error part in the unshifted basis,
        // by its positive one in the shifted one.
        const tRanges unshifted = nearestRows(10, nearestCase.sharedUnshifted);
        const tRanges shifted = nearestRows(13, nearestCase.sharedShifted);
        std::string szUnshiftedStatuses = "LLLLLL";
        std::string szShiftedStatuses = "LLLLLL";
        for (int r = 0; r < 10; ++r) {
            szUnshiftedStatuses += " LLB";
            szShiftedStatuses += " LBU";
        }
        cSimplexBasisMemory<unsigned int, double> memory;
        for (int i = 0; i < 2; ++i) {
            const bool bUnshifted = (i == 0) == nearestCase.bUnshiftedFirst;
            const tRanges& remembered = bUnshifted ? unshifted : shifted;
            tProblem solved = createProblem(remembered);
            setStatuses(solved.get(), bUnshifted ? szUnshiftedStatuses : szShiftedStatuses);
            memory.remember(solved.get(), remembered, 1, P);
        }
        const tRanges ranges = nearestRows(10, 10);
        tProblem problem = createProblem(ranges);
        const std::string szStandard = statuses(problem.get());
        const bool bStarted = memory.setStart(problem.get(), ranges, 1, P);
        EXPECT_EQ(bStarted, nearestCase.start != ' ') << nearestCase.szName;
        const std::string& szExpected = nearestCase.start == 'u'   ? szUnshiftedStatuses
                                        : nearestCase.start == 's' ? szShiftedStatuses
                                                                   : szStandard;
        EXPECT_EQ(statuses(problem.get()), szExpected) << nearestCase.szName;
    }
}

}  // namespace
