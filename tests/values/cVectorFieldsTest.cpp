// Compressed vectors read with the runs of fields planned for their domain
// give exactly what reading entry by entry gives: the same entries, status,
// bits read and stream state, over every kind of domain, variables anywhere,
// values above a domain's maximum, ends and read errors of the stream.
#include <gtest/gtest.h>

#include <cstring>
#include <istream>
#include <list>
#include <memory>
#include <random>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "valueTestSupport.h"
#include "values/cDomainIntegerBit.h"
#include "values/cDomainNaturalNumber.h"
#include "values/cDomainNaturalNumberBit.h"
#include "values/cDomainRational.h"
#include "values/cDomainVector.h"
#include "values/cDomainVectorOpenEnd.h"
#include "values/cQelVariable.h"
#include "values/cTypeDimension.h"
#include "values/cVectorFields.h"
#include "values/cVectorPosition.h"

namespace qel {
namespace {

// A vector read with a count of entries, by either reader.
class cCountedVector : public cQelVector {
public:
    // Both constructors leave the reading to cQelVector and differ only in where the domains come
    // from: here from the fields object, which may hold planned runs, below from two plain domain
    // pointers. uiCount is handed on unchanged, so that counts other than the domain's can be
    // tried.
    cCountedVector(cReadBits& iBitStream, int& outStatus, std::list<cQelVariable*>& liVariables,
                   const cVectorFields& fields, unsigned int uiCount)
        : cQelVector(iBitStream, outStatus, liVariables, fields, uiCount) {}
    cCountedVector(cReadBits& iBitStream, int& outStatus, std::list<cQelVariable*>& liVariables,
                   const cDomainVectorBasis* pDomain, const cDomainSingle* pVariableDomain,
                   unsigned int uiCount)
        : cQelVector(iBitStream, outStatus, liVariables, pDomain, pVariableDomain, uiCount) {}
    // A cCountedVector can only be made by reading from a stream, so a plain instance of a given
    // count has to be another vector class with the same type text.
    cQelVector* createInstance(unsigned int uiCount, cQelElement* pElement) const override {
        return new cVectorPosition(uiCount, pElement);
    }
    cTypeElement* getElementType() const override { return new cTypeDimension(2); }
    std::string getVectorType() const override { return "position"; }
};

// The element domains are raw pointers that the case owns until vectorDomain() deletes them. A
// copied case would share these pointers, so of all copies just one may be handed to
// vectorDomain().
struct FieldsCase {
    const char* szName;
    std::vector<cDomain*> vecElements;
    bool bOpenEnd;
    // Whether the domain's entries form runs.
    bool bRuns;
};

// Each call allocates new domains, and a caller has to pass the cases on to vectorDomain() to free
// them. An entry costs its flag bit and its value bits: 56 value bits make 57 and still form a
// run, 57 make 58 and do not. One unfit entry leaves the whole domain without runs, as with 8 and
// 57 bits, where the first entry alone would fit.
std::vector<FieldsCase> fieldsCases() {
    return {
        {"colour", {qelTest::natural(8), qelTest::natural(8), qelTest::natural(8)}, false, true},
        {"position up to a maximum",
         {new cDomainNaturalNumber(1000), new cDomainNaturalNumber(1023)},
         false,
         true},
        {"scaled", {qelTest::natural(8, 0.5), new cDomainNaturalNumber(300, 0.25)}, false, true},
        {"widths 0, 1, 18 and 19",
         {qelTest::natural(0), qelTest::natural(1), qelTest::natural(18), qelTest::natural(19)},
         false,
         true},
        {"wider than inline entries", {qelTest::natural(20), qelTest::natural(20)}, false, true},
        {"one field of a whole word", {qelTest::natural(56)}, false, true},
        {"a field too wide for any word",
         {qelTest::natural(8), qelTest::natural(57)},
         false,
         false},
        {"five of 16 bits in two runs",
         {qelTest::natural(16), qelTest::natural(16), qelTest::natural(16), qelTest::natural(16),
          qelTest::natural(16)},
         false,
         true},
        {"sound-like",
         {qelTest::natural(16), qelTest::natural(32), qelTest::natural(16, 1.0 / 65536),
          qelTest::natural(32, 1.0 / 256)},
         false,
         true},
        {"with an integer entry", {qelTest::natural(8), new cDomainIntegerBit(8)}, false, false},
        {"with a rational entry",
         {qelTest::natural(4), new cDomainRational(cDomainIntegerBit(4), cDomainIntegerBit(3))},
         false,
         false},
        {"open end", {qelTest::natural(5)}, true, true},
        {"no entries", {}, false, false},
        {"more entries than any vector has", std::vector<cDomain*>(65, nullptr), false, false},
    };
}

// The case's vector domain; the element domains are given up to it.
std::unique_ptr<cDomainVectorBasis> vectorDomain(FieldsCase& c) {
    // The null entries of the case with 65 elements stand for domains of one bit. The loop
    // variable is a reference to the pointer, so the new domain lands in vecElements and is
    // deleted with the others below.
    for (cDomain*& pElement : c.vecElements) {
        if (pElement == nullptr) pElement = qelTest::natural(1);
    }
    // The cast gives both branches of the conditional a common type; pointers to two sibling
    // classes would not compile there.
    std::unique_ptr<cDomainVectorBasis> domain(
        c.bOpenEnd ? static_cast<cDomainVectorBasis*>(new cDomainVectorOpenEnd(c.vecElements))
                   : new cDomainVector(c.vecElements));
    // The vector domain is used long after its elements are deleted here, which works only because
    // it does not refer to the domains it was given. Clearing the list leaves no dangling pointers
    // in the case.
    for (cDomain* pElement : c.vecElements) delete pElement;
    c.vecElements.clear();
    return domain;
}

// The bits of a field of each entry: a variable number or a value.
unsigned int valueBits(const cDomainVectorBasis& domain, unsigned int uiPosition) {
    // Positions count from 1, as in the loop of randomVectors().
    const cDomain* pElement = domain.getElementDomain(uiPosition);
    // The cast gives null for an element domain that is not a cDomainSingle, and also for a null
    // element; 8 bits are taken then.
    const auto* pScalar = dynamic_cast<const cDomainSingle*>(pElement);
    return pScalar != nullptr ? pScalar->getCompressedSizeForValue() : 8;
}

// uiVectors vectors of the domain's entries: each entry a flag, set with
// the chance 1 in uiVariableOdds, then a field of random bits.
std::string randomVectors(const cDomainVectorBasis& domain, unsigned int uiVariableBits,
                          unsigned int uiVectors, unsigned int uiVariableOdds,
                          std::mt19937_64& random) {
    // One writer takes all vectors without padding between them, so they start at changing bit
    // offsets. Three entries of 8 bits without variables take 3 * 9 = 27 bits, and the second
    // vector then begins at bit 3 of the fourth byte.
    qelTest::Writer writer;
    for (unsigned int uiVector = 0; uiVector < uiVectors; ++uiVector) {
        for (unsigned int i = 1; i <= domain.getNumberOfElements(); ++i) {
            // Odds of 2 make about half of the entries variables, odds of 1 would make all of them
            // variables. Odds of 0 are not allowed, as they would divide by zero.
            const bool bVariable = random() % uiVariableOdds == 0;
            const unsigned int uiBits = bVariable ? uiVariableBits : valueBits(domain, i);
            writer.put(static_cast<unsigned long long>(bVariable ? 1 : 0), 1);
            // A field of 0 bits, from a domain or from the variable numbers, leaves just its flag
            // in the stream.
            if (uiBits > 0) writer.put(static_cast<unsigned long long>(random()), uiBits);
        }
    }
    return writer.finish();
}

// What a read leaves behind.
struct Outcome {
    // The entries are held as texts from entryText(), so that a failed comparison prints them and
    // equality is exact.
    std::vector<std::string> vecEntries;
    int iStatus;
    unsigned long long ulBits;
    // The state is compared too, so a reader that touches the end of the stream earlier than the
    // other one is noticed even when the values agree.
    std::ios::iostate state;
};

// The text holds the bit pattern of the value and not its decimal form. So 0.0 and -0.0 differ,
// two equal NaN patterns match, and no rounding hides a difference. The word in front tells a
// variable with the value 3 from the number 3.
std::string entryText(const cQelVector& vector, unsigned int uiPosition) {
    const double dValue = vector.getValue(uiPosition);
    unsigned long long ulBits = 0;
    std::memcpy(&ulBits, &dValue, sizeof(ulBits));
    return (vector.isVariable(uiPosition) ? "variable " : "number ") + std::to_string(ulBits);
}

// Reads vectors one after the other until a read fails or uiVectors are
// read, with the planned fields or entry by entry.
std::vector<Outcome> readAll(std::istream& in, const cVectorFields& fields, unsigned int uiCount,
                             unsigned int uiVectors, unsigned int uiRing, bool bPlanned,
                             std::list<cQelVariable*>& liVariables) {
    // One cReadBits serves all vectors of the stream, so bits left over in a byte after one vector
    // belong to the next. A wrong bit count in one vector therefore shows in the following ones as
    // well.
    cReadBits reader(in, uiRing);
    std::vector<Outcome> vecOutcomes;
    for (unsigned int uiVector = 0; uiVector < uiVectors; ++uiVector) {
        // The status starts at 0 for each vector, so a warning from one vector is not counted for
        // the next.
        int iStatus = 0;
        // The reader for single entries gets its domains out of the same fields object, so the two
        // ways can differ only in how they read, not in what they read with.
        const std::unique_ptr<cCountedVector> pVector(
            bPlanned ? new cCountedVector(reader, iStatus, liVariables, fields, uiCount)
                     : new cCountedVector(reader, iStatus, liVariables, fields.getVectorDomain(),
                                          fields.getVariableDomain(), uiCount));
        // Bit count and stream state are taken right after the read, together with the status it
        // left.
        Outcome outcome{{}, iStatus, reader.getBitReadedCount(), in.rdstate()};
        for (unsigned int i = 1; i <= pVector->getNumberOfElements(); ++i) {
            outcome.vecEntries.push_back(entryText(*pVector, i));
        }
        vecOutcomes.push_back(outcome);
        // Only a negative status ends the reading; positive ones are warnings. The outcome was
        // stored before this line, so the failing vector is compared as well.
        if (iStatus < 0) break;
    }
    return vecOutcomes;
}

void expectSame(const std::vector<Outcome>& vecPlanned, const std::vector<Outcome>& vecEach,
                const std::string& szCase) {
    // The sizes have to agree before the loop indexes both lists by the same i. ASSERT_EQ leaves
    // only this function, and the calling test goes on with its next combination.
    ASSERT_EQ(vecEach.size(), vecPlanned.size()) << szCase;
    for (std::size_t i = 0; i < vecEach.size(); ++i) {
        EXPECT_EQ(vecEach[i].vecEntries, vecPlanned[i].vecEntries) << szCase << ", vector " << i;
        EXPECT_EQ(vecEach[i].iStatus, vecPlanned[i].iStatus) << szCase << ", vector " << i;
        EXPECT_EQ(vecEach[i].ulBits, vecPlanned[i].ulBits) << szCase << ", vector " << i;
        EXPECT_EQ(vecEach[i].state, vecPlanned[i].state) << szCase << ", vector " << i;
    }
}

class VectorFieldsTest : public ::testing::Test {
protected:
    VectorFieldsTest() {
        // Numbers 1 to 4 name variables, 0 and 5 and above none.
        for (int i = 1; i <= 4; ++i) {
            // The variables are held by pointer, so their addresses stay valid for liVariables
            // while the vector grows.
            vecVariables.push_back(std::make_unique<cQelVariable>(nullptr));
            vecVariables.back()->setIntegerValue(i);
            liVariables.push_back(vecVariables.back().get());
        }
    }

