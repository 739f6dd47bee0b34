#pragma once
// Life-cycle notices from the host (front, background, keys, invoke) and the few things the
// game asks of the host in return (architecture, keep the screen awake, quit).
#include <cstddef>
#include <functional>
#include <string>
#include <vector>

#include "engine/shared.h"

namespace plat {

// Handlers named by key. A key already present keeps its first handler. Delivery works on a
// copy of the list, so a handler may remove any handler (itself included) and one added
// while a notice is being delivered waits for the next notice.
template <class... Args>
class HandlerSet {
  public:
    using Fn = std::function<void(Args...)>;

    // False when the key is already taken or fn is empty.
    bool add(const std::string& key, Fn fn) {
        if (!fn || find(key) != entries_.end()) return false;
        entries_.push_back(Shared<Entry>::make(Entry{key, std::move(fn), true}));
        return true;
    }
    bool remove(const std::string& key) {
        auto it = find(key);
        if (it == entries_.end()) return false;
        (*it)->live = false;
        entries_.erase(it);
        return true;
    }
    bool contains(const std::string& key) const { return find(key) != entries_.end(); }
    size_t size() const { return entries_.size(); }

    void emit(const Args&... args) {
        // The copy also keeps each std::function alive while it runs, even if it removes itself.
        const auto snapshot = entries_;
        for (const auto& e : snapshot)
            if (e->live) e->fn(args...);
    }

  private:
    struct Entry {
        std::string key;
        Fn fn;
        bool live;
    };
    using List = std::vector<Shared<Entry>>;
    typename List::iterator find(const std::string& key) {
        for (auto it = entries_.begin(); it != entries_.end(); ++it)
            if ((*it)->key == key) return it;
        return entries_.end();
    }
    typename List::const_iterator find(const std::string& key) const {
        for (auto it = entries_.begin(); it != entries_.end(); ++it)
            if ((*it)->key == key) return it;
        return entries_.end();
    }
    List entries_;
};

enum class Notice { Activate, Deactivate, Key, Invoke };

// Processor architecture this binary was built for: "x86_64", "x86", "ARM", "wasm" or
// "unknown".
std::string builtArchitecture();

// Holds the subscriptions and delivers notices. On its own it is a working headless host:
// keepAwake and quit are remembered, nothing else happens.
class LifecycleHub {
  public:
    // Key handlers get the key name ("Back", "Escape", "A"), invoke handlers the argument;
    // activate and deactivate handlers get "".
    using Handler = std::function<void(const std::string&)>;

    virtual ~LifecycleHub() = default;

    bool subscribe(Notice n, const std::string& key, Handler fn);
    bool subscribe(Notice n, const std::string& key, std::function<void()> fn);
    bool unsubscribe(Notice n, const std::string& key);
    bool subscribed(Notice n, const std::string& key) const;

    void emitActivate();
    void emitDeactivate();
    void emitKey(const std::string& name);
    void emitInvoke(const std::string& arg);

    virtual std::string architecture() const { return builtArchitecture(); }
    virtual void keepAwake(bool on) { keepAwake_ = on; }
    bool keepingAwake() const { return keepAwake_; }
    virtual void quit() { quitRequested_ = true; }
    bool quitRequested() const { return quitRequested_; }

  private:
    HandlerSet<std::string>& set(Notice n);
    const HandlerSet<std::string>& set(Notice n) const;

    HandlerSet<std::string> activate_, deactivate_, key_, invoke_;
    bool keepAwake_ = false;
    bool quitRequested_ = false;
};

}  // namespace plat
