/*
 * Sorts life-cycle notices into four handler sets, one for each Notice value. Subscribing,
 * unsubscribing and asking go through set() to find the right one, while each emit method delivers
 * straight to its own. The architecture name is settled when the program is compiled.
 */
#include "host/lifecycle.h"

namespace plat {

std::string builtArchitecture() {
#if defined(__x86_64__) || defined(_M_X64)
    return "x86_64";
#elif defined(__i386__) || defined(_M_IX86)
    return "x86";
#elif defined(__aarch64__) || defined(__arm__) || defined(_M_ARM64) || defined(_M_ARM)
    return "ARM";
#elif defined(__wasm__)
    return "wasm";
#else
    return "unknown";
#endif
}

HandlerSet<std::string>& LifecycleHub::set(Notice n) {
    switch (n) {
        case Notice::Activate:
            return activate_;
        case Notice::Deactivate:
            return deactivate_;
        case Notice::Key:
            return key_;
        case Notice::Invoke:
            // Invoke leaves the switch and shares the final return, so a value outside the enum
            // also lands on invoke_.
            break;
    }
    return invoke_;
}

const HandlerSet<std::string>& LifecycleHub::set(Notice n) const {
    return const_cast<LifecycleHub*>(this)->set(n);
}

bool LifecycleHub::subscribe(Notice n, const std::string& key, Handler fn) {
    return set(n).add(key, std::move(fn));
}

bool LifecycleHub::subscribe(Notice n, const std::string& key, std::function<void()> fn) {
    // Checked before wrapping: the lambda around an empty function would itself count as
    // non-empty, get past add() and throw when the notice is delivered.
    if (!fn) return false;
    return set(n).add(key, [f = std::move(fn)](const std::string&) { f(); });
}

bool LifecycleHub::unsubscribe(Notice n, const std::string& key) {
    return set(n).remove(key);
}

bool LifecycleHub::subscribed(Notice n, const std::string& key) const {
    return set(n).contains(key);
}

void LifecycleHub::emitActivate() {
    activate_.emit(std::string());
}
void LifecycleHub::emitDeactivate() {
    deactivate_.emit(std::string());
}
void LifecycleHub::emitKey(const std::string& name) {
    key_.emit(name);
}
void LifecycleHub::emitInvoke(const std::string& arg) {
    invoke_.emit(arg);
}

}  // namespace plat
