#pragma once

namespace Quillmont::Core {

// What the system says about network reachability, without sending anything: whether some network
// interface other than loopback is up and has an address. On Android and Linux alike this is
// getifaddrs; it does not prove that the internet answers (a captive portal passes).
class NetworkReachability {
public:
    static bool IsReachable();
};

}  // namespace Quillmont::Core