    // This member owns the variables and liVariables only refers to them. Members are destroyed in
    // reverse order of declaration, so the list goes before what it points to.
    std::vector<std::unique_ptr<cQelVariable>> vecVariables;
    std::list<cQelVariable*> liVariables;
};

TEST_F(VectorFieldsTest, RunsArePlannedForPlainNaturalNumbersOnly) {
    const cDomainNaturalNumberBit variableDomain(3);
    // The cases are bound by a reference that is not const, because vectorDomain() takes the
    // elements out of them.
    for (FieldsCase& c : fieldsCases()) {
        const std::unique_ptr<cDomainVectorBasis> domain = vectorDomain(c);
        cVectorFields fields(domain.get(), &variableDomain);
        // Constructing the fields plans nothing; the runs exist only after planRuns(). The write
        // test relies on this for its unplanned fields.
        EXPECT_EQ(0u, fields.getNumberOfRuns()) << c.szName;
        fields.planRuns();
        EXPECT_EQ(c.bRuns, fields.getNumberOfRuns() > 0) << c.szName;
        // Runs cover either all entries of a domain or none of them, so there is no mix of planned
        // and unplanned entries to expect.
        EXPECT_EQ(c.bRuns ? domain->getNumberOfElements() : 0u, fields.getEntriesInRuns())
            << c.szName;
    }
    // One element domain is listed five times here. vectorDomain() would delete it five times, so
    // this domain is built by hand and the single owner frees the element.
    const std::unique_ptr<cDomain> pSixteen(qelTest::natural(16));
    const cDomainVector five(std::vector<cDomain*>(5, pSixteen.get()));
    cVectorFields fields(&five, &variableDomain);
    fields.planRuns();
    // With its flag an entry takes 17 bits. Three make 51 bits, a fourth would make 68 and no
    // longer fit a word of 64 bits, so five entries split into runs of 3 and 2.
    ASSERT_EQ(2u, fields.getNumberOfRuns());
    EXPECT_EQ(3u, fields.getEntriesOfRun(0));
    EXPECT_EQ(2u, fields.getEntriesOfRun(1));
}

TEST_F(VectorFieldsTest, PlannedRunsReadWhatEntryByEntryReads) {
    // The seed is fixed and the sequence of this engine is laid down by the standard, so a failing
    // combination comes back in the next run.
    std::mt19937_64 random(20261227);
    const cDomainNaturalNumberBit narrowVariables(3);
    const cDomainIntegerBit integerVariables(4);
    // With 0 bits for the variable number, a set flag is followed directly by the flag of the next
    // entry.
    const cDomainNaturalNumberBit noVariableBits(0);
    const std::vector<const cDomainSingle*> vecVariableDomains = {
        &narrowVariables, &integerVariables, &noVariableBits};
    for (FieldsCase& c : fieldsCases()) {
        const std::unique_ptr<cDomainVectorBasis> domain = vectorDomain(c);
        for (const cDomainSingle* pVariableDomain : vecVariableDomains) {
            cVectorFields fields(domain.get(), pVariableDomain);
            fields.planRuns();
            const unsigned int uiEntries = domain->getNumberOfElements();
            // Counts from the domain, equal to it and other than it.
            for (unsigned int uiCount : {0u, uiEntries, uiEntries + 1}) {
                // Odds of 2 break up nearly all runs with variables, 16 leaves many runs whole,
                // and 1000000 gives practically none, so that the runs are read without
                // interruption.
                for (unsigned int uiOdds : {2u, 16u, 1000000u}) {
                    const unsigned int uiVectors = 300;
                    const std::string data =
                        randomVectors(*domain, pVariableDomain->getCompressedSizeForValue(),
                                      uiVectors, uiOdds, random);
                    for (unsigned int uiRing : {1u, 256u}) {
                        // Both ways read the same bytes, but from streams of their own, since
                        // reading moves the stream. They are asked for one vector more than was
                        // written, so that the end of the data can be met too.
                        std::istringstream planned(data);
                        std::istringstream each(data);
                        expectSame(readAll(planned, fields, uiCount, uiVectors + 1, uiRing, true,
                                           liVariables),
                                   readAll(each, fields, uiCount, uiVectors + 1, uiRing, false,
                                           liVariables),
                                   std::string(c.szName) + ", count " + std::to_string(uiCount) +
                                       ", odds " + std::to_string(uiOdds) + ", ring " +
                                       std::to_string(uiRing));
                    }
                }
            }
        }
    }
}

// A vector written and sized with the planned fields gives the bits and
// bytes entry by entry gives, from every pending count: small whole numbers
// in and beyond each domain, and vectors the runs leave to the entry writer
// (a variable or a fraction among the entries, fields without runs); with
// a leading field, also one with bits above its width or too wide to join.
TEST_F(VectorFieldsTest, PlannedRunsWriteWhatEntryByEntryWrites) {
    std::mt19937_64 random(20261228);
    const cDomainNaturalNumberBit variableDomain(3);
    // Pairs of a value and its width in bits; a width of 0 means no leading field. 0x13 is 10011
    // in binary and so has a bit above its width of 4.
    const std::vector<std::pair<unsigned int, unsigned char>> vecLeading = {
        {0, 0}, {1, 4}, {0x1F, 5}, {0x13, 4}, {0xFFFFFFFFu, 32}, {5, 3}};
    // The values lie at and around the limits of the domains: 255 and 256 for 8 bits, 300 and 1000
    // for the given maxima, 262143 and 262144 for 18 bits, 524287 for 19 bits. Negative ones lie
    // below every natural number.
    const std::vector<double> vecSpecial = {-3,  -1,  0,    1,    2,    254,    255,    256,   299,
                                            300, 301, 1000, 1023, 1024, 262143, 262144, 524287};
    for (FieldsCase& c : fieldsCases()) {
        const std::unique_ptr<cDomainVectorBasis> domain = vectorDomain(c);
        const unsigned int uiEntries = domain->getNumberOfElements();
        // planRuns() is not called for this object, so store() has to manage without runs for the
        // same domain.
        cVectorFields unplanned(domain.get(), &variableDomain);
        cVectorFields planned(domain.get(), &variableDomain);
        planned.planRuns();
        for (unsigned int uiVector = 0; uiVector < 200; ++uiVector) {
            cVectorPosition vector(uiEntries);
            for (unsigned int i = 1; i <= uiEntries; ++i) {
                // Half of the entries come from the list of limits. The others lie below a random
                // power of two from 1 to 2^20, so small and large numbers are about equally
                // frequent.
                const double dValue = (random() % 2 == 0)
                                          ? vecSpecial[random() % vecSpecial.size()]
                                          : static_cast<double>(random() % (1u << (random() % 21)));
                vector.setValue(i, dValue);
            }
            // Vectors 1, 8, 15 and so on get a fraction in front, vectors 3, 10, 17 and so on a
            // variable at the end. The rest hold whole numbers only.
            if (uiEntries > 0 && uiVector % 7 == 1) vector.setValue(1, 2.5);
            if (uiEntries > 0 && uiVector % 7 == 3) {
                vector.setVariable(uiEntries, liVariables.front());
            }
            for (const cVectorFields* pFields : {&planned, &unplanned}) {
                // Pending bits go round in 8 steps, the leading fields in 6 and the special
                // entries in 7. Their common period is 168, so 200 vectors meet all combinations
                // these cycles can form.
                const unsigned char uiPending = static_cast<unsigned char>(uiVector % 8);
                const auto& leading = vecLeading[uiVector % vecLeading.size()];
                SCOPED_TRACE(std::string(c.szName) + ", vector " + std::to_string(uiVector) +
                             (pFields == &planned ? ", planned" : ", unplanned"));
                qelTest::Writer runs;
                qelTest::Writer each;
                // The pending bits are set to ones, so an overwritten or shifted bit shows in the
                // bytes.
                ASSERT_TRUE(runs.put(-1, uiPending));
                ASSERT_TRUE(each.put(-1, uiPending));
                const bool bRuns = vector.store(runs.out, runs.cRest, runs.uiRestBits, *pFields,
                                                leading.first, leading.second);
                // The planned store takes the leading field along with the vector, while the other
                // side writes it on its own first. A width of 0 writes nothing on either side.
                if (leading.second > 0) {
                    ASSERT_TRUE(each.put(leading.first, leading.second));
                }
                const bool bEach =
                    vector.store(each.out, each.cRest, each.uiRestBits, *domain, variableDomain);
                EXPECT_EQ(bEach, bRuns);
                // The number of bits is compared besides the bytes, because streams of 9 and of 10
                // bits both fill two bytes and could look the same there.
                EXPECT_EQ(each.bitsWritten(), runs.bitsWritten());
                EXPECT_EQ(each.finish(), runs.finish());
                EXPECT_EQ(vector.getCompressedSize(*domain, variableDomain),
                          vector.getCompressedSize(*pFields));
            }
        }
    }
}

TEST_F(VectorFieldsTest, TruncatedAndFailingStreamsEndAlike) {
    std::mt19937_64 random(7);
    const cDomainNaturalNumberBit variableDomain(3);
    for (FieldsCase& c : fieldsCases()) {
        const std::unique_ptr<cDomainVectorBasis> domain = vectorDomain(c);
        cVectorFields fields(domain.get(), &variableDomain);
        fields.planRuns();
        const std::string data = randomVectors(*domain, 3, 4, 8, random);
        // The end runs from 0 up to and including the full size, so the empty and the whole data
        // are tried as well. Five vectors are asked for while four were written.
        for (std::size_t uiEnd = 0; uiEnd <= data.size(); ++uiEnd) {
            const std::string szCase = std::string(c.szName) + ", end " + std::to_string(uiEnd);
            std::istringstream planned(data.substr(0, uiEnd));
            std::istringstream each(data.substr(0, uiEnd));
            expectSame(readAll(planned, fields, 0, 5, 256, true, liVariables),
                       readAll(each, fields, 0, 5, 256, false, liVariables), szCase);
            // A read error there, with the bytes handed out one by one.
            for (std::size_t uiPiece : {0u, 1u, 3u}) {
                // Each stream needs its own source, since reading uses it up. The sources are
                // declared before the streams, which only point to them, and so outlive them.
                qelTest::PieceSource plannedSource(data, uiPiece, uiEnd);
                qelTest::PieceSource eachSource(data, uiPiece, uiEnd);
                std::istream plannedFailing(&plannedSource);
                std::istream eachFailing(&eachSource);
                expectSame(readAll(plannedFailing, fields, 0, 5, 256, true, liVariables),
                           readAll(eachFailing, fields, 0, 5, 256, false, liVariables),
                           szCase + ", failing, piece " + std::to_string(uiPiece));
            }
        }
    }
}

TEST_F(VectorFieldsTest, UnusableDomainsAreRefusedAlike) {
    const std::unique_ptr<cDomain> pFour(qelTest::natural(4));
    const std::unique_ptr<cDomainVectorBasis> domain(
        new cDomainVector(std::vector<cDomain*>{pFour.get()}));
    // A rational domain is a cDomainSingle, so the compiler accepts it for variable numbers. It is
    // up to isUsable() to refuse it.
    const cDomainRational rational(cDomainIntegerBit(4), cDomainIntegerBit(4));
    const cDomainNaturalNumberBit natural(4);
    struct Case {
        const char* szName;
        const cDomainVectorBasis* pDomain;
        const cDomainSingle* pVariableDomain;
    };
    for (const Case& c : {Case{"no vector domain", nullptr, &natural},
                          Case{"no variable domain", domain.get(), nullptr},
                          Case{"rational variable domain", domain.get(), &rational}}) {
        cVectorFields fields(c.pDomain, c.pVariableDomain);
        // Planning must cope with domains that are null or refused, and then yields no runs.
        fields.planRuns();
        EXPECT_FALSE(fields.isUsable()) << c.szName;
        EXPECT_EQ(0u, fields.getNumberOfRuns()) << c.szName;
        // Four zero bytes are more than one vector of a 4 bit entry needs. A failure here thus
        // comes from the domains and not from a lack of data.
        std::istringstream planned(std::string(4, '\0'));
        std::istringstream each(std::string(4, '\0'));
        expectSame(readAll(planned, fields, 0, 1, 256, true, liVariables),
                   readAll(each, fields, 0, 1, 256, false, liVariables), c.szName);
    }
}

}  // namespace
}  // namespace qel
