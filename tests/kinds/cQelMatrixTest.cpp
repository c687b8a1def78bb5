// The matrix element: the grid walk (first dimension fastest, counting down,
// the 64-bit limits, value vectors), cost, variables, copying, comparison,
// both stored forms and their readers on damaged or hostile input.
#include <gtest/gtest.h>

#include <list>
#include <memory>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "elements/cPoint.h"
#include "elements/cRoot.h"
#include "kinds/cQelMatrix.h"
#include "tests/kinds/setMatrixTestSupport.h"
#include "values/cDomainIntegerBit.h"
#include "values/cQelVariable.h"
#include "values/cTypeQelMatrix.h"
#include "values/cVectorArea.h"
#include "values/qelLimits.h"

namespace {

using namespace qelTest;
using qel::cPoint;
using qel::cQelElement;
using qel::cQelMatrix;
using qel::cQelVariable;
using qel::cRoot;
using qel::cVectorArea;
using qel::cVectorQelMatrix;
using tGrid = std::vector<std::vector<double>>;
using tAreas = std::vector<std::pair<double, double>>;

// Vector positions start at 1 while the list starts at 0, hence i + 1. The number of values fixes
// the length of the vector, which the matrix checks when it is added.
cVectorQelMatrix matrixVector(std::vector<double> values) {
    cVectorQelMatrix vector(static_cast<unsigned int>(values.size()));
    for (unsigned int i = 0; i < values.size(); ++i) vector.setValue(i + 1, values[i]);
    return vector;
}

// A matrix over a point at all its variables in order.
cQelMatrix* newMatrix(const tAreas& areas, unsigned int uiElements = 0, const tGrid& vectors = {}) {
    // The number of areas gives the dimensions; uiElements adds one variable for each entry of the
    // value vectors.
    cQelMatrix* pMatrix = new cQelMatrix(static_cast<unsigned int>(areas.size()), uiElements);
    std::vector<cQelVariable*> vecVariables;
    // Variables are numbered from 1 and a null marks the end, so the loop needs no count. Two
    // dimensions with one vector element give three variables.
    for (unsigned int i = 1; pMatrix->getDefinedVariable(i) != nullptr; ++i) {
        vecVariables.push_back(pMatrix->getDefinedVariable(i));
    }
    // The point lists the variables in their order, so an evaluated position reads as the grid
    // coordinates followed by the entries of the value vector.
    pMatrix->insertObjectInElement(newVariablePoint(vecVariables));
    for (unsigned int i = 0; i < areas.size(); ++i) {
        // Bound 1 is where a dimension starts and bound 2 where it ends; the start may be the
        // larger one.
        pMatrix->getArea(i + 1)->setValue(1, areas[i].first);
        pMatrix->getArea(i + 1)->setValue(2, areas[i].second);
    }
    for (const std::vector<double>& values : vectors) {
        // A vector whose length differs from uiElements is refused, so a mistake in a test's own
        // table shows up here.
        EXPECT_TRUE(pMatrix->addVector(matrixVector(values)));
    }
    return pMatrix;
}

// Zero dimensions are raised to one. With two vector elements that makes one area and three
// variables, and the vector calls further down run on that same matrix.
TEST(MatrixTest, ConstructorMakesOneAreaAndVariablePerDimension) {
    cQelMatrix matrix(0, 2);
    EXPECT_EQ(matrix.getType(), 'm');
    EXPECT_EQ(matrix.getNumberOfMatrixDimensions(), 1u);
    EXPECT_EQ(matrix.getNumberOfVectorElements(), 2u);
    ASSERT_NE(matrix.getArea(1), nullptr);
    // Areas count from 1, so 0 and the number behind the last one both give null.
    EXPECT_EQ(matrix.getArea(2), nullptr);
    EXPECT_EQ(matrix.getArea(0), nullptr);
    EXPECT_EQ(valuesOf(*matrix.getArea(1)), (std::vector<double>{0, 0}));
    EXPECT_EQ(matrix.getArea(1)->getDefiningQelElement(), &matrix);
    EXPECT_EQ(matrix.getArea(1)->getVectorType(), "area");
    // The dimension's variable comes first and the two vector elements follow, so 3 is the last
    // number in use.
    EXPECT_EQ(matrix.getDefinedVariable(3)->getDefiningElement(), &matrix);
    EXPECT_EQ(matrix.getDefinedVariable(4), nullptr);
    EXPECT_TRUE(matrix.isValidQelElement());
    // One entry does not match the two vector elements, so nothing is added.
    EXPECT_FALSE(matrix.addVector(matrixVector({1})));
    EXPECT_TRUE(matrix.addVector(matrixVector({1, 2})));
    // The position 1 puts this vector in front of the one already there, giving {0, 0}, {1, 2}.
    // Number 3 does not exist yet and cannot be set; number 2 is replaced by {5, 6}.
    EXPECT_TRUE(matrix.addVector(matrixVector({0, 0}), 1));
    EXPECT_FALSE(matrix.setVector(matrixVector({1, 2}), 3));
    EXPECT_TRUE(matrix.setVector(matrixVector({5, 6}), 2));
    EXPECT_EQ(valuesOf(*matrix.getVector(2)), (std::vector<double>{5, 6}));
    // The number is 2^32 + 1. Cut down to 32 bits it would become 1 and wrongly find the first
    // vector.
    EXPECT_EQ(matrix.getVector(0x100000001ULL), nullptr);
    EXPECT_TRUE(matrix.deleteVector(1));
    EXPECT_EQ(matrix.getNumberOfVectors(), 1u);
    // A list with one vector of the wrong length is refused.
    EXPECT_FALSE(matrix.setVectors({matrixVector({1, 2, 3})}));
    // The list replaces what was there: the size is 2 afterwards, although one vector was left
    // before the call.
    EXPECT_TRUE(matrix.setVectors({matrixVector({1, 2}), matrixVector({3, 4})}));
    EXPECT_EQ(matrix.getVectors().size(), 2u);
    EXPECT_EQ(matrix.getVectors().back().getDefiningQelElement(), &matrix);
}

// Each row gives the bounds and the full list of positions in their order. A start above the end
// makes that dimension count down, and equal bounds give one step.
TEST(MatrixTest, WalksTheGridFirstDimensionFastest) {
    struct Case {
        const char* szName;
        tAreas areas;
        tGrid points;
    };
    // In the last row -1.5 becomes -2 and -0.4 becomes 0, so the walk visits -2, -1 and 0.
    const std::vector<Case> cases = {
        {"two dimensions", {{1, 2}, {5, 6}}, {{1, 5}, {2, 5}, {1, 6}, {2, 6}}},
        {"counting down", {{3, 1}}, {{3}, {2}, {1}}},
        {"equal bounds", {{4, 4}}, {{4}}},
        {"down in the second", {{0, 1}, {2, 1}}, {{0, 2}, {1, 2}, {0, 1}, {1, 1}}},
        {"bounds rounded half away from zero", {{-1.5, -0.4}}, {{-2}, {-1}, {0}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.szName);
        cQelMatrix* pMatrix = newMatrix(c.areas);
        ObjectOwner owner(pMatrix);
        // Starts as false, so that the true checked below has to come from the evaluation.
        bool bAnswer = false;
        EXPECT_EQ(evaluatedPositions(*pMatrix, &bAnswer), c.points);
        EXPECT_TRUE(bAnswer);
    }
}

TEST(MatrixTest, TheWalkEndsAtTheLimitsOfTheIntegers) {
    // 2^63 saturates to the largest integer; 2^63 - 2048 is exact.
    const double dTop = 9223372036854775808.0;
    // Neighbouring doubles are 1024 apart in this range, so a bound 2048 below the top can be
    // given exactly.
    const double dBelowTop = 9223372036854773760.0;
    for (const tAreas& areas : {tAreas{{dBelowTop, dTop}}, tAreas{{dTop, dBelowTop}},
                                tAreas{{-dBelowTop, -dTop}}, tAreas{{-dTop, -dBelowTop}}}) {
        cQelMatrix* pMatrix = newMatrix(areas);
        ObjectOwner owner(pMatrix);
        PositionCollector collector;
        // The end has to be recognised before the step: adding 1 to the largest integer, or taking
        // 1 from the smallest, would overflow and the walk would not stop.
        EXPECT_TRUE(pMatrix->evalueObjectSimple(collector));
        // Upwards the bounds become 2^63 - 2048 and 2^63 - 1, which is 2048 integers. On the
        // negative side -2^63 itself is an integer, so there is one more.
        EXPECT_EQ(collector.seen.size(), 2048u + (areas[0].first < 0 ? 1u : 0u));
    }
}

// Each grid point takes the next value vector, and the walk ends as soon as either the points or
// the vectors run out.
TEST(MatrixTest, ValueVectorsTakeThePointsInTheirOrder) {
    const tAreas areas = {{1, 2}, {5, 6}};
    cQelMatrix* pThree = newMatrix(areas, 1, {{10}, {20}, {30}});
    ObjectOwner threeOwner(pThree);
    // Three vectors for four points: the last point (2, 6) has no vector and is not visited.
    EXPECT_EQ(evaluatedPositions(*pThree), (tGrid{{1, 5, 10}, {2, 5, 20}, {1, 6, 30}}));
    cQelMatrix* pSix = newMatrix(areas, 1, {{1}, {2}, {3}, {4}, {5}, {6}});
    ObjectOwner sixOwner(pSix);
    // Six vectors for four points: the walk ends with the grid and the vectors 5 and 6 stay
    // unused.
    EXPECT_EQ(evaluatedPositions(*pSix), (tGrid{{1, 5, 1}, {2, 5, 2}, {1, 6, 3}, {2, 6, 4}}));
    // The variables keep the values of the last point.
    EXPECT_EQ(pSix->getDefinedVariable(3)->getValue(), 4);
    // The second dimension ended at its upper bound 6, and nothing sets it back after the walk.
    EXPECT_EQ(pSix->getDefinedVariable(2)->getIntegerValue(), 6);
}

TEST(MatrixTest, EndingTheWalk) {
    cQelMatrix* pMatrix = newMatrix({{1, 2}, {5, 6}});
    ObjectOwner owner(pMatrix);
    PositionCollector stopAtSecond(2);
    // A collector that breaks off makes the whole evaluation answer false, and the two points left
    // in the grid are not reported.
    EXPECT_FALSE(pMatrix->evalueObjectSimple(stopAtSecond));
    EXPECT_EQ(stopAtSecond.seen.size(), 2u);
    // A time limit is asked between the points.
    StoppingCollector stopped(3);
    // Here the end comes from the collector's request to stop. The answer is false as well, after
    // three of the four points.
    EXPECT_FALSE(pMatrix->evalueObjectSimple(stopped));
    EXPECT_EQ(stopped.seen.size(), 3u);

    ElementCollector elements;
    // With 'm' as the wanted type the matrix reports itself once, not once for each grid point.
    EXPECT_TRUE(pMatrix->evalueObjectSimple(elements, 0, {'m'}));
    ASSERT_EQ(elements.elements.size(), 1u);
    EXPECT_EQ(elements.elements[0], pMatrix);
    ElementCollector points;
    // The same point element is reported for each of the four grid points, so the list holds it
    // four times.
    EXPECT_TRUE(pMatrix->evalueObjectSimple(points, 0, {'p'}));
    EXPECT_EQ(points.elements.size(), 4u);

    // Without a subobject there is nothing to walk over: no positions, the answer false and a time
    // need of 0.
    cQelMatrix alone(2, 0);
    // Starts as true, so that the false below has to come from the evaluation.
    bool bAnswer = true;
    EXPECT_TRUE(evaluatedPositions(alone, &bAnswer).empty());
    EXPECT_FALSE(bAnswer);
    EXPECT_EQ(alone.getTimeNeed(), 0u);
}

// The expected cost is the number of points visited times the cost of one: variables set plus the
// subobject. An upper limit can end the sum early.
TEST(MatrixTest, TimeNeed) {
    // Four points of 2 (the dimensions) and 3 (the point) each.
    cQelMatrix* pMatrix = newMatrix({{1, 2}, {5, 6}});
    ObjectOwner owner(pMatrix);
    // With value vectors a point costs all three variables: three points.
    cQelMatrix* pVectors = newMatrix({{1, 2}, {5, 6}}, 1, {{1}, {2}, {3}});
    ObjectOwner vectorsOwner(pVectors);
    struct Case {
        const cQelMatrix* pMatrix;
        // 0 means no limit; otherwise the result does not go above this value.
        unsigned long long ulMax;
        unsigned long long ulTime;
    };
    // With value vectors each of the three points costs 3 for the variables and 4 for the point
    // with its third coordinate: 3 * 7 = 21. A limit below the full cost comes back as it is, such
    // as 19 or 7.
    for (const Case& c : std::vector<Case>{{pMatrix, 0, 20},
                                           {pMatrix, 20, 20},
                                           {pMatrix, 19, 19},
                                           {pMatrix, 7, 7},
                                           {pMatrix, 1, 1},
                                           {pVectors, 0, 21},
                                           {pVectors, 4, 4}}) {
        EXPECT_EQ(c.pMatrix->getTimeNeed(c.ulMax), c.ulTime) << c.ulMax;
    }
}

TEST(MatrixTest, VariablesCopiesAndEquality) {
    cQelMatrix* pMatrix = newMatrix({{1, 2}, {5, 6}}, 1, {{7}});
    ObjectOwner owner(pMatrix);
    // A variable with no defining element stands for one that is defined somewhere above the
    // matrix.
    cQelVariable outside(nullptr);
    pMatrix->getArea(2)->setVariable(2, &outside);
    EXPECT_TRUE(pMatrix->isUsedVariable(&outside, qel::ED_THIS));
    // With ED_THIS the matrix answers for its own areas. Its three variables are used by the point
    // below and do not appear here.
    EXPECT_EQ(pMatrix->getUsedVariables(qel::ED_THIS), (std::set<cQelVariable*>{&outside}));
    EXPECT_EQ(pMatrix->getDefinedVariables(qel::ED_THIS).size(), 3u);
    EXPECT_TRUE(pMatrix->isDefinedVariable(pMatrix->getDefinedVariable(3), qel::ED_ALL));
    // Numbering goes on from the 1 passed in: the three variables get 2, 3 and 4, and the last
    // number is returned for whoever continues.
    EXPECT_EQ(pMatrix->enumerateVariablesForStoring(1), 4u);
    EXPECT_EQ(pMatrix->getDefinedVariable(1)->getIntegerValue(), 2);
    cQelVariable other(nullptr);
    // The bound must follow from one variable to the other, otherwise the area would go on using a
    // variable that has been replaced.
    EXPECT_TRUE(pMatrix->replaceVariable(&outside, &other));
    EXPECT_EQ(pMatrix->getArea(2)->getVariable(2), &other);
    // Puts the number 6 back in place of the variable. The local variables are destroyed before
    // the owner deletes the matrix, so the area must not refer to them any longer.
    pMatrix->getArea(2)->setValue(2, 6);

    // An area bound that is a dimension variable of the matrix itself.
    pMatrix->getArea(2)->setVariable(1, pMatrix->getDefinedVariable(1));
    // The copy has to be complete in itself: areas, variables, value vectors and the point below,
    // with references to own variables led over to the new ones.
    cQelMatrix* pCopy = static_cast<cQelMatrix*>(pMatrix->copy());
    ObjectOwner copyOwner(pCopy);
    ASSERT_NE(pCopy, nullptr);
    // A bound that used a variable of the original matrix must use the matching one of the copy,
    // or walking the copy would read the original's coordinates.
    EXPECT_EQ(pCopy->getArea(2)->getVariable(1), pCopy->getDefinedVariable(1));
    EXPECT_EQ(pCopy->getArea(1)->getDefiningQelElement(), pCopy);
    // The point below was copied too, so it must use the copy's variable 3 and no longer the
    // original's, which the next check shows.
    EXPECT_TRUE(pCopy->isUsedVariable(pCopy->getDefinedVariable(3), qel::ED_BELOW));
    EXPECT_FALSE(pCopy->isUsedVariable(pMatrix->getDefinedVariable(3), qel::ED_BELOW));
    EXPECT_TRUE(pCopy->equal(*pMatrix));

    struct Case {
        const char* szName;
        tAreas areas;
        tGrid vectors;
        bool bEqual;
    };
    // The rows change one thing at a time: a bound from 6 to 7, a vector entry from 7 to 8, or the
    // vector left out altogether.
    for (const Case& c : std::vector<Case>{{"the same", {{1, 2}, {5, 6}}, {{7}}, true},
                                           {"another area", {{1, 2}, {5, 7}}, {{7}}, false},
                                           {"another vector", {{1, 2}, {5, 6}}, {{8}}, false},
                                           {"no vector", {{1, 2}, {5, 6}}, {}, false}}) {
        SCOPED_TRACE(c.szName);
        cQelMatrix* pPlain = newMatrix({{1, 2}, {5, 6}}, 1, {{7}});
        ObjectOwner plainOwner(pPlain);
        cQelMatrix* pOther = newMatrix(c.areas, 1, c.vectors);
        ObjectOwner otherOwner(pOther);
        EXPECT_EQ(pPlain->equal(*pOther), c.bEqual);
    }
}

// The XML form

// The object's dimension domain has two dimensions.
const std::string szPointOf12 =
    "<point><vector type=\"position\"><variable>1</variable><variable>2</variable></vector>"
    "</point>";

// The variable numbers and the domain number end up in the text, so both have to be set before
// writing.
TEST(MatrixTest, XmlText) {
    cQelMatrix* pMatrix = newMatrix({{1, 2}}, 1, {{7}});
    ObjectOwner owner(pMatrix);
    pMatrix->setDomainNr(4);
    // The number passed in is the last one in use, so 0 makes the first variable 1 and the second
    // 2.
    pMatrix->enumerateVariablesForStoring(0);
    // Taken after the numbering, since the text of the point contains the variable numbers.
    // Joining it in keeps the expected text free of how a point is written.
    const std::string szPoint = elementXml(*pMatrix->getQelElement(2));
    EXPECT_EQ(elementXml(*pMatrix),
              "<matrix dimensions=\"1\" domainNr=\"4\">\n<defined_variables>\n"
              "<variable>1</variable>\n<variable>2</variable>\n</defined_variables>\n<areas>\n"
              "<vector type=\"area\">\n<value>1</value>\n<value>2</value>\n</vector>\n</areas>\n"
              "<values>\n<vector type=\"matrix\">\n<value>7</value>\n</vector>\n</values>\n" +
                  szPoint + "</matrix>\n");

    // Without a subobject the matrix writes what it has, and that is all.
    cQelMatrix withoutSubobject(1, 0);
    // A matrix outside a whole object is not numbered by a root, so the test does it here. No
    // domain number was set, and the attribute is then missing from the text.
    withoutSubobject.enumerateVariablesForStoring(0);
    std::ostringstream out;
    EXPECT_TRUE(withoutSubobject.storeXml(out));
    EXPECT_EQ(out.str(),
              "<matrix dimensions=\"1\">\n<defined_variables>\n<variable>1</variable>\n"
              "</defined_variables>\n<areas>\n<vector type=\"area\">\n<value>0</value>\n"
              "<value>0</value>\n</vector>\n</areas>\n<values>\n</values>\n</matrix>\n");
}

// What the text holds wins over what it announces: the areas that were read decide the number of
// dimensions, and missing variables are added. Each such repair gives status 2.
TEST(MatrixTest, XmlReader) {
    const std::string szArea = "<vector type=\"area\"><value>1</value><value>2</value></vector>";
    struct Case {
        const char* szName;
        std::string szText;
        int iStatus;
        unsigned int uiDimensions;
        // Counts dimensions and vector elements together. In the second row one dimension and the
        // two entries of the first vector make 3.
        unsigned int uiVariables;
        unsigned long long ulVectors;
    };
    // Without an area one dimension is still set up, and vectors of a wrong or missing type are
    // left out. In the last row the tag is not accepted, so the matrix stays without dimensions
    // and variables.
    const std::vector<Case> cases = {
        {"complete",
         "<matrix dimensions=\"1\"><defined_variables><variable>1</variable><variable>2</variable>"
         "</defined_variables><areas>" +
             szArea +
             "</areas><values><vector type=\"matrix\"><value>5</value></vector></values><point/>"
             "</matrix>",
         0, 1, 2, 1},
        {"vectors of 2 and 3 entries, no variables",
         "<matrix dimensions=\"1\"><areas>" + szArea +
             "</areas><values><vector type=\"matrix\"><value>5</value><value>6</value></vector>"
             "<vector type=\"matrix\"><value>5</value><value>6</value><value>7</value></vector>"
             "</values><point/></matrix>",
         2, 1, 3, 2},
        {"without dimensions",
         "<matrix><areas>" + szArea +
             "</areas><defined_variables><variable>1</variable>"
             "</defined_variables><point/></matrix>",
         2, 1, 1, 0},
        {"another number of dimensions",
         "<matrix dimensions=\"3\"><defined_variables><variable>1</variable>"
         "</defined_variables><areas>" +
             szArea + "</areas><point/></matrix>",
         2, 1, 1, 0},
        {"no area", "<matrix dimensions=\"0\"><point/></matrix>", 2, 1, 1, 0},
        // Too few variables for the dimensions: the walk needs one each.
        {"two areas and one variable",
         "<matrix dimensions=\"2\"><defined_variables><variable>1</variable>"
         "</defined_variables><areas>" +
             szArea + szArea + "</areas><point/></matrix>",
         2, 2, 2, 0},
        {"vectors of other types",
         "<matrix dimensions=\"1\"><defined_variables><variable>1</variable>"
         "</defined_variables><areas><vector type=\"subarea\"><value>1</value></vector>" +
             szArea + "</areas><values><vector><value>1</value></vector></values><point/></matrix>",
         2, 1, 1, 0},
        {"no subobject", "<matrix dimensions=\"1\"><areas>" + szArea + "</areas></matrix>", -2, 1,
         1, 0},
        {"another name", "<matrices/>", -2, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.szName);
        ElementXmlRead<cQelMatrix> read(c.szText);
        EXPECT_EQ(read.iStatus, c.iStatus);
        // The contents are compared after a failed read as well, so the expected numbers of the -2
        // rows describe how far the reader came.
        EXPECT_EQ(read.pRead->getNumberOfMatrixDimensions(), c.uiDimensions);
        EXPECT_EQ(read.pRead->getDefinedVariables(qel::ED_THIS).size(), c.uiVariables);
        EXPECT_EQ(read.pRead->getNumberOfVectors(), c.ulVectors);
        // Variables defined by the matrix hold just inside it. The reader has to take them off the
        // list again, or elements behind it could refer to them.
        EXPECT_TRUE(read.liVariables.empty());
        // Whatever the reader accepts must also be fit for a walk, including the repaired objects.
        // This would fail if a dimension had no variable.
        if (c.iStatus >= 0) {
            PositionCollector collector;
            EXPECT_TRUE(read.pRead->evalueObjectSimple(collector));
        }
    }
}

TEST(MatrixTest, XmlVariablesAddedByTheReaderReadBackAsThemselves) {
    // "x" makes no variable, so the reader adds one for the vector element;
    // its number must not take the place of variable 2 when read back.
    const std::string szText =
        "<matrix dimensions=\"1\"><defined_variables><variable>x</variable>"
        "<variable>2</variable></defined_variables><areas><vector type=\"area\">"
        "<value>1</value><value>3</value></vector></areas><values><vector type=\"matrix\">"
        "<value>7</value></vector></values><point><vector type=\"position\">"
        "<variable>2</variable><variable>2</variable></vector></point></matrix>";
    // In this text variable 2 ends up as the dimension, and the added one takes the vector entry
    // 7.
    int iStatus = 0;
    ObjectOwner read(readXmlObject(szText, iStatus));
    EXPECT_EQ(iStatus, 2);
    ASSERT_NE(read.pObject, nullptr);
    // The text written from the repaired object must be readable again, so the added variable
    // needs a number of its own that differs from 2.
    ObjectOwner back(roundTrip(*read.pObject, true, iStatus));
    ASSERT_NE(back.pObject, nullptr);
    EXPECT_TRUE(back.pObject->equal(*read.pObject));
    // There is one value vector, so just the first grid point is visited. Both coordinates use the
    // dimension, giving (1, 1); with the variables mixed up the 7 would appear.
    EXPECT_EQ(evaluatedPositions(*back.pObject), (tGrid{{1, 1}}));
}

TEST(MatrixTest, XmlAreasMayUseTheDimensionVariables) {
    // The second dimension runs from 0 to the first coordinate, taken when
    // the first dimension is set back: at its upper bound 3.
    ElementXmlRead<cQelMatrix> read(
        "<matrix dimensions=\"2\"><defined_variables><variable>1</variable>"
        "<variable>2</variable></defined_variables><areas>"
        "<vector type=\"area\"><value>1</value><value>3</value></vector>"
        "<vector type=\"area\"><value>0</value><variable>1</variable></vector></areas>"
        "<point><vector type=\"position\"><variable>1</variable><variable>2</variable></vector>"
        "</point></matrix>");
    EXPECT_EQ(read.iStatus, 0);
    // The upper bound of the second dimension was 3 when it was taken, and it stays so for the
    // whole walk: 3 * 4 = 12 points, not a triangle.
    EXPECT_EQ(evaluatedPositions(*read.pRead), (tGrid{{1, 0},
                                                      {2, 0},
                                                      {3, 0},
                                                      {1, 1},
                                                      {2, 1},
                                                      {3, 1},
                                                      {1, 2},
                                                      {2, 2},
                                                      {3, 2},
                                                      {1, 3},
                                                      {2, 3},
                                                      {3, 3}}));
    // Such a matrix has no compressed form: its reader makes the variables
    // after the areas.
    cRoot* pRoot = new cRoot(read.pRead);
    // The matrix now hangs in the root, which the owner deletes. The pointer is cleared so that
    // the matrix has one owner and not two.
    read.pRead = nullptr;
    ObjectOwner owner(pRoot);
    // Refusing is the right answer here: the area would have to name a variable that does not
    // exist yet when the areas are read back.
    EXPECT_FALSE(elementBits(*pRoot->getConstQelElement(2)).bOk);
    int iStatus = 0;
    // The XML form names the variables before the areas, so the same object survives the trip
    // there.
    ObjectOwner back(roundTrip(*pRoot, true, iStatus));
    EXPECT_EQ(iStatus, 0);
    ASSERT_NE(back.pObject, nullptr);
    EXPECT_TRUE(back.pObject->equal(*pRoot));
}

// The compressed form

using tFields = std::vector<std::pair<unsigned long long, unsigned char>>;

// Each pair is a value and its width in bits, written one after the other. A pair like {15, 4}
// writes 15 in four bits; a write that fails is reported here and not later as a strange
// difference.
std::string bitString(const tFields& fields) {
    Writer writer;
    for (const auto& field : fields) EXPECT_TRUE(writer.put(field.first, field.second));
    return writer.finish();
}

// Reads one element from a string of bits and keeps what the reader reported beside the result.
// The object owns pRead and deletes it at the end of its scope, so it must not be copied.
struct BitRead {
    Reader reader;
    int iStatus = 0;
    std::list<cQelVariable*> liVariables;
    cQelElement* pRead = nullptr;
    BitRead(const std::string& szData, cRoot* pRoot) : reader(szData) {
        // The root supplies the value domains, which fix how many bits each number takes. Changing
        // its domains between two reads changes what the same bits mean.
        pRead = cQelElement::restoreInternal(reader, iStatus, liVariables,
                                             pRoot->getValidValueDomains(), pRoot);
    }
    ~BitRead() { cQelElement::deleteObject(pRead); }
    // The cast gives null both when nothing was read and when another kind of element came out, so
    // one check for null covers the two.
    cQelMatrix* matrix() const { return dynamic_cast<cQelMatrix*>(pRead); }
};

// Spells out the layout field by field, so that a change to the stored form shows even if writer
// and reader change together.
TEST(MatrixTest, CompressedFormWithTheStandardDomain) {
    cQelMatrix* pMatrix = new cQelMatrix(1, 1, new cPoint());
    pMatrix->getArea(1)->setValue(1, -1);
    pMatrix->getArea(1)->setValue(2, 3);
    pMatrix->addVector(matrixVector({9}));
    // The matrix is put under a root because the root provides the standard domain by which the
    // numbers are written.
    cRoot* pRoot = new cRoot(pMatrix);
    ObjectOwner owner(pRoot);
    const Stored stored = elementBits(*pMatrix);
    ASSERT_TRUE(stored.bOk);
    // The bound -1 appears as 0xFFFF, its form in 16 bits. The fields add up to 137 bits, the last
    // five being the point.
    EXPECT_EQ(stored.data, bitString({{15, 4},
                                      {2, 12},
                                      {0, 1},
                                      {1, 8},
                                      {1, 8},
                                      {1, 32},
                                      {0, 1},
                                      {0xFFFF, 16},
                                      {0, 1},
                                      {3, 16},
                                      {0, 1},
                                      {9, 32},
                                      {18, 5}}));
    EXPECT_EQ(pMatrix->getCompressedSize(), stored.ulBits);
    BitRead read(stored.data, pRoot);
    EXPECT_EQ(read.iStatus, 0);
    ASSERT_NE(read.matrix(), nullptr);
    EXPECT_TRUE(read.pRead->equal(*pMatrix));
    // Reading must end exactly where writing did, since nothing in the stream marks the end of the
    // element.
    EXPECT_EQ(read.reader.getBitReadedCount(), stored.ulBits);
    EXPECT_EQ(read.matrix()->getArea(1)->getDefiningQelElement(), read.pRead);
    // The variables are not stored; the reader makes them from the counts and numbers them, so the
    // vector element after the single dimension gets 2.
    EXPECT_EQ(read.matrix()->getDefinedVariable(2)->getIntegerValue(), 2);
}

TEST(MatrixTest, CompressedWriterRefusesWhatWouldNotReadBack) {
    // Counts of 2 bits; vectors whose length differs are written with one
    // entry per vector element.
    const std::unique_ptr<qel::cDomain> pNarrow(
        vectorOf({natural(2), natural(2),
                  vectorOf({new qel::cDomainIntegerBit(8), new qel::cDomainIntegerBit(8)}),
                  vectorOf({new qel::cDomainIntegerBit(8)}, true)}));
    struct Case {
        const char* szName;
        unsigned int uiDimensions;
        unsigned int uiElements;
        unsigned int uiVectors;
        bool bStored;
    };
    // Two bits hold counts up to 3. Three dimensions, elements and vectors just fit; a 4 in any of
    // the three places has to be refused, as it would come back as another number.
    for (const Case& c : std::vector<Case>{{"counts that fit", 3, 3, 3, true},
                                           {"too many dimensions", 4, 0, 0, false},
                                           {"too many vector elements", 1, 4, 0, false},
                                           {"too many vectors", 1, 1, 4, false}}) {
        SCOPED_TRACE(c.szName);
        cQelMatrix* pMatrix = new cQelMatrix(c.uiDimensions, c.uiElements, new cPoint());
        cRoot* pRoot = new cRoot(pMatrix);
        ObjectOwner owner(pRoot);
        // The narrow domain replaces the standard one for this root alone. It was created before
        // the loop and outlives each root that is given it.
        pRoot->getDomains()->addDomain(qel::cTypeQelMatrix(0), *pNarrow);
        for (unsigned int i = 0; i < c.uiVectors; ++i) {
            // Each vector gets the length the matrix expects, so that addVector takes it and the
            // count is what decides the row.
            pMatrix->addVector(cVectorQelMatrix(c.uiElements));
        }
        EXPECT_EQ(elementBits(*pMatrix).bOk, c.bStored);
    }

    // Value vectors of 1 and 3 entries under 2 vector elements (as XML may
    // hold them) come back with 2 entries each.
    int iStatus = 0;
    ObjectOwner object(readXmlObject(
        "<root><main_qel_object><matrix dimensions=\"1\"><defined_variables>"
        "<variable>1</variable><variable>2</variable><variable>3</variable>"
        "</defined_variables><areas><vector type=\"area\"><value>1</value><value>2</value>"
        "</vector></areas><values><vector type=\"matrix\"><value>7</value></vector>"
        "<vector type=\"matrix\"><value>1</value><value>2</value><value>3</value></vector>"
        "</values>" +
            szPointOf12 + "</matrix></main_qel_object></root>",
        iStatus));
    ASSERT_NE(object.pObject, nullptr);
    // The uneven vectors were kept and reported with status 2; they are not evened out until the
    // object is stored.
    EXPECT_EQ(iStatus, 2);
    const cQelElement* pMatrix = object.pObject->getConstQelElement(2);
    // The computed size has to count two entries for each vector, as the writer does, and not the
    // lengths the vectors have in memory.
    EXPECT_EQ(pMatrix->getCompressedSize(), elementBits(*pMatrix).ulBits);
    ObjectOwner back(roundTrip(*object.pObject, false, iStatus));
    EXPECT_EQ(iStatus, 0);
    ASSERT_NE(back.pObject, nullptr);
    cQelMatrix* pBack = static_cast<cQelMatrix*>(back.pObject->getQelElement(2));
    // The missing second entry is filled with 0, and the third entry of the other vector is cut
    // off.
    EXPECT_EQ(valuesOf(*pBack->getVector(1)), (std::vector<double>{7, 0}));
    EXPECT_EQ(valuesOf(*pBack->getVector(2)), (std::vector<double>{1, 2}));
    // The point uses the dimension and the first vector entry, which both survive: (1, 7) and (2,
    // 1) before and after.
    EXPECT_EQ(evaluatedPositions(*back.pObject), evaluatedPositions(*object.pObject));
}

// Besides the status each row checks how much of the matrix was built, since the reader hands over
// a matrix even when it fails.
TEST(MatrixTest, CompressedReaderStatuses) {
    cRoot* pRoot = new cRoot(new cPoint());
    ObjectOwner owner(pRoot);
    // After the code: flag, dimensions and vector elements (8 bits each),
    // vectors (32 bits), areas (two 16-bit bounds), value vectors.
    const tFields area = {{0, 1}, {1, 16}, {0, 1}, {2, 16}};
    struct Case {
        const char* szName;
        tFields fields;
        int iStatus;
        unsigned int uiDimensions;
        unsigned int uiVariables;
        unsigned long long ulVectors;
    };
    // Puts the one area between the counts and the rest, so that the rows differ just in the
    // fields that matter to them.
    auto with = [&area](tFields head, tFields tail) {
        head.insert(head.end(), area.begin(), area.end());
        head.insert(head.end(), tail.begin(), tail.end());
        return head;
    };
    // The smallest count that must be refused. Vectors without entries take no bits, so the end of
    // the stream cannot stop the reader and a fixed bound has to.
    const unsigned long long ulMany = qel::limits::ulMaxUnreadDefinitions + 1;
    // Vectors with entries are bounded by the stream itself: the huge count in the fifth row fails
    // as soon as the bits run out. When an area is cut short the variables already exist but no
    // dimension is counted yet.
    const std::vector<Case> cases = {
        {"one area", with({{0, 1}, {1, 8}, {0, 8}, {0, 32}}, {{18, 5}}), 0, 1, 1, 0},
        // Empty value vectors read no bits.
        {"four empty value vectors", with({{0, 1}, {1, 8}, {0, 8}, {4, 32}}, {{18, 5}}), 0, 1, 1,
         4},
        {"empty value vectors beyond the bound",
         with({{0, 1}, {1, 8}, {0, 8}, {ulMany, 32}}, {{18, 5}}), -2, 1, 1, 0},
        {"empty value vectors, the largest count",
         with({{0, 1}, {1, 8}, {0, 8}, {0xFFFFFFFFULL, 32}}, {}), -2, 1, 1, 0},
        {"more value vectors than the stream holds",
         with({{0, 1}, {1, 8}, {1, 8}, {0xFFFFFFFFULL, 32}}, {{0, 1}}), -2, 1, 2, 0},
        {"an area cut short", {{0, 1}, {2, 8}, {0, 8}, {0, 32}, {0, 1}, {1, 16}}, -2, 0, 2, 0},
        {"the counts cut short", {{0, 1}, {1, 8}, {0, 4}}, -2, 0, 0, 0},
        {"no subobject", with({{0, 1}, {1, 8}, {0, 8}, {0, 32}}, {{0, 4}}), 2, 1, 1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.szName);
        // The code of the matrix comes first in each stream; the rows hold what follows it.
        tFields fields = {{15, 4}, {2, 12}};
        fields.insert(fields.end(), c.fields.begin(), c.fields.end());
        BitRead read(bitString(fields), pRoot);
        EXPECT_EQ(read.iStatus, c.iStatus);
        // There is a matrix even at status -2, so a caller has to delete the result of a failed
        // read too.
        ASSERT_NE(read.matrix(), nullptr);
        EXPECT_EQ(read.matrix()->getNumberOfMatrixDimensions(), c.uiDimensions);
        EXPECT_EQ(read.matrix()->getDefinedVariables(qel::ED_THIS).size(), c.uiVariables);
        EXPECT_EQ(read.matrix()->getNumberOfVectors(), c.ulVectors);
    }

    // Variables read no bits: a declared domain of 32-bit counts may not
    // make billions of them.
    const std::unique_ptr<qel::cDomain> pWide(
        vectorOf({natural(32), natural(32),
                  vectorOf({new qel::cDomainIntegerBit(8), new qel::cDomainIntegerBit(8)}),
                  vectorOf({new qel::cDomainIntegerBit(8)}, true)}));
    // This changes how the root's matrices are read from here on, so it has to come after the rows
    // above, which rely on the standard widths.
    pRoot->getDomains()->addDomain(qel::cTypeQelMatrix(0), *pWide);
    struct Bound {
        unsigned long long ulDimensions;
        unsigned long long ulElements;
        int iStatus;
    };
    // Dimensions and vector elements count together: 1 plus the bound less 1 is just allowed, and
    // 1 plus the bound is one too many. The last row asks for 2^33 - 2 variables.
    for (const Bound& b : std::vector<Bound>{{1, qel::limits::ulMaxUnreadDefinitions - 1, 0},
                                             {1, qel::limits::ulMaxUnreadDefinitions, -2},
                                             {0xFFFFFFFFULL, 0xFFFFFFFFULL, -2}}) {
        SCOPED_TRACE(b.ulElements);
        // With the wide domain both counts take 32 bits and each bound of the area 8; no value
        // vectors follow.
        BitRead read(bitString({{15, 4},
                                {2, 12},
                                {0, 1},
                                {b.ulDimensions, 32},
                                {b.ulElements, 32},
                                {0, 32},
                                {0, 1},
                                {1, 8},
                                {0, 1},
                                {2, 8},
                                {18, 5}}),
                     pRoot);
        EXPECT_EQ(read.iStatus, b.iStatus);
        // Holds for the refused rows too: the counts must be checked before the variables are
        // made, not after.
        EXPECT_LE(read.matrix()->getDefinedVariables(qel::ED_THIS).size(),
                  qel::limits::ulMaxUnreadDefinitions);
    }
}

// The dimension counts down and there is one vector more than points. The positions do not show
// the unused {30}, but the comparison with equal makes sure it is stored as well.
TEST(MatrixTest, WholeObjectsRoundTripInBothForms) {
    cQelMatrix* pMatrix = newMatrix({{2, 1}}, 1, {{10}, {20}, {30}});
    cRoot* pRoot = new cRoot(pMatrix);
    ObjectOwner owner(pRoot);
    const tGrid points = {{2, 10}, {1, 20}};
    EXPECT_EQ(evaluatedPositions(*pRoot), points);
    // The flag picks the form for the trip: true for XML, false for the compressed one.
    for (bool bXml : {true, false}) {
        SCOPED_TRACE(bXml ? "XML" : "compressed");
        int iStatus = 0;
        ObjectOwner back(roundTrip(*pRoot, bXml, iStatus));
        EXPECT_EQ(iStatus, 0);
        ASSERT_NE(back.pObject, nullptr);
        EXPECT_EQ(evaluatedPositions(*back.pObject), points);
        EXPECT_TRUE(back.pObject->equal(*pRoot));
    }
}

// The matrix is reached here through the general reader, which has to find the right class from
// the tag name alone.
TEST(MatrixTest, DispatchersBuildMatrices) {
    int iStatus = 0;
    ObjectOwner fromXml(readXmlObject("<matrix dimensions=\"1\"><point/></matrix>", iStatus));
    // There is no area, so the reader adds one and reports the repair; the object is still handed
    // over.
    EXPECT_EQ(iStatus, 2);
    ASSERT_NE(fromXml.pObject, nullptr);
    EXPECT_EQ(fromXml.pObject->getType(), 'm');
    // Without a subobject the read fails and no object comes back, so there is nothing to delete.
    EXPECT_EQ(readXmlObject("<matrix/>", iStatus), nullptr);
    EXPECT_EQ(iStatus, -2);
}

}  // namespace
