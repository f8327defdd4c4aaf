#pragma once
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>

#include "platform/text/DateTime.h"

// The federal CNPJ and CPF registry look-ups, each guarded by a captcha. The
// program talks to them through these interfaces only; the installation
// provides the implementation (there is none built in, so every look-up
// reports that the service is not available).
namespace qk::taxregistry {

// A look-up that cannot be made here, or that the service refused.
class RegistryError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

struct CnpjData {
    std::string RazaoSocial;
    std::string Fantasia;
    std::string CEP;
    std::string Endereco;
    std::string Numero;
    std::string Complemento;
    std::string Bairro;
    std::string Cidade;
    std::string UF;
};

struct CpfData {
    std::string Nome;
    std::string Situacao;
};

// One session with the CNPJ registry: a captcha picture, then the query with
// the typed captcha. False when the registry has no such company.
class CnpjLookup {
public:
    virtual ~CnpjLookup() = default;
    virtual std::string CaptchaPng() = 0;
    virtual bool Consultar(const std::string& cnpj, const std::string& captcha, CnpjData& out) = 0;
};

// The same for the CPF registry, which also asks the birth date.
class CpfLookup {
public:
    virtual ~CpfLookup() = default;
    virtual std::string CaptchaPng() = 0;
    virtual bool Consultar(const std::string& cpf, const qk::DateTime& birthDate, const std::string& captcha,
                           CpfData& out) = 0;
};

using CnpjLookupFactory = std::function<std::unique_ptr<CnpjLookup>()>;
using CpfLookupFactory = std::function<std::unique_ptr<CpfLookup>()>;

// The implementations in force (an empty factory restores the one that
// reports the service as not available).
void SetCnpjLookupFactory(CnpjLookupFactory factory);
void SetCpfLookupFactory(CpfLookupFactory factory);
std::unique_ptr<CnpjLookup> NewCnpjLookup();
std::unique_ptr<CpfLookup> NewCpfLookup();

}  // namespace qk::taxregistry
