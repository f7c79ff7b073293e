#pragma once

#include <cstddef>
#include <utility>

namespace engine {

// Intrusive reference count. Objects start with a count of zero and are
// owned by the RefPtr handles that point at them; a parent node holds its
// children through RefPtr.
class Ref {
public:
    Ref() = default;
    Ref(const Ref&) = delete;
    Ref& operator=(const Ref&) = delete;
    virtual ~Ref() = default;

    void retain() { ++refCount_; }
    void release() {
        if (--refCount_ == 0) {
            delete this;
        }
    }
    int referenceCount() const { return refCount_; }

private:
    int refCount_ = 0;
};

template <typename T> class RefPtr {
public:
    RefPtr() = default;
    RefPtr(std::nullptr_t) {}
    RefPtr(T* p) : p_(p) { acquire(); }
    RefPtr(const RefPtr& o) : p_(o.p_) { acquire(); }
    RefPtr(RefPtr&& o) noexcept : p_(std::exchange(o.p_, nullptr)) {}
    template <typename U> RefPtr(const RefPtr<U>& o) : p_(o.get()) { acquire(); }
    ~RefPtr() { drop(); }

    RefPtr& operator=(RefPtr o) noexcept {
        std::swap(p_, o.p_);
        return *this;
    }

    T* get() const { return p_; }
    T* operator->() const { return p_; }
    T& operator*() const { return *p_; }
    explicit operator bool() const { return p_ != nullptr; }
    operator T*() const { return p_; }
    void reset() { RefPtr().swap(*this); }
    void swap(RefPtr& o) noexcept { std::swap(p_, o.p_); }

private:
    void acquire() {
        if (p_) {
            p_->retain();
        }
    }
    void drop() {
        if (p_) {
            p_->release();
        }
    }
    T* p_ = nullptr;
};

template <typename T, typename... Args> RefPtr<T> makeRef(Args&&... args) {
    return RefPtr<T>(new T(std::forward<Args>(args)...));
}

} // namespace engine
