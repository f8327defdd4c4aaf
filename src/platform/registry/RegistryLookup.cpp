/*
 * Hands out CNPJ and CPF look-up objects, built by a factory when one is installed and otherwise
 * by fallbacks whose calls throw RegistryError.
 */
#include "platform/registry/RegistryLookup.h"

namespace qk::taxregistry {

namespace {

const char* const kUnavailable = "Consulta ao cadastro da Receita Federal não disponível nesta instalação.";

class UnavailableCnpj final : public CnpjLookup {
public:
    std::string CaptchaPng() override { throw RegistryError(kUnavailable); }
    bool Consultar(const std::string&, const std::string&, CnpjData&) override { throw RegistryError(kUnavailable); }
};

class UnavailableCpf final : public CpfLookup {
public:
    std::string CaptchaPng() override { throw RegistryError(kUnavailable); }
    bool Consultar(const std::string&, const qk::DateTime&, const std::string&, CpfData&) override {
        throw RegistryError(kUnavailable);
    }
};

// A function-local static is built on first use, so a setter that runs during static
// initialisation elsewhere still finds it constructed.
CnpjLookupFactory& CnpjFactory() {
    static CnpjLookupFactory f;
    return f;
}
CpfLookupFactory& CpfFactory() {
    static CpfLookupFactory f;
    return f;
}

}  // namespace

void SetCnpjLookupFactory(CnpjLookupFactory factory) { CnpjFactory() = std::move(factory); }
void SetCpfLookupFactory(CpfLookupFactory factory) { CpfFactory() = std::move(factory); }

std::unique_ptr<CnpjLookup> NewCnpjLookup() {
    // The factory is tested on each call, so installing one changes the next look-up and not the
    // objects already handed out. Calling an empty std::function would throw.
    if (CnpjFactory()) return CnpjFactory()();
    return std::make_unique<UnavailableCnpj>();
}

std::unique_ptr<CpfLookup> NewCpfLookup() {
    if (CpfFactory()) return CpfFactory()();
    return std::make_unique<UnavailableCpf>();
}

}  // namespace qk::taxregistry
