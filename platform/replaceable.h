#pragma once

// A platform service with one real implementation and room for a fake:
// tests install a fake, everything else calls current().
namespace platform {

template <class T>
class Replaceable {
public:
    virtual ~Replaceable() = default;

    static T& current() { return fake_ ? *fake_ : T::real(); }
    // nullptr puts the real service back.
    static void install(T* fake) { fake_ = fake; }

private:
    static inline T* fake_ = nullptr;
};

// Installs a fake for the lifetime of the guard.
template <class T>
class ScopedFake {
public:
    explicit ScopedFake(T& fake) { T::install(&fake); }
    ~ScopedFake() { T::install(nullptr); }
    ScopedFake(const ScopedFake&) = delete;
    ScopedFake& operator=(const ScopedFake&) = delete;
};

}  // namespace platform
