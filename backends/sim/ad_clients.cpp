/*
 * Offers a rating page only when isWebUrl accepts its address, checked again before opening.
 */
#include "backends/sim/ad_clients.h"

#include "host/browser.h"

namespace plat {

bool DesktopRating::isAvailable() const {
    return isWebUrl(pageUrl_);
}

bool DesktopRating::openRatingPage() {
    if (!isAvailable()) return false;
    return browser_.open(pageUrl_);
}

}  // namespace plat
