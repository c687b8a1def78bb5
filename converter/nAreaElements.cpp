/*
 * Turns a set of positions and its border into area elements that paint one new point element, by
 * calling the spline-border builder. The overloads differ only in how points and border are held:
 * as sets, as lines, or with the border as columns and rows. Each forwards to one shared template,
 * which creates the two variables and the point, passes the limits on unchanged and settles who
 * owns the point afterwards. The template bodies are compiled here for fixed coordinate types, so
 * other types need an instantiation at the end.
 */
#include "converter/nAreaElements.h"

#include <memory>

#include "algorithms/nD2/createNSplineBorderAreasForPoints.h"
#include "elements/cPoint.h"
#include "values/cQelVariable.h"
#include "values/cVectorPosition.h"

namespace nConvertToQel {

namespace {

// The number of factors of every border polynomial.
constexpr unsigned int uiSplineParameters = 4;

// Lets unique_ptr free an element through deleteObject instead of a plain delete. It is stateless,
// so the pointer carries no extra function pointer.
struct ElementDeleter {
    void operator()(qel::cQelElement* pElement) const { qel::cQelElement::deleteObject(pElement); }
};

// The builder's call over either form of point sets; the border comes as
// one or two arguments.
template <class tPoints, class tX, class... tBorder>
qel::cQelElement* buildAreas(const tPoints& points,
                             std::set<qel::algorithms::nD1::cDataPoint<tX, tX>>& outMissing,
                             double dMaxValue, double dMaxError, double dMaxErrorPerValue,
                             const tBorder&... border) {
    // The builder's elements define the variables their point uses, so
    // these two live only for the call.
    qel::cQelVariable variableX(nullptr);
    qel::cQelVariable variableY(nullptr);
    // A position of two components, numbered from 1: the first is x, the second y. The builder
    // gets the same two variables in the same order, which ties the areas it builds to the point
    // they paint.
    qel::cVectorPosition position(2);
    position.setVariable(1, &variableX);
    position.setVariable(2, &variableY);
    std::unique_ptr<qel::cPoint, ElementDeleter> pPoint(new qel::cPoint(&position));
    // The pack expands in place: one border argument for sets and lines, two for columns and rows,
    // and the number and types select the builder's overload. The pack stands last in buildAreas
    // so that its types can be deduced, although the builder takes the border second.
    qel::cQelElement* pArea = qel::algorithms::nD2::createNSplineBorderAreasForPoints(
        points, border..., pPoint.get(), &variableX, &variableY, uiSplineParameters, &outMissing,
        dMaxValue, dMaxError, dMaxErrorPerValue);
    // Ownership passes only on success. With null the unique_ptr keeps the point and frees it on
    // return; without the release it would delete a point that the returned area still uses.
    if (pArea != nullptr) pPoint.release();  // now inside the area element
    return pArea;
}

}  // namespace

// Here tBorder is deduced as a single set, so the builder receives points and border in the same
// form.
template <class tX>
qel::cQelElement* createAreaElements(
    const std::set<qel::algorithms::nD1::cDataPoint<tX, tX>>& points,
    const std::set<qel::algorithms::nD1::cDataPoint<tX, tX>>& borderPoints,
    std::set<qel::algorithms::nD1::cDataPoint<tX, tX>>& outMissing, double dMaxValue,
    double dMaxError, double dMaxErrorPerValue) {
    return buildAreas(points, outMissing, dMaxValue, dMaxError, dMaxErrorPerValue, borderPoints);
}

template <class tX>
qel::cQelElement* createAreaElements(const qel::algorithms::nD2::cPointLines<tX>& points,
                                     const qel::algorithms::nD2::cPointLines<tX>& borderPoints,
                                     std::set<qel::algorithms::nD1::cDataPoint<tX, tX>>& outMissing,
                                     double dMaxValue, double dMaxError, double dMaxErrorPerValue) {
    return buildAreas(points, outMissing, dMaxValue, dMaxError, dMaxErrorPerValue, borderPoints);
}

// Columns and rows share one type, so swapping them would still compile. Their order must stay the
// same from the caller through the pack to the builder.
template <class tX>
qel::cQelElement* createAreaElements(const qel::algorithms::nD2::cPointLines<tX>& points,
                                     const qel::algorithms::nD2::cPointRuns<tX>& borderColumns,
                                     const qel::algorithms::nD2::cPointRuns<tX>& borderRows,
                                     std::set<qel::algorithms::nD1::cDataPoint<tX, tX>>& outMissing,
                                     double dMaxValue, double dMaxError, double dMaxErrorPerValue) {
    return buildAreas(points, outMissing, dMaxValue, dMaxError, dMaxErrorPerValue, borderColumns,
                      borderRows);
}

// The templates are only declared in the header, so these instantiations are what callers link
// against. A call with another coordinate type compiles but fails to link until a line for it is
// added here.
template qel::cQelElement* createAreaElements<unsigned int>(
    const std::set<qel::algorithms::nD1::cDataPoint<unsigned int, unsigned int>>&,
    const std::set<qel::algorithms::nD1::cDataPoint<unsigned int, unsigned int>>&,
    std::set<qel::algorithms::nD1::cDataPoint<unsigned int, unsigned int>>&, double, double,
    double);
// unsigned long is a type of its own even where it is as wide as unsigned int, so each overload
// needs both instantiations.
template qel::cQelElement* createAreaElements<unsigned long>(
    const std::set<qel::algorithms::nD1::cDataPoint<unsigned long, unsigned long>>&,
    const std::set<qel::algorithms::nD1::cDataPoint<unsigned long, unsigned long>>&,
    std::set<qel::algorithms::nD1::cDataPoint<unsigned long, unsigned long>>&, double, double,
    double);
template qel::cQelElement* createAreaElements<unsigned int>(
    const qel::algorithms::nD2::cPointLines<unsigned int>&,
    const qel::algorithms::nD2::cPointLines<unsigned int>&,
    std::set<qel::algorithms::nD1::cDataPoint<unsigned int, unsigned int>>&, double, double,
    double);
template qel::cQelElement* createAreaElements<unsigned long>(
    const qel::algorithms::nD2::cPointLines<unsigned long>&,
    const qel::algorithms::nD2::cPointLines<unsigned long>&,
    std::set<qel::algorithms::nD1::cDataPoint<unsigned long, unsigned long>>&, double, double,
    double);
// The compiler matches these to the overload with two border arguments by the parameter list
// alone, so a changed signature above must be repeated here.
template qel::cQelElement* createAreaElements<unsigned int>(
    const qel::algorithms::nD2::cPointLines<unsigned int>&,
    const qel::algorithms::nD2::cPointRuns<unsigned int>&,
    const qel::algorithms::nD2::cPointRuns<unsigned int>&,
    std::set<qel::algorithms::nD1::cDataPoint<unsigned int, unsigned int>>&, double, double,
    double);
template qel::cQelElement* createAreaElements<unsigned long>(
    const qel::algorithms::nD2::cPointLines<unsigned long>&,
    const qel::algorithms::nD2::cPointRuns<unsigned long>&,
    const qel::algorithms::nD2::cPointRuns<unsigned long>&,
    std::set<qel::algorithms::nD1::cDataPoint<unsigned long, unsigned long>>&, double, double,
    double);

}  // namespace nConvertToQel
