/*
 * Checks registry lookups with and without an installed implementation. With none, the sessions
 * handed out still exist, and the failure comes as a RegistryError when one is used. With a CNPJ
 * factory installed, each call to NewCnpjLookup gets its own object from it. The factory outlives
 * the call that sets it, so the second test removes it again.
 */
#include <gtest/gtest.h>

#include "platform/registry/RegistryLookup.h"

using namespace qk::taxregistry;

namespace {

struct FixedCnpj final : CnpjLookup {
    std::string CaptchaPng() override { return "png"; }
    bool Consultar(const std::string& cnpj, const std::string& captcha, CnpjData& out) override {
        // Echoes both arguments, so a result such as "11222333000181/AB12" proves that this
        // implementation answered and got its inputs unchanged.
        out.RazaoSocial = cnpj + "/" + captcha;
        return true;
    }
};

TEST(RegistryLookup, WithoutAnImplementationEveryLookupSaysItIsNotAvailable) {
    const char* msg = "Consulta ao cadastro da Receita Federal não disponível nesta instalação.";
    auto cnpj = NewCnpjLookup();
    auto cpf = NewCpfLookup();
    CnpjData d;
    CpfData p;
    for (auto call : std::vector<std::function<void()>>{
             [&] { cnpj->CaptchaPng(); },
             [&] { cnpj->Consultar("11222333000181", "X", d); },
             [&] { cpf->CaptchaPng(); },
             [&] { cpf->Consultar("11144477735", qk::DateTime::FromDate(1990, 1, 1), "X", p); },
         }) {
        try {
            call();
            ADD_FAILURE() << "no failure";
        } catch (const RegistryError& e) {
            EXPECT_STREQ(e.what(), msg);
        }
    }
}

TEST(RegistryLookup, AnInstalledImplementationServesEachNewSessionUntilRemoved) {
    SetCnpjLookupFactory([] { return std::make_unique<FixedCnpj>(); });
    auto a = NewCnpjLookup();
    auto b = NewCnpjLookup();
    EXPECT_NE(a.get(), b.get());
    CnpjData d;
    EXPECT_TRUE(a->Consultar("11222333000181", "AB12", d));
    EXPECT_EQ(d.RazaoSocial, "11222333000181/AB12");
    // An empty function takes the factory out, and the next session throws again.
    SetCnpjLookupFactory({});
    EXPECT_THROW(NewCnpjLookup()->CaptchaPng(), RegistryError);
}

}  // namespace
