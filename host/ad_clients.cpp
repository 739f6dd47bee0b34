/*
 * Hands each advertising event to the matching handler slot of the current listener, with its
 * reason, zone or flags as arguments. Every emit method goes through one helper, which runs a copy
 * of the slot and skips an empty one, so a listener may leave slots unfilled.
 */
#include "host/ad_clients.h"

namespace plat {

namespace {
// Copy first: the handler may replace the listener it lives in.
template <class Fn, class... Args>
void call(const Fn& slot, const Args&... args) {
    if (Fn f = slot) f(args...);
}
}  // namespace

void AdClient::emitReceived() {
    call(listener_.onReceived);
}
void AdClient::emitFailed(const std::string& reason) {
    call(listener_.onFailed, reason);
}
void AdClient::emitDismissed() {
    call(listener_.onDismissed);
}
void AdClient::emitLeftApplication() {
    call(listener_.onLeftApplication);
}
void AdClient::emitPresent() {
    call(listener_.onPresent);
}

void VideoAdClient::emitStarted(const std::string& zone) {
    call(listener_.onStarted, zone);
}
void VideoAdClient::emitFinished(const std::string& zone, bool shown) {
    call(listener_.onFinished, zone, shown);
}
void VideoAdClient::emitAvailabilityChange(bool available, const std::string& zone) {
    call(listener_.onAvailabilityChange, available, zone);
}

}  // namespace plat
