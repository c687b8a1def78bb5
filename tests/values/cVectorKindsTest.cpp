// The eight vector kinds: type texts, type attributes, instances, area
// bounds, checksum and property operations, resizing.
#include <gtest/gtest.h>
#include <tinyxml.h>

#include <climits>
#include <cmath>
#include <functional>
#include <limits>
#include <memory>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "kinds/cExtObject.h"
#include "kinds/cExtSubobject.h"
#include "kinds/cQelMatrix.h"
#include "kinds/cQelSet.h"
#include "valueTestSupport.h"
#include "values/cDomainInteger.h"
#include "values/cDomainIntegerBit.h"
#include "values/cDomainNaturalNumberBit.h"
#include "values/cDomainVector.h"
#include "values/cDomainVectorOpenEnd.h"
#include "values/cDomains.h"
#include "values/cQelVariable.h"
#include "values/cTypeArea.h"
#include "values/cTypeDimension.h"
#include "values/cTypeExtObjectInput.h"
#include "values/cTypeExtSubobject.h"
#include "values/cTypeProperty.h"
#include "values/cTypeQelMatrix.h"
#include "values/cTypeQelSet.h"
#include "values/cTypeVariable.h"
#include "values/cVectorArea.h"
#include "values/cVectorChecksum.h"
#include "values/cVectorExtObject.h"
#include "values/cVectorExtSubobject.h"
#include "values/cVectorPosition.h"
#include "values/cVectorProperty.h"
#include "values/cVectorQelMatrix.h"
#include "values/cVectorQelSet.h"
#include "values/qelLimits.h"

