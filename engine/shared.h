#pragma once
// A value shared by the callbacks that hold it and freed with the last of them. The game
// runs on one thread, so the count is a plain one; std::shared_ptr would also bring the C++
// library's type information for its control blocks into the page.
#include <utility>

namespace plat {

template <class T>
class Shared {
  public:
    template <class... A>
    static Shared make(A&&... a) {
        return Shared(new Box{T(std::forward<A>(a)...), 1});
    }
    Shared(const Shared& o) : b_(o.b_) {
        if (b_) ++b_->count;
    }
    Shared(Shared&& o) noexcept : b_(std::exchange(o.b_, nullptr)) {}
    Shared& operator=(Shared o) noexcept {
        std::swap(b_, o.b_);
        return *this;
    }
    ~Shared() {
        if (b_ && --b_->count == 0) delete b_;
    }

    T& operator*() const { return b_->value; }
    T* operator->() const { return &b_->value; }
    long holders() const { return b_ ? b_->count : 0; }

  private:
    struct Box {
        T value;
        long count;
    };
    explicit Shared(Box* b) : b_(b) {}
    Box* b_;
};

}  // namespace plat
