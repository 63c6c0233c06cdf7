/*
 * Scans the system's interface list for a usable network and answers true wherever that list
 * cannot be had, so that only a definite no prevents a request.
 */
#include "core/NetworkReachability.h"

#if defined(__linux__) || defined(__ANDROID__) || defined(__APPLE__)
#include <ifaddrs.h>
#include <net/if.h>
#include <sys/socket.h>
#define POPFOLD_HAS_IFADDRS 1
#endif

namespace Quillmont::Core {

bool NetworkReachability::IsReachable() {
#ifdef POPFOLD_HAS_IFADDRS
    ifaddrs* list = nullptr;
    // Unknown: let the real request decide.
    if (getifaddrs(&list) != 0) return true;
    bool reachable = false;
    for (const ifaddrs* entry = list; entry && !reachable; entry = entry->ifa_next) {
        // An interface without an address has a null pointer here, which must not be read for its
        // family.
        if (!entry->ifa_addr) continue;
        const int family = entry->ifa_addr->sa_family;
        const unsigned flags = entry->ifa_flags;
        reachable = (family == AF_INET || family == AF_INET6) && (flags & IFF_UP) && (flags & IFF_RUNNING) &&
                    !(flags & IFF_LOOPBACK);
    }
    // The loop ends through its condition, not a return, so the list is freed whatever was found.
    freeifaddrs(list);
    return reachable;
#else
    // No system flag here: the request decides.
    return true;
#endif
}

}  // namespace Quillmont::Core
