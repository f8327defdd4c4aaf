#pragma once
// Certificates made for the tests: a test certification authority and leaf
// certificates shaped as the Brazilian ones are (company name and CNPJ in the
// common name, ICP-Brasil other names in the subject alternative name), with
// their PFX files made by the openssl command.

#include <filesystem>
#include <functional>
#include <string>

#include "support/LocalHttpServer.h"

namespace qk::test {

struct CommandResult {
    int status = -1;
    std::string output;  // stdout and stderr together
};
CommandResult RunCommand(const std::string& command);
// The text quoted for the shell.
std::string Shell(const std::string& text);
// What the action raised, or "(nothing raised)".
std::string MessageOf(const std::function<void()>& action);

struct CertificateSpec {
    std::string commonName = "EMPRESA TESTE LTDA:11222333000181";
    std::string otherNameCnpj;    // 2.16.76.1.3.3, as an OCTET STRING
    std::string otherNamePerson;  // 2.16.76.1.3.1 (birth date, CPF, ...)
    long serial = 0x1A2B3C4D;
    long notBeforeDays = -1;
    long notAfterDays = 365;
};

struct TestCertificate {
    std::filesystem::path keyPem;
    std::filesystem::path certPem;
    std::filesystem::path certDer;
    std::string der;  // the certificate's DER bytes
};

// The CA (subject "CN=AC TESTE RFB v5, O=ICP-Brasil, C=BR") and the one RSA
// key every leaf shares, made once per run.
const std::filesystem::path& TestCaPem();
TestCertificate MakeCertificate(const std::filesystem::path& folder, const std::string& name,
                                const CertificateSpec& spec = {});
// A TLS server identity issued by the test CA for 127.0.0.1 and "localhost",
// or for `hostName` alone when given.
TlsIdentity MakeServerIdentity(const std::filesystem::path& folder, const std::string& hostName = {});
// A PFX of the certificate and its key; `legacy` for the older RC2/3DES form.
std::filesystem::path MakePfx(const TestCertificate& certificate, const std::string& password, bool legacy);

}  // namespace qk::test
