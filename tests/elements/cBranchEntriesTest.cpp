// The entries of a branch: sequences of insertions and erasures at the ends
// and in the middle, null entries among them, give what a std::list gives;
// an entry taken from either end leaves the others in place, and the spare
// room goes back when asked.
#include <gtest/gtest.h>

#include <cstddef>
#include <iterator>
#include <list>
#include <string>
#include <vector>

#include "elements/cBranchEntries.h"

namespace qel {
namespace {

// Distinct addresses that stand for elements; they are never dereferenced.
cQelElement* element(std::size_t uiNumber) {
    // The array is static, so its addresses stay valid and the same for the whole run. Numbers
    // 4096 apart share an address, so a test that tells entries apart must stay below that; the
    // largest here uses 1000.
    static unsigned long long aulMarks[4096];
    return reinterpret_cast<cQelElement*>(&aulMarks[uiNumber % 4096]);
}

// CLEAR and TRIM act once and read neither number of their step. Taking from the front has no
// operation of its own: it is written as ERASE at index 0.
enum eOperation { PUSH_BACK, PUSH_FRONT, POP_BACK, INSERT, INSERT_NULL, ERASE, CLEAR, TRIM };

// An index must be valid for the size the entries have when the step runs, since apply() does not
// check it. INSERT may name the size itself, ERASE must leave room for uiCount entries behind the
// index.
struct tStep {
    eOperation operation;
    // INSERT, INSERT_NULL and ERASE: the index and the number of entries
    // (one goes through the single forms); the others repeat uiCount times.
    std::size_t uiIndex;
    std::size_t uiCount;
};

// The steps build on each other, starting from an empty container. Changing a count in one step
// therefore shifts which indexes the later steps may use.
struct tSequence {
    const char* szName;
    std::vector<tStep> vecSteps;
};

// Applies the step to both containers and checks the place each answers.
void apply(const tStep& step, cBranchEntries& entries, std::list<cQelElement*>& liModel,
           std::size_t& uiNext) {
    // A list has no random access, so the place is reached by walking from begin(). It is looked
    // up at the call, so it must be called before the model changes in the same step.
    const auto modelAt = [&liModel](std::size_t uiIndex) {
        return std::next(liModel.begin(), static_cast<std::ptrdiff_t>(uiIndex));
    };
    const auto at = [&entries](std::size_t uiIndex) {
        return entries.begin() + static_cast<std::ptrdiff_t>(uiIndex);
    };
    switch (step.operation) {
        case PUSH_BACK:
        case PUSH_FRONT:
            // uiNext runs on across the steps of a sequence, so the entries pushed are distinct
            // and one in the wrong place shows up in the comparison. PUSH_FRONT leaves its entries
            // in reverse: numbers 0, 1, 2 end up as 2, 1, 0.
            for (std::size_t i = 0; i < step.uiCount; ++i) {
                cQelElement* pEntry = element(uiNext++);
                if (step.operation == PUSH_BACK) {
                    entries.push_back(pEntry);
                    liModel.push_back(pEntry);
                } else {
                    entries.push_front(pEntry);
                    liModel.push_front(pEntry);
                }
            }
            return;
        case POP_BACK:
            // pop_back() on an empty std::list is undefined, so a sequence must hold at least
            // uiCount entries here. The one built at the front goes 20 - 7 + 3 - 16 = 0 and ends
            // exactly empty.
            for (std::size_t i = 0; i < step.uiCount; ++i) {
                entries.pop_back();
                liModel.pop_back();
            }
            return;
        case INSERT:
        case INSERT_NULL: {
            // The new entries are collected first so that both containers receive the same ones.
            // Null entries use up no number, so uiNext stays where it is for INSERT_NULL.
            std::vector<cQelElement*> vecNew;
            for (std::size_t i = 0; i < step.uiCount; ++i) {
                vecNew.push_back(step.operation == INSERT_NULL ? nullptr : element(uiNext++));
            }
            const auto itPlace = at(step.uiIndex);
            // One entry goes through the single form, none or several through the range form. A
            // step such as {INSERT, 3, 0} thus tests an empty range, which must change nothing.
            const auto itInserted = vecNew.size() == 1
                                        ? entries.insert(itPlace, vecNew.front())
                                        : entries.insert(itPlace, vecNew.cbegin(), vecNew.cend());
            liModel.insert(modelAt(step.uiIndex), vecNew.begin(), vecNew.end());
            // The answer must be the place of the first new entry, or the given place for an empty
            // range. begin() is read again after the insertion, so the check holds even if the
            // entries moved.
            EXPECT_EQ(itInserted - entries.begin(), static_cast<std::ptrdiff_t>(step.uiIndex));
            return;
        }
        case ERASE: {
            const auto itFirst = at(step.uiIndex);
            // As with INSERT, a count of 0 takes the range form with two equal iterators, which
            // must erase nothing.
            const auto itAfter =
                step.uiCount == 1
                    ? entries.erase(itFirst)
                    : entries.erase(itFirst, itFirst + static_cast<std::ptrdiff_t>(step.uiCount));
            const auto itModelFirst = modelAt(step.uiIndex);
            liModel.erase(itModelFirst,
                          std::next(itModelFirst, static_cast<std::ptrdiff_t>(step.uiCount)));
            // The entry behind the erased ones slides to their index, so the expected distance is
            // uiIndex itself. If the last entries were erased, this is the same as end().
            EXPECT_EQ(itAfter - entries.begin(), static_cast<std::ptrdiff_t>(step.uiIndex));
            return;
        }
        case CLEAR:
            entries.clear();
            liModel.clear();
            return;
        // The model has no counterpart, because trimming must not change the entries. The
        // comparison after the step shows whether it did.
        case TRIM:
            entries.trimSpare();
            return;
    }
}

// A failed ASSERT_EQ leaves only this function, not the calling test. It still keeps the later
// lines from asking for the front and back of entries that may not be there.
void expectSame(const cBranchEntries& entries, const std::list<cQelElement*>& liModel) {
    ASSERT_EQ(entries.size(), liModel.size());
    EXPECT_EQ(entries.empty(), liModel.empty());
    EXPECT_EQ(std::vector<cQelElement*>(entries.begin(), entries.end()),
              std::vector<cQelElement*>(liModel.begin(), liModel.end()));
    // front() and back() are undefined on an empty std::list, so they are compared only when there
    // are entries.
    if (liModel.empty()) return;
    EXPECT_EQ(entries.front(), liModel.front());
    EXPECT_EQ(entries.back(), liModel.back());
}

TEST(cBranchEntriesTest, sequencesGiveWhatAListGives) {
    // Sizes of the third sequence as an example: 6, 5, 4, then 5, 4, 8, 7, 8 and 5 at the end. In
    // the one with ranges, {ERASE, 2, 9} runs on 15 entries and so reaches across the middle.
    // Recount the sizes when a step is changed.
    const std::vector<tSequence> sequences = {
        {"built at the back, taken from the front one by one",
         {{PUSH_BACK, 0, 9},
          {ERASE, 0, 1},
          {ERASE, 0, 1},
          {ERASE, 0, 1},
          {ERASE, 0, 1},
          {ERASE, 0, 1},
          {ERASE, 0, 1},
          {ERASE, 0, 1},
          {ERASE, 0, 1},
          {ERASE, 0, 1}}},
        {"built at the front, taken from the back",
         {{PUSH_FRONT, 0, 20}, {POP_BACK, 0, 7}, {PUSH_FRONT, 0, 3}, {POP_BACK, 0, 16}}},
        {"the front takes what it gave up",
         {{PUSH_BACK, 0, 6},
          {ERASE, 0, 1},
          {ERASE, 0, 1},
          {PUSH_FRONT, 0, 1},
          {ERASE, 0, 1},
          {PUSH_FRONT, 0, 4},
          {ERASE, 1, 1},
          {INSERT, 1, 1},
          {ERASE, 0, 3}}},
        {"erased and inserted in either half",
         {{PUSH_BACK, 0, 10},
          {ERASE, 2, 1},
          {ERASE, 7, 1},
          {INSERT, 1, 1},
          {INSERT, 8, 1},
          {ERASE, 4, 1},
          {INSERT, 5, 1},
          {ERASE, 0, 1},
          {ERASE, 8, 1}}},
        {"ranges in either half and across the middle",
         {{PUSH_BACK, 0, 12},
          {ERASE, 1, 3},
          {ERASE, 5, 3},
          {INSERT, 1, 5},
          {INSERT, 7, 4},
          {ERASE, 2, 9},
          {INSERT, 0, 6},
          {ERASE, 0, 0},
          {INSERT, 3, 0}}},
        {"a range at the front larger than the room there",
         {{PUSH_BACK, 0, 4}, {ERASE, 0, 1}, {INSERT, 0, 7}, {INSERT, 1, 9}, {ERASE, 0, 15}}},
        {"null entries",
         {{INSERT_NULL, 0, 1},
          {PUSH_BACK, 0, 3},
          {INSERT_NULL, 2, 2},
          {PUSH_FRONT, 0, 1},
          {INSERT_NULL, 0, 1},
          {ERASE, 1, 1},
          {ERASE, 0, 1},
          {INSERT_NULL, 5, 1},
          {POP_BACK, 0, 2}}},
        {"emptied at the front, then filled again",
         {{PUSH_BACK, 0, 5},
          {ERASE, 0, 4},
          {ERASE, 0, 1},
          {PUSH_FRONT, 0, 2},
          {PUSH_BACK, 0, 2},
          {ERASE, 1, 2}}},
        {"cleared and trimmed",
         {{PUSH_BACK, 0, 40},
          {ERASE, 0, 15},
          {TRIM, 0, 1},
          {ERASE, 20, 5},
          {TRIM, 0, 1},
          {PUSH_FRONT, 0, 3},
          {CLEAR, 0, 1},
          {PUSH_BACK, 0, 2},
          {TRIM, 0, 1},
          {PUSH_FRONT, 0, 1}}},
    };
    for (const tSequence& sequence : sequences) {
        SCOPED_TRACE(sequence.szName);
        cBranchEntries entries;
        std::list<cQelElement*> liModel;
        std::size_t uiNext = 0;
        for (std::size_t uiStep = 0; uiStep < sequence.vecSteps.size(); ++uiStep) {
            // The comparison runs after every step, and both traces together name the sequence and
            // the first step, counted from 0, where the two containers differ.
            SCOPED_TRACE("step " + std::to_string(uiStep));
            apply(sequence.vecSteps[uiStep], entries, liModel, uiNext);
            expectSame(entries, liModel);
        }
    }
}

TEST(cBranchEntriesTest, anEntryTakenFromEitherEndLeavesTheOthersInPlace) {
    cBranchEntries entries;
    entries.reserve(100);
    for (std::size_t i = 0; i < 100; ++i) entries.push_back(element(i));
    // This is the address of the slot that holds entry 50, not the entry itself. Comparing it
    // later shows whether the slot moved, which comparing values would not.
    cQelElement* const* pMiddle = &entries.begin()[50];
    for (std::size_t i = 0; i < 20; ++i) {
        entries.erase(entries.begin());
        entries.pop_back();
        // Each round takes one entry before the middle, so its index falls by one: 49 after the
        // first round, 30 after the twentieth, with 60 entries left. ASSERT stops here if the slot
        // moved, before pMiddle is read through.
        ASSERT_EQ(&entries.begin()[50 - (i + 1)], pMiddle) << i;
        EXPECT_EQ(*pMiddle, element(50));
    }
    // One near the front moves the entries before it, not those behind.
    entries.erase(entries.begin() + 5);
    // This was the 21st entry taken from before the middle, which now has index 29.
    EXPECT_EQ(&entries.begin()[50 - 21], pMiddle);
    // The room it gave up at the front takes a new first entry in place.
    entries.push_front(element(200));
    // The new first entry raises the index to 30 again while the address stays the same.
    EXPECT_EQ(&entries.begin()[50 - 20], pMiddle);
    EXPECT_EQ(entries.front(), element(200));
}

TEST(cBranchEntriesTest, trimmingGivesTheSpareRoomBack) {
    struct tCase {
        std::size_t uiEntries, uiErasedAtFront, uiErasedAtBack;
    };
    // The cases cover spare room left by growth alone, at the front, at the back and at both ends.
    // The last one erases everything, so trimming has to work on an empty container too.
    for (const tCase& testCase : std::vector<tCase>{
             {1000, 0, 0}, {1000, 300, 0}, {1000, 0, 600}, {1000, 200, 200}, {3, 3, 0}}) {
        SCOPED_TRACE(testCase.uiEntries);
        cBranchEntries entries;
        for (std::size_t i = 0; i < testCase.uiEntries; ++i) entries.push_back(element(i));
        for (std::size_t i = 0; i < testCase.uiErasedAtFront; ++i) entries.erase(entries.begin());
        for (std::size_t i = 0; i < testCase.uiErasedAtBack; ++i) entries.pop_back();
        const std::vector<cQelElement*> vecBefore(entries.begin(), entries.end());
        entries.trimSpare();
        EXPECT_EQ(std::vector<cQelElement*>(entries.begin(), entries.end()), vecBefore);
        // The bound is an eighth of the size, rounded down: 700 entries may keep 87 spare places,
        // 400 may keep 50. With no entries the bound is 0, so the capacity must be 0 as well.
        EXPECT_LE(entries.capacity() - entries.size(), entries.size() / 8);
    }
}

}  // namespace
}  // namespace qel