namespace qel {
namespace {

using qelTest::Reader;
using qelTest::Writer;
using qelTest::Xml;

// Positions of a vector count from 1, so entry 0 of the result is position 1. A variable entry
// appears with the present value of its variable; isVariable() is needed to tell it from a number.
std::vector<double> valuesOf(const cQelVector& vector) {
    std::vector<double> vecValues;
    for (unsigned int i = 1; i <= vector.getNumberOfElements(); ++i) {
        vecValues.push_back(vector.getValue(i));
    }
    return vecValues;
}

// Sets as many entries as the list has and does not resize the vector, so the vector must be long
// enough beforehand. Entries beyond the list keep what they held.
template <class tVector>
void setValues(tVector& vector, const std::vector<double>& vecValues) {
    for (unsigned int i = 1; i <= vecValues.size(); ++i) vector.setValue(i, vecValues[i - 1]);
}

using tXmlReader = std::function<std::unique_ptr<cQelVector>(const TiXmlElement*, int&,
                                                             std::list<cQelVariable*>&)>;

// A constructor cannot be called through a pointer, so a lambda wraps it. All kinds then fit one
// function type and can stand in the same table of cases.
template <class tVector>
tXmlReader readerOf() {
    return [](const TiXmlElement* pElement, int& iStatus, std::list<cQelVariable*>& liVariables) {
        return std::unique_ptr<cQelVector>(new tVector(pElement, iStatus, liVariables));
    };
}

// Kinds and their texts

TEST(cVectorKindsTest, VectorTypesAndTypeElements) {
    struct Case {
        std::shared_ptr<cQelVector> vector;
        std::string szType;
        std::shared_ptr<cTypeElement> type;
    };
    // The cases hold shared pointers because the elements of an initializer list are copied, which
    // unique pointers do not allow. Property kinds 1 and 600 are written by name and 4711 by its
    // number. Without a defining element the kinds that have a number in their type answer with 0.
    const std::vector<Case> cases = {
        {std::make_shared<cVectorPosition>(3), "position", std::make_shared<cTypeDimension>(3)},
        {std::make_shared<cVectorProperty>(1u), "property.colorRGB",
         std::make_shared<cTypeProperty>(1)},
        {std::make_shared<cVectorProperty>(4711u), "property.4711",
         std::make_shared<cTypeProperty>(4711)},
        {std::make_shared<cVectorChecksum>(), "property.checksum",
         std::make_shared<cTypeProperty>(600)},
        {std::make_shared<cVectorArea>(), "subarea", std::make_shared<cTypeArea>()},
        {std::make_shared<cVectorExtObject>(2), "externObjectInput",
         std::make_shared<cTypeExtObjectInput>(0)},
        {std::make_shared<cVectorExtSubobject>(2), "externSubobject",
         std::make_shared<cTypeExtSubobject>(0)},
        {std::make_shared<cVectorQelSet>(2), "set", std::make_shared<cTypeQelSet>(0)},
        {std::make_shared<cVectorQelMatrix>(2), "matrix", std::make_shared<cTypeQelMatrix>(0)},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.szType, c.vector->getVectorType());
        // getElementType() hands over a new object, so it is put under an owner at once.
        const std::unique_ptr<cTypeElement> pType(c.vector->getElementType());
        ASSERT_NE(nullptr, pType) << c.szType;
        EXPECT_TRUE(*pType == *c.type) << c.szType;
        EXPECT_EQ(c.type->getType(), pType->getType()) << c.szType;
    }
}

TEST(cVectorKindsTest, InstancesKeepTheirKind) {
    const cVectorProperty property(200u, 3u);
    // The instance takes its count from the call and its property kind from the original: 200
    // stays, 3 entries become 5.
    const std::unique_ptr<cQelVector> pProperty(property.createInstance(5));
    const auto* pPropertyCopy = dynamic_cast<const cVectorProperty*>(pProperty.get());
    ASSERT_NE(nullptr, pPropertyCopy);
    EXPECT_EQ(200u, pPropertyCopy->getPropertyType());
    EXPECT_EQ(5u, pPropertyCopy->getNumberOfElements());

    // An area has a lower and an upper bound and nothing else, so the wanted count of 7 is
    // ignored.
    const cVectorArea area;
    const std::unique_ptr<cQelVector> pArea(area.createInstance(7));
    EXPECT_EQ(2u, pArea->getNumberOfElements());

    const cVectorChecksum checksum;
    // The argument chooses the overload. With only an element, here null, the result is a true
    // checksum vector. With a count in front it is a property vector that has the kind and type
    // text of a checksum but not its class, and so can have 4 entries.
    const std::unique_ptr<cVectorChecksum> pChecksum(checksum.createInstance(nullptr));
    EXPECT_EQ(600u, pChecksum->getPropertyType());
    EXPECT_EQ(checksum.getNumberOfElements(), pChecksum->getNumberOfElements());
    const std::unique_ptr<cQelVector> pCounted(checksum.createInstance(4u, nullptr));
    EXPECT_EQ(nullptr, dynamic_cast<const cVectorChecksum*>(pCounted.get()));
    EXPECT_EQ("property.checksum", pCounted->getVectorType());
    EXPECT_EQ(4u, pCounted->getNumberOfElements());

    const std::vector<std::shared_ptr<cQelVector>> others = {
        std::make_shared<cVectorPosition>(1), std::make_shared<cVectorExtObject>(1),
        std::make_shared<cVectorExtSubobject>(1), std::make_shared<cVectorQelSet>(1),
        std::make_shared<cVectorQelMatrix>(1)};
    // The other kinds follow the wanted count, and the entries of a new instance are 0, whatever
    // kind it is.
    for (const auto& vector : others) {
        const std::unique_ptr<cQelVector> pInstance(vector->createInstance(3));
        EXPECT_EQ(vector->getVectorType(), pInstance->getVectorType());
        EXPECT_EQ((std::vector<double>{0, 0, 0}), valuesOf(*pInstance));
    }
}

TEST(cVectorKindsTest, PropertyConstructorsTakeTheirCounts) {
    EXPECT_EQ(3u, cVectorProperty(1u).getNumberOfElements());
    // nullptr picks the constructor with a defining element, while a second number is taken as the
    // count of entries, as in the last line of the test. Without a count the kind decides: 3
    // entries for kind 1, one for kinds 2 and 200.
    EXPECT_EQ(1u, cVectorProperty(2u, nullptr).getNumberOfElements());
    EXPECT_EQ(3u, cVectorChecksum().getNumberOfElements());
    const cVectorProperty fromType(cTypeProperty(200));
    EXPECT_EQ(200u, fromType.getPropertyType());
    EXPECT_EQ(1u, fromType.getNumberOfElements());
    EXPECT_EQ(nullptr, fromType.getDefiningQelElement());
    EXPECT_EQ(7u, cVectorProperty(1u, 7u).getNumberOfElements());
}

// XML readers

TEST(cVectorKindsTest, TypeAttributeOfEveryKind) {
    struct Case {
        const char* szKind;
        tXmlReader reader;
        const char* szType;  // null: no attribute
        int iStatus;
    };
    // A position is strict: a wrong or absent type text gives the error -2. The other kinds only
    // warn with 2. An area is known under three texts, and the comparison takes upper and lower
    // case as different, as "Position" shows.
    const std::vector<Case> cases = {
        {"position", readerOf<cVectorPosition>(), "position", 0},
        {"position", readerOf<cVectorPosition>(), "Position", -2},
        {"position", readerOf<cVectorPosition>(), nullptr, -2},
        {"property", readerOf<cVectorProperty>(), "property.colorRGB", 0},
        {"property", readerOf<cVectorProperty>(), "property.", 2},
        {"property", readerOf<cVectorProperty>(), "propertyX", 2},
        {"property", readerOf<cVectorProperty>(), nullptr, 2},
        {"checksum", readerOf<cVectorChecksum>(), "property.checksum", 0},
        {"checksum", readerOf<cVectorChecksum>(), "property.checksumX", 2},
        {"checksum", readerOf<cVectorChecksum>(), "property.colorRGB", 2},
        {"checksum", readerOf<cVectorChecksum>(), "property.", 2},
        {"area", readerOf<cVectorArea>(), "subarea", 0},
        {"area", readerOf<cVectorArea>(), "area", 0},
        {"area", readerOf<cVectorArea>(), "underarea", 0},
        {"area", readerOf<cVectorArea>(), "subareas", 2},
        {"external object", readerOf<cVectorExtObject>(), "externObjectInput", 0},
        {"external object", readerOf<cVectorExtObject>(), "externSubobject", 2},
        {"external subobject", readerOf<cVectorExtSubobject>(), "externSubobject", 0},
        {"external subobject", readerOf<cVectorExtSubobject>(), nullptr, 2},
        {"set", readerOf<cVectorQelSet>(), "set", 0},
        {"set", readerOf<cVectorQelSet>(), "sets", 2},
        {"matrix", readerOf<cVectorQelMatrix>(), "matrix", 0},
        {"matrix", readerOf<cVectorQelMatrix>(), "set", 2},
    };
    for (const Case& c : cases) {
        // A null type leaves the attribute out altogether, which is not the same as an empty text.
        const std::string szAttribute =
            (c.szType != nullptr) ? std::string(" type=\"") + c.szType + "\"" : "";
        const Xml xml("<vector" + szAttribute + "><value>1</value><value>2</value></vector>");
        std::list<cQelVariable*> liVariables;
        int iStatus = 0;
        const std::unique_ptr<cQelVector> pVector = c.reader(xml.root(), iStatus, liVariables);
        EXPECT_EQ(c.iStatus, iStatus) << c.szKind << " " << szAttribute;
        // The entries are read in full in all of these cases, even where the status is -2. A
        // negative status therefore does not mean that the vector is empty.
        EXPECT_EQ((std::vector<double>{1, 2}), valuesOf(*pVector)) << c.szKind;
        // A checksum read from any type text stays a checksum.
        if (std::string(c.szKind) == "checksum") {
            EXPECT_EQ("property.checksum", pVector->getVectorType()) << szAttribute;
        }

        // Without an element every kind gives -1; a negative status stays.
        iStatus = 0;
        // The status has to be put back to 0 before each of these reads, because a negative status
        // already there would be kept and the result of the new read would not show.
        EXPECT_EQ(0u, c.reader(nullptr, iStatus, liVariables)->getNumberOfElements());
        EXPECT_EQ(-1, iStatus) << c.szKind;
        // Here the name of the element is wrong, not its type. This gives -2 for all kinds, also
        // for those that only warn about the type text.
        const Xml wrong("<vectors" + szAttribute + "/>");
        iStatus = 0;
        c.reader(wrong.root(), iStatus, liVariables);
        EXPECT_EQ(-2, iStatus) << c.szKind;
    }
}

TEST(cVectorKindsTest, PropertyKindFromTheTypeAttribute) {
    struct Case {
        const char* szType;
        unsigned int uiKind;
    };
    // Known names give their number, a number after the prefix is taken as it stands, and anything
    // else gives 0: an empty name as well as a known name without the prefix.
    const std::vector<Case> cases = {
        {"property.colorGrayscale", 2}, {"property.transparency", 200},
        {"property.checksum", 600},     {"property.", 0},
        {"property.4711", 4711},        {"colorRGB", 0},
    };
    for (const Case& c : cases) {
        // The element has no entries, so only the attribute can decide the kind.
        const Xml xml(std::string("<vector type=\"") + c.szType + "\"/>");
        std::list<cQelVariable*> liVariables;
        int iStatus = 0;
        const cVectorProperty vector(xml.root(), iStatus, liVariables);
        EXPECT_EQ(c.uiKind, vector.getPropertyType()) << c.szType;
    }
    const Xml xml("<vector type=\"property.checksumX\"/>");
    std::list<cQelVariable*> liVariables;
    int iStatus = 0;
    const cVectorChecksum checksum(xml.root(), iStatus, liVariables);
    // Another kind's text is a warning: the vector stays a checksum, so that
    // it is written back as one.
    EXPECT_EQ(2, iStatus);
    EXPECT_EQ(600u, checksum.getPropertyType());
}

TEST(cVectorKindsTest, ChecksumReadFromXmlHoldsNoVariables) {
    cQelVariable variable(nullptr);
    variable.setIntegerValue(1);
    // The variable with number 1 is in the list, so the lookup could succeed. The warning and the
    // 0 in entry 2 come from the checksum, which takes no variables, and the variable must not be
    // left with a user.
    std::list<cQelVariable*> liVariables = {&variable};
    const Xml xml(
        "<vector type=\"property.checksum\"><value>3</value><variable>1</variable></vector>");
    int iStatus = 0;
    cVectorChecksum checksum(xml.root(), iStatus, liVariables);
    EXPECT_EQ(2, iStatus);
    EXPECT_FALSE(checksum.isVariable(2));
    EXPECT_EQ((std::vector<double>{3, 0}), valuesOf(checksum));
    EXPECT_EQ(0u, variable.getNumberOfUsingElements());
}

TEST(cVectorKindsTest, XmlTextsOfTheKinds) {
    cQelVariable variable(nullptr);
    variable.setIntegerValue(12);
    // The suffix LL makes the first argument a long long, which together with a pointer selects
    // the constructor for a number and a variable.
    cVectorArea area(-3LL, &variable);
    cVectorProperty colour(1u);
    setValues(colour, {255, 0, 0.5});
    std::ostringstream out;
    ASSERT_TRUE(area.storeXml(out));
    ASSERT_TRUE(colour.storeXml(out));
    // A variable is written by its number, 12, and in an element of its own name, so a reader can
    // tell it from a value. Values are written without needless digits: 255 and not 255.0.
    EXPECT_EQ(
        "<vector type=\"subarea\">\n<value>-3</value>\n<variable>12</variable>\n</vector>\n"
        "<vector type=\"property.colorRGB\">\n<value>255</value>\n<value>0</value>\n"
        "<value>0.5</value>\n</vector>\n",
        out.str());
}

// Compressed readers of the kinds

TEST(cVectorKindsTest, CompressedReadersOfTheKinds) {
    const cDomainNaturalNumberBit variableDomain(2);
    // Two entries of 3 bits take the numbers 0 to 7, so 5 and 2 are kept exactly. With the flags
    // the vector fills one byte: 0 101 0 010.
    const std::unique_ptr<cDomain> pDomain(
        qelTest::vectorOf({qelTest::natural(3), qelTest::natural(3)}));
    const auto* pVectorDomain = static_cast<const cDomainVectorBasis*>(pDomain.get());
    // The compressed bits carry no mark of the vector kind. One stored position can therefore be
    // read back as any of the kinds below, each with a reader of its own at the start of the data.
    cVectorPosition source(2);
    setValues(source, {5, 2});
    Writer writer;
    ASSERT_TRUE(
        source.store(writer.out, writer.cRest, writer.uiRestBits, *pVectorDomain, variableDomain));
    const std::string data = writer.finish();
    std::list<cQelVariable*> liVariables;

    int iStatus = 0;
    Reader propertyReader(data);
    const cVectorProperty property(propertyReader, iStatus, liVariables, pVectorDomain,
                                   &variableDomain, 200u);
    EXPECT_EQ(0, iStatus);
    EXPECT_EQ(200u, property.getPropertyType());
    EXPECT_EQ((std::vector<double>{5, 2}), valuesOf(property));

    Reader areaReader(data);
    const cVectorArea area(areaReader, iStatus, liVariables, pVectorDomain, &variableDomain);
    EXPECT_EQ(0, iStatus);
    EXPECT_EQ(5, area.getLowerBound());
    EXPECT_EQ(2, area.getUpperBound());

    // The last argument is the count of entries. 1 stops after the first entry, although the
    // domain has two, and 0 in the subobject below means the count of the domain.
    Reader objectReader(data);
    const cVectorExtObject object(objectReader, iStatus, liVariables, pVectorDomain,
                                  &variableDomain, 1);
    EXPECT_EQ((std::vector<double>{5}), valuesOf(object));
    Reader subobjectReader(data);
    const cVectorExtSubobject subobject(subobjectReader, iStatus, liVariables, pVectorDomain,
                                        &variableDomain, 0);
    EXPECT_EQ((std::vector<double>{5, 2}), valuesOf(subobject));
    Reader matrixReader(data);
    const cVectorQelMatrix matrix(matrixReader, iStatus, liVariables, pVectorDomain,
                                  &variableDomain, 2);
    EXPECT_EQ((std::vector<double>{5, 2}), valuesOf(matrix));
    EXPECT_EQ(0, iStatus);
}

// Area

TEST(cVectorKindsTest, AreaBoundsAndValues) {
    struct Case {
        double dLower;
        double dUpper;
        long long lLower;
        long long lUpper;
        std::vector<long long> vecValues;
    };
    const double dNan = std::nan("");
    // Bounds are rounded to the nearest integer, halves away from zero: 3.5 gives 4, -1.5 gives
    // -2, -2.5 gives -3. NaN counts as 0, and values beyond the range of long long are held at its
    // ends. If the first bound is the larger one, the values are listed downwards. The last case
    // has ulMaxAreaValues + 1 integers, one more than may be listed, and so gives an empty list.
    const std::vector<Case> cases = {
        {3.5, -1.5, 4, -2, {4, 3, 2, 1, 0, -1, -2}},
        {-0.4, 0.4, 0, 0, {0}},
        {-2.5, 0.49, -3, 0, {-3, -2, -1, 0}},
        {7, 7, 7, 7, {7}},
        {dNan, 1, 0, 1, {0, 1}},
        {9.3e18, 1e300, LLONG_MAX, LLONG_MAX, {LLONG_MAX}},
        {-1e300, -1e300, LLONG_MIN, LLONG_MIN, {LLONG_MIN}},
        // Too many integers to list: empty.
        {-1e300, 1e300, LLONG_MIN, LLONG_MAX, {}},
        {1e300, -1e300, LLONG_MAX, LLONG_MIN, {}},
        {0,
         static_cast<double>(limits::ulMaxAreaValues),
         0,
         static_cast<long long>(limits::ulMaxAreaValues),
         {}},
    };
    for (const Case& c : cases) {
        cVectorArea area;
        area.setValue(1, c.dLower);
        area.setValue(2, c.dUpper);
        EXPECT_EQ(c.lLower, area.getLowerBound()) << c.dLower;
        EXPECT_EQ(c.lUpper, area.getUpperBound()) << c.dUpper;
        // The case with both bounds at LLONG_MAX must yield that one number. A loop that steps
        // past the last value before it compares would overflow there.
        const std::list<long long> liValues = area.getAreaValues();
        EXPECT_EQ(c.vecValues, std::vector<long long>(liValues.begin(), liValues.end()))
            << c.dLower << " " << c.dUpper;
    }
}

TEST(cVectorKindsTest, AreaConstructorsAndSetters) {
    cQelVariable lower(nullptr);
    cQelVariable upper(nullptr);
    // Here the value of the variables matters, not their number: the bounds read it when the area
    // is listed.
    lower.setValue(-1);
    upper.setValue(2);
    const cVectorArea numbers(-4LL, 9LL);
    EXPECT_EQ((std::vector<double>{-4, 9}), valuesOf(numbers));
    cVectorArea mixed(&lower, 5LL);
    EXPECT_EQ(&lower, mixed.getVariable(1));
    cVectorArea other(6LL, &upper);
    EXPECT_EQ(&upper, other.getVariable(2));
    cVectorArea both(&lower, &upper);
    EXPECT_EQ((std::list<long long>{-1, 0, 1, 2}), both.getAreaValues());

    // The number replaces the variable in the first entry. The lower variable is then put in as
    // upper bound, so the area runs from 1 down to -1.
    EXPECT_TRUE(both.setLowerBoundValue(1));
    EXPECT_TRUE(both.setUpperBoundVariable(&lower));
    EXPECT_EQ((std::list<long long>{1, 0, -1}), both.getAreaValues());
    EXPECT_TRUE(both.setUpperBoundValue(3));
    EXPECT_TRUE(both.setLowerBoundVariable(&upper));
    // Null is refused and the entry keeps its variable, which the next line checks.
    EXPECT_FALSE(both.setLowerBoundVariable(nullptr));
    EXPECT_EQ(&upper, both.getVariable(1));
    // Each replaced entry must sign its variable off. The area called both used the lower variable
    // in either place but holds a number and the upper variable at the end, so one user remains
    // for lower and two for upper.
    EXPECT_EQ(1u, lower.getNumberOfUsingElements());  // only mixed
    EXPECT_EQ(2u, upper.getNumberOfUsingElements());  // other and both
}

TEST(cVectorKindsTest, AreaAssignmentKeepsTwoEntries) {
    cQelVariable variable(nullptr);
    variable.setValue(8);
    cVectorPosition three(3);
    setValues(three, {1, 2, 3});
    three.setVariable(2, &variable);
    cVectorArea area;
    // An area keeps exactly two entries on assignment. Of three entries the first two are taken,
    // with the variable in the second one still as a variable and not as its value.
    area = three;
    EXPECT_EQ(2u, area.getNumberOfElements());
    EXPECT_EQ(1.0, area.getValue(1));
    EXPECT_EQ(&variable, area.getVariable(2));

    const cVectorPosition one(1);
    // A source that is too short is filled up with 0. The variable held before loses the area as
    // user, so only the vector with three entries is left in its count.
    area = one;
    EXPECT_EQ((std::vector<double>{0, 0}), valuesOf(area));
    EXPECT_EQ(1u, variable.getNumberOfUsingElements());

    const cVectorArea source(5LL, 6LL);
    area = source;
    EXPECT_EQ((std::vector<double>{5, 6}), valuesOf(area));
}

// Checksum

TEST(cVectorKindsTest, ChecksumHoldsNumbersOnly) {
    cQelVariable variable(nullptr);
    variable.setValue(42);
    cVectorChecksum checksum;
    ASSERT_EQ(3u, checksum.getNumberOfElements());
    checksum.setValue(1, 7);
    // The refusal leaves the entry untouched, so the 7 set before is still there.
    EXPECT_FALSE(checksum.setVariable(1, &variable));
    EXPECT_FALSE(checksum.isVariable(1));
    EXPECT_EQ(7.0, checksum.getValue(1));

    cVectorPosition source(2);
    source.setValue(1, 3);
    source.setVariable(2, &variable);
    // A variable in the source is replaced by its present value, 42, and the entry the source
    // lacks becomes 0. The count stays 3, and the variable has the source as its only user.
    checksum = source;
    EXPECT_EQ((std::vector<double>{3, 42, 0}), valuesOf(checksum));
    EXPECT_EQ(600u, checksum.getPropertyType());
    EXPECT_EQ(1u, variable.getNumberOfUsingElements());

    cVectorProperty colour(1u, 4u);
    setValues(colour, {1, 2, 3, 4});
    // The fourth entry is dropped and the kind stays 600 although the source is of kind 1. A plain
    // property vector behaves differently and takes over kind and count.
    checksum = colour;
    EXPECT_EQ((std::vector<double>{1, 2, 3}), valuesOf(checksum));
    EXPECT_EQ(600u, checksum.getPropertyType());

    const cVectorChecksum copy(checksum);
    cVectorChecksum target;
    target = copy;
    EXPECT_EQ((std::vector<double>{1, 2, 3}), valuesOf(target));
}

// Property

TEST(cVectorKindsTest, PropertyDistances) {
    struct Case {
        std::vector<double> first;
        std::vector<double> second;
        double dDistance;
    };
    // The distance is the sum of the absolute differences over the entries of the first vector: |1
    // - 4| + |5 - 1| = 7. It is not symmetric: {1} to {4, 1, 9} gives 3, the other way round would
    // give 3 + 1 + 9 = 13.
    const std::vector<Case> cases = {
        {{1, 5}, {4, 1}, 7},
        {{1, 5}, {1}, 5},     // the entry the second lacks reads 0
        {{1}, {4, 1, 9}, 3},  // only the first vector's entries count
        {{}, {4}, 0},
    };
    for (const Case& c : cases) {
        cVectorProperty first(1u, static_cast<unsigned int>(c.first.size()));
        cVectorProperty second(1u, static_cast<unsigned int>(c.second.size()));
        setValues(first, c.first);
        setValues(second, c.second);
        EXPECT_EQ(c.dDistance, cVectorProperty::distanceOfProperty(first, second));
        EXPECT_EQ(c.dDistance, first.distanceToProperty(second));
    }
    cVectorProperty vector(1u, 2u);
    setValues(vector, {-2, 3});
    // The distance to null is the sum of the absolute values, |-2| + |3| = 5.
    EXPECT_EQ(5.0, vector.distanceOfPropertyToNull());
    EXPECT_EQ(5.0, cVectorProperty::distanceOfPropertyToNull(vector));
}

TEST(cVectorKindsTest, PropertyOrder) {
    cVectorProperty grey(2u, 1u);
    grey.setValue(1, -100);
    cVectorProperty colour(1u, 3u);
    setValues(colour, {255, 255, 255});
    // The kind is compared before the values: kind 1 comes before kind 2, although its entries of
    // 255 are far above -100.
    EXPECT_TRUE(cVectorProperty::lowerPropertyVector(colour, grey));
    EXPECT_FALSE(cVectorProperty::lowerPropertyVector(grey, colour));
    EXPECT_TRUE(colour < grey);

    cVectorProperty darker(1u, 3u);
    setValues(darker, {255, 254, 255});
    // Within one kind the first entry that differs decides, here 254 against 255 in the second
    // place. A vector is not lower than itself, as sorted containers and sorting require of an
    // order.
    EXPECT_TRUE(darker < colour);
    EXPECT_FALSE(colour < darker);
    EXPECT_FALSE(colour < colour);
}

TEST(cVectorKindsTest, PropertyAssignmentTakesThePropertyKind) {
    cVectorProperty target(1u, 3u);
    const cVectorProperty transparency(200u, 1u);
    target = transparency;
    EXPECT_EQ(200u, target.getPropertyType());
    EXPECT_EQ(1u, target.getNumberOfElements());
    // Assignment through a reference to the base class has to reach the assignment of the property
    // vector. If it were not virtual, the kind would stay at 200.
    cQelVector& base = target;
    base = cVectorChecksum();
    EXPECT_EQ(600u, target.getPropertyType());
    // A position has no property kind to give, so 600 is kept and only the entries and their count
    // are taken over.
    target = cVectorPosition(2);
    EXPECT_EQ(600u, target.getPropertyType());
    EXPECT_EQ(2u, target.getNumberOfElements());
}

TEST(cVectorKindsTest, PropertyKindQuestions) {
    EXPECT_TRUE(cVectorProperty(1u, 3u).isEvalued());
    EXPECT_FALSE(cVectorProperty(600u, 3u).isEvalued());
    EXPECT_FALSE(cVectorProperty(0u, 1u).isEvalued());
    const cVectorProperty colour(1u, 3u);
    const cVectorProperty grey(2u, 1u);
    const cVectorProperty layer(100u, 1u);
    // The expected answers are asked from cTypeProperty and not written out. What is checked is
    // that the vector passes on its own kind and that of the other vector, the right way round.
    EXPECT_EQ(cTypeProperty(1).isOverwritenTyp(2u), colour.isOverwritenVector(grey));
    EXPECT_EQ(cTypeProperty(100).isOverwritenTyp(1u), layer.isOverwritenVector(colour));
    EXPECT_EQ(cTypeProperty::isOverwriting(1), colour.isOverwriting());
    EXPECT_EQ(cTypeProperty::isOverwriting(100), layer.isOverwriting());
}

// Resizing

template <class tVector>
void checkResize() {
    // Starts with the entries shared, 5, shared, last and follows the users of the variables while
    // the vector shrinks and grows. The kind must have a constructor that takes a count.
    cQelVariable shared(nullptr);
    cQelVariable last(nullptr);
    tVector vector(4);
    vector.setValue(2, 5);
    vector.setVariable(1, &shared);
    vector.setVariable(3, &shared);
    vector.setVariable(4, &last);
    // Entry 3 goes while entry 1 still holds the same variable. The vector must not sign off
    // completely, so shared keeps one user, while last loses its only one.
    vector.resize(2);
    EXPECT_EQ(2u, vector.getNumberOfElements());
    EXPECT_EQ(0u, last.getNumberOfUsingElements());
    EXPECT_EQ(1u, shared.getNumberOfUsingElements());
    vector.resize(1);
    EXPECT_EQ(1u, shared.getNumberOfUsingElements());
    // Growing again gives entries of 0. The 5 that once stood in entry 2 must not come back.
    vector.resize(3);
    EXPECT_EQ(&shared, vector.getVariable(1));
    EXPECT_EQ(0.0, vector.getValue(2));
    EXPECT_EQ(0.0, vector.getValue(3));
    vector.resize(0);
    EXPECT_EQ(0u, shared.getNumberOfUsingElements());
    EXPECT_EQ(0u, vector.getNumberOfElements());
}

TEST(cVectorKindsTest, ExternalVectorsResize) {
    checkResize<cVectorExtObject>();
    checkResize<cVectorExtSubobject>();
}

// With defining elements

// An element of the base kind that answers the given domain lists. The lists
// refer to domains the test owns, as a root's lists refer to its own.
template <class tBase>
class cTestElement : public tBase {
public:
    // The type letter is chosen by the test, independently of the base class. A leaf is made
    // without arguments, while the derived test classes pass the arguments of their base through
    // the second constructor.
    explicit cTestElement(char cType = 'l') : cType(cType) {}
    // Kinds without a default constructor get their own arguments.
    template <class tFirst, class... tArgs>
    cTestElement(char cType, tFirst&& first, tArgs&&... args)
        : tBase(std::forward<tFirst>(first), std::forward<tArgs>(args)...), cType(cType) {}

