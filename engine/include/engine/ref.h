#pragma once

// Memory model: intrusive reference counting.
//
// A new object starts with one reference, owned by whoever called `new`.
// `create` functions hand that reference to the release pool (autorelease),
// which drops it at the end of the current frame (SceneDirector::stepFrame)
// or at ReleasePool::drain(). Whatever keeps an object holds a reference of
// its own: a parent node, a RetainVector, a RetainMap, a RefPtr, or an
// explicit retain()/release() pair.

#include <cstddef>
#include <map>
#include <new>
#include <utility>
#include <vector>

namespace engine {

class RefCounted {
public:
    RefCounted(const RefCounted&) = delete;
    RefCounted& operator=(const RefCounted&) = delete;

    /// Adds one reference.
    void retain() { ++refCount_; }
    /// Drops one reference; deletes the object when none is left.
    void release();
    /// Hands one reference to the release pool (dropped at the next drain).
    /// Returns this.
    RefCounted* autorelease();
    /// References held now (the pool's pending ones included).
    unsigned refCount() const { return refCount_; }

    /// Objects constructed and not yet destroyed, process-wide (leak tests).
    static long liveCount();

protected:
    RefCounted();
    virtual ~RefCounted();

private:
    unsigned refCount_ = 1;
};

/// The autorelease pool, drained by the director at the end of every frame.
/// Objects autoreleased during a drain (by destructors) go in the same drain.
class ReleasePool {
public:
    static void add(RefCounted* object);
    /// Drops every pending reference (once per autorelease call).
    static void drain();
    static std::size_t pendingCount();
};

/// Factory helper: `new (std::nothrow) T()`, then `init(args...)`. Returns the
/// object autoreleased, or null after deleting a half-built one.
///   static Foo* create(int x) { return makeAutoreleased<Foo>(x); }
/// T needs an accessible default constructor.
template <class T, class... Args>
T* makeAutoreleased(Args&&... args) {
    T* object = new (std::nothrow) T();
    if (object && object->init(std::forward<Args>(args)...)) {
        object->autorelease();
        return object;
    }
    delete object;
    return nullptr;
}

/// Owning handle: holds one reference while it points at an object.
template <class T>
class RefPtr {
public:
    RefPtr() = default;
    RefPtr(std::nullptr_t) {}
    RefPtr(T* p) : p_(p) { if (p_) p_->retain(); }
    RefPtr(const RefPtr& o) : p_(o.p_) { if (p_) p_->retain(); }
    RefPtr(RefPtr&& o) noexcept : p_(o.p_) { o.p_ = nullptr; }
    ~RefPtr() { if (p_) p_->release(); }

    RefPtr& operator=(const RefPtr& o) { reset(o.p_); return *this; }
    RefPtr& operator=(RefPtr&& o) noexcept {
        if (this != &o) {
            T* old = p_;
            p_ = o.p_;
            o.p_ = nullptr;
            if (old) old->release();
        }
        return *this;
    }
    RefPtr& operator=(T* p) { reset(p); return *this; }

    /// Points at p (retained), dropping the previous object.
    void reset(T* p = nullptr) {
        if (p) p->retain();
        T* old = p_;
        p_ = p;
        if (old) old->release();
    }
    T* get() const { return p_; }
    T* operator->() const { return p_; }
    T& operator*() const { return *p_; }
    explicit operator bool() const { return p_ != nullptr; }

private:
    T* p_ = nullptr;
};

/// Vector of T* that retains on insertion and releases on removal, clear and
/// destruction. Nulls are not stored.
template <class T>
class RetainVector {
public:
    using const_iterator = typename std::vector<T*>::const_iterator;

