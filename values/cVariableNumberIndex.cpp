#include "values/cVariableNumberIndex.h"

#include <cstddef>
#include <unordered_map>

#include "values/cQelVariable.h"

namespace qel {

namespace {

// The table of one list, with what it was built from.
struct tTable {
    unsigned int uiOpen = 0;
    bool bBuilt = false;
    const std::list<cQelVariable*>* pList = nullptr;
    std::size_t uiSize = 0;
    const cQelVariable* pFront = nullptr;
    const cQelVariable* pBack = nullptr;
    std::unordered_map<long long, cQelVariable*> mapFirstOfNumber;

    bool isFor(const std::list<cQelVariable*>& liVariables) const {
        return bBuilt && pList == &liVariables && uiSize == liVariables.size() &&
               (uiSize == 0 || (pFront == liVariables.front() && pBack == liVariables.back()));
    }
    void build(const std::list<cQelVariable*>& liVariables) {
        mapFirstOfNumber.clear();
        for (cQelVariable* pVariable : liVariables) {
            // emplace keeps the entry of the first variable with the number.
            if (pVariable != nullptr)
                mapFirstOfNumber.emplace(pVariable->getIntegerValue(), pVariable);
        }
        pList = &liVariables;
        uiSize = liVariables.size();
        pFront = uiSize == 0 ? nullptr : liVariables.front();
        pBack = uiSize == 0 ? nullptr : liVariables.back();
        bBuilt = true;
    }
    void forget() {
        bBuilt = false;
        pList = nullptr;
        mapFirstOfNumber.clear();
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
    if (!table.isFor(liVariables)) table.build(liVariables);
    auto itFound = table.mapFirstOfNumber.find(lNumber);
    return itFound != table.mapFirstOfNumber.end() ? itFound->second : nullptr;
}

void cVariableNumberIndex::numbersChanged() {
    table.bBuilt = false;
}

}  // namespace qel
