#pragma once
#include <memory>

namespace sluice {

/// Shared flag that says whether an object still exists. Scene objects and components own one;
/// Ref<T> watches it, so a reference to something destroyed reads as empty instead of dangling.
struct LifeToken {
    bool alive = true;
};

/// Base of everything a Ref can point at.
class Lifetime {
public:
    Lifetime() : token_(std::make_shared<LifeToken>()) {}
    Lifetime(const Lifetime&) = delete;
    Lifetime& operator=(const Lifetime&) = delete;
    virtual ~Lifetime() { token_->alive = false; }
    const std::shared_ptr<LifeToken>& lifeToken() const { return token_; }

private:
    std::shared_ptr<LifeToken> token_;
};

/// A non-owning reference that becomes empty when its target is destroyed (removed at the end
/// of the frame in which it was destroyed).
template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* p) { reset(p); }
    template <class U>
        requires std::is_convertible_v<U*, T*>
    Ref(const Ref<U>& o) : ptr_(o.ptr_), token_(o.token_) {}

    void reset(T* p = nullptr) {
        ptr_ = p;
        token_ = p ? static_cast<const Lifetime*>(p)->lifeToken() : nullptr;
    }
    T* get() const { return token_ && token_->alive ? ptr_ : nullptr; }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    explicit operator bool() const { return get() != nullptr; }
    bool operator==(const Ref& o) const { return get() == o.get(); }
    bool operator==(const T* p) const { return get() == p; }

private:
    template <class U>
    friend class Ref;
    T* ptr_ = nullptr;
    std::shared_ptr<LifeToken> token_;
};

}  // namespace sluice
