#pragma once
#include <memory>

namespace qk::invoicing {
class TDM_DFE;
}

namespace qk::shell {

// The implementations of every interface through which a lower folder calls
// up, set in their ports for the wiring's lifetime and unset after it.
class ProgramWiring {
public:
    explicit ProgramWiring(invoicing::TDM_DFE& dfe);
    ~ProgramWiring();
    ProgramWiring(const ProgramWiring&) = delete;
    ProgramWiring& operator=(const ProgramWiring&) = delete;

private:
    struct Parts;
    std::unique_ptr<Parts> parts_;
};

}  // namespace qk::shell
