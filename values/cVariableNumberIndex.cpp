#include "values/cVariableNumberIndex.h"

#include <cstddef>
#include <iterator>
#include <unordered_map>
#include <vector>

#include "values/cQelVariable.h"

namespace qel {

namespace {

using tList = std::list<cQelVariable*>;

// The listed variables of one number in list order: the first, and the
// later ones from the last back to the second, so that a change at either
// end of the list changes them at their ends too.
struct tOccurrences {
    cQelVariable* pFirst = nullptr;
    std::vector<cQelVariable*> vecLaterFromLast;
};

// The table of one list: the entries it held at the last look-up, less
// those erased since, with their first and last entry.
struct tTable {
    unsigned int uiOpen = 0;
    bool bBuilt = false;
    const tList* pList = nullptr;
    std::size_t uiSize = 0;
    const cQelVariable* pFront = nullptr;
    const cQelVariable* pBack = nullptr;
    std::unordered_map<long long, tOccurrences> mapByNumber;

    void addFront(cQelVariable* pVariable) {
        if (pVariable == nullptr) return;
        tOccurrences& occurrences = mapByNumber[pVariable->getIntegerValue()];
        if (occurrences.pFirst != nullptr) {
            occurrences.vecLaterFromLast.push_back(occurrences.pFirst);
        }
        occurrences.pFirst = pVariable;
    }
    void addBack(cQelVariable* pVariable) {
        if (pVariable == nullptr) return;
        tOccurrences& occurrences = mapByNumber[pVariable->getIntegerValue()];
        if (occurrences.pFirst == nullptr) {
            occurrences.pFirst = pVariable;
        } else {
            occurrences.vecLaterFromLast.insert(occurrences.vecLaterFromLast.begin(), pVariable);
        }
    }
    // False when the variable is not the first (or last) of its number.
    bool takeFront(const cQelVariable* pVariable) {
        if (pVariable == nullptr) return true;
        const auto itFound = mapByNumber.find(pVariable->getIntegerValue());
        if (itFound == mapByNumber.end() || itFound->second.pFirst != pVariable) return false;
        tOccurrences& occurrences = itFound->second;
        if (occurrences.vecLaterFromLast.empty()) {
            mapByNumber.erase(itFound);
        } else {
            occurrences.pFirst = occurrences.vecLaterFromLast.back();
            occurrences.vecLaterFromLast.pop_back();
        }
        return true;
    }
    bool takeBack(const cQelVariable* pVariable) {
        if (pVariable == nullptr) return true;
        const auto itFound = mapByNumber.find(pVariable->getIntegerValue());
        if (itFound == mapByNumber.end()) return false;
        tOccurrences& occurrences = itFound->second;
        if (occurrences.vecLaterFromLast.empty()) {
            if (occurrences.pFirst != pVariable) return false;
            mapByNumber.erase(itFound);
        } else {
            if (occurrences.vecLaterFromLast.front() != pVariable) return false;
            occurrences.vecLaterFromLast.erase(occurrences.vecLaterFromLast.begin());
        }
        return true;
    }

