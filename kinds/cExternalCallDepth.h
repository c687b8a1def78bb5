// The count of external calls active on this thread: every evaluation and
// time query of an external object or external subobject element counts one
// while it runs. An object that calls itself, directly, through other
// objects or back through a caller's subobject, would otherwise recurse
// without end; past the bound a call is refused.
#ifndef QEL_KINDS_CEXTERNALCALLDEPTH_H
#define QEL_KINDS_CEXTERNALCALLDEPTH_H

namespace qel {

class cExternalCallDepth {
public:
    // Enters one call for the lifetime of the object.
    cExternalCallDepth();
    ~cExternalCallDepth();
    cExternalCallDepth(const cExternalCallDepth&) = delete;
    cExternalCallDepth& operator=(const cExternalCallDepth&) = delete;

    // False when this call lies past the bound.
    bool isAllowed() const;
    static unsigned int getActiveCalls();
    // What a call past the bound costs: all there is, the maximum when one
    // is given.
    static unsigned long long getRefusedTime(unsigned long long ulMaxTime);
    // The own cost added to that of the part called (saturated), kept
    // within the maximum when one is given.
    static unsigned long long addOwnTime(unsigned long long ulCalledTime,
                                         unsigned long long ulOwnTime,
                                         unsigned long long ulMaxTime);

    // Real objects nest calls a few levels deep; every level costs the
    // evaluation stack frames of a whole object.
    static constexpr unsigned int uiMaxActiveCalls = 64;
};

}  // namespace qel

#endif
