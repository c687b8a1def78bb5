// The reader status convention: 0 success, 2 something skipped or defaulted,
// -1 nothing to read or a bad stream, -2 wrong or truncated data.
#ifndef QEL_VALUES_QELSTATUS_H
#define QEL_VALUES_QELSTATUS_H

namespace qel {

// Merges a nested reader's result into the caller's status: a negative result
// replaces it, a positive one only while the status is still 0.
inline void mergeStatus(int& status, int result) {
    if (result < 0 || (result > 0 && status == 0)) status = result;
}

}  // namespace qel

#endif
