#pragma once

#include <functional>
#include <string>

// Where the publisher SDK sends its advertisement calls: this game serves them from its own ad
// glue rather than the publisher's networks. Without a delegate no advert is available.
class BriskoAdsDelegate {
public:
    virtual ~BriskoAdsDelegate() = default;

    virtual bool IsRewardedAvailable(const std::string& place) = 0;
    // Reports exactly once: true when the advert was watched to the end.
    virtual void ShowRewarded(const std::string& place, std::function<void(bool)> onClose) = 0;
    virtual void ShowInterstitial(const std::string& place) = 0;
};
