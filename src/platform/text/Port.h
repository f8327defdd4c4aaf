#pragma once
#include <algorithm>
#include <stdexcept>
#include <string>
#include <vector>

namespace qk {

// The slot of an interface through which a lower folder calls up into the
// program (the fiscal services, the stock screens, the browser...). The
// folder that needs it declares the interface and one Port for it; the
// program's wiring sets every port once at start. Every port is listed, so
// that a test of the wiring sees one left unset by its name.
class PortBase {
public:
    explicit PortBase(const char* name) : name_(name) { All().push_back(this); }
    PortBase(const PortBase&) = delete;
    PortBase& operator=(const PortBase&) = delete;

    const char* Name() const { return name_; }
    virtual bool IsSet() const = 0;

    // Every port of the program, in no particular order.
    static std::vector<const PortBase*>& All() {
        static std::vector<const PortBase*> ports;
        return ports;
    }

protected:
    ~PortBase() {
        auto& all = All();
        all.erase(std::remove(all.begin(), all.end(), this), all.end());
    }
    [[noreturn]] void RaiseUnset() const {
        throw std::runtime_error(std::string("A interface ") + name_ +
                                 " não foi configurada: o programa não a ligou ao iniciar.");
    }

private:
    const char* name_;
};

template <class Interface>
class Port final : public PortBase {
public:
    using PortBase::PortBase;

    bool IsSet() const override { return impl_ != nullptr; }
    Interface* Get() const { return impl_; }
    // The interface; raises, naming it, while it is not set.
    Interface& operator*() const {
        if (!impl_) RaiseUnset();
        return *impl_;
    }
    Interface* operator->() const { return &**this; }

    // The caller keeps the implementation alive while it is set; nullptr unsets.
    void Set(Interface* impl) { impl_ = impl; }

private:
    Interface* impl_ = nullptr;
};

// Sets a port for its own lifetime and puts back what was there.
template <class Interface>
class ScopedPort {
public:
    ScopedPort(Port<Interface>& port, Interface* impl) : port_(port), previous_(port.Get()) { port_.Set(impl); }
    ~ScopedPort() { port_.Set(previous_); }
    ScopedPort(const ScopedPort&) = delete;
    ScopedPort& operator=(const ScopedPort&) = delete;

private:
    Port<Interface>& port_;
    Interface* previous_;
};

}  // namespace qk