    char getType() const override { return cType; }
    // The list is returned by value but its domains belong to the test. They must live as long as
    // a vector asks this element for a domain. The members are public so that a test can fill them
    // after construction.
    cDomains getValidDomains() const override { return domains; }
    cDomains getValidValueDomains() const override { return valueDomains; }
    unsigned int getNumberOfDimensions() const override { return uiDimensions; }

    // From here to equalElementInternal() the functions only make the class concrete. They give
    // fixed answers and do no work, and the copy functions return null, so these elements cannot
    // be copied.
    bool evalueObject(iEvaluePosition&, unsigned int, std::list<cVectorProperty>&) const override {
        return true;
    }
    bool evalueObject(iEvalueQelElement&, unsigned int, std::list<cVectorProperty>&,
                      const std::list<char>&) override {
        return true;
    }
    unsigned long long getTimeNeed(unsigned long long) const override { return 1; }
    unsigned long long getCompressedSize() const override { return 0; }
    bool replaceVariable(cQelVariable*, cQelVariable*) override { return true; }
    cQelElement* copyElement(char, unsigned int, bool) const override { return nullptr; }
    cQelElement* copyInternal(unsigned int) const override { return nullptr; }
    bool storeXml(std::ostream&) const override { return true; }
    bool storeBit(std::ostream&, char&, unsigned char&) const override { return true; }
    bool equalElementInternal(const cQelElement&, cQelElement::tMapRoots&,
                              cQelElement::tMapElements&, bool) const override {
        return true;
    }