    RetainVector() = default;
    RetainVector(const RetainVector& o) : v_(o.v_) { for (T* p : v_) p->retain(); }
    RetainVector(RetainVector&& o) noexcept : v_(std::move(o.v_)) { o.v_.clear(); }
    RetainVector& operator=(const RetainVector& o) {
        if (this != &o) {
            for (T* p : o.v_) p->retain();
            clear();
            v_ = o.v_;
        }
        return *this;
    }
    RetainVector& operator=(RetainVector&& o) noexcept {
        if (this != &o) {
            clear();
            v_ = std::move(o.v_);
            o.v_.clear();
        }
        return *this;
    }
    ~RetainVector() { clear(); }

    void pushBack(T* p) {
        if (!p) return;
        p->retain();
        v_.push_back(p);
    }
    void insert(std::size_t index, T* p) {
        if (!p) return;
        p->retain();
        v_.insert(v_.begin() + static_cast<std::ptrdiff_t>(index), p);
    }
    /// Removes the element at index and drops its reference.
    void erase(std::size_t index) {
        T* p = v_[index];
        v_.erase(v_.begin() + static_cast<std::ptrdiff_t>(index));
        p->release();
    }
    /// Removes the first occurrence; returns whether there was one.
    bool eraseObject(const T* p) {
        for (std::size_t i = 0; i < v_.size(); ++i) {
            if (v_[i] == p) {
                erase(i);
                return true;
            }
        }
        return false;
    }
    void clear() {
        std::vector<T*> old;
        old.swap(v_);
        for (T* p : old) p->release();
    }
    void reserve(std::size_t n) { v_.reserve(n); }

    bool contains(const T* p) const { return index(p) >= 0; }
    /// Position of p, or -1.
    long index(const T* p) const {
        for (std::size_t i = 0; i < v_.size(); ++i)
            if (v_[i] == p) return static_cast<long>(i);
        return -1;
    }
    T* at(std::size_t i) const { return v_[i]; }
    T* operator[](std::size_t i) const { return v_[i]; }
    T* front() const { return v_.front(); }
    T* back() const { return v_.back(); }
    std::size_t size() const { return v_.size(); }
    bool empty() const { return v_.empty(); }
    const_iterator begin() const { return v_.begin(); }
    const_iterator end() const { return v_.end(); }
    const std::vector<T*>& items() const { return v_; }

    /// For in-place re-ordering only (the set of elements must not change).
    std::vector<T*>& itemsForReorder() { return v_; }

private:
    std::vector<T*> v_;
};

/// Ordered map from K to T* that retains its values.
template <class K, class T>
class RetainMap {
public:
    using const_iterator = typename std::map<K, T*>::const_iterator;

    RetainMap() = default;
    RetainMap(const RetainMap& o) : m_(o.m_) { for (auto& kv : m_) kv.second->retain(); }
    RetainMap& operator=(const RetainMap& o) {
        if (this != &o) {
            for (auto& kv : o.m_) kv.second->retain();
            clear();
            m_ = o.m_;
        }
        return *this;
    }
    ~RetainMap() { clear(); }

    /// Inserts, or replaces the value under key (the old one is released).
    void insert(const K& key, T* value) {
        if (!value) return;
        value->retain();
        auto it = m_.find(key);
        if (it != m_.end()) {
            T* old = it->second;
            it->second = value;
            old->release();
        } else {
            m_.emplace(key, value);
        }
    }
    bool erase(const K& key) {
        auto it = m_.find(key);
        if (it == m_.end()) return false;
        T* old = it->second;
        m_.erase(it);
        old->release();
        return true;
    }
    void clear() {
        std::map<K, T*> old;
        old.swap(m_);
        for (auto& kv : old) kv.second->release();
    }
    /// The value under key, or null.
    T* find(const K& key) const {
        auto it = m_.find(key);
        return it == m_.end() ? nullptr : it->second;
    }
    bool contains(const K& key) const { return m_.count(key) != 0; }
    std::size_t size() const { return m_.size(); }
    bool empty() const { return m_.empty(); }
    const_iterator begin() const { return m_.begin(); }
    const_iterator end() const { return m_.end(); }

private:
    std::map<K, T*> m_;
};

}  // namespace engine