    void noteEnds(const tList& liVariables) {
        uiSize = liVariables.size();
        pFront = (uiSize == 0) ? nullptr : liVariables.front();
        pBack = (uiSize == 0) ? nullptr : liVariables.back();
    }
    void build(const tList& liVariables) {
        mapByNumber.clear();
        for (auto itVariable = liVariables.rbegin(); itVariable != liVariables.rend();
             ++itVariable) {
            addFront(*itVariable);
        }
        pList = &liVariables;
        noteEnds(liVariables);
        bBuilt = true;
    }
    // Takes in what was added at the ends since the last look-up; the list
    // is built anew when it is another or its held entries cannot be found.
    void follow(const tList& liVariables) {
        const std::size_t uiListed = liVariables.size();
        if (!bBuilt || pList != &liVariables || uiListed < uiSize || uiSize == 0 ||
            pFront == nullptr || pBack == nullptr) {
            build(liVariables);
            return;
        }
        if (uiListed == uiSize && liVariables.front() == pFront && liVariables.back() == pBack) {
            return;
        }
        const std::size_t uiAdded = uiListed - uiSize;
        auto itHeldFront = liVariables.begin();
        std::size_t uiAddedFront = 0;
        for (; *itHeldFront != pFront; ++itHeldFront, ++uiAddedFront) {
            if (uiAddedFront == uiAdded) return build(liVariables);
        }
        auto itHeldBack = liVariables.rbegin();
        std::size_t uiAddedBack = 0;
        for (; *itHeldBack != pBack; ++itHeldBack, ++uiAddedBack) {
            if (uiAddedFront + uiAddedBack == uiAdded) return build(liVariables);
        }
        if (uiAddedFront + uiAddedBack != uiAdded) return build(liVariables);
        for (auto itAdded = itHeldFront; itAdded != liVariables.begin();) addFront(*--itAdded);
        for (auto itAdded = itHeldBack.base(); itAdded != liVariables.end(); ++itAdded) {
            addBack(*itAdded);
        }
        noteEnds(liVariables);
    }
    // The held entries among [itFrom, itTo) at the front (or the back) leave
    // the table; false when they do not stand as the table holds them.
    bool takeFrontRange(tList::iterator itFrom, tList::iterator itTo, const tList& liVariables) {
        bool bHeld = false;
        for (auto itEntry = itFrom; itEntry != itTo; ++itEntry) {
            bHeld = bHeld || *itEntry == pFront;
            if (!bHeld) continue;
            if (uiSize == 0 || !takeFront(*itEntry)) return false;
            --uiSize;
        }
        if (!bHeld || uiSize == 0) return true;
        if (itTo == liVariables.end()) return false;
        pFront = *itTo;
        return true;
    }
    bool takeBackRange(tList::iterator itFrom, tList::iterator itTo, const tList& liVariables) {
        bool bHeld = false;
        for (auto itEntry = itTo; itEntry != itFrom;) {
            --itEntry;
            bHeld = bHeld || *itEntry == pBack;
            if (!bHeld) continue;
            if (uiSize == 0 || !takeBack(*itEntry)) return false;
            --uiSize;
        }
        if (!bHeld || uiSize == 0) return true;
        if (itFrom == liVariables.begin()) return false;
        pBack = *std::prev(itFrom);
        return true;
    }
    void forget() {
        bBuilt = false;
        pList = nullptr;
        mapByNumber.clear();
    }
};

// Reads of different objects may run in different threads.
thread_local tTable table;

}  // namespace

cVariableNumberIndex::cVariableNumberIndex() {
    ++table.uiOpen;
}

cVariableNumberIndex::~cVariableNumberIndex() {
    if (--table.uiOpen == 0) table.forget();
}

cQelVariable* cVariableNumberIndex::find(const std::list<cQelVariable*>& liVariables,
                                         long long lNumber) {
    if (table.uiOpen == 0) {
        for (cQelVariable* pVariable : liVariables) {
            if (pVariable != nullptr && pVariable->getIntegerValue() == lNumber) return pVariable;
        }
        return nullptr;
    }
    table.follow(liVariables);
    auto itFound = table.mapByNumber.find(lNumber);
    return itFound != table.mapByNumber.end() ? itFound->second.pFirst : nullptr;
}

void cVariableNumberIndex::erase(std::list<cQelVariable*>& liVariables,
                                 std::list<cQelVariable*>::iterator itFrom,
                                 std::list<cQelVariable*>::iterator itTo) {
    if (itFrom == itTo) return;
    if (table.bBuilt && table.pList == &liVariables) {
        const bool bFollowed =
            (itFrom == liVariables.begin()) ? table.takeFrontRange(itFrom, itTo, liVariables)
            : (itTo == liVariables.end())   ? table.takeBackRange(itFrom, itTo, liVariables)
                                            : false;
        if (!bFollowed) table.bBuilt = false;
    }
    liVariables.erase(itFrom, itTo);
}

void cVariableNumberIndex::numbersChanged() {
    table.bBuilt = false;
}

}  // namespace qel