    char cType;
    cDomains domains;
    cDomains valueDomains;
    unsigned int uiDimensions = 2;
};

class cTestSet : public cTestElement<cQelSet> {
public:
    // The second argument is the number of variables of the set, to which its vector is later
    // fitted.
    cTestSet(unsigned int uiDomainNumber, unsigned int uiVariables)
        : cTestElement('v', uiVariables) {
        setDomainNr(uiDomainNumber);
    }
};

class cTestMatrix : public cTestElement<cQelMatrix> {
public:
    // The base takes the dimensions and the remaining variables separately. uiVariables counts
    // both and must not be below uiDimensions, as the unsigned difference would wrap round. 3
    // variables with 1 dimension leave 2, which is the length of the matrix vector.
    cTestMatrix(unsigned int uiDomainNumber, unsigned int uiVariables, unsigned int uiDimensions)
        : cTestElement('m', uiDimensions, uiVariables - uiDimensions) {
        setDomainNr(uiDomainNumber);
    }
};

class cTestExtObject : public cTestElement<cExtObject> {
public:
    cTestExtObject(long long lId, unsigned int uiInputs)
        : cTestElement('o', lId, uiInputs, nullptr) {}
    // Opens the element's own input vector to the test, so that its fitting can be checked from
    // the outside.
    cVectorExtObject& input() { return vecInputValues; }
};

class cTestExtSubobject : public cTestElement<cExtSubobject> {
public:
    explicit cTestExtSubobject(unsigned int uiNumber) : cTestElement('s', uiNumber, 0u, nullptr) {}
};

// Domains the test owns, built from element domains that are freed.
class cOwnedDomains {
public:
    // The returned pointer stays good as long as this object lives, also when more domains are
    // added: growing the list moves the owners, not the domains.
    cDomain* vector(std::vector<cDomain*> elements, bool bOpenEnd = false) {
        vecDomains.emplace_back(qelTest::vectorOf(std::move(elements), bOpenEnd));
        return vecDomains.back().get();
    }
    // Takes over the ownership of the domain, so the caller must not delete it.
    cDomain* add(cDomain* pDomain) {
        vecDomains.emplace_back(pDomain);
        return pDomain;
    }

private:
    std::vector<std::unique_ptr<cDomain>> vecDomains;
};

// A vector domain owned by the caller.
std::unique_ptr<cDomain> ownedVector(std::vector<cDomain*> elements, bool bOpenEnd = false) {
    return std::unique_ptr<cDomain>(qelTest::vectorOf(std::move(elements), bOpenEnd));
}

// Gives null if the domain is not a vector domain.
cDomainVectorBasis* asVector(cDomain* pDomain) {
    return dynamic_cast<cDomainVectorBasis*>(pDomain);
}

TEST(cVectorKindsTest, DomainsComeFromTheListsOfTheDefiningElement) {
    cOwnedDomains owned;
    cDomain* pDomain = owned.vector({qelTest::natural(8), qelTest::natural(8)});
    cDomain* pValueDomain = owned.vector({qelTest::natural(3), qelTest::natural(3)});
    cDomain* pVariables = owned.add(qelTest::natural(5));
    cTestElement<cQelLeaf> element;
    // The two lists give the same property kind different widths, 8 bits and 3 bits. This way it
    // shows which of them a vector asks. The variable domain of 5 bits stands in the list of value
    // domains.
    element.domains.addDomain(cTypeProperty(4711), pDomain);
    element.valueDomains.addDomain(cTypeProperty(4711), pValueDomain);
    element.valueDomains.addDomain(cTypeVariable(), pVariables);

    cVectorProperty vector(4711u, &element);
    // No count was given, so the vector takes the 2 entries of its listed domain.
    EXPECT_EQ(2u, vector.getNumberOfElements());
    EXPECT_EQ(pDomain, vector.getDomain());
    EXPECT_EQ(pValueDomain, vector.getValueDomain());
    // With a position getDomain() answers the domain of that entry. Positions count from 1, so 0
    // and 3 lie outside a vector of two and give null.
    EXPECT_EQ(asVector(pDomain)->getElementDomain(2), vector.getDomain(2));
    EXPECT_EQ(nullptr, vector.getDomain(0u));
    EXPECT_EQ(nullptr, vector.getDomain(3u));
    // The variable domain is handed over as a new object that the caller owns. That is why the
    // pointer differs from the listed one while the contents are equal.
    const std::unique_ptr<cDomainSingle> pVariableDomain(vector.getVariableDomain());
    ASSERT_NE(nullptr, pVariableDomain);
    EXPECT_NE(pVariables, pVariableDomain.get());
    EXPECT_TRUE(*pVariableDomain == *pVariables);

    // Stored with the value domain and the variable domain.
    cQelVariable variable(nullptr);
    variable.setIntegerValue(17);
    // 100 fits the 8 bits of the domain but not the 3 bits of the value domain, so it is cut to 7
    // when stored. The variable number 17 fits into its 5 bits.
    vector.setValue(1, 100);
    vector.setVariable(2, &variable);
    Writer writer;
    ASSERT_TRUE(vector.store(writer.out, writer.cRest, writer.uiRestBits));
    // One flag and 3 bits for the value, one flag and 5 bits for the variable number, together 10
    // bits.
    EXPECT_EQ(1u + 3 + 1 + 5, writer.bitsWritten());
    EXPECT_EQ(writer.bitsWritten(), vector.getCompressedSize());
    std::list<cQelVariable*> liVariables = {&variable};
    Reader reader(writer.finish());
    int iStatus = 0;
    const cVectorProperty read(reader, iStatus, liVariables, asVector(pValueDomain),
                               pVariableDomain.get(), 4711u);
    EXPECT_EQ(0, iStatus);
    EXPECT_EQ((std::vector<double>{7, 17}), valuesOf(read));

    // Without lists: the standard domains.
    cTestElement<cQelLeaf> bare;
    // An element without listed domains gives the vector no domain. The count falls back to 1 and
    // variable numbers take 8 bits.
    const cVectorProperty standard(4711u, &bare);
    EXPECT_EQ(nullptr, standard.getDomain());
    EXPECT_EQ(1u, standard.getNumberOfElements());
    const std::unique_ptr<cDomainSingle> pStandardVariables(standard.getVariableDomain());
    EXPECT_TRUE(*pStandardVariables == cDomainNaturalNumberBit(8));
}

TEST(cVectorKindsTest, UndefinedEntryReadsTheNullOfItsDomain) {
    class cOpenPosition : public cVectorPosition {
    public:
        using cVectorPosition::cVectorPosition;
        // Lifts the protected setter into public reach; no other behaviour is changed.
        void makeUndefined(unsigned int uiPosition) { setUndefined(uiPosition); }
    };
    cOwnedDomains owned;
    cTestElement<cQelLeaf> element;
    // The first domain runs from 5 to 10 and so has no 0. An undefined entry there reads as 5,
    // while the natural domain beside it gives 0.
    element.domains.addDomain(cTypeDimension(2),
                              owned.vector({new cDomainInteger(5, 10), qelTest::natural(4)}));
    cOpenPosition vector(2, &element);
    vector.makeUndefined(1);
    vector.makeUndefined(2);
    EXPECT_EQ(5.0, vector.getValue(1));
    EXPECT_EQ(0.0, vector.getValue(2));
}

TEST(cVectorKindsTest, PositionTypeAndFitting) {
    cOwnedDomains owned;
    cTestElement<cQelLeaf> element;
    element.uiDimensions = 3;
    // The area domain is listed as well, so the position has to find its own domain by type and
    // cannot just take the first one.
    element.domains.addDomain(cTypeArea(), owned.add(cTypeArea().getStandardDomain()));
    element.domains.addDomain(
        cTypeDimension(std::vector<unsigned int>{2, 1, 3}),
        owned.vector({qelTest::natural(4), qelTest::natural(4), qelTest::natural(4)}));

    cQelVariable variable(nullptr);
    cVectorPosition source(2);
    source.setValue(1, 20);
    source.setVariable(2, &variable);
    // Fitting happens in the constructor: 20 is cut to 15, the maximum of 4 bits, and a third
    // entry of 0 is added. The variable stays and now has two users, the source and the copy.
    cVectorPosition fitted(source, &element);
    EXPECT_EQ((std::vector<double>{15, 0, 0}), valuesOf(fitted));
    EXPECT_EQ(&variable, fitted.getVariable(2));
    EXPECT_EQ(2u, variable.getNumberOfUsingElements());
    const std::unique_ptr<cTypeElement> pType(fitted.getElementType());
    // The type follows the listed domain with its order 2, 1, 3 and not just the count of three
    // entries.
    EXPECT_TRUE(*pType == cTypeDimension(std::vector<unsigned int>{2, 1, 3}));

    const cVectorPosition fromElement(element);
    EXPECT_EQ(3u, fromElement.getNumberOfElements());

    // A position without entries stays empty even when fitting is asked for; only the defining
    // element is set.
    cVectorPosition background(0u);
    background.setDefiningQelElement(&element, true);
    EXPECT_EQ(0u, background.getNumberOfElements());
    EXPECT_EQ(&element, background.getDefiningQelElement());

    // Without a fitting domain the vector stays as it is.
    cTestElement<cQelLeaf> bare;
    // No position domain is listed here, so there is nothing to fit to and the type follows from
    // the count of entries.
    cVectorPosition unfitted(source, &bare);
    EXPECT_EQ(2u, unfitted.getNumberOfElements());
    const std::unique_ptr<cTypeElement> pBareType(unfitted.getElementType());
    EXPECT_TRUE(*pBareType == cTypeDimension(2));
}

TEST(cVectorKindsTest, AreaDomainOfAnAreaElement) {
    cOwnedDomains owned;
    cDomain* pBounds = owned.vector({new cDomainIntegerBit(4), new cDomainIntegerBit(4)});
    cTestElement<cQelLimb> element('a');
    // The domain of an area element has two parts, and the area vector uses the second one, the
    // bounds. The temporary owner of the first part lives to the end of the full expression, so
    // the vector domain is built before that part is freed.
    element.domains.addDomain(cTypeArea(),
                              owned.add(new cDomainVector(std::vector<cDomain*>{
                                  std::unique_ptr<cDomain>(qelTest::natural(4)).get(), pBounds})));
    cVectorArea area(-20LL, 3LL, &element);
    EXPECT_EQ("subarea", area.getVectorType());
    ASSERT_NE(nullptr, area.getDomain());
    EXPECT_TRUE(*area.getDomain() == *pBounds);
    // Signed numbers of 4 bits run from -8 to 7, so -20 is held at -8 and 3 stays.
    EXPECT_EQ((std::vector<double>{-8, 3}), valuesOf(area));
    const std::unique_ptr<cDomain> pStandard(area.getStandardDomain());
    ASSERT_NE(nullptr, pStandard);
    EXPECT_TRUE(*pStandard == *ownedVector({qelTest::natural(16), qelTest::natural(16)}));
}

TEST(cVectorKindsTest, NumberedDomainsOfSetsAndMatrices) {
    cOwnedDomains owned;
    // The domain of a set is a vector whose last part is open ended and serves the set vector. The
    // matrix domain below has the bounds of the area in third place and the values in the fourth.
    // The number of bits differs from call to call, so the test can see which domain was found.
    const auto setDomain = [&owned](unsigned int uiBits) {
        return owned.vector({qelTest::natural(8), qelTest::natural(8),
                             qelTest::vectorOf({new cDomainIntegerBit(uiBits)}, true)});
    };
    const auto matrixDomain = [&owned](unsigned int uiBits) {
        return owned.vector({qelTest::natural(8), qelTest::natural(8),
                             qelTest::vectorOf({new cDomainIntegerBit(6), qelTest::natural(6)}),
                             qelTest::vectorOf({new cDomainIntegerBit(uiBits)}, true)});
    };
    cDomains lists;
    lists.addDomain(cTypeQelSet(2), setDomain(3));
    lists.addDomain(cTypeQelSet(7), setDomain(4));
    lists.addDomain(cTypeQelMatrix(1), matrixDomain(5));
    // This number does not fit a signed int of 32 bits, so it is found correctly only if numbers
    // are compared as unsigned. The matrix domains are also not added in ascending order.
    lists.addDomain(cTypeQelMatrix(4000000000u), matrixDomain(7));
    lists.addDomain(cTypeQelMatrix(5), matrixDomain(6));

    struct Case {
        unsigned int uiDomainNumber;
        int iSetBits;     // of the set vector's element domain, 0: none
        int iMatrixBits;  // of the matrix vector's
    };
    // The listed domain with the greatest number not above that of the element applies. For 6
    // these are set number 2 with 3 bits and matrix number 5 with 6 bits. Number 0 lies below all
    // listed ones and finds none.
    const std::vector<Case> cases = {
        {0, 0, 0}, {1, 0, 5}, {2, 3, 5}, {6, 3, 6}, {7, 4, 6}, {4294967295u, 4, 7},
    };
    for (const Case& c : cases) {
        cTestSet set(c.uiDomainNumber, 1);
        set.domains = lists;
        cVectorQelSet setVector(set);
        const cDomainVectorBasis* pSetDomain = setVector.getDomain();
        if (c.iSetBits == 0) {
            EXPECT_EQ(nullptr, pSetDomain) << c.uiDomainNumber;
        } else {
            ASSERT_NE(nullptr, pSetDomain) << c.uiDomainNumber;
            EXPECT_TRUE(*pSetDomain->getElementDomain(1) == cDomainIntegerBit(c.iSetBits))
                << c.uiDomainNumber;
        }
        cTestMatrix matrix(c.uiDomainNumber, 3, 1);
        matrix.domains = lists;
        cVectorQelMatrix matrixVector(matrix);
        EXPECT_EQ(2u, matrixVector.getNumberOfElements());
        const cDomainVectorBasis* pMatrixDomain = matrixVector.getDomain();
        // An area under a matrix follows the same choice of number but takes the part with the two
        // bounds.
        cVectorArea area(&matrix);
        if (c.iMatrixBits == 0) {
            EXPECT_EQ(nullptr, pMatrixDomain) << c.uiDomainNumber;
            EXPECT_EQ(nullptr, area.getDomain()) << c.uiDomainNumber;
        } else {
            ASSERT_NE(nullptr, pMatrixDomain) << c.uiDomainNumber;
            EXPECT_TRUE(*pMatrixDomain->getElementDomain(1) == cDomainIntegerBit(c.iMatrixBits))
                << c.uiDomainNumber;
            ASSERT_NE(nullptr, area.getDomain()) << c.uiDomainNumber;
            EXPECT_EQ(2u, area.getDomain()->getNumberOfElements());
        }
    }

    // Under elements of other kinds: the type of domain number 0.
    cTestElement<cQelLeaf> other;
    other.domains = lists;
    const cVectorQelSet setVector(1, &other);
    EXPECT_EQ(nullptr, setVector.getDomain());
    // The vector was made before this domain was added and finds it all the same, since it asks
    // its element anew with each call.
    other.domains.addDomain(cTypeQelSet(0), setDomain(2));
    EXPECT_NE(nullptr, setVector.getDomain());
}

TEST(cVectorKindsTest, AreaUnderAMatrix) {
    cOwnedDomains owned;
    // Number 3 with 4 variables, 2 of them dimensions. The domain listed under number 1 applies,
    // as no greater number up to 3 is listed.
    cTestMatrix matrix(3, 4, 2);
    matrix.domains.addDomain(
        cTypeQelMatrix(1),
        owned.vector({qelTest::natural(8), qelTest::natural(8),
                      qelTest::vectorOf({new cDomainIntegerBit(6), qelTest::natural(6)}),
                      qelTest::vectorOf({new cDomainIntegerBit(4)}, true)}));
    cVectorArea area(-100LL, 100LL, &matrix);
    EXPECT_EQ("area", area.getVectorType());
    // The bounds have domains of their own: signed 6 bits end at -32 below, natural 6 bits at 63
    // above.
    EXPECT_EQ((std::vector<double>{-32, 63}), valuesOf(area));
    const std::unique_ptr<cTypeElement> pType(area.getElementType());
    // Under a matrix the area answers with the matrix type and the text "area". Its standard
    // domain is signed as well, while under an area element it holds natural numbers.
    EXPECT_TRUE(*pType == cTypeQelMatrix(0));
    const std::unique_ptr<cDomain> pStandard(area.getStandardDomain());
    ASSERT_NE(nullptr, pStandard);
    EXPECT_TRUE(*pStandard == *ownedVector({new cDomainIntegerBit(16), new cDomainIntegerBit(16)}));

    cVectorQelMatrix values(1);
    values.setValue(1, 100);
    // The vector grows from 1 entry to 2, the variables that are not dimensions. 100 is cut to 7,
    // the maximum of signed 4 bits.
    values.setDefiningQelElement(&matrix, true);
    EXPECT_EQ((std::vector<double>{7, 0}), valuesOf(values));
    EXPECT_EQ("matrix", values.getVectorType());
    const std::unique_ptr<cDomain> pValuesStandard(values.getStandardDomain());
    EXPECT_TRUE(*pValuesStandard == *ownedVector({new cDomainIntegerBit(32)}, true));
}

TEST(cVectorKindsTest, SetVectorIsFittedToTheNumberOfVariables) {
    cOwnedDomains owned;
    cTestSet set(0, 3);
    set.domains.addDomain(cTypeQelSet(0),
                          owned.vector({qelTest::natural(8), qelTest::natural(8),
                                        qelTest::vectorOf({new cDomainIntegerBit(4)}, true)}));
    cVectorQelSet vector(1);
    vector.setValue(1, 100);
    const cVectorQelSet copy(vector, &set);  // copies are not fitted
    EXPECT_EQ(1u, copy.getNumberOfElements());
    // With false the element is only noted and the entries stay as they are. The call with true
    // fits them: three entries for three variables, and 100 cut to 7.
    vector.setDefiningQelElement(&set, false);
    EXPECT_EQ(1u, vector.getNumberOfElements());
    vector.setDefiningQelElement(&set, true);
    EXPECT_EQ((std::vector<double>{7, 0, 0}), valuesOf(vector));
    const std::unique_ptr<cTypeElement> pType(vector.getElementType());
    EXPECT_TRUE(*pType == cTypeQelSet(0));
    EXPECT_EQ(3u, cVectorQelSet(set).getNumberOfElements());
}

TEST(cVectorKindsTest, ExternalObjectInputKeepsItsInputValuesWithAnOpenDomain) {
    struct Case {
        bool bOpenEnd;
        unsigned int uiExpected;
    };
    // An open domain can take as many entries as the object has inputs, so the vector grows to 2.
    // A closed domain of one entry fixes the count at 1.
    for (const Case& c : std::vector<Case>{{true, 2}, {false, 1}}) {
        cOwnedDomains owned;
        cTestExtObject object(77, 2);
        object.domains.addDomain(cTypeExtObjectInput(77),
                                 owned.vector({qelTest::natural(4)}, c.bOpenEnd));
        cVectorExtObject vector(1);
        vector.setValue(1, 40);
        vector.setDefiningQelElement(&object, true);
        EXPECT_EQ(c.uiExpected, vector.getNumberOfElements()) << c.bOpenEnd;
        // 40 is cut to 15, the maximum of 4 bits, whether the domain is open or not.
        EXPECT_EQ(15.0, vector.getValue(1));
        const std::unique_ptr<cTypeElement> pType(vector.getElementType());
        EXPECT_TRUE(*pType == cTypeExtObjectInput(77));
        // Built from the object alone, the vector has the single entry of the domain, also where
        // the domain is open. The two inputs count only when an existing vector is fitted.
        EXPECT_EQ(1u, cVectorExtObject(object).getNumberOfElements());

        // The element's own input vector counts its entries before the fitting.
        object.input().setDefiningQelElement(&object, true);
        EXPECT_EQ(c.uiExpected, object.input().getNumberOfElements()) << c.bOpenEnd;
    }
    // Without inputs and without a listed domain the vector is empty, yet its standard domain is
    // an open one with signed entries of 8 bits.
    cTestExtObject bare(5, 0);
    const cVectorExtObject vector(bare);
    EXPECT_EQ(0u, vector.getNumberOfElements());
    const std::unique_ptr<cDomain> pStandard(vector.getStandardDomain());
    ASSERT_NE(nullptr, pStandard);
    EXPECT_TRUE(*pStandard == *ownedVector({new cDomainIntegerBit(8)}, true));
}

TEST(cVectorKindsTest, ExternalSubobjectOutputTakesTheSubobjectsDomain) {
    cOwnedDomains owned;
    cTestExtSubobject subobject(4);
    // Two subobject numbers are listed with different lengths. The 2 entries found below show that
    // number 4 was used and not number 3.
    subobject.domains.addDomain(cTypeExtSubobject(3), owned.vector({qelTest::natural(1)}));
    subobject.domains.addDomain(cTypeExtSubobject(4),
                                owned.vector({qelTest::natural(2), qelTest::natural(2)}));
    const cVectorExtSubobject vector(subobject);
    EXPECT_EQ(2u, vector.getNumberOfElements());
    const std::unique_ptr<cTypeElement> pType(vector.getElementType());
    EXPECT_TRUE(*pType == cTypeExtSubobject(4));
    // Fitting drops the third entry and cuts 9 to 3, the maximum of 2 bits.
    cVectorExtSubobject fitted(3);
    setValues(fitted, {9, 1, 1});
    fitted.setDefiningQelElement(&subobject, true);
    EXPECT_EQ((std::vector<double>{3, 1}), valuesOf(fitted));
}

TEST(cVectorKindsTest, VariableWithDefiningElementNeverEqualsOneWithout) {
    cTestElement<cQelLeaf> element;
    const cQelVariable defined(&element);
    const cQelVariable free(nullptr);
    // Both orders are compared, since either side may be the one without a defining element. Two
    // separate variables of the same element are equal.
    EXPECT_FALSE(defined == free);
    EXPECT_FALSE(free == defined);
    const cQelVariable sameRole(&element);
    EXPECT_TRUE(defined == sameRole);
}

}  // namespace
}  // namespace qel
