// The checks every bank layout gets, one row per bank: its expected files
// byte for byte, its remittances recounted from their bytes, its barcodes
// against the expected ones, the layouts it lacks refused, and its return
// files read into their kinds, whole or not at all. A bank adds a row here
// and its fixtures in tests/fixtures/boleto/banks/NNN/, never a test file.

#include "BoletoFixtures.h"
#include "CnabRecount.h"
#include "boleto/Boleto.h"
#include "boleto/banks/CaixaCodigos.h"
#include "boleto/banks/Banrisul.h"
#include "boleto/banks/BancoHSBC.h"
#include "boleto/banks/BancoItau.h"
#include "boleto/banks/BancoC6.h"
#include "boleto/banks/BancoPine.h"
#include "boleto/banks/BancoSofisaSantander.h"
#include "boleto/banks/CaixaEconomica.h"
#include "boleto/RemessaRows.h"
#include "boleto/print/BoletoFCFortes.h"
#include "platform/text/Encoding.h"
#include "platform/text/Format.h"
#include "platform/text/Strings.h"
#include "support/PdfTools.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <functional>
#include <set>
#include <sstream>

using namespace qk;
using namespace qk::boleto;

namespace {

// Cresol SC/RS collects as bank 237 and has no number of its own: its rows name it by this key.
constexpr int kCresolSCRS = -237;
TQkTipoCobranca TipoDoBanco(int numero) {
    return numero == kCresolSCRS ? TQkTipoCobranca::cobBancoCresolSCRS : TipoCobrancaFromBankNumber(numero);
}

struct BankCase {
    int numero;
    void (*configure)(TQkCedente&);
    const char* carteira;
    // the layouts the bank writes and reads
    bool remessa400, remessa240, retorno400, retorno240;
    // what the bank needs of a title beyond the test's fields
    void (*prepare)(TQkTitulo&) = nullptr;
    // the refusal of another bank's return, when the bank words it its own way (else the engine's)
    std::string (*outroBanco)(const std::string& arquivo, bool c240) = nullptr;
    // the words that refuse a barcode the bank's rule cannot build yet (and so its remittance), or none
    const char* semCodigoBarras = nullptr;
    // where its CNAB 400 remittance departs from the standard frame
    qk::test::Cnab400Shape forma400{};
};

// Sicredi: cooperative 0100, station 02, beneficiary code 12345; the nosso número takes the document's year.
void SicrediCedente(TQkCedente& c) {
    qk::test::FillCedente(c);
    c.SetAgencia("0100");
    c.AgenciaDigito = "02";
    c.CodigoCedente = "12345";
    c.Modalidade = "1";
}
void DocumentoDeDezembro(TQkTitulo& t) { t.DataDocumento = DateTime::FromDate(2026, 12, 1); }
// Caixa: agency 00123, beneficiary code 123456 (the account 12345 and its digit 6).
void CaixaCedente(TQkCedente& c) {
    qk::test::FillCedente(c);
    c.CodigoCedente = "123456";
}

// Banco do Brasil numbers its titles by convênio: seven digits here.
void FillCedenteBB(TQkCedente& c) {
    qk::test::FillCedente(c);
    c.Convenio = "1234567";
}

// Banco da Amazônia: a convênio of four digits gives nosso números of sixteen.
void FillCedenteAmazonia(TQkCedente& c) {
    qk::test::FillCedente(c);
    c.Convenio = "1234";
}

// Sicoob: beneficiary code 123456789, modalidade 01.
void SicoobCedente(TQkCedente& c) {
    qk::test::FillCedente(c);
    c.Modalidade = "01";
}

// Banese: branch 12, account 12345 and its digit 6.
void BaneseCedente(TQkCedente& c) {
    qk::test::FillCedente(c);
    c.SetAgencia("12");
}

// Santander: transmission code 123400001234567, beneficiary code 1234567, modalidade 101.
void SantanderCedente(TQkCedente& c) {
    qk::test::FillCedente(c);
    c.CodigoTransmissao = "123400001234567";
    c.CodigoCedente = "1234567";
    c.Modalidade = "101";
}

// Daycoval: the beneficiary's seven-digit operation goes into the free field.
void DaycovalCedente(TQkCedente& c) {
    qk::test::FillCedente(c);
    c.Operacao = "1234567";
}

// ABC Brasil: Santander's transmission code, modality 121, a seven-digit operation and a convênio.
void ABCCedente(TQkCedente& c) {
    qk::test::FillCedente(c);
    c.CodigoTransmissao = "123400001234567";
    c.Convenio = "12345678";
    c.Modalidade = "121";
    c.Operacao = "1234567";
}

// CrediSIS: modality 1, no convênio, as the boleto screens register.
void CredisisCedente(TQkCedente& c) {
    qk::test::FillCedente(c);
    c.Modalidade = "1";
}

// Cresol SC/RS: the company code is the convênio.
void CresolSCRSCedente(TQkCedente& c) {
    qk::test::FillCedente(c);
    c.Convenio = "12345";
}

// HSBC: a CSB range of 12345.
void HsbcCedente(TQkCedente& c) {
    qk::test::FillCedente(c);
    c.Convenio = "12345";
}

// BRB: modality 2, the account 012345 and its digit 6.
void BrbCedente(TQkCedente& c) {
    qk::test::FillCedente(c);
    c.Modalidade = "2";
}

const BankCase kBanks[] = {
    {389, &qk::test::FillCedente, "9", true, false, true, true},
    {748, &SicrediCedente, "1", true, true, true, true, &DocumentoDeDezembro,
     [](const std::string& f, bool c240) {
         return c240 ? "\"" + f + "\" não é um arquivo de retorno do(a) SICREDI" : f + ": não é um arquivo de retorno do Sicredi";
     }},
    {104, &CaixaCedente, "RG", true, true, true, true},
    {41, &qk::test::FillCedente, "1", true, true, true, true, nullptr,
     [](const std::string& f, bool) { return "\"" + f + "\" não é um arquivo de retorno do(a) BANRISUL"; }},
    {237, &qk::test::FillCedente, "9", true, true, true, true},
    {1, &FillCedenteBB, "17", true, true, true, true},
    {3, &FillCedenteAmazonia, "2", false, true, true, true},
    {21, &qk::test::FillCedente, "2", true, true, true, true},
    {341, &qk::test::FillCedente, "109", true, true, true, true, nullptr,
     [](const std::string& f, bool c240) {
         return f + (c240 ? ": " : " ") + "não é um arquivo de retorno do BANCO ITAU SA";
     }},
    {33, &SantanderCedente, "101", true, true, true, true, nullptr,
     [](const std::string& f, bool c240) {
         return f + (c240 ? " não é um arquivo de retorno do banco\r\nBANCO SANTANDER"
                          : " não é um arquivo de retorno do BANCO SANTANDER");
     }},
    {4, &qk::test::FillCedente, "01", true, false, true, false},
    {399, &HsbcCedente, "CSB", true, false, true, true, nullptr,
     [](const std::string& f, bool) { return f + " não é um arquivo de retorno do HSBC"; }},
    {756, &SicoobCedente, "1", true, true, true, true, nullptr,
     [](const std::string& f, bool) { return f + " não é um arquivo de retorno do SICOOB"; }},
    {kCresolSCRS, &CresolSCRSCedente, "9", true, false, true, false},
    {84, &qk::test::FillCedente, "9", true, false, true, false},
    {707, &DaycovalCedente, "121", true, false, true, false},
    {246, &ABCCedente, "101", true, true, false, true, nullptr,
     [](const std::string& f, bool) { return f + " não é um arquivo de retorno do banco\r\nBanco ABC Brasil"; }},
    {97, &CredisisCedente, "17", true, true, true, true, nullptr,
     [](const std::string& f, bool) { return f + " não é um arquivo de retorno do CrediSIS"; }},
    {745, &qk::test::FillCedente, "1", false, true, false, false},
    {643, &DaycovalCedente, "112", true, false, true, false, nullptr,
     [](const std::string& f, bool) { return f + " não é um arquivo de retorno do Banco Pine"; }},
    {25, &qk::test::FillCedente, "9", true, false, true, false},
    {633, &qk::test::FillCedente, "9", true, false, true, false, nullptr,
     [](const std::string& f, bool) { return f + " não é um arquivo de retorno do RENDIMENTO"; }},
    {77, &qk::test::FillCedente, "112", true, false, true, false, nullptr,
     [](const std::string& f, bool) { return f + " não é um arquivo de retorno do INTER"; }},
    {218, &qk::test::FillCedente, "1", true, false, true, false, nullptr,
     [](const std::string& f, bool) { return f + " não é um arquivo de retorno do Banco Bs2"; }},
    // C6: its free field has 24 digits, so no boleto of it is printed or sent yet
    {336, &qk::test::FillCedente, "9", true, false, true, false, nullptr, nullptr, "25 dígitos"},
    {637, &SantanderCedente, "101", true, false, true, false, nullptr,
     [](const std::string& f, bool) { return f + " não é um arquivo de retorno do Banco Sofisa"; }},
    {91, &qk::test::FillCedente, "9", true, true, true, true},
    {422, &qk::test::FillCedente, "1", true, true, true, true, nullptr,
     [](const std::string& f, bool) { return f + " não é um arquivo de retorno do Banco Safra"; }},
    {85, &qk::test::FillCedente, "1", true, true, true, true, nullptr,
     [](const std::string& f, bool) { return f + " não é um arquivo de retorno do Banco Cecred"; }},
    {99, &qk::test::FillCedente, "9", true, false, true, true, nullptr,
     [](const std::string& f, bool) { return f + " não é um arquivo de retorno do Uniprime"; }},
    {47, &BaneseCedente, "1", true, true, true, true},
    // Cresol: the Cresol SC/RS CNAB 400 files under 133, segments P and Q of its own
    {133, &CresolSCRSCedente, "9", true, true, true, true, nullptr,
     [](const std::string& f, bool c240) { return f + (c240 ? "" : ":") + " não é um arquivo de retorno do Cresol"; }},
    // Unicred ES: its own CNAB 400 return, the engine's CNAB 240 one
    {136, &qk::test::FillCedente, "9", true, true, true, true, nullptr,
     [](const std::string& f, bool c240) {
         return f + (c240 ? ": " : " ") + "não é um arquivo de retorno do UNICRED DO BRASIL";
     }},
    // BRB: a header of 39 bytes and details without sequence numbers
    {70, &BrbCedente, "1", true, false, true, false, nullptr,
     [](const std::string& f, bool) { return f + " não é um arquivo de retorno do BRB"; }, nullptr,
     {39, "DCB001075", false}},
    {274, &qk::test::FillCedente, "9", true, true, true, true},
};

std::string Slurp(const std::filesystem::path& p) {
    std::ifstream f(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>()};
}

// The lines of a fixture that are not comments.
std::vector<std::string> Lines(const std::filesystem::path& p) {
    std::ifstream f(p);
    std::vector<std::string> out;
    for (std::string l; std::getline(f, l);)
        if (!l.empty() && l[0] != '#') out.push_back(l);
    return out;
}

// A fixture's records with some of them changed, written as a file of its own.
std::filesystem::path RetornoAlterado(const std::filesystem::path& fixture, const std::filesystem::path& saida,
                                      const std::function<void(std::vector<std::string>&)>& change) {
    auto recs = qk::test::CnabRecords(fixture);
    if (recs.size() == 1) recs = Split(recs[0], '\n'); // a fixture of LF line ends
    while (!recs.empty() && recs.back().empty()) recs.pop_back();
    change(recs);
    std::ofstream(saida, std::ios::binary) << Join(recs, "\r\n") << "\r\n";
    return saida;
}

const BankCase& BankOf(int numero) {
    return *std::find_if(std::begin(kBanks), std::end(kBanks), [&](const BankCase& k) { return k.numero == numero; });
}

// A boleto of the bank with its test beneficiary.
void SetUpBank(TQkBoleto& b, int numero) {
    b.Banco().SetTipoCobranca(TipoDoBanco(numero));
    BankOf(numero).configure(b.Cedente());
    b.FixarRelogio(DateTime::FromDateTime(2026, 12, 10, 9, 8, 7));
}

TQkLayoutRemessa LayoutDoArquivo(const std::string& arquivo) {
    return arquivo == "retorno240.ret" ? TQkLayoutRemessa::c240 : TQkLayoutRemessa::c400;
}

std::filesystem::path BankDir(int numero) {
    if (numero == kCresolSCRS) return qk::test::SourceDir() / "tests/fixtures/boleto/banks/237-cresol-sc-rs";
    const std::string n = std::to_string(numero);
    return qk::test::SourceDir() / "tests/fixtures/boleto/banks" / (std::string(3 - n.size(), '0') + n);
}

// The refusal of a CNAB 240 file by a bank that has none: the newer layouts word it their own way.
std::string Cnab240Recusado(int numero) {
    return numero == 77 || numero == 218 || numero == 637 ? "Não permitido para o layout deste banco."
                                                          : "CNAB 240 não implementado para esse Banco!";
}

class BankLayout : public ::testing::TestWithParam<BankCase> {
protected:
    void SetUp() override {
        b.Banco().SetTipoCobranca(TipoDoBanco(GetParam().numero));
        GetParam().configure(b.Cedente());
        b.FixarRelogio(DateTime::FromDateTime(2026, 12, 10, 9, 8, 7));
    }
    TQkTitulo& Add(int i) {
        TQkTitulo& t = b.AddNewTitulo();
        t.SetCarteira(GetParam().carteira);
        t.SetNossoNumero(std::to_string(100 + i));
        t.SetVencimento(DateTime::FromDate(2026, 12, 15).AddDays(i * 37));
        t.SetValorDocumento(Money::FromRaw(12345000 * (i + 1)));
        t.NumeroDocumento = "NF-" + std::to_string(i);
        t.Sacado.NomeSacado = "AÇOUGUE São José";
        t.Sacado.Pessoa = TQkPessoa::pJuridica;
        t.Sacado.CNPJCPF = "11222333000181";
        if (GetParam().prepare) GetParam().prepare(t);
        return t;
    }
    std::filesystem::path Dir() const { return BankDir(GetParam().numero); }
    std::filesystem::path Remittance(const qk::test::TempDir& dir, TQkLayoutRemessa layout) {
        b.LayoutRemessa = layout;
        b.DirArqRemessa = dir.path();
        b.NomeArqRemessa = layout == TQkLayoutRemessa::c240 ? "remessa240.rem" : "remessa400.rem";
        return b.GerarRemessa(7);
    }
    TQkBoleto b;
};

TEST_P(BankLayout, RemittancesAreTheExpectedFilesOrRefused) {
    for (int i = 0; i < 3; ++i) Add(i);
    for (const auto layout : {TQkLayoutRemessa::c400, TQkLayoutRemessa::c240}) {
        const bool c240 = layout == TQkLayoutRemessa::c240;
        const bool has = c240 ? GetParam().remessa240 : GetParam().remessa400;
        qk::test::TempDir dir;
        if (!has) {
            try {
                Remittance(dir, layout);
                ADD_FAILURE() << "CNAB " << (c240 ? 240 : 400);
            } catch (const std::runtime_error& e) {
                EXPECT_EQ(e.what(), c240                    ? Cnab240Recusado(GetParam().numero)
                                    : GetParam().remessa240 ? "CNAB 400 não implementado."
                                                            : "CNAB 400 não implementado para esse Banco!");
            }
            EXPECT_TRUE(std::filesystem::is_empty(dir.path()));
            continue;
        }
        if (GetParam().semCodigoBarras) {
            try {
                Remittance(dir, layout);
                ADD_FAILURE() << "a remittance without barcodes";
            } catch (const std::runtime_error& e) {
                EXPECT_NE(std::string(e.what()).find(GetParam().semCodigoBarras), std::string::npos) << e.what();
                EXPECT_NE(std::string(e.what()).find("NF-0"), std::string::npos) << e.what();
            }
            EXPECT_TRUE(std::filesystem::is_empty(dir.path()));
            continue;
        }
        const auto path = Remittance(dir, layout);
        EXPECT_EQ(c240 ? qk::test::Cnab240Recount(path) : qk::test::Cnab400Recount(path, GetParam().forma400),
                  std::vector<std::string>{});
        const auto expected = Dir() / (c240 ? "remessa240.rem" : "remessa400.rem");
        const auto got = qk::test::CnabRecords(path), want = qk::test::CnabRecords(expected);
        ASSERT_EQ(got.size(), want.size());
        for (size_t r = 0; r < got.size(); ++r)
            for (size_t p = 0; p < want[r].size(); ++p)
                if (got[r][p] != want[r][p]) {
                    ADD_FAILURE() << "record " << r + 1 << " differs from position " << p + 1 << ": "
                                  << got[r].substr(p, 20) << " / " << want[r].substr(p, 20);
                    break;
                }
        EXPECT_EQ(Slurp(path), Slurp(expected));
    }
    // a payer's document with letters would be another one without them: refused, never cut
    for (const auto layout : {TQkLayoutRemessa::c400, TQkLayoutRemessa::c240}) {
        const bool c240 = layout == TQkLayoutRemessa::c240;
        if (!(c240 ? GetParam().remessa240 : GetParam().remessa400) || GetParam().semCodigoBarras) continue;
        b.ListadeBoletos().clear();
        Add(0).Sacado.CNPJCPF = "12.ABC.345/01DE-35";
        qk::test::TempDir dir;
        try {
            Remittance(dir, layout);
            ADD_FAILURE() << "CNAB " << (c240 ? 240 : 400);
        } catch (const std::runtime_error& e) {
            EXPECT_NE(std::string(e.what()).find("NF-0"), std::string::npos) << e.what();
            EXPECT_NE(std::string(e.what()).find("12.ABC.345/01DE-35"), std::string::npos) << e.what();
        }
        EXPECT_TRUE(std::filesystem::is_empty(dir.path()));
    }
}

TEST_P(BankLayout, BarcodesAreTheExpectedOnesAndTheirLinesCheck) {
    if (GetParam().semCodigoBarras) {
        EXPECT_THROW(b.Banco().Layout().MontarCodigoBarras(Add(0)), std::runtime_error);
        return;
    }
    const auto expected = Lines(Dir() / "barcodes.txt");
    ASSERT_FALSE(expected.empty());
    for (size_t i = 0; i < expected.size(); ++i) {
        TQkTitulo& t = Add(static_cast<int>(i));
        const std::string bar = b.Banco().Layout().MontarCodigoBarras(t);
        EXPECT_EQ(bar, expected[i]) << "title " << i;
        ASSERT_EQ(bar.size(), 44u);
        EXPECT_EQ(bar.substr(4, 1), std::to_string(qk::test::Mod11Barcode(bar.substr(0, 4) + bar.substr(5))));
        const std::string line = b.Banco().Layout().LinhaDigitavel({bar, &t});
        ASSERT_EQ(line.size(), 54u);
        const std::string digits = OnlyDigits(line);
        EXPECT_EQ(digits.substr(9, 1), std::to_string(qk::test::Mod10(digits.substr(0, 9))));
        EXPECT_EQ(digits.substr(20, 1), std::to_string(qk::test::Mod10(digits.substr(10, 10))));
        EXPECT_EQ(digits.substr(31, 1), std::to_string(qk::test::Mod10(digits.substr(21, 10))));
    }
    // the factors begin at 07/10/1997: an earlier due date has none
    TQkTitulo& antigo = Add(0);
    antigo.SetVencimento(DateTime::FromDate(1975, 1, 1));
    try {
        b.Banco().Layout().MontarCodigoBarras(antigo);
        ADD_FAILURE() << "a barcode due 01/01/1975";
    } catch (const std::runtime_error& e) {
        EXPECT_NE(std::string(e.what()).find("01/01/1975"), std::string::npos) << e.what();
    }
}

TEST_P(BankLayout, ReturnsReadIntoTheirKindsWholeOrNotAtAll) {
    for (const auto& [file, has] : {std::pair{"retorno.ret", GetParam().retorno400},
                                    std::pair{"retorno240.ret", GetParam().retorno240}}) {
        const auto path = Dir() / file;
        if (!has && std::string(file) == "retorno240.ret") {
            qk::test::TempDir dir;
            const std::string linha(240, '0');
            std::ofstream(dir / "r240.ret", std::ios::binary) << linha << "\r\n" << linha << "\r\n";
            try {
                b.LerRetorno(dir / "r240.ret");
                ADD_FAILURE() << file;
            } catch (const std::runtime_error& e) {
                EXPECT_EQ(e.what(), Cnab240Recusado(GetParam().numero));
            }
        }
        if (!has) {
            if (std::filesystem::exists(path)) {
                try {
                    b.LerRetorno(path);
                    ADD_FAILURE() << file;
                } catch (const std::runtime_error& e) {
                    EXPECT_NE(std::string(e.what()).find("não implementado"), std::string::npos) << e.what();
                }
            }
            continue;
        }
        b.LayoutRemessa = std::string(file) == "retorno240.ret" ? TQkLayoutRemessa::c240 : TQkLayoutRemessa::c400;
        b.LerRetorno(path);
        std::vector<std::string> first;
        for (const auto& t : b.ListadeBoletos())
            first.push_back(t->NumeroDocumento + "|" + t->SeuNumero + "|" + t->NossoNumero() + "|" +
                            t->OcorrenciaOriginal.Descricao + "|" + FormatDecimal(t->ValorDocumento(), 2));
        b.LerRetorno(path);
        std::vector<std::string> second;
        for (const auto& t : b.ListadeBoletos())
            second.push_back(t->NumeroDocumento + "|" + t->SeuNumero + "|" + t->NossoNumero() + "|" +
                             t->OcorrenciaOriginal.Descricao + "|" + FormatDecimal(t->ValorDocumento(), 2));
        EXPECT_EQ(first, second) << file;

        // a line cut short is refused by its number, and nothing changes
        auto recs = qk::test::CnabRecords(path);
        if (recs.size() == 1) recs = Split(recs[0], '\n');
        while (!recs.empty() && recs.back().empty()) recs.pop_back();
        recs[2].resize(recs[2].size() / 2);
        qk::test::TempDir dir;
        std::ofstream(dir / "curto.ret", std::ios::binary) << Join(recs, "\r\n") << "\r\n";
        const std::string nome = b.Cedente().Nome;
        try {
            b.LerRetorno(dir / "curto.ret");
            ADD_FAILURE() << file;
        } catch (const std::runtime_error& e) {
            EXPECT_EQ(std::string(e.what()).rfind("Linha 3 ", 0), 0u) << e.what();
        }
        ASSERT_EQ(b.ListadeBoletos().size(), first.size());
        EXPECT_EQ(b.Cedente().Nome, nome);

        // another bank's file
        recs = qk::test::CnabRecords(path);
        if (recs.size() == 1) recs = Split(recs[0], '\n');
        while (!recs.empty() && recs.back().empty()) recs.pop_back();
        const int at = std::string(file) == "retorno240.ret" ? 0 : 76;
        recs[0].replace(at, 3, GetParam().numero == 1 ? "237" : "001");
        std::ofstream(dir / "outro.ret", std::ios::binary) << Join(recs, "\r\n") << "\r\n";
        try {
            b.LerRetorno(dir / "outro.ret");
            ADD_FAILURE() << file;
        } catch (const std::runtime_error& e) {
            const bool c240 = std::string(file) == "retorno240.ret";
            EXPECT_EQ(std::string(e.what()), GetParam().outroBanco
                                                 ? GetParam().outroBanco("outro.ret", c240)
                                                 : "outro.ret: não é um arquivo de retorno do " + b.Banco().Nome());
        }

        // a CNAB 240 detail is a record "3": a batch trailer with a "T" where a segment's letter stands is no title
        if (std::string(file) == "retorno240.ret") {
            recs = qk::test::CnabRecords(path);
            const auto lote = std::find_if(recs.begin(), recs.end(), [](const std::string& r) { return r[7] == '5'; });
            ASSERT_NE(lote, recs.end());
            (*lote)[13] = 'T';
            std::ofstream(dir / "lote.ret", std::ios::binary) << Join(recs, "\r\n") << "\r\n";
            b.LerRetorno(dir / "lote.ret");
            EXPECT_EQ(b.ListadeBoletos().size(), first.size());
        }
    }
    b.LayoutRemessa = TQkLayoutRemessa::c400;
    if (!GetParam().retorno400) return;
    // each returned detail reads its expected kind; a fixture of one kind could not catch a wrong table
    const auto expected = Lines(Dir() / "kinds.txt");
    std::set<std::string> distinct;
    for (const auto& e : expected) distinct.insert(e.substr(e.find(' ') + 1));
    EXPECT_GE(distinct.size(), 2u);
    b.LerRetorno(Dir() / "retorno.ret");
    ASSERT_EQ(b.ListadeBoletos().size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        const TQkTitulo& t = *b.ListadeBoletos()[i];
        EXPECT_EQ(Trim(t.NumeroDocumento), expected[i].substr(0, expected[i].find(' ')));
        EXPECT_EQ(t.OcorrenciaOriginal.Descricao, expected[i].substr(expected[i].find(' ') + 1));
        EXPECT_EQ(t.OcorrenciaOriginal.Descricao.rfind("Remessa", 0), std::string::npos) << "a return read as a remittance";
    }
}

TEST_P(BankLayout, APrintedBoletoReadsAsItsBarcode) {
    if (GetParam().semCodigoBarras) GTEST_SKIP() << "the bank's barcode is refused";
    qk::test::TempDir dir;
    TQkBoletoFCFortes printer;
    b.SetQkBoletoFC(&printer);
    printer.PastaAplicacao = dir.path();
    printer.MostrarProgresso = false;
    TQkTitulo& t = Add(0);
    printer.SetNomeArquivo((dir / "boleto").string());
    b.GerarPDF();
    const std::string code = b.Banco().Layout().MontarCodigoBarras(t);
    EXPECT_EQ(qk::test::PdfBarcodes(dir / "boleto.pdf", 1, 200), std::vector<std::string>{"I2/5:" + code});
    const std::string text = qk::test::PdfText(dir / "boleto.pdf");
    EXPECT_NE(text.find(b.Banco().Layout().LinhaDigitavel({code, &t})), std::string::npos);
    EXPECT_NE(text.find(b.Banco().Layout().TextoNossoNumero(t)), std::string::npos);
    b.SetQkBoletoFC(nullptr);
}

INSTANTIATE_TEST_SUITE_P(Banks, BankLayout, ::testing::ValuesIn(kBanks),
                         [](const auto& info) {
                             return info.param.numero == kCresolSCRS ? std::string("CresolSCRS")
                                                                     : "Bank" + std::to_string(info.param.numero);
                         });

// A field of several codes is cut at its bytes, each code converted after: an
// accented byte in the first code neither moves the later ones nor is cut in half.
TEST(BankReturns, CodesSideBySideAreCutAtTheirBytes) {
    struct Caso {
        int numero;
        const char* arquivo;
        size_t linha; // from 0
        size_t pos;   // of the field of codes
    };
    const Caso casos[] = {
        {237, "retorno.ret", 1, 319},    {237, "retorno240.ret", 2, 214}, {341, "retorno240.ret", 2, 214},
        {748, "retorno.ret", 1, 319},    {748, "retorno240.ret", 2, 214}, {399, "retorno.ret", 1, 319},
        {399, "retorno240.ret", 2, 214}, {41, "retorno240.ret", 2, 214},  {85, "retorno240.ret", 2, 214},
        {97, "retorno240.ret", 2, 214},  {246, "retorno240.ret", 2, 214}, {133, "retorno240.ret", 2, 214},
        {756, "retorno240.ret", 2, 214}, {21, "retorno.ret", 1, 319},     {99, "retorno240.ret", 2, 214},
        {47, "retorno.ret", 1, 378},
    };
    for (const Caso& c : casos) {
        TQkBoleto b;
        SetUpBank(b, c.numero);
        b.LayoutRemessa = LayoutDoArquivo(c.arquivo);
        qk::test::TempDir dir;
        const auto path = RetornoAlterado(BankDir(c.numero) / c.arquivo, dir / "codigos.ret",
                                          [&](auto& r) {
                                              ASSERT_LT(c.linha, r.size()) << c.numero;
                                              r[c.linha].replace(c.pos - 1, 6, "\xC9" "A0203");
                                          });
        std::vector<std::string> lidos;
        try {
            b.LerRetorno(path);
            for (const auto& t : b.ListadeBoletos())
                for (const auto& m : t->CodigosMotivo) {
                    EXPECT_TRUE(IsValidUtf8(m)) << c.numero << " " << c.arquivo;
                    lidos.push_back(m);
                }
            const auto at = std::find(lidos.begin(), lidos.end(), "02");
            EXPECT_TRUE(at != lidos.end() && at + 1 != lidos.end() && at[1] == "03") << c.numero << " " << c.arquivo
                                                                                   << ": " << Join(lidos, ",");
        } catch (const std::runtime_error& e) {
            EXPECT_TRUE(IsValidUtf8(e.what())) << c.numero;
            EXPECT_NE(std::string(e.what()).find("ÉA"), std::string::npos) << c.numero << " " << c.arquivo << ": "
                                                                           << e.what();
        }
    }
}

// A return whose reason field is blank: blanks are no reason, never a refusal.
TEST(BankReturns, ABlankReasonIsNoReason) {
    struct Caso {
        int numero;
        const char* arquivo;
        size_t linha; // from 0
        size_t pos, size;
    };
    const Caso casos[] = {
        {97, "retorno.ret", 1, 81, 2},     // the convênio banks' six-character reader
        {756, "retorno240.ret", 6, 29, 2}, // segment W
        {47, "retorno240.ret", 6, 29, 2},
        {104, "retorno240.ret", 5, 29, 2},
    };
    for (const Caso& c : casos) {
        TQkBoleto b;
        SetUpBank(b, c.numero);
        b.LayoutRemessa = LayoutDoArquivo(c.arquivo);
        b.LerRetorno(BankDir(c.numero) / c.arquivo);
        const size_t titulos = b.ListadeBoletos().size();
        qk::test::TempDir dir;
        const auto path = RetornoAlterado(BankDir(c.numero) / c.arquivo, dir / "branco.ret", [&](auto& r) {
            ASSERT_NE(r[c.linha].substr(c.pos - 1, c.size), std::string(c.size, ' ')) << c.numero;
            r[c.linha].replace(c.pos - 1, c.size, std::string(c.size, ' '));
        });
        EXPECT_NO_THROW(b.LerRetorno(path)) << c.numero;
        EXPECT_EQ(b.ListadeBoletos().size(), titulos) << c.numero;
        for (const auto& t : b.ListadeBoletos())
            for (const auto& m : t->CodigosMotivo) EXPECT_FALSE(Trim(m).empty()) << c.numero;
    }
}

// Banco da Amazônia's nosso número follows the convênio's length: a file zero-fills
// it to eleven, and gives the convênio zero-filled to six.
TEST(BankReturns, AmazoniaReadsItsReturnWhateverTheConvenioAndKeepsItsLength) {
    const auto file = BankDir(3) / "retorno.ret";
    for (const char* convenio : {"1234", "12345", "123456"}) {
        TQkBoleto b;
        SetUpBank(b, 3);
        b.Cedente().Convenio = convenio;
        ASSERT_NO_THROW(b.LerRetorno(file)) << convenio;
        ASSERT_FALSE(b.ListadeBoletos().empty());
        EXPECT_EQ(std::stoll(b.ListadeBoletos()[0]->NossoNumero()), 100) << convenio;
    }
    TQkBoleto b;
    SetUpBank(b, 3);
    b.LeCedenteRetorno = true;
    for (int vez = 0; vez < 2; ++vez) {
        ASSERT_NO_THROW(b.LerRetorno(file)) << vez;
        EXPECT_EQ(b.Cedente().Convenio, "1234");
        EXPECT_EQ(b.ListadeBoletos()[0]->NossoNumero().size(), 16u);
    }
}

// Banco do Brasil takes a seven-digit convênio from the file as the beneficiary's code: digits only.
TEST(BankReturns, BancoDoBrasilRefusesAConvenioOfTheFileThatIsNotANumber) {
    TQkBoleto b;
    SetUpBank(b, 1);
    b.LeCedenteRetorno = true;
    qk::test::TempDir dir;
    for (const std::string convenio : {"~234567", "12345\xC9" "7"}) {
        const auto path = RetornoAlterado(BankDir(1) / "retorno.ret", dir / "convenio.ret",
                                          [&](auto& r) { r[0].replace(149, 7, convenio); });
        try {
            b.LerRetorno(path);
            ADD_FAILURE() << convenio;
        } catch (const std::runtime_error& e) {
            EXPECT_EQ(std::string(e.what()).rfind("Linha 1 ", 0), 0u) << e.what();
        }
        EXPECT_EQ(b.Cedente().Convenio, "1234567");
    }
    EXPECT_NO_THROW(b.LerRetorno(BankDir(1) / "retorno.ret"));
    EXPECT_EQ(b.Cedente().Convenio, "1234567");
}

// A file whose beneficiary cannot be taken (LeCedenteRetorno) is refused naming the file and its lines.
TEST(BankReturns, AnUnreadableBeneficiaryIsRefusedNamingTheFile) {
    struct Caso {
        int numero;
        const char* arquivo;
        size_t linha, pos;
    };
    const Caso casos[] = {{237, "retorno.ret", 1, 4}, {237, "retorno240.ret", 0, 19}};
    for (const Caso& c : casos) {
        TQkBoleto b;
        SetUpBank(b, c.numero);
        b.LeCedenteRetorno = true;
        b.LayoutRemessa = LayoutDoArquivo(c.arquivo);
        qk::test::TempDir dir;
        const auto path = RetornoAlterado(BankDir(c.numero) / c.arquivo, dir / "cnpj.ret",
                                          [&](auto& r) { r[c.linha].replace(c.pos - 1, 14, "11222333000182"); });
        const std::string nome = b.Cedente().Nome;
        try {
            b.LerRetorno(path);
            ADD_FAILURE() << c.arquivo;
        } catch (const std::runtime_error& e) {
            EXPECT_EQ(std::string(e.what()).rfind("cnpj.ret: o beneficiário das linhas 1 e 2 do arquivo de retorno é inválido: ", 0),
                      0u) << e.what();
        }
        EXPECT_EQ(b.Cedente().Nome, nome);
    }
}

// A bank's returned codes as its two layouts read them: the text, and the code
// the kind maps back to (where two codes share a kind, the layout's own wins).
struct CodeCase {
    int numero;
    TQkLayoutRemessa layout;
    int code;
    const char* text;
    const char* back;
};

constexpr auto c400 = TQkLayoutRemessa::c400;
constexpr auto c240 = TQkLayoutRemessa::c240;

const CodeCase kCodes[] = {
    {237, c400, 2, "02-Entrada Confirmada", "02"},
    {237, c400, 15, "15-Liquidação em Cartório", "15"},
    {237, c240, 15, "15-Franco de Pagamento", "15"},
    {237, c400, 24, "24-Entrada Rejeitada por CEP Irregular", "24"},
    {237, c240, 24, "24-Retirada de Cartório e Manutenção em Carteira", "24"},
    {237, c400, 25, "25-Confirmação Recebimento Instrução de Protesto Falimentar", "25"},
    {237, c240, 25, "25-Protestado e Baixado", "25"},
    {237, c400, 20, "20-Confirmação Recebimento Instrução Sustação de Protesto", "20"},
    {237, c240, 20, "46-Instrução para Cancelar Protesto Confirmada", "46"},
    {237, c240, 48, "48-Confirmação de Instrução de Transferência de Carteira/Modalidade de Cobrança", "48"},
    {237, c400, 74, "74-Confirmação Pedido de Exclusão de Negatativação", "74"},
    {1, c400, 2, "02-Confirmação de Entrada de Título", "02"},
    {1, c240, 2, "02 – Entrada confirmada", "02"},
    {1, c400, 97, "24-Sustar Protesto", "24"},
    {1, c400, 7, "07-Liquidação por Conta", "07"},
    {1, c400, 8, "08-Liquidação por Saldo", "08"},
    {1, c400, 3, "03-Comando recusado", "03"},
    {1, c240, 3, "03 – Entrada Rejeitada", "03"},
    {1, c400, 85, "85 – Inclusão de Negativação", "85"},
    {1, c400, 99, "Retorno Outras Ocorrencias (código 99)", ""},
    {1, c240, 6, "06 – Liquidação", "06"},
    {1, c240, 17, "17 – Liquidação Após Baixa ou Liquidação Título Não Registrado", "17"},
    {1, c240, 86, "86 – Exclusão de Negativação", "86"},
    {1, c240, 7, "Retorno Outras Ocorrencias (código 07)", ""},
    // Banestes reads both layouts with one table
    {21, c400, 2, "02-Entrada Confirmada", "02"},
    {21, c240, 2, "02-Entrada Confirmada", "02"},
    {21, c400, 98, "98-Instrução de Protesto Processada", "98"},
    {21, c240, 24, "24-Retirada de Cartório e Manutenção em Carteira", "24"},
    {21, c400, 10, "Retorno Outras Ocorrencias (código 10)", ""},
    {3, c400, 5, "05-Liquidado sem registro", "05"},
    {3, c240, 5, "05 – Transferência de Carteira/Baixa", "05"},
    {3, c400, 3, "03-Comando recusado", "03"},
    {3, c400, 97, "24-Sustar Protesto", "24"},
    {3, c400, 7, "07-Liquidação por Conta", "07"},
    {3, c240, 50, "50 – Título pago com cheque pendente de compensação", "50"},
    {3, c400, 18, "Retorno Outras Ocorrencias (código 18)", ""},
    {3, c240, 40, "Retorno Outras Ocorrencias (código 40)", ""},
    {41, c240, 2, "02–Entrada Confirmada", "02"},
    {41, c240, 4, "04–Reembolso e Transf. ou Transf. de Carteira", "04"},
    {41, c240, 999, "AB – Cobrança a Creditar (em trânsito)*", "999"},
    {41, c400, 999, "Outras ocorrências", "999"},
    {41, c400, 7, "07-Liquidação Parcial", "07"},
    // a partial settlement keeps its kind and its code in CNAB 240, never "02–Entrada Confirmada"
    {41, c240, 7, "Retorno Liquidado Parcialmente", "07"},
    {41, c400, 9, "Retorno Outras Ocorrencias (código 09)", ""},
    {41, c240, 10, "Retorno Outras Ocorrencias (código 10)", ""},
    // a code no table lists keeps its code, never reads as "02-Entrada Confirmada"
    {237, c400, 1, "Retorno Outras Ocorrencias (código 01)", ""},
    {237, c240, 99, "Retorno Outras Ocorrencias (código 99)", ""},
    // Banco do Brasil and Banco da Amazônia read the standard CNAB 240 codes, BB two of its own too
    {1, c240, 29, "29 – Ocorrências do Sacado", "29"},
    {1, c240, 86, "86 – Exclusão de Negativação", "86"},
    {3, c240, 86, "Retorno Outras Ocorrencias (código 86)", ""},
    {3, c240, 17, "17 – Liquidação Após Baixa ou Liquidação Título Não Registrado", "17"},
    // Santander: a code of one layout first, then the codes of both
    {33, c240, 24, "24-Retirada de Cartório/Manutenção em Carteira", "24"},
    {33, c400, 24, "24-Custas de Cartório", "24"},
    {33, c400, 22, "22-Tít. Retirado de Cartório", "22"},
    {33, c240, 22, "24-Retirada de Cartório/Manutenção em Carteira", "24"},
    {33, c400, 19, "25-Protestar Título", "25"},
    {33, c240, 26, "26-Instrução Rejeitada", "26"},
    {33, c400, 26, "26-Sustar Protesto", "26"},
    {33, c240, 51, "51-Título DDA Reconhecido Pelo Sacado", "51"},
    {33, c400, 51, "Retorno Outras Ocorrencias (código 51)", ""},
    {33, c400, 38, "38-Recebimento da Instrução Não Protestar", "38"},
    // a code the bank does not list keeps its code, in both layouts
    {33, c240, 99, "Retorno Outras Ocorrencias (código 99)", ""},
    {33, c400, 99, "Retorno Outras Ocorrencias (código 99)", ""},
    // Itaú: a few codes of one layout only; 0 and 100 are no code of either
    {341, c400, 7, "07-Liquidação Parcial – Cobrança Inteligente", "07"},
    {341, c240, 7, "Retorno Outras Ocorrencias (código 07)", ""},
    {341, c240, 94, "94-Confirma Recebimento de Instrução de não Negativar", "94"},
    {341, c400, 94, "Retorno Outras Ocorrencias (código 94)", ""},
    {341, c400, 0, "Retorno Outras Ocorrencias (código 00)", ""},
    {341, c240, 100, "Retorno Outras Ocorrencias (código 100)", ""},
    {341, c240, 10, "10-Baixa por ter sido Liquidado", "10"},
    {341, c400, 80, "80-Confirmação de Entrada em Negativação Expressa – Tarifa", "80"},
    {341, c240, 93, "93-Tarifa Mensal de Exclusão de Negativação Expressa Por Liquidação", "93"},
    {341, c400, 69, "69-Cheque Devolvido", "69"},
    // Sicoob reads some codes as kinds that write back no code of their own, 96 and 97 as none
    // Banco do Nordeste: 16 is a cheque payment; 99 reads as a refusal, written back as 51
    {4, c400, 16, "16-Titulo Pago em Cheque - Vinculado", "16"},
    {4, c400, 99, "51-Entrada Rejeitada", "51"},
    {4, c400, 33, "22-Titulo com Pagamento Cancelado", "22"},
    {4, c400, 3, "Retorno Outras Ocorrencias (código 03)", ""},
    // HSBC: 16 is a cheque payment, never a settlement; 33 and 99 read kinds of other codes
    {399, c400, 16, "16-Titulo Pago em Cheque - Vinculado", "16"},
    {399, c400, 33, "22-Titulo com Pagamento Cancelado", "22"},
    {399, c240, 99, "03-Entrada Rejeitada", "03"},
    {399, c400, 34, "34-Retirado de Cartório e Manutenção Carteira", "34"},
    {399, c240, 36, "Retorno Outras Ocorrencias (código 36)", ""},
    {756, c400, 7, "Retorno Recebimento Instrucao Conceder Desconto", ""},
    {756, c400, 98, "Retorno Protestado", ""},
    {756, c240, 21, "19-CONFIRMAÇÃO INSTRUÇÃO PROTESTO", "19"},
    {756, c400, 96, "Retorno Outras Ocorrencias (código 96)", ""},
    {756, c240, 5, "05-LIQUIDAÇÃO SEM REGISTRO", "05"},
    {756, c400, 99, "03-COMANDO RECUSADO", "03"},
    {756, c240, 42, "Retorno Recebimento Instrucao Alterar Tipo Cobranca", ""},
    {756, c400, 48, "48-CONFIRMAÇÃO INSTR. TRANSFERENCIA DE CARTEIRA", "48"},
    // Cresol SC/RS reads Bradesco's codes; 20 is its own code in CNAB 400 only, and 99 no kind's
    {kCresolSCRS, c400, 20, "20-Confirmação Recebimento Instrução Sustação de Protesto", "20"},
    {kCresolSCRS, c240, 20, "46-Instrução para Cancelar Protesto Confirmada", "46"},
    {kCresolSCRS, c400, 34, "34-Retirado de Cartório e Manutenção Carteira", "34"},
    {kCresolSCRS, c240, 34, "34-Confirmação do Cancelamento dos Dados do Rateio de Crédito", "34"},
    {kCresolSCRS, c400, 99, "Retorno Outras Ocorrencias (código 99)", ""},
    // Uniprime Norte do Paraná reads Bradesco's codes too
    {84, c400, 15, "15-Liquidação em Cartório", "15"},
    {84, c240, 15, "15-Franco de Pagamento", "15"},
    {84, c400, 10, "10-Baixado Conforme Instruções da Agência", "10"},
    {84, c240, 10, "Retorno Outras Ocorrencias (código 10)", ""},
    // Daycoval: one table for both layouts; 22 reads the kind of 05 and writes it back as 05
    {707, c400, 22, "05 Campo Livre Alterado", "05"},
    {707, c400, 99, "28 Débito de tarifas/custas – Correspondentes", "28"},
    {707, c400, 43, "43 Baixado por ter sido protestado", "43"},
    {707, c400, 77, "Retorno Outras Ocorrencias (código 77)", ""},
    // Pine: 01 and 02 both confirm, and the kind writes back 02
    {643, c400, 1, "Entrada Confirmada", "02"},
    {643, c400, 2, "Entrada Confirmada", "02"},
    {643, c400, 5, "Retorno Outras Ocorrencias (código 05)", ""},
    {643, c400, 15, "Baixa Rejeitada", "15"},
    {643, c400, 28, "Débito de Tarifas/Custas – Correspondentes", "28"},
    {643, c400, 97, "Tarifa Sobre Baixas – Mês Anterior", "97"},
    // Alfa: a code its table lacks keeps its code, never "02-Entrada Confirmada"
    {25, c400, 25, "Retorno Outras Ocorrencias (código 25)", ""},
    {25, c400, 2, "02-Entrada Confirmada", "02"},
    {25, c400, 16, "16-Título Pago em Cheque – Vinculado", "16"},
    // Rendimento: 15 and 16 are a refused write-off and a refused instruction
    {633, c400, 15, "15-Baixa Rejeitada", "15"},
    {633, c400, 16, "16-Instrução Rejeitada", "16"},
    {633, c400, 7, "Retorno Liquidado Parcialmente", "07"},
    {633, c400, 99, "Retorno Outras Ocorrencias (código 99)", ""},
    // Inter: 07 is a plain write-off and writes back 07; an unlisted code keeps its code
    {77, c400, 7, "07-Baixa Simples", "07"},
    {77, c400, 2, "02-Entrada Confirmada", "02"},
    {77, c400, 9, "Retorno Outras Ocorrencias (código 09)", ""},
    // BS2: 09 and 10 are write-offs of their own
    {218, c400, 9, "Retorno Baixa Manual Confirmada", "09"},
    {218, c400, 10, "Retorno Baixa Automatica", "10"},
    {218, c400, 7, "Retorno Outras Ocorrencias (código 07)", ""},
    // C6: a code its table lacks keeps its code, never "02-Entrada Confirmada"
    {336, c400, 11, "Retorno Outras Ocorrencias (código 11)", ""},
    {336, c400, 9, "09-Baixa Simples", "09"},
    {336, c400, 99, "99-Custas de protesto", "99"},
    // Unicred RS: one table for both layouts; a code it lacks keeps its code, never "02"'s text
    {91, c400, 6, "06-Liquidação Normal", "06"},
    {91, c240, 33, "33-Confirmação Pedido Alteração Outros Dados", "33"},
    {91, c400, 5, "Retorno Outras Ocorrencias (código 05)", ""},
    {91, c240, 99, "Retorno Outras Ocorrencias (código 99)", ""},
    // Unicred ES: its own table; 05, which it lists nowhere, keeps its code
    {136, c400, 1, "01-Título Protestado Pago em Cartório", "01"},
    {136, c240, 14, "14-Título Com Desistência de Garantia em Operação de Desconto", "14"},
    {136, c400, 2, "02-Instrução Confirmada", "02"},
    {136, c400, 5, "Retorno Outras Ocorrencias (código 05)", ""},
    // Safra: one table for both layouts
    {422, c400, 6, "06-LIQUIDAÇÃO NORMAL", "06"},
    {422, c240, 77, "77-ALT. INSTR. COBR. - JUROS", "77"},
    {422, c400, 99, "Retorno Outras Ocorrencias (código 99)", ""},
    {422, c240, 8, "Retorno Outras Ocorrencias (código 08)", ""},
    // Cecred: each layout's section before the common one
    {85, c400, 3, "03-Comando Recusado", "03"},
    {85, c240, 3, "03-Entrada Rejeitada", "03"},
    {85, c240, 2, "02-Confirmação de Entrada de Título", "02"},
    {85, c400, 7, "07-Liquidação por Conta", "07"},
    {85, c240, 7, "07-Confirmação do Recebimento da Instrução de Desconto", "07"},
    {85, c400, 5, "Retorno Outras Ocorrencias (código 05)", ""},
    {85, c240, 99, "Retorno Outras Ocorrencias (código 99)", ""},
    // Uniprime: Bradesco's codes
    {99, c400, 15, "15-Liquidação em Cartório", "15"},
    {99, c240, 15, "15-Franco de Pagamento", "15"},
    {99, c240, 46, "46-Instrução para Cancelar Protesto Confirmada", "46"},
    {99, c400, 99, "Retorno Outras Ocorrencias (código 99)", ""},
    // ABC Brasil: 17, 24, 25 and 26 read by the layout sent; a protest instruction answers 25 or 19
    {246, c400, 25, "25-Protestado e Baixado (Baixa por Ter Sido Protestado)", "25"},
    {246, c240, 25, "25-Protestado e Baixado (Baixa por Ter Sido Protestado)", "25"},
    {246, c240, 19, "19-Confirmação Recebimento Instrução de Protesto", "19"},
    {246, c400, 19, "25-Protestado e Baixado (Baixa por Ter Sido Protestado)", "25"},
    {246, c240, 17, "17-Liquidação Após Baixa ou Liquidação Título Não Registrado", "17"},
    {246, c240, 22, "24-Retirada de Cartório e Manutenção em Carteira", "24"},
    {246, c240, 51, "Retorno Outras Ocorrencias (código 51)", ""},
    // Cresol reads the Cresol SC/RS codes in the numbering of the file's layout
    {133, c400, 15, "15-Liquidação em Cartório", "15"},
    {133, c240, 15, "15-Franco de Pagamento", "15"},
    {133, c240, 26, "26-Instrução Rejeitada", "26"},
    // CrediSIS: the convênio banks' CNAB 400 codes, each code read with its own text; the standard CNAB 240 ones
    {97, c400, 3, "03-Comando recusado", "03"},
    {97, c400, 7, "07-Liquidação por Conta", "07"},
    {97, c400, 8, "08-Liquidação por Saldo", "08"},
    {97, c400, 9, "09-Baixa de Título", "09"},
    {97, c400, 97, "24-Sustar Protesto", "24"},
    {97, c400, 35, "35-Cobrar multa", "35"},
    {97, c400, 85, "Retorno Outras Ocorrencias (código 85)", ""},
    {97, c400, 99, "Retorno Outras Ocorrencias (código 99)", ""},
    {97, c240, 2, "02 – Entrada confirmada", "02"},
    {97, c240, 3, "03 – Entrada Rejeitada", "03"},
    {97, c240, 97, "Retorno Outras Ocorrencias (código 97)", ""},
};

TEST(BankCodes, ReturnCodesReadTheBanksTextsInEachLayout) {
    for (const CodeCase& c : kCodes) {
        TQkBoleto b;
        b.Banco().SetTipoCobranca(TipoDoBanco(c.numero));
        b.LayoutRemessa = c.layout;
        TQkOcorrencia o;
        b.Banco().Layout().LerOcorrenciaRetorno(o, c.code);
        EXPECT_EQ(o.Descricao, c.text) << c.numero << " code " << c.code;
        EXPECT_EQ(b.Banco().Layout().TipoOcorrenciaToCod(o.Tipo), c.back) << c.numero << " code " << c.code;
    }
}

struct MotivoCase {
    int numero;
    OccurrenceKind kind;
    int code;
    const char* text;
    TQkLayoutRemessa layout = TQkLayoutRemessa::c400;
};
using OK = OccurrenceKind;
const MotivoCase kMotivos[] = {
    {237, OK::RetornoBaixadoViaArquivo, 10, "10=Baixa comandada pelo cliente"},
    {237, OK::RetornoLiquidado, 15, "15-Titulo pago com cheque"},
    {237, OK::RetornoLiquidadoEmCartorio, 15, "15-Pago com cheque"},
    {237, OK::RetornoRegistroRecusado, 8, "Nosso numero invalido"},
    {237, OK::RetornoRegistroRecusado, 2, "02-Codigo do registro detalhe invalido"},
    {237, OK::RetornoDebitoTarifas, 110, "110-Tarifa reg/pagto Bradesco Expresso"},
    {237, OK::RetornoOcorrenciasDoSacado, 116, "116-Sacado aceita/reconhece o faturamento"},
    {237, OK::RetornoComandoRecusado, 94, "94-Título Penhorado – Instrução Não Liberada pela Agência"},
    {237, OK::RetornoLiquidado, 7, "07 - Outros Motivos"},
    // a reason of three digits keeps them all
    {237, OK::RetornoLiquidado, 123, "123 - Outros Motivos"},
    {237, OK::RetornoBaixado, 0, "00 - Outros Motivos"},
    {1, OK::RetornoComandoRecusado, 1, "01-Identificação inválida"},
    {1, OK::RetornoComandoRecusado, 63, "63-DV do nosso número inválido"},
    {1, OK::RetornoComandoRecusado, 67, "66-Título/carne rejeitado"},
    {1, OK::RetornoComandoRecusado, 99, "99-Outros motivos"},
    {1, OK::RetornoComandoRecusado, 78, ""},
    {1, OK::RetornoLiquidadoPorConta, 5, "05-Liquidação de título sem registro (carteira 7 tipo 4)"},
    {1, OK::RetornoTipoCobrancaAlterado, 0,
     "00-Transferência de título de cobrança simples para descontada ou vice-versa"},
    {1, OK::RetornoTituloPagoEmCheque, 52, "52-Reembolso de título vendor ou descontado"},
    {1, OK::RetornoExclusaoNegativacao, 15, "09-Exclusão negativação recusada - motivos diversos"},
    {1, OK::RetornoInclusaoNegativacao, 1, "01-Negativação aceita no BB"},
    {1, OK::RetornoBaixado, 7, "07 - Outros Motivos"},
    // CNAB 240: each group's texts; the write-off and entry groups replace the first lookup's text
    {1, OK::RetornoLiquidado, 1, "01-Por saldo", c240},
    {1, OK::RetornoBaixaAutomatica, 99, "99-Liquidado por agendamento", c240},
    {1, OK::RetornoBaixaAutomatica, 15, "15-Título Excluído", c240},
    {1, OK::RetornoBaixaSolicitada, 14, "14-Protestado", c240},
    {1, OK::RetornoBaixaSolicitada, 0, "00-Solicitada pelo cliente", c240},
    {1, OK::RetornoBaixaSolicitada, 7, "07 - Outros Motivos", c240},
    {1, OK::RetornoExclusaoNegativacao, 15, "09-Exclusão negativação recusada - motivos diversos", c240},
    {1, OK::RetornoInclusaoNegativacao, 1, "01-Negativação aceita no BB", c240},
    {1, OK::RetornoDebitoTarifas, 1, "01-Tarifa de Extrato de Posição", c240},
    {1, OK::RetornoDebitoTarifas, 70, "", c240},
    {1, OK::RetornoRegistroRecusado, 8, "08-Nosso numero invalido", c240},
    {1, OK::RetornoRegistroRecusado, 88, "88-Arquivo em duplicidade", c240},
    {1, OK::RetornoRegistroRecusado, 101, "Rejeição da alteração do número controle do participante", c240},
    {1, OK::RetornoRegistroRecusado, 105, "Registro Rejeitado – Título já Liquidado", c240},
    {1, OK::RetornoRegistroConfirmado, 0, "00-Por meio magnético", c240},
    {1, OK::RetornoRegistroConfirmado, 5, "05 - Outros Motivos", c240},
    {1, OK::RetornoComandoRecusado, 1, "01 - Outros Motivos", c240},
    {21, OK::RetornoLiquidado, 3, "NO PROPRIO BANCO"},
    {21, OK::RetornoLiquidado, 16, "16 - Outros Motivos"},
    {21, OK::RetornoRegistroRecusado, 5, "CODIGO DE MOVIMENTO INVALIDO"},
    {21, OK::RetornoRegistroRecusado, 86, "SEU NÚMERO INVÁLIDO"},
    {21, OK::RetornoRegistroRecusado, 93, "93 - Outros Motivos"},
    {21, OK::RetornoDebitoTarifas, 7, "TARIFA DE ENVIO DE DUPLICATA AO SACADO"},
    {21, OK::RetornoOutrasOcorrencias, 99, "OUTROS MOTIVOS"},
    // a kind or code no group lists keeps its code, never the text read before it
    {21, OK::RetornoOutrasOcorrencias, 50, "50 - Outros Motivos"},
    {21, OK::RetornoProtestado, 1, "01 - Outros Motivos"},
    {3, OK::RetornoBaixaSolicitada, 15, "15-Protestado"},
    {3, OK::RetornoBaixaSolicitada, 15, "15-Título Excluído", c240},
    {3, OK::RetornoComandoRecusado, 45, "45-Carteira"},
    // the bank's table gives reason 67 the text of 66; it reads its own code
    {3, OK::RetornoComandoRecusado, 67, "67-Título/carne rejeitado"},
    {3, OK::RetornoComandoRecusado, 73, "73–Numero do controle do participante inválido"},
    {3, OK::RetornoComandoRecusado, 84, "84-Título não localizado na existencia"},
    {3, OK::RetornoDebitoTarifas, 20, "20-Tarifa Sobre Emissão de Bloqueto Pré-Emitido pelo Banco"},
    {3, OK::RetornoTituloPagoEmCheque, 9, "09-Liquidação em cartório"},
    {3, OK::RetornoRegistroConfirmado, 17, "17-Por alteração da variação"},
    {3, OK::RetornoComandoRecusado, 78, ""},
    {3, OK::RetornoComandoRecusado, -1, ""},
    {3, OK::RetornoRegistroRecusado, 1, ""},
    // Santander: CNAB 400 reasons whatever the kind, CNAB 240 by kind
    {33, OK::RetornoLiquidado, 1, "001-NOSSO NUMERO NAO NUMERICO"},
    {33, OK::RetornoRegistroConfirmado, 261, "261-VL.OUTROS INV.P.COD.MORA = 1(D3P)"},
    {33, OK::RetornoLiquidado, 23, "023 - Outros Motivos"},
    {33, OK::RetornoRegistroRecusado, 8, "Nosso numero invalido", c240},
    {33, OK::RetornoComandoRecusado, 29, "Valor do desconto maior ou igual ao valor do titulo ", c240},
    {33, OK::RetornoRegistroRecusado, 66, "", c240},
    {33, OK::RetornoLiquidadoPorConta, 4, "04-Compensação eletrônica", c240},
    {33, OK::RetornoLiquidado, 10, "", c240},
    {33, OK::RetornoInstrucaoRejeitada, 5, "05 - Outros Motivos", c240},
    // Itaú: a refused carnê reads the refused entry's list; a code the list lacks keeps all its digits
    {341, OK::RetornoRegistroRecusado, 3, "AG. COBRADORA -NÃO FOI POSSÍVEL ATRIBUIR A AGÊNCIA PELO CEP OU CEP INVÁLIDO"},
    {341, OK::RetornoEntradaRejeitadaCarne, 3,
     "AG. COBRADORA -NÃO FOI POSSÍVEL ATRIBUIR A AGÊNCIA PELO CEP OU CEP INVÁLIDO", c240},
    {341, OK::RetornoLiquidado, 5, "05 - Outros Motivos"},
    {341, OK::RetornoRegistroRecusado, 6, "06 - Outros Motivos"},
    {341, OK::RetornoInstrucaoRejeitada, 123, "123 - Outros Motivos"},
    {341, OK::RetornoAlegacaoDoSacado, 1842, "BOLETO DDA, DIVIDA NÃO RECONHECIDA PELO PAGADOR"},
    {341, OK::RetornoInstrucaoProtestoRejeitadaSustadaOuPendente, 3772, "PAGADOR FALECIDO", c240},
    {341, OK::RetornoRegistroConfirmado, 1, "CEP SEM ATENDIMENTO DE PROTESTO NO MOMENTO"},
    // Sicoob: three groups by kind; a kind of none reads no text
    {4, OK::RetornoBaixaRejeitada, 77, "77-Transferencia para desconto nao permitido para a carteira"},
    {4, OK::RetornoLiquidado, 123, "123 - Outros Motivos"},
    // HSBC: reason 77 of a refused write-off reads its own code
    {399, OK::RetornoBaixaRejeitada, 77, "77-Transferencia para desconto nao permitido para a carteira"},
    {399, OK::RetornoRegistroRecusado, 7, "Agencia\\Conta\\Digito invalido"},
    {399, OK::RetornoBaixadoViaArquivo, 10, "10=Baixa comandada pelo cliente"},
    {399, OK::RetornoOcorrenciasDoSacado, 116, "116-Sacado aceita/reconhece o faturamento"},
    {399, OK::RetornoLiquidado, 7, "07 - Outros Motivos"},
    {399, OK::RetornoTituloEmSer, 1, "01 - Outros Motivos"},
    {399, OK::RetornoDebitoTarifas, 13, "13-Tarifa titulo pago no Bradesco"},
    {399, OK::RetornoComandoRecusado, 28, "28-Código de desconto via Telebradesco inválido"},
    {756, OK::RetornoRegistroRecusado, 37, "ódigo para Protesto Inválido"},
    {756, OK::RetornoRegistroRecusado, 205, "Valor Mínimo/Percentual Inválido", c240},
    {756, OK::RetornoInstrucaoRejeitada, 100, "100 - Outros Motivos"},
    {756, OK::RetornoDebitoTarifas, 21, "21 - Outros Motivos"},
    {756, OK::RetornoDebitoTarifas, 20, "Tarifa Sobre Emissão de Boleto de Pagamento Pré-Emitido pelo Banco"},
    {756, OK::RetornoVencimentoAlterado, 5, ""},
    {756, OK::RetornoLiquidado, 1, "Por Saldo", c240},
    {756, OK::RetornoBaixaSimples, 16, "16 - Outros Motivos"},
    // Uniprime Norte do Paraná: HSBC's reasons, four of them its own; an unlisted code keeps all its digits
    {84, OK::RetornoDebitoTarifas, 13, "13-Tarifa titulo pago no banco cedente"},
    {84, OK::RetornoRegistroRecusado, 45, "Nome do pagador nao informado"},
    {84, OK::RetornoRegistroConfirmado, 27, "27-Valor/taxa de juros mora inválido"},
    {84, OK::RetornoLiquidado, 0, "00-Titulo pago com dinheiro"},
    {84, OK::RetornoRegistroRecusado, 8, "Nosso numero invalido"},
    {84, OK::RetornoBaixaRejeitada, 77, "70-Transferencia para desconto nao permitido para a carteira"},
    {84, OK::RetornoDebitoTarifas, 110, "110-Tarifa reg/pagto Bradesco Expresso"},
    {84, OK::RetornoRegistroConfirmado, 5, "05 - Outros Motivos"},
    {84, OK::RetornoAbatimentoConcedido, 123, "123 - Outros Motivos"},
    {643, OK::RetornoRegistroRecusado, 26, "26-Espécie de documento inválida "},
    {643, OK::RetornoInstrucaoRejeitada, 57,
     "57-Remessa contendo duas instruções incompatíveis – não protestar e dias de protesto ou prazo para protesto inválido."},
    {643, OK::RetornoBaixaRejeitada, 8, "08-Solicitação de baixa para título em float"},
    {643, OK::RetornoBaixaRejeitada, 77, "77 - Outros Motivos"},
    {643, OK::RetornoLiquidado, 5, "05 - Outros Motivos"},
    {25, OK::RetornoEntradaRejeitaCEPIrregular, 48, "48- CEP invalido"},
    {25, OK::RetornoEntradaRejeitaCEPIrregular, 49, "49 - Outros Motivos"},
    {25, OK::RetornoBaixaRejeitada, 7, "07- Agencia\\Conta\\Digito invalidos"},
    {25, OK::RetornoLiquidado, 15, "15- Titulo pago com cheque"},
    {25, OK::RetornoLiquidadoEmCartorio, 15, "15- Pago com cheque"},
    {25, OK::RetornoRegistroConfirmado, 0, "00-Ocorrencia aceita"},
    {25, OK::RetornoTituloEmSer, 0, "00 - Outros Motivos"},
    {633, OK::RetornoRegistroRecusado, 8, "08-Nome do sacado não informado"},
    {633, OK::RetornoRegistroRecusado, 99, "099 - Outros Motivos"},
    {633, OK::RetornoBaixaRejeitada, 6, "06-Solicitação de baixa para título não registrado no sistema"},
    {633, OK::RetornoInstrucaoRejeitada, 38,
     "Valor do abatimento não numérico ou maior que a soma do valor do título + permanência + multa"},
    {633, OK::RetornoLiquidado, 5, ""},
    {77, OK::RetornoRegistroConfirmado, 1, "CEP SEM ATENDIMENTO DE PROTESTO NO MOMENTO"},
    {77, OK::RetornoInstrucaoRejeitada, 26, "INSTRUÇÃO NÃO ACEITA POR TER SIDO EMITIDO ÚLTIMO AVISO AO SACADO"},
    {77, OK::RetornoLiquidado, 7, "07 - Outros Motivos"},
    {218, OK::RetornoRegistroConfirmado, 1, "CEP SEM ATENDIMENTO DE PROTESTO NO MOMENTO"},
    {218, OK::RetornoRegistroConfirmado, 2, "02 - Outros Motivos"},
    // Inter and BS2 word most reasons as Itaú does, some their own way, and lack Itaú's others
    {77, OK::RetornoRegistroRecusado, 8, "NOME DO SACADO -NÃO INFORMADO OU DESLOCADO"},
    {341, OK::RetornoRegistroRecusado, 8, "NOME DO PAGADOR -NÃO INFORMADO OU DESLOCADO"},
    {218, OK::RetornoRegistroRecusado, 68, "CARTEIRA -CARTEIRA INVÁLIDA"},
    {341, OK::RetornoRegistroRecusado, 68, "CARTEIRA -CARTEIRA INVÁLIDA OU NÃO CADASTRADA NO INTERCÂMBIO DA COBRANÇA"},
    {218, OK::RetornoChequeDevolvido, 12, "CHEQUE SEM FUNDOS - SEGUNDA APRESENTAÇÃO - PASSÍVEL DE REAPRESENTAÇÃO: NÃO "},
    {341, OK::RetornoChequeDevolvido, 12, "CHEQUE SEM FUNDOS - SEGUNDA APRESENTAÇÃO - PASSÍVEL DE REAPRESENTAÇÃO: NÃO "},
    {77, OK::RetornoEntradaRejeitadaCarne, 3, "AG. COBRADORA -NÃO FOI POSSÍVEL ATRIBUIR A AGÊNCIA PELO CEP OU CEP INVÁLIDO"},
    {77, OK::RetornoAlegacaoDoSacado, 1842, "1842 - Outros Motivos"},
    {218, OK::RetornoRegistroRecusado, 62, "62 - Outros Motivos"},
    {341, OK::RetornoRegistroRecusado, 62, "DESCONTO -VALOR DO DESCONTO MAIOR QUE VALOR DO TÍTULO"},
    // a refused carnê entry reads the refused entry's reasons
    {218, OK::RetornoEntradaRejeitadaCarne, 21,
     "AG. COBRADORA - CARTEIRA NÃO ACEITA DEPOSITÁRIA CORRESPONDENTE/ESTADO DA AGÊNCIA DIFERENTE DO ESTADO DO SACADO/AG. "
     "COBRADORA NÃO CONSTA NO CADASTRO OU ENCERRANDO"},
    {218, OK::RetornoEntradaRejeitadaCarne, 62, "62 - Outros Motivos"},
    // C6: the kind's own reasons first, then the common ones, else four digits
    {336, OK::RetornoRegistroRecusado, 9052, "9052-Data de desconto 2 inválida"},
    {336, OK::RetornoLiquidado, 9024, "9024-Identificação do título inválida"},
    {336, OK::RetornoBaixadoViaArquivo, 0, "0000-Baixa comandada cliente arquivo"},
    {336, OK::RetornoBaixadoViaArquivo, 48, "0048 - Outros Motivos"},
    {336, OK::RetornoRegistroRecusado, 9999, "9999-Cep do sacado inválido"},
    {336, OK::RetornoLiquidado, 9999, "9999 - Outros Motivos"},
    // Unicred RS: CNAB 400 lists by kind, else its code; CNAB 240 only the entries confirmed and refused
    {136, OK::RetornoLiquidado, 9, "09 – Protestar"},
    {136, OK::RetornoRegistroConfirmado, 10, "10 - Baixa por Decurso de Prazo – Solicitação CIP"},
    {136, OK::RetornoInstrucaoRejeitada, 3, "XX – Evento Não Mapeado"},
    {91, OK::RetornoRegistroRecusado, 99, "99 - Outros Motivos"},
    {91, OK::RetornoLiquidado, 15, "15-Titulo pago com cheque"},
    {91, OK::RetornoBaixadoViaArquivo, 10, "10=Baixa comandada pelo cliente"},
    {91, OK::RetornoBaixaRejeitada, 77, "70-Transferencia para desconto nao permitido para a carteira"},
    {91, OK::RetornoDesagendamentoDebitoAutomatico, 0, "00 - Outros Motivos"},
    {91, OK::RetornoLiquidado, 15, "", c240},
    {91, OK::RetornoRegistroRecusado, 8, "08-Nosso Número Inválido", c240},
    {91, OK::RetornoRegistroConfirmado, 1, "", c240},
    // Safra: reasons of three digits, of refused entries only
    {422, OK::RetornoRegistroRecusado, 16, "016 - CEP NÃO CONSTA NA TABELA SAFRA"},
    {422, OK::RetornoRegistroRecusado, 100, "100 - Outros Motivos"},
    {422, OK::RetornoRegistroRecusado, 150, "150 - Outros Motivos"},
    {422, OK::RetornoRegistroRecusado, 115,
     "115 - ESPÉCIE DOC INVÁLIDO PARA MODAL/RAMO DE ATIVIDADE (RESERVADO CTO)"},
    {422, OK::RetornoRegistroRecusado, 50, "050 - ABATIMENTO COM VALOR PARA OPERAÇÃO \"01\" (Entrada de Título)"},
    {422, OK::RetornoLiquidado, 1, ""},
    {422, OK::RetornoLiquidado, 1, "", c240},
    {85, OK::RetornoComandoRecusado, 80, "80-Nosso número inválido"},
    {85, OK::RetornoComandoRecusado, 7, ""},
    {85, OK::RetornoBaixaSolicitada, 90, "90-Baixa automática"},
    {85, OK::RetornoLiquidadoEmCartorio, 9, "09-Liquidação em cartório"},
    {85, OK::RetornoRegistroConfirmado, 50, "50-Sacado DDA", c240},
    // Uniprime: HSBC's reasons, five of them its own
    {99, OK::RetornoDebitoTarifas, 110, "110-Tarifa reg/pagto Uniprime"},
    {99, OK::RetornoComandoRecusado, 28, "28-Código de desconto inválido"},
    {99, OK::RetornoBaixaRejeitada, 42, "42-Codigo para baixa/devolucao invalido"},
    {99, OK::RetornoDebitoTarifas, 13, "13-Tarifa titulo pago no Uniprime"},
    {99, OK::RetornoDebitoTarifas, 7, "07 - Outros Motivos"},
    {99, OK::RetornoRegistroRecusado, 8, "Nosso numero invalido"},
    {99, OK::RetornoBaixaRejeitada, 77, "70-Transferencia para desconto nao permitido para a carteira"},
    {99, OK::RetornoLiquidado, 0, "00-Titulo pago com dinheiro"},
    // Bradesco MoneyPlus: Uniprime Norte do Paraná's reasons, four of them its own
    {274, OK::RetornoRegistroConfirmado, 27, "27 - Outros Motivos"},
    {274, OK::RetornoRegistroConfirmado, 76,
     "76-Pagador Eletrônico DDA (NOVO)- Esse motivo somente será disponibilizado no arquivo retorno para as "
     "empresas cadastradas nessa condição"},
    {274, OK::RetornoRegistroRecusado, 45, "Nome cedente nao informado"},
    {274, OK::RetornoDebitoTarifas, 13, "13-Tarifa titulo pago no Bradesco"},
    {274, OK::RetornoDebitoTarifas, 110, "110-Tarifa reg/pagto Bradesco Expresso"},
    {274, OK::RetornoLiquidado, 0, "00-Titulo pago com dinheiro"},
    {274, OK::RetornoRegistroConfirmado, 21, "21-Espécie do Título inválido", c240},
    {274, OK::RetornoLiquidado, 7, "07 - Outros Motivos"},
};

// Reasons a bank lists only where it lists them: empty for any other kind, code or layout.
const MotivoCase kMotivosSemOutros[] = {
    // CrediSIS: each layout's tables, then the write-offs' and entries' of both
    {97, OK::RetornoBaixaAutomatica, 15, "15-Protestado"},
    {97, OK::RetornoBaixaAutomatica, 15, "15-Título Excluído", c240},
    {97, OK::RetornoBaixaAutomatica, 1, "Por saldo", c240},
    {97, OK::RetornoBaixaAutomatica, 1, ""},
    {97, OK::RetornoComandoRecusado, 67, "66-Título/carne rejeitado"},
    {97, OK::RetornoComandoRecusado, 73, "73–Numero do controle do participante inválido"},
    {97, OK::RetornoComandoRecusado, 99, "99-Outros motivos"},
    {97, OK::RetornoComandoRecusado, 78, ""},
    {97, OK::RetornoComandoRecusado, 67, "", c240},
    {97, OK::RetornoLiquidadoSaldoRestante, 5, "05-Liquidação de título sem registro (carteira 7 tipo 4)"},
    {97, OK::RetornoLiquidado, 30, "", c400},
    {97, OK::RetornoLiquidado, 30, "Liquidação no Guichê de Caixa em cheque", c240},
    {97, OK::RetornoTituloPagoEmCheque, 52, "52-Reembolso de título vendor ou descontado"},
    {97, OK::RetornoTipoCobrancaAlterado, 0, "", c240},
    {97, OK::RetornoDebitoEmConta, 19, "19-Débito automático"},
    {97, OK::RetornoRegistroConfirmado, 16, "16-Por alteração do código do cedente", c240},
    {97, OK::RetornoRegistroRecusado, 88, "Arquivo em duplicidade", c240},
    {97, OK::RetornoRegistroRecusado, 88, ""},
    {97, OK::RetornoDebitoTarifas, 20, "20-Tarifa Sobre Emissão de Bloqueto Pré-Emitido pelo Banco", c240},
};

TEST(BankCodes, ReasonsReadTheBanksTextsOrOutrosMotivosWithTheirCode) {
    for (const std::span<const MotivoCase> tabela : {std::span<const MotivoCase>(kMotivos), std::span<const MotivoCase>(kMotivosSemOutros)})
        for (const MotivoCase& c : tabela) {
            TQkBoleto b;
            b.Banco().SetTipoCobranca(TipoDoBanco(c.numero));
            b.LayoutRemessa = c.layout;
            EXPECT_EQ(b.Banco().CodigoMotivoRejeicaoDescricao(c.kind, c.code), c.text) << c.numero << " " << c.code;
        }
}

// Reasons read by their code as the file writes it, letters among them; empty
// where the bank lists no such code for the kind.
struct MotivoTextoCase {
    int numero;
    OccurrenceKind kind;
    const char* code;
    const char* text;
};
const MotivoTextoCase kMotivosTexto[] = {
    // Pine: letters of refused entries and instructions, each kind its own texts
    {643, OK::RetornoRegistroRecusado, "AA", "AA-Serviço de cobrança inválido"},
    {643, OK::RetornoRegistroRecusado, "AB", "AB-Serviço de \"0\" ou \"5\" e banco cobrador <> zero"},
    {643, OK::RetornoRegistroRecusado, "G1", "G1-Endereço do sacador incompleto ( lei 12.039)"},
    {643, OK::RetornoRegistroRecusado, "HJ", "HJ-Baixa Liquidez do Sacado "},
    {643, OK::RetornoRegistroRecusado, "AI", "AI-Nossa carteira inválida "},
    {643, OK::RetornoRegistroRecusado, "JT", "JT-Título possui Agenda "},
    {643, OK::RetornoRegistroRecusado, "ZU", "ZU-Chave de Acesso NF inválida"},
    {643, OK::RetornoRegistroRecusado, "14", "14-Registro em duplicidade"},
    {643, OK::RetornoInstrucaoRejeitada, "AI", "AI-Nossa carteira inválida"},
    {643, OK::RetornoInstrucaoRejeitada, "JT", "JT-Título possui Agenda de Protesto/Devolução"},
    {643, OK::RetornoInstrucaoRejeitada, "AG", "AG-Movimento não permitido – Título à vista ou contra apresentação"},
    {643, OK::RetornoInstrucaoRejeitada, "G1", ""},
    {643, OK::RetornoBaixaRejeitada, "AA", ""},
    {643, OK::RetornoLiquidado, "AA", ""},
    {643, OK::RetornoRegistroRecusado, "ZZ", ""},
    {643, OK::RetornoRegistroRecusado, "aa", ""},
    // Inter and BS2: a refused carnê entry reads the refused entry's reasons, other kinds their own
    {77, OK::RetornoEntradaRejeitadaCarne, "08", "NOME DO SACADO -NÃO INFORMADO OU DESLOCADO"},
    {218, OK::RetornoEntradaRejeitadaCarne, "99",
     "FLASH INVÁLIDO -CONTA DE COBRANÇA COM FLASH CADASTRADO E SEM REGISTRO DE MENSAGEM CORRESPONDENTE"},
    {218, OK::RetornoEntradaRejeitadaCarne, "62", ""},
    {77, OK::RetornoBaixaRejeitada, "08", "SOLICITAÇÃO DE BAIXA PARA TÍTULO EM FLOATING"},
};

TEST(BankCodes, ReasonsByTheirWrittenCodeReadTheBanksTexts) {
    for (const MotivoTextoCase& c : kMotivosTexto) {
        TQkBoleto b;
        b.Banco().SetTipoCobranca(TipoDoBanco(c.numero));
        EXPECT_EQ(b.Banco().Layout().DescricaoMotivoTexto(c.kind, c.code), c.text) << c.numero << " " << c.code;
    }
}

struct RemessaCodeCase {
    int numero;
    TQkLayoutRemessa layout;
    OccurrenceKind kind;
    const char* code;
};
const RemessaCodeCase kRemessaCodes[] = {
    {237, c400, OK::RemessaRegistrar, "01"},
    {237, c400, OK::RemessaProtestar, "09"},
    {237, c400, OK::RemessaAlterarValorTitulo, "20"},
    {237, c400, OK::RemessaConcederDesconto, "01"},
    {237, c240, OK::RemessaConcederDesconto, "07"},
    {237, c240, OK::RemessaCancelarInstrucaoProtestoBaixa, "10"},
    {237, c240, OK::RemessaBaixaTituloNegativadoSemProtesto, "46"},
    {237, c400, OK::RemessaAcertarRateioCredito, "01"},
    {1, c400, OK::RemessaCancelarInstrucaoProtesto, "10"},
    {1, c400, OK::RemessaCancelarInstrucaoProtestoBaixa, "10"},
    {1, c400, OK::RemessaAlterarPrazoLimiteRecebimento, "39"},
    {1, c400, OK::RemessaAlterarModalidade, "40"},
    {1, c400, OK::RemessaConcederDesconto, "01"},
    {1, c240, OK::RemessaConcederDesconto, "07"},
    {1, c240, OK::RemessaCancelarInstrucaoProtesto, "10"},
    {1, c240, OK::RemessaDispensarJuros, "31"},
    {1, c240, OK::RemessaAlterarModalidade, "01"},
    // one kind, two codes: the layout in force decides
    {21, c400, OK::RemessaConcederDesconto, "12"},
    {21, c240, OK::RemessaConcederDesconto, "07"},
    {21, c400, OK::RemessaCancelarInstrucaoProtestoBaixa, "20"},
    {21, c240, OK::RemessaCancelarInstrucaoProtestoBaixa, "10"},
    {21, c240, OK::RemessaPedidoDeCancelamentoDadosDoRateioDeCredito, "34"},
    {21, c400, OK::RemessaRegistrar, "01"},
    {21, c400, OK::RemessaNaoCobrarJurosMora, "11"},
    {21, c240, OK::RemessaNaoCobrarJurosMora, "13"},
    {21, c400, OK::RemessaDispensarJuros, "01"},
    {341, c400, OK::RemessaNaoProtestar, "10"},
    {341, c400, OK::RemessaSustarProtesto, "18"},
    {341, c400, OK::RemessaCancelarInstrucao, "35"},
    {341, c240, OK::RemessaCancelarInstrucaoProtesto, "10"},
    {341, c240, OK::RemessaNaoProtestar, "01"},
    {341, c240, OK::RemessaRegistrar, "01"},
    {341, c400, OK::RemessaOutrasAlteracoes, "31"},
    {341, c400, OK::RemessaBaixaPorPagtoDiretoCedente, "34"},
    {341, c400, OK::RemessaAlterarVencSustarProtesto, "37"},
    {341, c400, OK::RemessaCedenteDiscordaSacado, "38"},
    {341, c400, OK::RemessaCedenteSolicitaDispensaJuros, "47"},
    // read back, never written
    {341, c400, OK::RemessaExcluirSacadorAvalista, "01"},
    {21, c400, OK::RemessaAlterarDadosSacadorAvalista, "24"},
    {21, c240, OK::RemessaAlterarDadosSacadorAvalista, "24"},
    {21, c240, OK::RemessaAlterarNumeroTituloBeneficiario, "21"},
    {21, c240, OK::RemessaRecusaAlegacaoDoPagador, "30"},
    {21, c240, OK::RemessaPedidoDesagendamentoDebitoAutomatico, "35"},
    {21, c400, OK::RemessaRecusaAlegacaoDoPagador, "01"},
    {33, c400, OK::RemessaConcederDesconto, "01"},
    {33, c240, OK::RemessaConcederDesconto, "10"},
    {33, c400, OK::RemessaAlterarOutrosDados, "01"},
    {33, c240, OK::RemessaAlterarOutrosDados, "31"},
    {33, c400, OK::RemessaNaoProtestar, "98"},
    {41, c400, OK::RemessaSustarProtesto, "10"},
    {41, c240, OK::RemessaSustarProtesto, "01"},
    {41, c240, OK::RemessaCancelarInstrucaoProtestoBaixa, "18"},
    {41, c240, OK::RemessaCancelarInstrucaoProtesto, "19"},
    {41, c240, OK::RemessaOutrasOcorrencias, "31"},
    {41, c240, OK::RemessaBaixar, "02"},
    // the standard codes, where the bank takes them
    {389, c400, OK::RemessaProtestar, "09"},
    {748, c400, OK::RemessaAlterarVencimento, "06"},
    {748, c240, OK::RemessaCancelarAbatimento, "05"},
    {104, c240, OK::RemessaProtestar, "09"},
    {104, c400, OK::RemessaProtestar, "01"},
    {104, c400, OK::RemessaAlterarVencimento, "05"},
    {3, c240, OK::RemessaConcederAbatimento, "04"},
    {33, c400, OK::RemessaBaixar, "02"},
    {1, c400, OK::RemessaAlterarVencimento, "06"},
    {kCresolSCRS, c400, OK::RemessaRegistrar, "01"},
    {kCresolSCRS, c400, OK::RemessaCancelarInstrucaoProtestoBaixa, "10"},
    {kCresolSCRS, c400, OK::RemessaCancelarInstrucaoProtesto, "11"},
    {kCresolSCRS, c400, OK::RemessaAlterarValorTitulo, "20"},
    {kCresolSCRS, c400, OK::RemessaConcederDesconto, "01"},
    {84, c400, OK::RemessaCancelarInstrucaoProtestoBaixa, "18"},
    {84, c400, OK::RemessaAlterarValorTitulo, "20"},
    {84, c400, OK::RemessaAcertarRateioCredito, "01"},
    {707, c400, OK::RemessaNaoProtestar, "10"},
    {707, c400, OK::RemessaDispensarJuros, "11"},
    {707, c400, OK::RemessaAlterarSeuNumero, "08"},
    {707, c400, OK::RemessaCancelarInstrucaoProtesto, "01"},
    {246, c400, OK::RemessaNaoProtestar, "98"},
    {246, c400, OK::RemessaCancelarInstrucaoProtesto, "18"},
    {246, c400, OK::RemessaAlterarControleParticipante, "07"},
    {246, c400, OK::RemessaDispensarJuros, "01"},
    {643, c400, OK::RemessaAlterarValorTitulo, "47"},
    {643, c400, OK::RemessaSustarProtesto, "18"},
    {643, c400, OK::RemessaNaoProtestar, "10"},
    {643, c400, OK::RemessaAlterarVencimento, "06"},
    {643, c400, OK::RemessaProtestoFinsFalimentares, "01"},
    {25, c400, OK::RemessaSustarProtestoEBaixar, "18"},
    {25, c400, OK::RemessaAlterarOutrosDados, "31"},
    {25, c400, OK::RemessaProtestoFinsFalimentares, "01"},
    {633, c400, OK::RemessaAlterarValorTitulo, "20"},
    {633, c400, OK::RemessaNaoProtestar, "01"},
    {633, c400, OK::RemessaDevTransferenciaCarteira, "24"},
    {336, c400, OK::RemessaOutrasAlteracoes, "90"},
    {336, c400, OK::RemessaBaixaPorPagtoDiretoCedente, "34"},
    {336, c400, OK::RemessaProtestoFinsFalimentares, "01"},
    {91, c400, OK::RemessaRegistrar, "01"},
    {91, c240, OK::RemessaRegistrar, "01"},
    {91, c400, OK::RemessaCancelarInstrucaoProtesto, "19"},
    {91, c240, OK::RemessaCancelarInstrucaoProtesto, "11"},
    {91, c400, OK::RemessaAlterarControleParticipante, "01"},
    {91, c240, OK::RemessaAlterarControleParticipante, "22"},
    {91, c400, OK::RemessaPedidoDeNegativacao, "45"},
    {91, c240, OK::RemessaPedidoDeNegativacao, "01"},
    {91, c240, OK::RemessaProtestar, "09"},
    {422, c400, OK::RemessaCobrarJurosMora, "16"},
    {422, c400, OK::RemessaAlterarValorTitulo, "31"},
    {422, c400, OK::RemessaAlterarOutrosDados, "01"},
    {422, c240, OK::RemessaAlterarOutrosDados, "31"},
    {422, c400, OK::RemessaNaoProtestar, "10"},
    {422, c240, OK::RemessaNaoProtestar, "98"},
    {422, c240, OK::RemessaCobrarJurosMora, "01"},
    {422, c240, OK::RemessaBaixar, "02"},
    {85, c400, OK::RemessaCancelarInstrucaoProtestoBaixa, "10"},
    {85, c400, OK::RemessaCancelarInstrucaoProtesto, "10"},
    {85, c240, OK::RemessaCancelarInstrucaoProtesto, "11"},
    {85, c400, OK::RemessaCancelarDesconto, "32"},
    {85, c240, OK::RemessaCancelarDesconto, "08"},
    {85, c240, OK::RemessaNegativacaoSerasa, "93"},
    {85, c400, OK::RemessaNegativacaoSerasa, "01"},
    {99, c400, OK::RemessaAlterarValorTitulo, "20"},
    {99, c400, OK::RemessaOutrasOcorrencias, "31"},
    {99, c400, OK::RemessaCancelarInstrucaoProtesto, "19"},
    {99, c400, OK::RemessaRegistrar, "01"},
    {47, c400, OK::RemessaCancelarInstrucaoProtestoBaixa, "20"},
    {47, c400, OK::RemessaCancelarInstrucaoProtesto, "18"},
    {47, c400, OK::RemessaOutrasOcorrencias, "31"},
    {47, c400, OK::RemessaNaoProtestar, "01"},
    {274, c400, OK::RemessaCancelarInstrucaoProtestoBaixa, "18"},
    {274, c240, OK::RemessaCancelarInstrucaoProtestoBaixa, "10"},
    {274, c400, OK::RemessaAlterarValorTitulo, "20"},
    {274, c400, OK::RemessaDispensarJuros, "01"},
};

TEST(BankCodes, RemittanceKindsWriteTheBanksCodes) {
    for (const RemessaCodeCase& c : kRemessaCodes) {
        TQkBoleto b;
        b.Banco().SetTipoCobranca(TipoDoBanco(c.numero));
        b.LayoutRemessa = c.layout;
        EXPECT_EQ(b.Banco().Layout().TipoOcorrenciaToCodRemessa(c.kind), c.code)
            << c.numero << " " << OccurrenceDescription(c.kind);
    }
    // Bradesco reads remittance codes back with a table of its own: 20 is no kind, 68 is
    TQkBoleto b;
    b.Banco().SetTipoCobranca(TQkTipoCobranca::cobBradesco);
    EXPECT_EQ(b.Banco().Layout().CodOcorrenciaRemessaToTipo(20), OK::RemessaRegistrar);
    EXPECT_EQ(b.Banco().Layout().CodOcorrenciaRemessaToTipo(68), OK::RemessaAcertarRateioCredito);
    // and so does Banco do Brasil: 10 is the write-off's, 39 no kind
    b.Banco().SetTipoCobranca(TQkTipoCobranca::cobBancoDoBrasil);
    EXPECT_EQ(b.Banco().Layout().CodOcorrenciaRemessaToTipo(10), OK::RemessaCancelarInstrucaoProtestoBaixa);
    EXPECT_EQ(b.Banco().Layout().CodOcorrenciaRemessaToTipo(39), OK::RemessaRegistrar);
    // Itaú reads the commands it writes, and 30, which it writes as no other
    b.Banco().SetTipoCobranca(TQkTipoCobranca::cobItau);
    for (const auto& [code, kind] : {std::pair{30, OK::RemessaExcluirSacadorAvalista},
                                     std::pair{31, OK::RemessaOutrasAlteracoes},
                                     std::pair{34, OK::RemessaBaixaPorPagtoDiretoCedente},
                                     std::pair{37, OK::RemessaAlterarVencSustarProtesto},
                                     std::pair{38, OK::RemessaCedenteDiscordaSacado},
                                     std::pair{47, OK::RemessaCedenteSolicitaDispensaJuros},
                                     std::pair{36, OK::RemessaRegistrar}})
        EXPECT_EQ(b.Banco().Layout().CodOcorrenciaRemessaToTipo(code), kind) << code;
    // Cecred reads back its CNAB 400 commands, 10 as the write-off's
    b.Banco().SetTipoCobranca(TQkTipoCobranca::cobBancoCECRED);
    EXPECT_EQ(b.Banco().Layout().CodOcorrenciaRemessaToTipo(10), OK::RemessaCancelarInstrucaoProtestoBaixa);
    EXPECT_EQ(b.Banco().Layout().CodOcorrenciaRemessaToTipo(32), OK::RemessaCancelarDesconto);
    EXPECT_EQ(b.Banco().Layout().CodOcorrenciaRemessaToTipo(93), OK::RemessaRegistrar);
    // Unicred RS reads the codes back as Bradesco does: 10, written for "do not protest", is no kind
    b.Banco().SetTipoCobranca(TQkTipoCobranca::cobUnicredRS);
    EXPECT_EQ(b.Banco().Layout().CodOcorrenciaRemessaToTipo(31), OK::RemessaOutrasOcorrencias);
    EXPECT_EQ(b.Banco().Layout().CodOcorrenciaRemessaToTipo(1), OK::RemessaRegistrar);
    EXPECT_EQ(b.Banco().Layout().CodOcorrenciaRemessaToTipo(10), OK::RemessaRegistrar);
    // Unicred ES reads its own codes back alike in both layouts; 18, Unicred RS's, is none of them
    b.Banco().SetTipoCobranca(TQkTipoCobranca::cobUnicredES);
    for (const auto layout : {TQkLayoutRemessa::c400, TQkLayoutRemessa::c240}) {
        b.LayoutRemessa = layout;
        EXPECT_EQ(b.Banco().Layout().CodOcorrenciaRemessaToTipo(11), OK::RemessaSustarProtestoEManterEmCarteira);
        EXPECT_EQ(b.Banco().Layout().CodOcorrenciaRemessaToTipo(22), OK::RemessaAlterarSeuNumero);
        EXPECT_EQ(b.Banco().Layout().CodOcorrenciaRemessaToTipo(40), OK::RemessaAlteracaoDeStatusDesconto);
        EXPECT_EQ(b.Banco().Layout().CodOcorrenciaRemessaToTipo(9), OK::RemessaProtestar);
        EXPECT_EQ(b.Banco().Layout().CodOcorrenciaRemessaToTipo(18), OK::RemessaRegistrar);
    }
    // and writes the codes by layout: stopping a protest is 11 in CNAB 400 only, cancelling one in CNAB 240 only
    const std::pair<OccurrenceKind, std::array<const char*, 2>> escritos[] = {
        {OK::RemessaSustarProtestoEManterEmCarteira, {"11", "01"}},
        {OK::RemessaCancelarInstrucaoProtesto, {"01", "11"}},
        {OK::RemessaAlterarSeuNumero, {"22", "01"}},
        {OK::RemessaAlterarControleParticipante, {"01", "22"}},
        {OK::RemessaAlterarDadosPagador, {"23", "23"}},
        {OK::RemessaBaixar, {"02", "02"}},
        {OK::RemessaNaoProtestar, {"01", "01"}},
    };
    for (const auto& [kind, codes] : escritos) {
        b.LayoutRemessa = TQkLayoutRemessa::c400;
        EXPECT_EQ(b.Banco().Layout().TipoOcorrenciaToCodRemessa(kind), codes[0]) << static_cast<int>(kind);
        b.LayoutRemessa = TQkLayoutRemessa::c240;
        EXPECT_EQ(b.Banco().Layout().TipoOcorrenciaToCodRemessa(kind), codes[1]) << static_cast<int>(kind);
    }
}

// Bradesco MoneyPlus reads back every code its CNAB 400 remittance writes as the
// kind written (20 included), and the codes it only reads as Bradesco does.
TEST(BankCodes, MoneyPlusRemittanceCodesReadBackAsWritten) {
    TQkBoleto b;
    b.Banco().SetTipoCobranca(TQkTipoCobranca::cobMoneyPlus);
    TQkBancoClass& l = b.Banco().Layout();
    for (const OccurrenceKind kind :
         {OK::RemessaBaixar, OK::RemessaProtestoFinsFalimentares, OK::RemessaConcederAbatimento,
          OK::RemessaCancelarAbatimento, OK::RemessaAlterarVencimento, OK::RemessaAlterarControleParticipante,
          OK::RemessaAlterarNumeroControle, OK::RemessaProtestar, OK::RemessaCancelarInstrucaoProtestoBaixa,
          OK::RemessaCancelarInstrucaoProtesto, OK::RemessaOutrasOcorrencias, OK::RemessaAlterarValorTitulo,
          OK::RemessaTransferenciaCarteira, OK::RemessaDevTransferenciaCarteira})
        EXPECT_EQ(l.CodOcorrenciaRemessaToTipo(std::stoi(l.TipoOcorrenciaToCodRemessa(kind))), kind)
            << OccurrenceDescription(kind);
    for (const TQkLayoutRemessa layout : {c400, c240}) {
        b.LayoutRemessa = layout;
        for (const auto& [code, kind] : {std::pair{20, OK::RemessaAlterarValorTitulo},
                                         std::pair{22, OK::RemessaTransfCessaoCreditoIDProd10},
                                         std::pair{68, OK::RemessaAcertarRateioCredito},
                                         std::pair{69, OK::RemessaCancelarRateioCredito},
                                         std::pair{1, OK::RemessaRegistrar}, std::pair{10, OK::RemessaRegistrar}})
            EXPECT_EQ(l.CodOcorrenciaRemessaToTipo(code), kind) << code;
    }
}

// The nosso número, its printed form and the barcode's free field of a bank,
// from the bank's worked examples; a refusal names its cause.
struct BoletoCase {
    int numero;
    const char* agencia;
    const char* conta;
    const char* carteira;
    const char* nossoNumero;
    const char* impresso;
    const char* campoLivre; // or the refusal's words
    const char* convenio = "";
};
const BoletoCase kBoletos[] = {
    {237, "1234", "0012345", "09", "1", "09/00000000001-1", "1234090000000000100123450"},
    {237, "1234", "0012345", "09", "2", "09/00000000002-P", "1234090000000000200123450"},
    {237, "1234", "0012345", "09", "10", "09/00000000010-0", "1234090000000001000123450"},
    // a long account gives its last seven digits, punctuation in the agency is dropped
    {237, "12.34", "123456789", "09", "1", "09/00000000001-1", "1234090000000000134567890"},
    {237, "1234", "0012345", "123", "1", "123/00000000001-", "Carteira inválida"},
    {237, "1234", "0012345", "AB", "1", "", "Carteira inválida"},
    {274, "1234", "0012345", "09", "2", "09/00000000002-P", "1234090000000000200123450"},
    {274, "1234", "0012345", "09", "123", "09/00000000123-9", "1234090000000012300123450"},
    {274, "12.34", "123456789", "09", "10", "09/00000000010-0", "1234090000000001034567890"},
    // Banco do Brasil composes convênio and sequence; its digit is a remainder, 10 reading "X"
    {1, "1234", "0012345", "18", "1", "12340000001-1", "1234000000112340001234518", "1234"},
    {1, "1234", "0012345", "18", "4", "10000000004-X", "1000000000412340001234518", "1000"},
    {1, "1234", "0012345", "18", "12345", "12345612345-3", "1234561234512340001234518", "123456"},
    {1, "1234", "0012345", "18", "123456789012", "00000123456789012", "1234560000012345678901221", "123456"},
    {1, "1234", "0012345", "17", "1", "12345670000000001", "0000001234567000000000117", "1234567"},
    {1, "1234", "0012345", "17", "1", "", "Convênio inválido", "12345678"},
    {1, "1234", "0012345", "17", "1", "", "requer que o Convênio", ""},
    // Banco da Amazônia weighs the first eleven of sixteen digits; 1 reads "X"
    {3, "123", "0012345", "2", "1234567890123456", "1234567890123456.1", "1234123412345678901234568", "1234"},
    {3, "123", "0012345", "2", "10300000", "0000000010300000.X", "1234123400000000103000008", "1234"},
    {3, "123", "0012345", "2", "10900000", "0000000010900000.0", "1234123400000000109000008", "1234"},
    {3, "123", "0012345", "2", "1234567890", "1234567890", "1234123400000012345678908", "12345"},
    {3, "123", "0012345", "2", "1", "", "requer que o número do convênio", ""},
    {3, "1234", "0012345", "001", "1234567", "", "agência de 3 dígitos", "1234"},
    // Banestes: two digits of the nosso número; the key's second remainder of 1 raises its first digit
    {21, "001", "12345678", "2", "12345678", "12345678-90", "1234567800012345678402103"},
    {21, "001", "123456", "2", "3", "00000003-53", "0000000300000123456402168"},
    {21, "001", "123456", "2", "1", "00000001-91", "0000000100000123456402177"},
    {21, "001", "12-345", "2", "1", "", "a conta do cedente deve ter 11 dígitos"},
    // Itaú: the digit over agency, account, carteira and number, or carteira and number only
    {341, "0057", "12345", "109", "123", "109/00000123-8", "1090000012380057123456000"},
    {341, "0057", "12345", "112", "12345678", "112/12345678-5", "1121234567850057123456000"},
    {341, "0057", "12345", "109", "12345678", "109/12345678-0", "1091234567800057123456000"},
    // Santander: the code's first seven digits, the nosso número and its digit, modalidade (none here)
    {33, "1234", "12345", "101", "1", "000000000001 9", "9123456700000000000190000"},
    {33, "1234", "12345", "101", "123456789012", "123456789012 3", "9123456712345678901230000"},
    {33, "1234", "12345", "101", "1234567890123", "", "Tamanho Máximo do Nosso Número é: 12"},
    // Cresol SC/RS: remainder 1 reads "P", 0 reads "0"; the agency as a number of four digits
    {kCresolSCRS, "01234", "0054321", "09", "12345", "09/00000012345-8", "1234090000001234500543210"},
    {kCresolSCRS, "01234", "0054321", "09", "2", "09/00000000002-P", "1234090000000000200543210"},
    {kCresolSCRS, "01234", "0054321", "09", "7", "09/00000000007-0", "1234090000000000700543210"},
    {kCresolSCRS, "01234", "87654321", "09", "7", "09/00000000007-0", "1234090000000000776543210"},
    {kCresolSCRS, "12345", "0054321", "09", "7", "", "não cabe nos 4 dígitos"},
    {kCresolSCRS, "01234", "0054321", "123", "7", "", "Carteira inválida"},
    // Uniprime Norte do Paraná: Bradesco's digit over carteira and number
    {84, "0123", "0012345", "09", "2", "09/00000000002-P", "0123090000000000200123450"},
    {84, "0123", "0012345", "09", "123", "09/00000000123-9", "0123090000000012300123450"},
    // Citibank: "3", carteira, nine digits of account and digit from the second, nosso número and digit
    {745, "12345", "0012345678", "1", "1", "00000000001-9", "3001000123456000000000019"},
    // an account of few digits leaves the free field short: refused, never a short barcode
    {745, "12345", "12-3", "1", "1", "00000000001-9", "ao menos 10 dígitos"},
    // Pine: agency, carteira, operation (none here), nosso número and its modulus-10 digit over the first three
    {643, "123", "12345", "1", "1", "0000000001-8", "0123001000000000000000018"},
    {643, "123", "12345", "112", "100", "0000000100-3", "0123112000000000000001003"},
    // Alfa, from the bank's worked example: carteiras 11, 21, 31 and 41 leave the carteira out of the digit
    {25, "01234", "0012345", "11", "123", "0000000123-6", "1234110000000123601234560"},
    {25, "01234", "0012345", "09", "123", "0000000123-9", "1234090000000123901234560"},
    {25, "01234", "0012345", "21", "123", "0000000123-6", "1234210000000123601234560"},
    // eleven significant digits do not fit the free field's ten
    {25, "01234", "0012345", "11", "12345678901", "", "10 dígitos"},
    // Rendimento, from the bank's examples: a remainder of 1 is "P", of 0 is "0"
    {633, "123", "12345", "9", "1", "09/00000000001-1", "0123" "09" "00000000001" "0012345" "0"},
    {633, "123", "12345", "9", "2", "09/00000000002-P", "0123" "09" "00000000002" "0012345" "0"},
    {633, "123", "12345", "9", "7", "09/00000000007-0", "0123" "09" "00000000007" "0012345" "0"},
    {633, "123", "12345", "9", "12345", "09/00000012345-8", "0123" "09" "00000012345" "0012345" "0"},
    // Inter: agency, carteira, the code's first seven characters, the nosso número; its last digit printed apart
    {77, "0001", "12345", "112", "19", "00014/112/0000000001-9", "0001" "112" "1234567" "00000000019"},
    // BS2: the last ten digits of the nosso número and the digit over all eleven
    {218, "123", "12345", "1", "123", "00000001236", "001" "0123456789" "00000001236" "8"},
    {218, "123", "12345", "1", "6", "00000000061", "001" "0123456789" "00000000061" "8"},
    {218, "123", "12345", "1", "12345678901", "23456789011", "001" "0123456789" "23456789011" "8"},
    // CrediSIS: the bank's worked example; a long convênio gives its first six digits
    {97, "0001", "000000012345", "17", "123", "09760001000000000123", "0000009760001000000000123"},
    {97, "0001", "000000012345", "17", "123", "09760001123456000123", "0000009760001123456000123", "1234567"},
    {97, "0001", "000000012345", "17", "6", "09700001000000000006", "0000009700001000000000006"},
    // Unicred RS: the digit over the carteira's last two digits and the number, weights 2 to 7; remainders 0 and 1 give 0
    {91, "0101", "1234567", "009", "123", "09/0000000123-7", "0101001234567600000001237"},
    {91, "0101", "1234567", "9", "1", "09/0000000001-0", "0101001234567600000000010"},
    {91, "0101", "1234567", "09", "2", "09/0000000002-8", "0101001234567600000000028"},
    {91, "0101", "1234567", "009", "6", "09/0000000006-0", "0101001234567600000000060"},
    {91, "0101", "0012345", "009", "10", "09/0000000010-9", "0101000012345600000000109"},
    {91, "0101", "1234567", "009", "12345678901", "", "Tamanho Máximo do Nosso Número é: 10"},
    // Unicred ES: the digit over the number alone, weights 2 to 9; a ten-digit account loses its first digit
    {136, "0101", "1234567", "09", "123", "0000000123-6", "0101001234567600000001236"},
    {136, "0101", "1234567", "09", "1", "0000000001-9", "0101001234567600000000019"},
    {136, "0101", "1234567", "09", "6", "0000000006-0", "0101001234567600000000060"},
    {136, "0101", "1234567", "09", "14", "0000000014-0", "0101001234567600000000140"},
    {136, "0101", "9876543210", "09", "123", "0000000123-6", "0101876543210600000001236"},
    {136, "0101", "1234567", "09", "12345678901", "", "Tamanho Máximo do Nosso Número é: 10"},
    // Safra: "7", branch (its last five), account (its first eight) and digit, the nosso número, "2"
    {422, "01234", "00123456", "1", "123", "000000123", "7012340012345660000001232"},
    {422, "123456", "123456789", "1", "123", "000000123", "7234561234567860000001232"},
    {422, "01234", "00123456", "1", "1234567890", "", "Tamanho Máximo do Nosso Número é: 9"},
    // Cecred: agreement (6), account with its digit (8), nosso número (9), carteira; printed, the 17 digits
    {85, "0123", "12345", "01", "123", "00123456000000123", "0000000012345600000012301"},
    {85, "0123", "12345", "01", "1234567890", "", "no máximo 9 dígitos"},
    // Uniprime: Bradesco's digit (remainder 1 reads "P") and free field
    {99, "1234", "0012345", "09", "1", "09/00000000001-1", "1234090000000000100123450"},
    {99, "1234", "0012345", "09", "2", "09/00000000002-P", "1234090000000000200123450"},
    {99, "1234", "0012345", "09", "7", "09/00000000007-0", "1234090000000000700123450"},
    {99, "1234", "0012345", "09", "3", "09/00000000003-8", "1234090000000000300123450"},
    {99, "1234", "0012345", "09", "123456789012", "", "Tamanho Máximo do Nosso Número é: 11"},
    // Banese: the digit over branch (3) and the number's last eight; the key's two control digits
    {47, "12", "12345", "1", "123", "000001230", "1200012345600000123004735"},
    {47, "12", "12345", "1", "1", "000000012", "1200012345600000001204792"},
    {47, "12", "12345", "1", "4567", "000045679", "1200012345600004567904789"},
    {47, "12", "12345", "1", "123456789", "", "no máximo 8 dígitos"},
    {47, "123", "12345", "1", "1", "", "agência de 2 dígitos"},
    {47, "1A", "12345", "1", "1", "", "só dígitos"},
};

TEST(BankRules, NossoNumeroAndFreeFieldFollowTheBanksExamples) {
    for (const BoletoCase& c : kBoletos) {
        TQkBoleto b;
        b.Banco().SetTipoCobranca(TipoDoBanco(c.numero));
        qk::test::FillCedente(b.Cedente());
        b.Cedente().SetAgencia(c.agencia);
        b.Cedente().SetConta(c.conta);
        b.Cedente().Convenio = c.convenio;
        TQkBancoClass& l = b.Banco().Layout();
        auto campoLivre = [&] {
            TQkTitulo& t = b.AddNewTitulo();
            t.SetCarteira(c.carteira);
            t.SetNossoNumero(c.nossoNumero);
            if (*c.impresso) {
                EXPECT_EQ(l.TextoNossoNumero(t).substr(0, strlen(c.impresso)), c.impresso) << c.nossoNumero;
            }
            return l.CampoLivre(t);
        };
        if (std::string(c.campoLivre).find_first_not_of("0123456789") == std::string::npos) {
            EXPECT_EQ(campoLivre(), c.campoLivre) << c.nossoNumero;
        } else {
            try {
                campoLivre();
                ADD_FAILURE() << c.carteira;
            } catch (const std::runtime_error& e) {
                EXPECT_NE(std::string(e.what()).find(c.campoLivre), std::string::npos) << e.what();
            }
        }
    }
}

// A Banco do Brasil title of a six-digit convênio.
void ConvenioSeis(TQkTitulo& t) {
    t.QkBoleto().Cedente().Convenio = "123456";
    t.SetNossoNumero("100");
}

// One field of one record of a remittance of one title, or the remittance's
// refusal: the bank's edge cases and each fault mended.
struct RecordCase {
    const char* what;
    int numero;
    TQkLayoutRemessa layout;
    void (*setup)(TQkTitulo&);
    int record; // 0 the first record of the file
    int from, to;
    std::string expected; // the bytes, or the words of the refusal when `refused`
    bool refused = false;
};

const RecordCase kRecords[] = {
    {"defaults", 237, c400, [](TQkTitulo&) {}, 1, 66, 92, "00000" "00000000100P" "0000000000"},
    {"code and no discount date", 237, c400, [](TQkTitulo&) {}, 1, 109, 110, "01"},
    {"no discount date", 237, c400, [](TQkTitulo&) {}, 1, 174, 179, "000000"},
    {"fine 2.5 %", 237, c400, [](TQkTitulo& t) { t.PercentualMulta = 2.5; }, 1, 66, 70, "20250"},
    {"fixed fine as a share", 237, c400,
     [](TQkTitulo& t) {
         t.PercentualMulta = 10;
         t.MultaValorFixo = true;
         t.SetValorDocumento(Money::Parse("200"));
     },
     1, 66, 70, "20500"},
    {"fixed fine, no value", 237, c400,
     [](TQkTitulo& t) {
         t.PercentualMulta = 10;
         t.MultaValorFixo = true;
         t.SetValorDocumento(Money());
     },
     1, 66, 70, "20000"},
    {"amount", 237, c400, [](TQkTitulo& t) { t.SetValorDocumento(Money::Parse("1234.56")); }, 1, 127, 139,
     "0000000123456"},
    {"one message line, no record 2", 237, c400, [](TQkTitulo& t) { t.Mensagem = {"Pague em dia"}; }, 2, 1, 1,
     "9"},
    {"one message line in the detail", 237, c400, [](TQkTitulo& t) { t.Mensagem = {"Pague em dia"}; }, 1, 335,
     346, "PAGUE EM DIA"},
    {"two lines, record 2", 237, c400, [](TQkTitulo& t) { t.Mensagem = {"Um", "Dois"}; }, 2, 1, 5, "2DOIS"},
    {"two lines, its number", 237, c400, [](TQkTitulo& t) { t.Mensagem = {"Um", "Dois"}; }, 2, 395, 400,
     "000003"},
    {"CPF with punctuation", 237, c400, [](TQkTitulo& t) { t.Sacado.CNPJCPF = "529.982.247-25"; }, 1, 221, 234,
     "00052998224725"},
    {"protest in 30 days", 237, c400, [](TQkTitulo& t) { t.SetDataProtesto(t.Vencimento().AddDays(30)); }, 1,
     157, 160, "0630"},
    {"protest in 100 days", 237, c400, [](TQkTitulo& t) { t.SetDataProtesto(t.Vencimento().AddDays(100)); }, 0, 0,
     0, "instrucoes", true},
    {"carteira not a number", 237, c400, [](TQkTitulo& t) { t.SetCarteira("AB"); }, 0, 0, 0, "carteira", true},
    {"no protest in 240", 237, c240, [](TQkTitulo&) {}, 2, 221, 227, "3002000"},
    {"write-off in 30 days", 237, c240, [](TQkTitulo& t) { t.DataBaixa = t.Vencimento().AddDays(30); }, 2, 224,
     227, "1030"},
    {"protest in 240", 237, c240, [](TQkTitulo& t) { t.SetDiasDeProtesto(12); }, 2, 221, 223, "112"},
    {"protest of 100 days in 240", 237, c240, [](TQkTitulo& t) { t.SetDiasDeProtesto(100); }, 0, 0, 0,
     "dias de protesto", true},
    {"CEP of eight digits", 237, c240, [](TQkTitulo& t) { t.Sacado.CEP = "12345-678"; }, 3, 129, 136, "12345678"},
    {"CEP of five digits", 237, c240, [](TQkTitulo& t) { t.Sacado.CEP = "12345"; }, 0, 0, 0, "CEP", true},
    {"fine 2 %", 237, c240, [](TQkTitulo& t) { t.PercentualMulta = 2; }, 4, 66, 89,
     "2" "16122026" "000000000000200"},
    {"fixed fine is an amount", 237, c240,
     [](TQkTitulo& t) {
         t.PercentualMulta = 10;
         t.MultaValorFixo = true;
     },
     4, 66, 89, "1" "16122026" "000000000001000"},
    {"upper case without accents", 237, c240, [](TQkTitulo& t) { t.Sacado.NomeSacado = "joão"; }, 3, 34, 37, "JOAO"},
    // Banrisul CNAB 240: 0 file header, 1 batch header, 2 P, 3 Q, 4 R or the batch trailer
    {"default versions", 41, c240, [](TQkTitulo&) {}, 1, 12, 17, "00020 "},
    {"name right-aligned", 41, c240, [](TQkTitulo&) {}, 1, 74, 103, "             LOJA EXEMPLO LTDA"},
    {"no credit date", 41, c240, [](TQkTitulo&) {}, 1, 200, 207, "00000000"},
    {"77 zeros after the total", 41, c240, [](TQkTitulo&) {}, 4, 30, 124,
     "00000000000123450" + std::string(77, '0') + " "},
    {"a CPF beneficiary", 41, c240,
     [](TQkTitulo& t) {
         t.QkBoleto().Cedente().SetTipoInscricao(TQkPessoaCedente::pFisica);
         t.QkBoleto().Cedente().SetCNPJCPF("529.982.247-25");
     },
     0, 18, 32, "100052998224725"},
    {"amount in cents", 41, c240, [](TQkTitulo& t) { t.SetValorDocumento(Money::Parse("1234.56")); }, 2, 86, 100,
     "000000000123456"},
    {"printed nosso número", 41, c240, [](TQkTitulo&) {}, 2, 38, 47, "0000010081"},
    {"late interest", 41, c240,
     [](TQkTitulo& t) {
         t.DataMoraJuros = t.Vencimento().AddDays(1);
         t.ValorMoraJuros = Money::Parse("1.5");
     },
     2, 118, 141, "1" "16122026" "000000000000150"},
    {"discount without a date", 41, c240, [](TQkTitulo& t) { t.ValorDesconto = Money::Parse("5"); }, 2, 142, 165,
     "3" "00000000" "000000000000500"},
    {"protest in 10 days", 41, c240, [](TQkTitulo& t) { t.SetDataProtesto(t.Vencimento().AddDays(10)); }, 2, 221,
     223, "110"},
    {"no protest", 41, c240, [](TQkTitulo&) {}, 2, 221, 223, "000"},
    {"no protest in version 103", 41, c240,
     [](TQkTitulo& t) {
         t.QkBoleto().Banco().Layout().LayoutVersaoArquivo = 103;
         t.SetDataProtesto(t.Vencimento().AddDays(10));
         t.CodigoNegativacao = 3;
     },
     2, 221, 223, "300"},
    {"protest in 100 days", 41, c240, [](TQkTitulo& t) { t.SetDataProtesto(t.Vencimento().AddDays(100)); }, 0, 0,
     0, "dias de protesto", true},
    {"write-off in 30 days", 41, c240, [](TQkTitulo& t) { t.DataBaixa = t.Vencimento().AddDays(30); }, 2, 224, 227,
     "1030"},
    {"no write-off", 41, c240, [](TQkTitulo&) {}, 2, 224, 229, "    09"},
    {"write-off code kept", 41, c240, [](TQkTitulo& t) { t.Instrucao2 = " 2"; }, 2, 224, 224, "2"},
    {"write-off code refused", 41, c240, [](TQkTitulo& t) { t.Instrucao2 = "5"; }, 0, 0, 0,
     "Código de Baixa/Devolução informado incorretamente!", true},
    {"version 103 fields", 41, c240,
     [](TQkTitulo& t) {
         t.QkBoleto().Banco().Layout().LayoutVersaoArquivo = 103;
         t.QkBoleto().Cedente().IdentDistribuicao = TQkIdentDistribuicao::tbBancoDistribui;
     },
     2, 58, 62, "11121"},
    {"version 103 contract", 41, c240, [](TQkTitulo& t) { t.QkBoleto().Banco().Layout().LayoutVersaoArquivo = 103; },
     2, 228, 240, "09" "0000805076" "1"},
    {"version 103 batch header", 41, c240,
     [](TQkTitulo& t) { t.QkBoleto().Banco().Layout().LayoutVersaoArquivo = 103; }, 1, 12, 13, "  "},
    {"version 103 name on the left", 41, c240,
     [](TQkTitulo& t) { t.QkBoleto().Banco().Layout().LayoutVersaoArquivo = 103; }, 1, 74, 103,
     "LOJA EXEMPLO LTDA             "},
    {"batch version 60", 41, c240, [](TQkTitulo& t) { t.QkBoleto().Banco().Layout().LayoutVersaoLote = 60; }, 4, 47,
     116, std::string(69, '0') + " "},
    {"movement code", 41, c240, [](TQkTitulo& t) { t.OcorrenciaOriginal.Tipo = OK::RemessaCancelarInstrucaoProtesto; },
     3, 14, 17, "Q 19"},
    {"payer of another kind", 41, c240, [](TQkTitulo& t) { t.Sacado.Pessoa = TQkPessoa::pOutras; }, 3, 18, 18, "9"},
    // a payer named with the placeholder of the old writer keeps it; the segment is numbered by position
    {"stars in the payer's name", 41, c240, [](TQkTitulo& t) { t.Sacado.NomeSacado = "*****"; }, 3, 9, 38,
     "00002Q 012011222333000181*****"},
    {"fine 2 % of 100.00", 41, c240,
     [](TQkTitulo& t) {
         t.SetValorDocumento(Money::Parse("100"));
         t.PercentualMulta = 2;
         t.DataMulta = t.Vencimento().AddDays(1);
     },
     4, 9, 89, "00003R 01" + std::string(48, '0') + "1" "16122026" "000000000000200"},
    {"fine 2.5 % of 10.01 is cut", 41, c240,
     [](TQkTitulo& t) {
         t.SetValorDocumento(Money::Parse("10.01"));
         t.PercentualMulta = 2.5;
     },
     4, 75, 89, "000000000000025"},
    {"fine counted in the batch", 41, c240, [](TQkTitulo& t) { t.PercentualMulta = 2; }, 5, 18, 29, "000005000001"},
    {"fine counted in the file", 41, c240, [](TQkTitulo& t) { t.PercentualMulta = 2; }, 6, 18, 29, "000001000007"},
    // Santander CNAB 400: 0 header, 1 detail, 2 trailer or the first message
    {"carteira 101", 33, c400, [](TQkTitulo&) {}, 1, 108, 108, "5"},
    {"carteira 101 issued by the bank", 33, c400,
     [](TQkTitulo& t) { t.QkBoleto().Cedente().ResponEmissao = TQkResponEmissao::tbBancoEmite; }, 1, 108, 147,
     "101" "NF-0      " "151226" "0000000123450" "033" "00000"},
    {"carteira 101 and its agency", 33, c400, [](TQkTitulo&) {}, 1, 143, 147, "01234"},
    {"carteira 102", 33, c400, [](TQkTitulo& t) { t.SetCarteira("102"); }, 1, 108, 108, "4"},
    {"carteira 201", 33, c400, [](TQkTitulo& t) { t.SetCarteira("201"); }, 1, 108, 108, "6"},
    {"carteira 005", 33, c400, [](TQkTitulo& t) { t.SetCarteira("5"); }, 1, 108, 108, "5"},
    {"carteira 003", 33, c400, [](TQkTitulo& t) { t.SetCarteira("3"); }, 1, 108, 108, "0"},
    {"seven-digit nosso número", 33, c400, [](TQkTitulo& t) { t.SetNossoNumero("1234567"); }, 1, 63, 70,
     "12345679"},
    // the last seven digits of two numbers may be one title's: a longer number is refused, never cut
    {"twelve-digit nosso número", 33, c400, [](TQkTitulo& t) { t.SetNossoNumero("123456789012"); }, 0, 0, 0,
     "nosso numero", true},
    {"protest in 20 days", 33, c400, [](TQkTitulo& t) { t.SetDataProtesto(t.Vencimento().AddDays(20)); }, 1, 157,
     160, "0600"},
    {"protest days", 33, c400, [](TQkTitulo& t) { t.SetDataProtesto(t.Vencimento().AddDays(20)); }, 1, 392, 393,
     "20"},
    {"protest with two instructions", 33, c400,
     [](TQkTitulo& t) {
         t.SetDataProtesto(t.Vencimento().AddDays(5));
         t.Instrucao1 = "10";
         t.Instrucao2 = "11";
     },
     1, 157, 160, "1006"},
    {"protest on the due date", 33, c400, [](TQkTitulo& t) { t.SetDataProtesto(t.Vencimento()); }, 1, 392, 393,
     "00"},
    {"protest in 100 days", 33, c400, [](TQkTitulo& t) { t.SetDataProtesto(t.Vencimento().AddDays(100)); }, 0, 0, 0,
     "protesto", true},
    {"fine 2.5 %", 33, c400,
     [](TQkTitulo& t) {
         t.PercentualMulta = 2.5;
         t.DataMulta = t.Vencimento().AddDays(1);
     },
     1, 78, 107, "4" "0250" "00" + std::string(13, '0') + "    " "161226"},
    {"upper case without accents", 33, c400, [](TQkTitulo& t) { t.Sacado.NomeSacado = "José Lima"; }, 1, 235, 243,
     "JOSE LIMA"},
    {"species XX kept", 33, c400, [](TQkTitulo& t) { t.EspecieDoc = "XX"; }, 1, 148, 148, "X"},
    {"species NP", 33, c400, [](TQkTitulo& t) { t.EspecieDoc = " NP "; }, 1, 148, 149, "02"},
    {"three message lines", 33, c400, [](TQkTitulo& t) { t.Mensagem = {"um", "dois", "tres"}; }, 3, 1, 60,
     "2" + std::string(16, ' ') + "00000123400001234567" + std::string(10, ' ') + "01" "DOIS       "},
    {"messages numbered after the detail", 33, c400, [](TQkTitulo& t) { t.Mensagem = {"um", "dois", "tres"}; }, 4,
     383, 400, "I56" + std::string(9, ' ') + "000005"},
    {"trailer after the messages", 33, c400, [](TQkTitulo& t) { t.Mensagem = {"um", "dois", "tres"}; }, 5, 1, 20,
     "9000006" "0000000123450"},
    // Santander CNAB 240: 0 file header, 1 batch header, 2 P, 3 Q, 4 R or S
    {"a write-off is one segment P", 33, c240, [](TQkTitulo& t) { t.OcorrenciaOriginal.Tipo = OK::RemessaBaixar; }, 3,
     1, 23, "03300015" + std::string(9, ' ') + "000003"},
    {"its code", 33, c240, [](TQkTitulo& t) { t.OcorrenciaOriginal.Tipo = OK::RemessaBaixar; }, 2, 14, 17, "P 02"},
    {"no interest, the title's code", 33, c240, [](TQkTitulo& t) { t.SetCodigoMora("1"); }, 2, 118, 141,
     "3" "00000000" "000000000000000"},
    {"late interest", 33, c240,
     [](TQkTitulo& t) {
         t.ValorMoraJuros = Money::Parse("1.5");
         t.DataMoraJuros = t.Vencimento().AddDays(1);
     },
     2, 118, 141, "1" "16122026" "000000000000150"},
    {"branch and account", 33, c240,
     [](TQkTitulo& t) {
         t.QkBoleto().Cedente().SetConta("0001234567");
         t.QkBoleto().Cedente().ContaDigito = "8";
     },
     2, 18, 42, "0123" "4" "001234567" "8" "001234567" "8"},
    {"a long account gives its last nine digits", 33, c240,
     [](TQkTitulo& t) { t.QkBoleto().Cedente().SetConta("98765432109"); }, 2, 23, 32, "765432109" "6"},
    {"write-off in 30 days", 33, c240, [](TQkTitulo& t) { t.DataBaixa = t.Vencimento().AddDays(30); }, 2, 221, 229,
     "0002" "030" "00"},
    {"write-off in 100 days", 33, c240, [](TQkTitulo& t) { t.DataBaixa = t.Vencimento().AddDays(100); }, 0, 0, 0,
     "dias para baixa", true},
    {"protest in 12 days", 33, c240,
     [](TQkTitulo& t) {
         t.SetDataProtesto(t.Vencimento().AddDays(12));
         t.SetDiasDeProtesto(12);
     },
     2, 221, 224, "1122"},
    {"protest of 100 days", 33, c240,
     [](TQkTitulo& t) {
         t.SetDataProtesto(t.Vencimento().AddDays(100));
         t.SetDiasDeProtesto(100);
     },
     0, 0, 0, "dias de protesto", true},
    {"write-off code refused", 33, c240, [](TQkTitulo& t) { t.Instrucao2 = "5"; }, 0, 0, 0,
     "Código de Baixa/Devolução informado incorretamente!", true},
    {"species outside the table", 33, c240, [](TQkTitulo& t) { t.EspecieDoc = "XX"; }, 0, 0, 0,
     "Espécie de documento informada incorretamente!", true},
    // a code is compared as stored
    {"species code with a blank", 33, c240, [](TQkTitulo& t) { t.EspecieDoc = " 02"; }, 0, 0, 0,
     "Espécie de documento informada incorretamente!", true},
    {"accepted, registered, escritural", 33, c240,
     [](TQkTitulo& t) {
         t.Aceite = 0;
         t.QkBoleto().Cedente().TipoCarteira = TQkTipoCarteira::tctRegistrada;
         t.QkBoleto().Cedente().TipoDocumento = TQkTipoDocumento::Escritural;
     },
     2, 58, 109, "112" "  " "NF-0           " "15122026" "000000000123450" "00000" " " "02" "A"},
    {"payer's address and CEP", 33, c240,
     [](TQkTitulo& t) {
         t.Sacado.Logradouro = "Rua A";
         t.Sacado.Numero = "10";
         t.Sacado.Complemento = "sala 2";
         t.Sacado.CEP = "12345-678";
     },
     3, 74, 136, "RUA A 10 SALA 2" + std::string(25, ' ') + std::string(15, ' ') + "12345" "678"},
    {"CEP of nine digits", 33, c240, [](TQkTitulo& t) { t.Sacado.CEP = "123456789"; }, 0, 0, 0, "CEP", true},
    {"a guarantor's CNPJ with its mask", 33, c240,
     [](TQkTitulo& t) {
         t.Sacado.SacadoAvalista.Pessoa = TQkPessoa::pJuridica;
         t.Sacado.SacadoAvalista.CNPJCPF = "11.222.333/0001-81";
     },
     3, 154, 169, "2" "011222333000181"},
    {"fine 2 %", 33, c240,
     [](TQkTitulo& t) {
         t.PercentualMulta = 2;
         t.DataMulta = t.Vencimento().AddDays(1);
     },
     4, 9, 89, "00003R 01" + std::string(48, '0') + "2" "16122026" "000000000000200"},
    {"fixed fine", 33, c240,
     [](TQkTitulo& t) {
         t.PercentualMulta = 5;
         t.MultaValorFixo = true;
     },
     4, 66, 89, "1" "00000000" "000000000000500"},
    // the first two lines of a message ride in segment R, written for them even without a fine
    {"two message lines", 33, c240, [](TQkTitulo& t) { t.Mensagem = {"um", "dois"}; }, 4, 14, 143,
     "R 01" + std::string(48, '0') + "0" "00000000" "000000000000000" + std::string(10, ' ') + "UM" +
         std::string(38, ' ') + "DOIS"},
    {"two message lines, S empty", 33, c240, [](TQkTitulo& t) { t.Mensagem = {"um", "dois"}; }, 5, 14, 40,
     "S 012" + std::string(22, ' ')},
    {"lines 3 to 7 in S", 33, c240,
     [](TQkTitulo& t) { t.Mensagem = {"um", "dois", "tres", "quatro", "cinco", "seis", "sete"}; }, 5, 19, 218,
     "TRES" + std::string(36, ' ') + "QUATRO" + std::string(34, ' ') + "CINCO" + std::string(35, ' ') + "SEIS" +
         std::string(36, ' ') + "SETE" + std::string(36, ' ')},
    {"eight message lines", 33, c240,
     [](TQkTitulo& t) { t.Mensagem = {"1", "2", "3", "4", "5", "6", "7", "8"}; }, 0, 0, 0,
     "o Santander recebe no máximo 7 linhas de mensagem (8 informadas)", true},
    // Sicoob CNAB 400: 0 header, 1 detail, 2 trailer
    {"name right-aligned", 756, c400, [](TQkTitulo&) {}, 0, 27, 76,
     "01234123456789      " + std::string(13, ' ') + "LOJA EXEMPLO LTDA"},
    {"a CPF beneficiary", 756, c400,
     [](TQkTitulo& t) {
         t.QkBoleto().Cedente().SetTipoInscricao(TQkPessoaCedente::pFisica);
         t.QkBoleto().Cedente().SetCNPJCPF("529.982.247-25");
     },
     1, 2, 17, "01" "00052998224725"}, // a numeric field: zeros, never blanks
    {"no branch digit", 756, c400, [](TQkTitulo& t) { t.QkBoleto().Cedente().AgenciaDigito.clear(); }, 1, 18, 22,
     "01230"},
    {"no branch digit at 147", 756, c400, [](TQkTitulo& t) { t.QkBoleto().Cedente().AgenciaDigito.clear(); }, 1,
     140, 147, "7560123 "},
    {"the account's last eight digits", 756, c400,
     [](TQkTitulo& t) {
         t.QkBoleto().Cedente().SetConta("000000123456");
         t.QkBoleto().Cedente().ContaDigito = "7";
     },
     1, 23, 31, "00123456" "7"},
    {"parcel 12", 756, c400, [](TQkTitulo& t) { t.Parcela = 12; }, 1, 75, 76, "12"},
    {"late interest and fine in four decimals", 756, c400,
     [](TQkTitulo& t) {
         t.ValorMoraJuros = Money::Parse("0.0333");
         t.PercentualMulta = 2;
     },
     1, 161, 172, "000333" "020000"},
    {"late interest of 100.0000", 756, c400, [](TQkTitulo& t) { t.ValorMoraJuros = Money::Parse("100"); }, 0, 0, 0,
     "juros", true},
    {"fine of 100 %", 756, c400, [](TQkTitulo& t) { t.PercentualMulta = 100; }, 0, 0, 0, "multa", true},
    {"other data", 756, c400, [](TQkTitulo& t) { t.OcorrenciaOriginal.Tipo = OK::RemessaAlterarOutrosDados; }, 1, 109,
     110, "31"},
    {"a kind the bank lacks", 756, c400, [](TQkTitulo& t) { t.OcorrenciaOriginal.Tipo = OK::RemessaCancelarDesconto; },
     1, 109, 110, "01"},
    {"species matched as written", 756, c400, [](TQkTitulo& t) { t.EspecieDoc = "dm"; }, 1, 148, 149, "DM"},
    {"species outside the table", 756, c400, [](TQkTitulo& t) { t.EspecieDoc = "duplicata"; }, 1, 148, 149, "DU"},
    {"species NS", 756, c400, [](TQkTitulo& t) { t.EspecieDoc = "NS"; }, 1, 148, 150, "030"},
    {"message lines run together", 756, c400,
     [](TQkTitulo& t) { t.Mensagem = {"  Pagar ate o vencimento ", " Nao receber "}; }, 1, 352, 391,
     "PAGAR ATE O VENCIMENTONAO RECEBER       "},
    {"CEP digits", 756, c400, [](TQkTitulo& t) { t.Sacado.CEP = "12345-678"; }, 1, 327, 334, "12345678"},
    {"protest days", 756, c400, [](TQkTitulo& t) { t.SetDiasDeProtesto(15); }, 1, 392, 393, "15"},
    {"protest days of 100", 756, c400, [](TQkTitulo& t) { t.SetDiasDeProtesto(100); }, 0, 0, 0, "dias de protesto",
     true},
    {"no carteira", 756, c400, [](TQkTitulo& t) { t.SetCarteira(""); }, 0, 0, 0, "Carteira Inválida.", true},
    {"a letter in the branch", 756, c400, [](TQkTitulo& t) { t.QkBoleto().Cedente().SetAgencia("12A4"); }, 0, 0, 0,
     "o campo agência deve ter só dígitos: 12A4", true},
    {"a letter in the modality", 756, c400, [](TQkTitulo& t) { t.QkBoleto().Cedente().Modalidade = "A"; }, 0, 0, 0,
     "modalidade", true},
    // Sicoob CNAB 240: 0 file header, 1 batch header, 2 P, 3 Q, 4 R, 5 S
    {"other data", 756, c240, [](TQkTitulo& t) { t.OcorrenciaOriginal.Tipo = OK::RemessaAlterarOutrosDados; }, 2, 14,
     17, "P 31"},
    {"a nosso número the bank gives", 756, c240,
     [](TQkTitulo& t) {
         t.QkBoleto().Cedente().ResponEmissao = TQkResponEmissao::tbBancoEmite;
         t.SetNossoNumero("0");
     },
     2, 38, 47, "0000000000"},
    {"species as written", 756, c240, [](TQkTitulo& t) { t.EspecieDoc = "dm"; }, 2, 107, 108, "99"},
    {"species BDP", 756, c240, [](TQkTitulo& t) { t.EspecieDoc = "BDP"; }, 2, 107, 108, "32"},
    {"protest in business days", 756, c240,
     [](TQkTitulo& t) {
         t.CodigoNegativacao = 2;
         t.SetDiasDeProtesto(5);
     },
     2, 221, 223, "105"},
    {"negativation", 756, c240,
     [](TQkTitulo& t) {
         t.CodigoNegativacao = 4;
         t.DiasDeNegativacao = 30;
     },
     2, 221, 223, "830"},
    {"protest of 120 days", 756, c240, [](TQkTitulo& t) { t.SetDiasDeProtesto(120); }, 0, 0, 0, "dias de protesto",
     true},
    {"no interest, the title's code", 756, c240, [](TQkTitulo& t) { t.SetCodigoMora("1"); }, 2, 118, 141,
     "0" "00000000" "000000000000000"},
    {"interest by the month", 756, c240,
     [](TQkTitulo& t) {
         t.ValorMoraJuros = Money::Parse("1.5");
         t.CodigoMoraJuros = 1;
         t.DataMoraJuros = t.Vencimento().AddDays(1);
     },
     2, 118, 141, "2" "16122026" "000000000000150"},
    {"a payer's CPF", 756, c240, [](TQkTitulo& t) { t.Sacado.CNPJCPF = "529.982.247-25"; }, 3, 18, 33,
     "1" "000052998224725"},
    {"message lines in R and S", 756, c240, [](TQkTitulo& t) { t.Mensagem = {"AB", "CD", "EF"}; }, 4, 100, 143,
     "AB" + std::string(38, ' ') + "CD  "},
    {"the message run together in S", 756, c240, [](TQkTitulo& t) { t.Mensagem = {"AB", "CD", "EF"}; }, 5, 18, 62,
     "3" "ABCDEF" + std::string(38, ' ')},
    {"a fine", 756, c240,
     [](TQkTitulo& t) {
         t.PercentualMulta = 2;
         t.DataMulta = t.Vencimento().AddDays(1);
     },
     4, 66, 89, "2" "16122026" "000000000000200"},
    {"pre-issued by the bank", 756, c240,
     [](TQkTitulo& t) { t.QkBoleto().Cedente().ResponEmissao = TQkResponEmissao::tbBancoPreEmite; }, 0, 0, 0,
     "pré-emitido", true},
    {"six-digit convênio header", 1, c400, &ConvenioSeis, 0, 41, 46, "123456"},
    {"six-digit convênio detail", 1, c400, &ConvenioSeis, 1, 1, 1, "1"},
    {"six-digit nosso número", 1, c400, &ConvenioSeis, 1, 32, 73,
     "123456" "                         " "12345600100"},
    {"bank-numbered carteira", 1, c400,
     [](TQkTitulo& t) {
         ConvenioSeis(t);
         t.SetCarteira("11");
     },
     1, 63, 74, "00000000000 "},
    {"no protest", 1, c400, [](TQkTitulo&) {}, 1, 157, 160, "0700"},
    {"no protest, no days", 1, c400, [](TQkTitulo&) {}, 1, 392, 393, "  "},
    {"protest in 4 days", 1, c400, [](TQkTitulo& t) { t.SetDataProtesto(t.Vencimento().AddDays(4)); }, 1, 157, 160,
     "0400"},
    {"protest in 4 days, no days", 1, c400, [](TQkTitulo& t) { t.SetDataProtesto(t.Vencimento().AddDays(4)); }, 1,
     392, 393, "  "},
    {"protest in 10 days", 1, c400, [](TQkTitulo& t) { t.SetDataProtesto(t.Vencimento().AddDays(10)); }, 1, 157,
     160, "0600"},
    {"protest days", 1, c400, [](TQkTitulo& t) { t.SetDataProtesto(t.Vencimento().AddDays(10)); }, 1, 392, 393,
     "10"},
    {"negativation days", 1, c400,
     [](TQkTitulo& t) {
         t.SetDataProtesto(t.Vencimento().AddDays(10));
         t.DiasDeNegativacao = 15;
     },
     1, 392, 393, "15"},
    {"protest in 100 days", 1, c400, [](TQkTitulo& t) { t.SetDataProtesto(t.Vencimento().AddDays(100)); }, 0, 0, 0,
     "100 dias", true},
    {"discount without a date", 1, c400, [](TQkTitulo& t) { t.ValorDesconto = Money::Parse("5"); }, 1, 174, 179,
     "777777"},
    {"payment limit", 1, c400,
     [](TQkTitulo& t) {
         t.OcorrenciaOriginal.Tipo = OK::RemessaAlterarPrazoLimiteRecebimento;
         t.DataLimitePagto = t.Vencimento().AddDays(30);
     },
     1, 157, 179, "0000" "0000000000000" "030000"},
    {"fine 10.50 %", 1, c400, [](TQkTitulo& t) { t.PercentualMulta = 10.5; }, 2, 1, 22,
     "599" "2" "000000" "000000001050"},
    {"write-off days in the fine", 1, c400, [](TQkTitulo& t) { t.DataBaixa = t.Vencimento().AddDays(30); }, 2, 23,
     25, "030"},
    {"no fine record but for registration", 1, c400, [](TQkTitulo& t) { t.OcorrenciaOriginal.Tipo = OK::RemessaBaixar; },
     2, 1, 1, "9"},
    {"upper case", 1, c400, [](TQkTitulo& t) { t.Sacado.NomeSacado = "joão"; }, 1, 235, 238, "JOAO"},
    // a file's text: letters without accents, C1 controls as blanks; CP1252 keeps its signs, a plain file blanks them
    {"CP1252 text", 1, c400, [](TQkTitulo& t) { t.Sacado.NomeSacado = "a\u0081b\u008Dc nº 5 § Œ"; }, 1, 235, 250,
     "A B C NO 5 § OE "},
    {"plain text", 1, c400,
     [](TQkTitulo& t) {
         t.QkBoleto().RemoveAcentosArqRemessa = true;
         t.Sacado.NomeSacado = "Rua nº 5 § 2°\u00A0x\U0001F600ã";
     },
     1, 235, 251, "RUA NO 5   2  X A"},
    {"carteira not a number", 1, c400, [](TQkTitulo& t) { t.SetCarteira("AB"); }, 0, 0, 0, "Carteira inválida", true},
    {"carteira of three digits", 1, c400, [](TQkTitulo& t) { t.SetCarteira("123"); }, 0, 0, 0, "carteira", true},
    {"240 version 30", 1, c240, [](TQkTitulo& t) { t.QkBoleto().Banco().Layout().LayoutVersaoArquivo = 50; }, 0,
     164, 228, "030" "00000" + std::string(20, ' ') + std::string(20, '0') + std::string(11, ' ') + "CSP000"},
    {"240 batch version 20", 1, c240, [](TQkTitulo& t) { t.QkBoleto().Banco().Layout().LayoutVersaoArquivo = 50; },
     1, 14, 16, "020"},
    {"240 version 84", 1, c240, [](TQkTitulo& t) { t.QkBoleto().Banco().Layout().LayoutVersaoArquivo = 84; }, 0,
     164, 228, "084" "00000" + std::string(20, ' ') + std::string(20, '0') + std::string(17, ' ')},
    {"240 batch version 43", 1, c240, [](TQkTitulo& t) { t.QkBoleto().Banco().Layout().LayoutVersaoArquivo = 84; },
     1, 14, 16, "043"},
    {"240 discount without a date", 1, c240, [](TQkTitulo& t) { t.ValorDesconto = Money::Parse("5"); }, 2, 142, 165,
     "3" "00000000" "000000000000500"},
    {"240 discount of type 2", 1, c240,
     [](TQkTitulo& t) {
         t.ValorDesconto = Money::Parse("5");
         t.DataDesconto = DateTime::FromDate(2026, 12, 12);
         t.TipoDesconto = 2;
     },
     2, 142, 150, "2" "12122026"},
    {"240 later discounts", 1, c240,
     [](TQkTitulo& t) {
         t.ValorDesconto = Money::Parse("5");
         t.DataDesconto = DateTime::FromDate(2026, 12, 12);
         t.ValorDesconto2 = Money::Parse("3");
         t.DataDesconto2 = DateTime::FromDate(2026, 12, 13);
         t.ValorDesconto3 = Money::Parse("1");
         t.DataDesconto3 = DateTime::FromDate(2026, 12, 11);
     },
     4, 18, 65, "1" "13122026" "000000000000300" "1" "00000000" "000000000000100"},
    {"240 late interest", 1, c240, [](TQkTitulo& t) { t.ValorMoraJuros = Money::Parse("1.5"); }, 2, 118, 141,
     "1" "00000000" "000000000000150"},
    {"240 protest in 12 days", 1, c240, [](TQkTitulo& t) { t.SetDiasDeProtesto(12); }, 2, 221, 227, "1120   "},
    {"240 negativation", 1, c240,
     [](TQkTitulo& t) {
         t.CodigoNegativacao = 4;
         t.DiasDeNegativacao = 30;
     },
     2, 221, 223, "830"},
    {"240 no protest", 1, c240,
     [](TQkTitulo& t) {
         t.CodigoNegativacao = 3;
         t.SetDiasDeProtesto(12);
     },
     2, 221, 223, "300"},
    {"240 protest in 100 days", 1, c240, [](TQkTitulo& t) { t.SetDiasDeProtesto(100); }, 0, 0, 0, "dias de protesto",
     true},
    {"240 limit days", 1, c240, [](TQkTitulo& t) { t.DataBaixa = t.Vencimento().AddDays(30); }, 2, 224, 227, "0030"},
    {"240 no limit days but for registration", 1, c240,
     [](TQkTitulo& t) {
         t.DataBaixa = t.Vencimento().AddDays(30);
         t.OcorrenciaOriginal.Tipo = OK::RemessaBaixar;
     },
     2, 16, 17, "02"},
    {"240 bank-numbered title", 1, c240,
     [](TQkTitulo& t) {
         t.QkBoleto().Cedente().ResponEmissao = TQkResponEmissao::tbBancoEmite;
         t.SetCarteira("11");
         t.SetNossoNumero("0");
     },
     2, 38, 62, "00000000000000000000" "1" "1" "1" "11"},
    {"240 linked carteira", 1, c240,
     [](TQkTitulo& t) {
         t.SetCarteira("11");
         t.CaracTitulo = TQkCaracTitulo::tcVinculada;
     },
     2, 58, 58, "2"},
    {"240 species not listed", 1, c240, [](TQkTitulo& t) { t.EspecieDoc = "XY"; }, 2, 107, 108, "XY"},
    {"240 address and CEP", 1, c240,
     [](TQkTitulo& t) {
         t.Sacado.Logradouro = "Rua A";
         t.Sacado.Numero = "10";
         t.Sacado.Complemento = "sala 2";
         t.Sacado.CEP = "69000-000";
     },
     3, 74, 136, "RUA A 10 SALA 2" + std::string(40, ' ') + "69000000"},
    {"240 guarantor", 1, c240,
     [](TQkTitulo& t) {
         t.Sacado.SacadoAvalista.Pessoa = TQkPessoa::pFisica;
         t.Sacado.SacadoAvalista.CNPJCPF = "529.982.247-25";
     },
     3, 154, 169, "1" "000052998224725"},
    {"240 fixed fine", 1, c240,
     [](TQkTitulo& t) {
         t.PercentualMulta = 10;
         t.MultaValorFixo = true;
         t.DataMulta = DateTime::FromDate(2026, 12, 16);
     },
     4, 66, 89, "1" "16122026" "000000000001000"},
    {"240 message", 1, c240, [](TQkTitulo& t) { t.Mensagem = {"Pague em dia", "outra"}; }, 4, 100, 111,
     "PAGUE EM DIA"},
    {"carteira 11", 21, c400, [](TQkTitulo& t) { t.SetCarteira("11"); }, 1, 108, 108, "1"},
    {"carteira not a number", 21, c400, [](TQkTitulo& t) { t.SetCarteira("AB"); }, 1, 108, 108, "0"},
    {"protest in 12 days", 21, c400, [](TQkTitulo& t) { t.SetDataProtesto(t.Vencimento().AddDays(12)); }, 1, 157,
     160, "P612"},
    // 120 days were written "12": refused
    {"protest in 120 days", 21, c400, [](TQkTitulo& t) { t.SetDataProtesto(t.Vencimento().AddDays(120)); }, 0, 0, 0,
     "dias de protesto", true},
    {"two instructions", 21, c400,
     [](TQkTitulo& t) {
         t.Instrucao1 = "1";
         t.Instrucao2 = "23";
     },
     1, 157, 160, "0123"},
    {"street and number", 21, c400,
     [](TQkTitulo& t) {
         t.Sacado.Logradouro = "Rua A";
         t.Sacado.Numero = "10";
     },
     1, 275, 281, "RUA A10"},
    // a CPF zero-filled on the right was another number
    {"beneficiary's CPF", 21, c400,
     [](TQkTitulo& t) {
         t.QkBoleto().Cedente().SetTipoInscricao(TQkPessoaCedente::pFisica);
         t.QkBoleto().Cedente().SetCNPJCPF("529.982.247-25");
     },
     1, 2, 17, "01" "00052998224725"},
    {"fine 2 %", 21, c400, [](TQkTitulo& t) { t.PercentualMulta = 2; }, 1, 73, 82, "1" "000000200"},
    {"discount date", 21, c400,
     [](TQkTitulo& t) {
         t.ValorDesconto = Money::Parse("5");
         t.DataDesconto = DateTime::FromDate(2026, 12, 12);
     },
     1, 174, 192, "121226" "0000000000500"},
    {"issued by the bank", 21, c400,
     [](TQkTitulo& t) { t.QkBoleto().Cedente().ResponEmissao = TQkResponEmissao::tbBancoEmite; }, 1, 143, 149,
     "00000" "21"},
    // the bank has no codes for it: the record had a hole of seven positions
    {"pre-issued by the bank", 21, c400,
     [](TQkTitulo& t) { t.QkBoleto().Cedente().ResponEmissao = TQkResponEmissao::tbBancoPreEmite; }, 0, 0, 0,
     "pré-emitida", true},
    {"240 species in lower case", 21, c240, [](TQkTitulo& t) { t.EspecieDoc = "dm"; }, 2, 107, 108, "99"},
    {"240 species NF", 21, c240, [](TQkTitulo& t) { t.EspecieDoc = "NF"; }, 2, 107, 108, "23"},
    {"240 carteira 11", 21, c240, [](TQkTitulo& t) { t.SetCarteira("11"); }, 2, 58, 58, "1"},
    {"240 carteira 13", 21, c240, [](TQkTitulo& t) { t.SetCarteira("13"); }, 2, 58, 58, "3"},
    {"240 protest", 21, c240,
     [](TQkTitulo& t) {
         t.CodigoNegativacao = 6;
         t.SetDiasDeProtesto(15);
     },
     2, 221, 223, "915"},
    {"240 protest in 100 days", 21, c240, [](TQkTitulo& t) { t.SetDiasDeProtesto(100); }, 0, 0, 0,
     "dias de protesto", true},
    {"240 write-off", 21, c240, [](TQkTitulo& t) { t.DataBaixa = t.Vencimento().AddDays(45); }, 2, 224, 227, "1045"},
    {"240 CEP", 21, c240, [](TQkTitulo& t) { t.Sacado.CEP = "29000-000"; }, 3, 129, 136, "29000000"},
    {"240 messages", 21, c240, [](TQkTitulo& t) { t.Mensagem = {"um", "dois", "tres"}; }, 4, 100, 141,
     "UM" + std::string(38, ' ') + "DO"},
    {"240 third message line", 21, c240, [](TQkTitulo& t) { t.Mensagem = {"um", "dois", "tres"}; }, 5, 99, 102,
     "TRES"},
    {"240 carteira 01 in its group", 21, c240,
     [](TQkTitulo& t) {
         t.SetCarteira("1");
         t.SetValorDocumento(Money::Parse("150"));
     },
     6, 18, 124,
     "000006" "000000" + std::string(17, '0') + std::string(29, '0') + "000000" + std::string(17, '0') + "000" "000001"
     "00000000000015000"},
    {"240 file trailer counts", 21, c240, [](TQkTitulo&) {}, 7, 18, 35, "000001" "000008" "000000"},
    {"fine record", 341, c400, [](TQkTitulo& t) { t.PercentualMulta = 2.5; }, 2, 1, 23, "2" "2" "00000000" "0000000000250"},
    {"trailer after the fine", 341, c400, [](TQkTitulo& t) { t.PercentualMulta = 2.5; }, 3, 395, 400, "000004"},
    {"guarantor record", 341, c400,
     [](TQkTitulo& t) {
         t.Sacado.SacadoAvalista.Pessoa = TQkPessoa::pFisica;
         t.Sacado.SacadoAvalista.CNPJCPF = "12345678901";
     },
     2, 122, 137, "01" "00012345678901"},
    {"protest in 10 days", 341, c400, [](TQkTitulo& t) { t.SetDiasDeProtesto(10); }, 1, 157, 160, "3400"},
    {"protest days", 341, c400, [](TQkTitulo& t) { t.SetDiasDeProtesto(10); }, 1, 392, 393, "10"},
    {"the title's own instruction stands", 341, c400,
     [](TQkTitulo& t) {
         t.SetTipoDiasProtesto(1);
         t.SetDiasDeProtesto(1);
         t.Instrucao1 = "05";
     },
     1, 157, 160, "0500"},
    {"no days when the negativation code says none", 341, c400,
     [](TQkTitulo& t) {
         t.SetDiasDeProtesto(10);
         t.CodigoNegativacao = 3;
     },
     1, 392, 393, "00"},
    // 120 days were written "12": refused
    {"protest in 120 days", 341, c400, [](TQkTitulo& t) { t.SetDiasDeProtesto(120); }, 0, 0, 0, "dias de protesto",
     true},
    {"negative discount", 341, c400, [](TQkTitulo& t) { t.ValorDesconto = Money::Parse("-5"); }, 1, 180, 192,
     "0000000000000"},
    {"species in lower case", 341, c400, [](TQkTitulo& t) { t.EspecieDoc = "dm"; }, 1, 148, 149, "99"},
    {"species CT", 341, c400, [](TQkTitulo& t) { t.EspecieDoc = " CT "; }, 1, 148, 149, "06"},
    // a digit of two characters pushed the segment past its width
    {"240 account digit of two", 341, c240, [](TQkTitulo& t) { t.QkBoleto().Cedente().ContaDigito = "12"; }, 0, 0, 0,
     "digito da conta", true},
    {"record 61", 341, c400, [](TQkTitulo& t) { t.SetCarteira("102"); }, 1, 1, 31, "61" "0123" "00" "12345" "6" "102"
     "00000100" "1" "0" "R$  "},
    {"payment place of record 61", 341, c400, [](TQkTitulo& t) { t.SetCarteira("102"); }, 1, 237, 291,
     "PAGAR PREFERENCIALMENTE NAS AGENCIAS DO BANCO ITAU SA  "},
    {"message record 62", 341, c400,
     [](TQkTitulo& t) {
         t.SetCarteira("102");
         t.Mensagem = {"um", "dois"};
     },
     2, 1, 75, "62" "UM" + std::string(67, ' ') + "DOIS"},
    {"no message, no record 62", 341, c400, [](TQkTitulo& t) { t.SetCarteira("102"); }, 2, 1, 1, "9"},
    {"240 species in lower case", 341, c240, [](TQkTitulo& t) { t.EspecieDoc = "dm"; }, 2, 107, 108, "01"},
    {"240 species BDP", 341, c240, [](TQkTitulo& t) { t.EspecieDoc = "BDP"; }, 2, 107, 108, "18"},
    {"240 write-off in 5 days", 341, c240, [](TQkTitulo& t) { t.DataBaixa = t.Vencimento().AddDays(5); }, 2, 224,
     226, "105"},
    {"240 fine without a date", 341, c240, [](TQkTitulo& t) { t.PercentualMulta = 2; }, 4, 66, 89,
     "2" "16122026" "000000000000200"},
    {"240 no segment R for a write-off", 341, c240, [](TQkTitulo& t) { t.OcorrenciaOriginal.Tipo = OK::RemessaBaixar; },
     4, 1, 29, "34100015         000004" "000001"},
    {"240 file trailer counts the segments", 341, c240,
     [](TQkTitulo& t) { t.OcorrenciaOriginal.Tipo = OK::RemessaBaixar; }, 5, 18, 29, "000001" "000006"},
    {"species code", 3, c240, [](TQkTitulo&) {}, 2, 107, 109, "02N"},
    {"protest in 3 days", 3, c240, [](TQkTitulo& t) { t.SetDataProtesto(t.Vencimento().AddDays(3)); }, 2, 221, 223,
     "203"},
    {"protest in 10 days", 3, c240, [](TQkTitulo& t) { t.SetDataProtesto(t.Vencimento().AddDays(10)); }, 2, 221, 223,
     "110"},
    {"protest in 120 days", 3, c240, [](TQkTitulo& t) { t.SetDataProtesto(t.Vencimento().AddDays(120)); }, 0, 0, 0,
     "dias de protesto", true},
    {"fine on the day after", 3, c240, [](TQkTitulo& t) { t.PercentualMulta = 2.5; }, 4, 66, 89,
     "2" "16122026" "000000000000250"},
    {"CEP with a hyphen", 3, c240, [](TQkTitulo& t) { t.Sacado.CEP = "69000-000"; }, 3, 129, 136, "69000000"},
    {"name right-aligned", 3, c240, [](TQkTitulo& t) { t.Sacado.NomeSacado = "Joao Silva"; }, 3, 34, 73,
     "                              JOAO SILVA"},
    {"pre-issued by the bank", 3, c240,
     [](TQkTitulo& t) { t.QkBoleto().Cedente().ResponEmissao = TQkResponEmissao::tbBancoPreEmite; }, 0, 0, 0,
     "pré-emitida", true},
    {"carteira 001 has no digit", 3, c240,
     [](TQkTitulo& t) {
         t.SetCarteira("001");
         t.SetNossoNumero("12345");
     },
     2, 38, 58, "12345               1"},
    {"seven-character convênio has no digit", 3, c240,
     [](TQkTitulo& t) {
         t.QkBoleto().Cedente().Convenio = "1234567";
         t.SetNossoNumero("100");
     },
     2, 38, 57, "100                 "},
    {"bank-numbered title without a number", 3, c240,
     [](TQkTitulo& t) {
         t.QkBoleto().Cedente().ResponEmissao = TQkResponEmissao::tbBancoEmite;
         t.SetCarteira("11");
         t.SetNossoNumero("0");
     },
     2, 38, 57, "0                   "},
    {"bank-numbered title with a long number", 3, c240,
     [](TQkTitulo& t) {
         t.QkBoleto().Cedente().ResponEmissao = TQkResponEmissao::tbBancoEmite;
         t.SetCarteira("11");
         t.SetNossoNumero("1234567890123456");
     },
     2, 38, 54, "12345678901234561"},
    // Cresol SC/RS: its header's company code is the convênio and its name is left-aligned
    {"header", kCresolSCRS, c400, [](TQkTitulo&) {}, 0, 27, 94,
     "00000000000000012345" "LOJA EXEMPLO LTDA             " "237" "BRADESCO       "},
    {"defaults", kCresolSCRS, c400, [](TQkTitulo&) {}, 1, 21, 110,
     "0009001230012345" "6" + std::string(28, ' ') + "00000" "00000000100P" + std::string(10, ' ') + "2" +
         std::string(12, ' ') + "2  01"},
    {"fine as an amount of 150.00", kCresolSCRS, c400,
     [](TQkTitulo& t) {
         t.PercentualMulta = 3;
         t.MultaValorFixo = true;
         t.SetValorDocumento(Money::Parse("150"));
     },
     1, 66, 70, "20200"},
    {"fine as an amount, no value", kCresolSCRS, c400,
     [](TQkTitulo& t) {
         t.PercentualMulta = 3;
         t.MultaValorFixo = true;
         t.SetValorDocumento(Money());
     },
     1, 66, 70, "20000"},
    {"fine of 99.99 %", kCresolSCRS, c400, [](TQkTitulo& t) { t.PercentualMulta = 99.99; }, 1, 66, 70, "29999"},
    {"fine of 100 % does not fit", kCresolSCRS, c400, [](TQkTitulo& t) { t.PercentualMulta = 100; }, 0, 0, 0,
     "multa de 100,00%", true},
    {"CEP with its hyphen", kCresolSCRS, c400, [](TQkTitulo& t) { t.Sacado.CEP = "12345-678"; }, 1, 327, 334,
     "12345678"},
    {"address", kCresolSCRS, c400,
     [](TQkTitulo& t) {
         t.Sacado.Logradouro = "Rua A";
         t.Sacado.Numero = "10";
         t.Sacado.Bairro = "Centro";
         t.Sacado.Cidade = "Lages";
         t.Sacado.UF = "SC";
     },
     1, 275, 314, "RUA A 10 CENTRO LAGES SC                "},
    {"species with blanks", kCresolSCRS, c400, [](TQkTitulo& t) { t.EspecieDoc = " DM "; }, 1, 148, 149, "02"},
    {"species DAM", kCresolSCRS, c400, [](TQkTitulo& t) { t.EspecieDoc = "DAM"; }, 1, 148, 149, "28"},
    {"species unlisted", kCresolSCRS, c400, [](TQkTitulo& t) { t.EspecieDoc = "DMI"; }, 1, 148, 149, "DM"},
    {"species in lower case", kCresolSCRS, c400, [](TQkTitulo& t) { t.EspecieDoc = "dm"; }, 1, 148, 149, "DM"},
    {"discount before 2000", kCresolSCRS, c400,
     [](TQkTitulo& t) {
         t.DataDesconto = DateTime::FromDate(1999, 12, 31);
         t.ValorDesconto = Money::Parse("1");
     },
     1, 174, 192, "000000" "0000000000100"},
    {"bank-numbered title without number", kCresolSCRS, c400,
     [](TQkTitulo& t) {
         t.QkBoleto().Cedente().ResponEmissao = TQkResponEmissao::tbBancoEmite;
         t.SetNossoNumero("0");
     },
     1, 71, 82, "000000000000"},
    {"beneficiary-numbered title keeps its digit", kCresolSCRS, c400,
     [](TQkTitulo& t) { t.SetNossoNumero("2"); }, 1, 71, 82, "00000000002P"},
    {"one message line stays in the detail", kCresolSCRS, c400, [](TQkTitulo& t) { t.Mensagem = {"Pague em dia"}; },
     1, 335, 346, "PAGUE EM DIA"},
    {"one message line, no record 2", kCresolSCRS, c400, [](TQkTitulo& t) { t.Mensagem = {"Pague em dia"}; }, 2,
     1, 1, "9"},
    {"three message lines", kCresolSCRS, c400, [](TQkTitulo& t) { t.Mensagem = {"um", "dois", "tres"}; }, 2, 1,
     165, "2DOIS" + std::string(76, ' ') + "TRES" + std::string(76, ' ') + "    "},
    {"message record's title", kCresolSCRS, c400, [](TQkTitulo& t) { t.Mensagem = {"um", "dois"}; }, 2, 360,
     400, "       009001230012345600000000100P000003"},
    {"a sixth line is not written", kCresolSCRS, c400,
     [](TQkTitulo& t) { t.Mensagem = {"1", "2", "3", "4", "5", "seis"}; }, 2, 242, 327, "5" + std::string(79, ' ') + "000000"},
    {"trailer after a message", kCresolSCRS, c400, [](TQkTitulo& t) { t.Mensagem = {"um", "dois"}; }, 3, 1, 400,
     "9" + std::string(393, ' ') + "000004"},
    {"value changed", kCresolSCRS, c400,
     [](TQkTitulo& t) { t.OcorrenciaOriginal.Tipo = OccurrenceKind::RemessaAlterarValorTitulo; }, 1, 109, 110, "20"},
    // Uniprime Norte do Paraná: the first message line reaches the file, in the first message's place
    {"first message line", 84, c400, [](TQkTitulo& t) { t.Mensagem = {"Pague em dia até o vencimento"}; }, 1, 315,
     326, "PAGUE EM DIA"},
    {"defaults", 84, c400, [](TQkTitulo&) {}, 1, 63, 110,
     "084" "0" "0000" "00000000100P" + std::string(10, ' ') + "2" + std::string(15, ' ') + "01"},
    {"acceptance and instructions", 84, c400, [](TQkTitulo&) {}, 1, 148, 160, "01N000000" "0000"},
    {"fine of 2 %", 84, c400, [](TQkTitulo& t) { t.PercentualMulta = 2; }, 1, 66, 70, "20200"},
    {"species Outros", 84, c400, [](TQkTitulo& t) { t.EspecieDoc = "Outros"; }, 1, 148, 149, "99"},
    {"species with blanks", 84, c400, [](TQkTitulo& t) { t.EspecieDoc = " DM "; }, 1, 148, 149, "01"},
    {"species unlisted", 84, c400, [](TQkTitulo& t) { t.EspecieDoc = "XYZ"; }, 1, 148, 149, "XY"},
    {"species in lower case", 84, c400, [](TQkTitulo& t) { t.EspecieDoc = "dm"; }, 1, 148, 149, "DM"},
    {"bank-numbered title without number", 84, c400,
     [](TQkTitulo& t) {
         t.QkBoleto().Cedente().ResponEmissao = TQkResponEmissao::tbBancoEmite;
         t.SetNossoNumero("0");
     },
     1, 71, 82, "000000000000"},
    {"payer's address, CEP, district, city and state", 84, c400,
     [](TQkTitulo& t) {
         t.Sacado.Logradouro = "Rua A";
         t.Sacado.Numero = "10";
         t.Sacado.Complemento = "sala 2";
         t.Sacado.CEP = "86010-000";
         t.Sacado.Bairro = "Centro";
         t.Sacado.Cidade = "Londrina";
         t.Sacado.UF = "PR";
     },
     1, 275, 394,
     "RUA A 10 SALA 2" + std::string(25, ' ') + std::string(12, ' ') + "86010000" + "CENTRO" + std::string(14, ' ') +
         "LONDRINA" + std::string(30, ' ') + "PR"},
    {"two message lines", 84, c400, [](TQkTitulo& t) { t.Mensagem = {"um", "Dois é o último"}; }, 2, 1, 400,
     "2DOIS E O ULTIMO" + std::string(65, ' ') + std::string(240, ' ') + std::string(45, ' ') +
         "009" "00123" "0012345" "6" "00000000100" "P" "000003"},
    {"trailer after a message", 84, c400, [](TQkTitulo& t) { t.Mensagem = {"um", "dois"}; }, 3, 1, 1, "9"},
    // Citibank: the guarantor's document is a number, zeros on the left
    {"guarantor's CPF", 745, c240,
     [](TQkTitulo& t) {
         t.Sacado.SacadoAvalista.CNPJCPF = "123.456.789-09";
         t.Sacado.SacadoAvalista.Pessoa = TQkPessoa::pFisica;
         t.Sacado.SacadoAvalista.NomeAvalista = "Fiador";
     },
     3, 154, 175, "1" "000012345678909" "FIADOR"},
    {"no guarantor", 745, c240, [](TQkTitulo&) {}, 3, 154, 169, "0" "000000000000000"},
    {"protest in 5 days", 745, c240, [](TQkTitulo& t) { t.SetDataProtesto(t.Vencimento().AddDays(5)); }, 2, 221,
     224, "1052"},
    {"protest on the due date", 745, c240, [](TQkTitulo& t) { t.SetDataProtesto(t.Vencimento()); }, 2, 221, 223,
     "300"},
    {"protest in 100 days does not fit", 745, c240,
     [](TQkTitulo& t) { t.SetDataProtesto(t.Vencimento().AddDays(100)); }, 0, 0, 0, "dias de protesto", true},
    {"species dmi", 745, c240, [](TQkTitulo& t) { t.EspecieDoc = "dmi"; }, 2, 107, 108, "03"},
    {"species DS", 745, c240, [](TQkTitulo& t) { t.EspecieDoc = "DS"; }, 2, 107, 108, "99"},
    {"discount without date", 745, c240, [](TQkTitulo& t) { t.ValorDesconto = Money::Parse("1"); }, 2, 142, 165,
     "1" "15122026" "000000000000100"},
    {"address with its number", 745, c240,
     [](TQkTitulo& t) {
         t.Sacado.Logradouro = "Av. Paulista";
         t.Sacado.Numero = "1000";
         t.Sacado.CEP = "01310-100";
     },
     3, 74, 136, "AV. PAULISTA, 1000" + std::string(22, ' ') + std::string(15, ' ') + "01310100"},
    {"write-off after the due date", 745, c240, [](TQkTitulo& t) { t.DataBaixa = t.Vencimento().AddDays(30); }, 2,
     224, 224, "1"},
    {"movement of a discount", 745, c240,
     [](TQkTitulo& t) { t.OcorrenciaOriginal.Tipo = OccurrenceKind::RemessaConcederDesconto; }, 3, 16, 17, "07"},
    // Daycoval: interest is written; 2-3 is the beneficiary's kind, 219-220 the payer's
    {"interest", 707, c400, [](TQkTitulo& t) { t.ValorMoraJuros = Money::Parse("1.23"); }, 1, 157, 173,
     "0000" "0000000000123"},
    {"beneficiary and payer kinds", 707, c400,
     [](TQkTitulo& t) {
         t.QkBoleto().Cedente().SetTipoInscricao(TQkPessoaCedente::pFisica);
         t.QkBoleto().Cedente().SetCNPJCPF("52998224725");
         t.Sacado.Pessoa = TQkPessoa::pOutras;
     },
     1, 1, 17, "101" "00052998224725"},
    {"payer of another kind", 707, c400, [](TQkTitulo& t) { t.Sacado.Pessoa = TQkPessoa::pOutras; }, 1, 219, 220,
     "03"},
    {"modality 4", 707, c400, [](TQkTitulo& t) { t.QkBoleto().Banco().Layout().LayoutVersaoLote = 4; }, 1, 63, 110,
     "00000100" "0000000000100" + std::string(24, ' ') + "401"},
    {"species CH", 707, c400, [](TQkTitulo& t) { t.EspecieDoc = "CH"; }, 1, 148, 149, "CH"},
    {"species ds", 707, c400, [](TQkTitulo& t) { t.EspecieDoc = "ds"; }, 1, 148, 149, "09"},
    {"discount date", 707, c400, [](TQkTitulo& t) { t.DataDesconto = DateTime::FromDate(2026, 12, 10); }, 1, 174,
     179, "101226"},
    {"CEP zero-filled on the right", 707, c400, [](TQkTitulo& t) { t.Sacado.CEP = "86010"; }, 1, 327, 334,
     "86010000"},
    {"three NF-e in one record", 707, c400,
     [](TQkTitulo& t) {
         for (int n = 1; n <= 3; ++n)
             t.ListaDadosNFe.push_back({std::string(44, char('0' + n)), "NF" + std::to_string(n),
                                        DateTime::FromDate(2026, 12, n), Money::Parse(std::to_string(n * 100))});
     },
     2, 1, 400,
     "4" "NF1" + std::string(12, ' ') + "0000000010000" "01122026" + std::string(44, '1') + "NF2" +
         std::string(12, ' ') + "0000000020000" "02122026" + std::string(44, '2') + "NF3" + std::string(12, ' ') +
         "0000000030000" "03122026" + std::string(44, '3') + std::string(153, ' ') + "000003"},
    {"a fourth NF-e opens a second record", 707, c400,
     [](TQkTitulo& t) {
         for (int n = 1; n <= 4; ++n)
             t.ListaDadosNFe.push_back({"123", "NF" + std::to_string(n), DateTime::FromDate(2026, 12, n), Money()});
     },
     3, 1, 20, "4" "NF4" + std::string(12, ' ') + "0000"},
    {"trailer after the NF-e", 707, c400,
     [](TQkTitulo& t) {
         for (int n = 1; n <= 4; ++n) t.ListaDadosNFe.push_back({"123", "NF", DateTime(), Money()});
     },
     4, 1, 1, "9"},
    // ABC Brasil: instruction codes are numbers, zeros on the left
    {"instruction 6", 246, c400, [](TQkTitulo& t) { t.Instrucao1 = "6"; }, 1, 157, 160, "0600"},
    {"protest in 10 days", 246, c400, [](TQkTitulo& t) { t.SetDataProtesto(t.Vencimento().AddDays(10)); }, 1, 157,
     160, "0600"},
    {"protest days", 246, c400, [](TQkTitulo& t) { t.SetDataProtesto(t.Vencimento().AddDays(10)); }, 1, 392, 393,
     "10"},
    {"protest after instruction 02", 246, c400,
     [](TQkTitulo& t) {
         t.Instrucao1 = "02";
         t.SetDataProtesto(t.Vencimento().AddDays(10));
     },
     1, 157, 160, "0206"},
    {"carteira 201", 246, c400, [](TQkTitulo& t) { t.SetCarteira("201"); }, 1, 143, 147, "00000"},
    {"carteira 201 code", 246, c400, [](TQkTitulo& t) { t.SetCarteira("201"); }, 1, 108, 110, "601"},
    {"carteira 102", 246, c400, [](TQkTitulo& t) { t.SetCarteira("102"); }, 1, 108, 108, "4"},
    {"carteira 5 with the agency", 246, c400, [](TQkTitulo& t) { t.SetCarteira("5"); }, 1, 140, 147, "033" "01234"},
    {"carteira of two digits does not fit", 246, c400, [](TQkTitulo& t) { t.SetCarteira("12"); }, 0, 0, 0,
     "carteira", true},
    {"species in lower case", 246, c400, [](TQkTitulo& t) { t.EspecieDoc = "dm"; }, 1, 148, 149, "DM"},
    {"species LC", 246, c400, [](TQkTitulo& t) { t.EspecieDoc = "LC"; }, 1, 148, 149, "07"},
    {"fine of 2 %", 246, c400, [](TQkTitulo& t) { t.PercentualMulta = 2; }, 1, 78, 82, "40200"},
    {"interest date", 246, c400, [](TQkTitulo& t) { t.DataMoraJuros = DateTime::FromDate(2026, 12, 16); }, 1, 102,
     107, "161226"},
    {"three message lines", 246, c400, [](TQkTitulo& t) { t.Mensagem = {"um", "dois", "tres"}; }, 5, 1, 7,
     "9000006"},
    {"message line", 246, c400, [](TQkTitulo& t) { t.Mensagem = {"um", "dois", "tres"}; }, 3, 1, 53,
     "2" + std::string(16, ' ') + "12340000123456700000" + std::string(10, ' ') + "01" "DOIS"},
    {"a person beneficiary names the guarantor", 246, c400,
     [](TQkTitulo& t) {
         t.QkBoleto().Cedente().SetTipoInscricao(TQkPessoaCedente::pFisica);
         t.QkBoleto().Cedente().SetCNPJCPF("529.982.247-25");
         t.Sacado.SacadoAvalista.NomeAvalista = "Fiador";
     },
     1, 1, 3, "101"},
    {"the guarantor of a person beneficiary", 246, c400,
     [](TQkTitulo& t) {
         t.QkBoleto().Cedente().SetTipoInscricao(TQkPessoaCedente::pFisica);
         t.QkBoleto().Cedente().SetCNPJCPF("529.982.247-25");
         t.Sacado.SacadoAvalista.NomeAvalista = "Fiador";
     },
     1, 352, 357, "FIADOR"},
    {"a company beneficiary names no guarantor", 246, c400,
     [](TQkTitulo& t) { t.Sacado.SacadoAvalista.NomeAvalista = "Fiador"; }, 1, 352, 381, std::string(30, ' ')},
    // HSBC: species, protest days, the complement's rules, the CEP's digits; a CNR number does not fit
    {"species DM as held", 399, c400, [](TQkTitulo&) {}, 1, 148, 149, "DM"},
    {"species DP", 399, c400, [](TQkTitulo& t) { t.EspecieDoc = "DP"; }, 1, 148, 149, "01"},
    {"no protest", 399, c400, [](TQkTitulo&) {}, 1, 392, 393, "  "},
    {"protest in 5 days", 399, c400, [](TQkTitulo& t) { t.SetDiasDeProtesto(5); }, 1, 392, 393, "05"},
    {"protest in 120 days", 399, c400, [](TQkTitulo& t) { t.SetDiasDeProtesto(120); }, 0, 0, 0,
     "os dias de protesto", true},
    {"a discount date of the last century", 399, c400,
     [](TQkTitulo& t) { t.DataDesconto = DateTime::FromDate(1999, 12, 31); }, 1, 74, 79, "000000"},
    {"fine by instruction 15", 399, c400,
     [](TQkTitulo& t) {
         t.PercentualMulta = 2;
         t.Instrucao1 = "15";
         t.DataMoraJuros = DateTime::FromDate(2023, 7, 10);
     },
     1, 206, 218, "1007230200   "},
    {"fine by instruction 24", 399, c400,
     [](TQkTitulo& t) {
         t.PercentualMulta = 2;
         t.Instrucao1 = "24";
         t.SetValorDocumento(Money::Parse("150"));
     },
     1, 206, 218, "0000000300000"},
    {"instruction 15 without a fine", 399, c400, [](TQkTitulo& t) { t.Instrucao1 = "15"; }, 1, 206, 218,
     "0000000000000"},
    {"abatement granted", 399, c400,
     [](TQkTitulo& t) {
         t.OcorrenciaOriginal.Tipo = OK::RemessaConcederAbatimento;
         t.ValorAbatimento = Money::Parse("10.50");
     },
     1, 109, 110, "04"},
    {"abatement in the complement", 399, c400,
     [](TQkTitulo& t) {
         t.OcorrenciaOriginal.Tipo = OK::RemessaConcederAbatimento;
         t.ValorAbatimento = Money::Parse("10.50");
     },
     1, 206, 218, "0000000001050"},
    {"a fine of 100 % does not fit", 399, c400,
     [](TQkTitulo& t) {
         t.PercentualMulta = 100;
         t.Instrucao1 = "73";
     },
     0, 0, 0, "o percentual da multa", true},
    {"a CEP with its hyphen", 399, c400, [](TQkTitulo& t) { t.Sacado.CEP = "12345-678"; }, 1, 327, 334, "12345678"},
    {"a CNR number and its check take 16 digits", 399, c400,
     [](TQkTitulo& t) {
         t.SetCarteira("CNR");
         t.SetNossoNumero("12345");
     },
     0, 0, 0, "nosso numero", true},
    // Pine
    {"the beneficiary numbers: number, digit, carteira D", 643, c400, [](TQkTitulo&) {}, 1, 63, 108,
     "00000001003" + std::string(16, ' ') + "0" + std::string(13, '0') + "00  D"},
    {"the bank numbers: eleven zeros, carteira 1", 643, c400,
     [](TQkTitulo& t) { t.QkBoleto().Cedente().ResponEmissao = TQkResponEmissao::tbBancoEmite; }, 1, 63, 108,
     std::string(11, '0') + std::string(16, ' ') + "0" + std::string(13, '0') + "00  1"},
    // a fine is a percentage unless the title says it is fixed
    {"fine of 2 %", 643, c400, [](TQkTitulo& t) { t.PercentualMulta = 2; }, 1, 90, 105, "2" "0000000020000" "00"},
    {"fixed fine of 2,00 from the 3rd day", 643, c400,
     [](TQkTitulo& t) {
         t.PercentualMulta = 2;
         t.MultaValorFixo = true;
         t.DataMulta = t.Vencimento().AddDays(3);
     },
     1, 90, 105, "1" "0000000000200" "03"},
    {"fine 120 days after", 643, c400,
     [](TQkTitulo& t) {
         t.PercentualMulta = 2;
         t.DataMulta = t.Vencimento().AddDays(120);
     },
     0, 0, 0, "dias da multa", true},
    {"protest in 5 days", 643, c400, [](TQkTitulo& t) { t.SetDataProtesto(t.Vencimento().AddDays(5)); }, 1, 392, 394,
     "050"},
    {"protest in 100 days", 643, c400, [](TQkTitulo& t) { t.SetDataProtesto(t.Vencimento().AddDays(100)); }, 0, 0,
     0, "dias de protesto", true},
    {"interest of 14 digits", 643, c400, [](TQkTitulo& t) { t.ValorMoraJuros = Money::Parse("100000000000"); }, 0, 0,
     0, "juros", true},
    {"no SeuNumero: the document", 643, c400, [](TQkTitulo&) {}, 1, 111, 120, "NF-0      "},
    {"SeuNumero", 643, c400, [](TQkTitulo& t) { t.SeuNumero = "S-77"; }, 1, 111, 120, "S-77      "},
    {"species OU", 643, c400, [](TQkTitulo& t) { t.EspecieDoc = "OU"; }, 1, 148, 150, "99N"},
    {"species outside the table", 643, c400, [](TQkTitulo& t) { t.EspecieDoc = " XX "; }, 1, 148, 149, "XX"},
    {"payer's CEP right-aligned digits", 643, c400, [](TQkTitulo& t) { t.Sacado.CEP = "1234-5"; }, 1, 327, 334,
     "   12345"},
    {"instruction 94: the message line in the guarantor's place", 643, c400,
     [](TQkTitulo& t) {
         t.Instrucao1 = "94";
         t.Mensagem = {"Nao receber apos o vencimento"};
         t.Sacado.SacadoAvalista.NomeAvalista = "Avalista";
     },
     1, 352, 391, "NAO RECEBER APOS O VENCIMENTO           "},
    {"instruction 94 and one line: the next record is the guarantor's", 643, c400,
     [](TQkTitulo& t) {
         t.Instrucao1 = "94";
         t.Mensagem = {"Nao receber apos o vencimento"};
         t.Sacado.SacadoAvalista.NomeAvalista = "Avalista";
     },
     2, 1, 1, "5"},
    {"instruction 94 and three lines: the second and third", 643, c400,
     [](TQkTitulo& t) {
         t.Instrucao2 = "94";
         t.Mensagem = {"um", "dois", "tres"};
     },
     2, 1, 141, "20" "DOIS" + std::string(65, ' ') + "TRES" + std::string(65, ' ') + " "},
    {"seven lines: the first five", 643, c400,
     [](TQkTitulo& t) { t.Mensagem = {"l1", "l2", "l3", "l4", "l5", "l6", "l7"}; }, 2, 279, 400,
     "L5" + std::string(67 + 47, ' ') + "000003"},
    {"seven lines: one message record", 643, c400,
     [](TQkTitulo& t) { t.Mensagem = {"l1", "l2", "l3", "l4", "l5", "l6", "l7"}; }, 3, 1, 1, "9"},
    {"a guarantor's CEP with its hyphen keeps every digit", 643, c400,
     [](TQkTitulo& t) {
         t.Sacado.SacadoAvalista.NomeAvalista = "Avalista";
         t.Sacado.SacadoAvalista.Pessoa = TQkPessoa::pFisica;
         t.Sacado.SacadoAvalista.CNPJCPF = "529.982.247-25";
         t.Sacado.SacadoAvalista.CEP = "30110-012";
         t.Sacado.SacadoAvalista.UF = "MG";
     },
     2, 122, 214, "01" "00052998224725" + std::string(40 + 12, ' ') + "30110012" + std::string(15, ' ') + "MG"},
    {"two NF-e: the third entry is empty", 643, c400,
     [](TQkTitulo& t) {
         t.ListaDadosNFe = {{"12345678901234567890123456789012345678901234", "123", DateTime::FromDate(2026, 12, 1),
                             Money::Parse("10.5")},
                            {"1", "124", DateTime::FromDate(2026, 12, 2), Money::Parse("1")}};
     },
     2, 1, 400,
     "4" "123            " "0000000001050" "01122026" "12345678901234567890123456789012345678901234"
     "124            " "0000000000100" "02122026" + std::string(43, '0') + "1" + std::string(15, ' ') +
         std::string(65, '0') + std::string(153, ' ') + "000003"},
    {"a message line and a guarantor: the guarantor's record fourth", 643, c400,
     [](TQkTitulo& t) {
         t.Mensagem = {"Pague em dia"};
         t.Sacado.SacadoAvalista.NomeAvalista = "Avalista";
     },
     3, 1, 1, "5"},
    {"a message line and a guarantor: five lines", 643, c400,
     [](TQkTitulo& t) {
         t.Mensagem = {"Pague em dia"};
         t.Sacado.SacadoAvalista.NomeAvalista = "Avalista";
     },
     4, 1, 400, "9" + std::string(393, ' ') + "000005"},
    {"four NF-e: two records", 643, c400,
     [](TQkTitulo& t) { t.ListaDadosNFe.resize(4); }, 3, 1, 1, "4"},
    // Alfa
    {"the header's movement code", 25, c400, [](TQkTitulo&) {}, 0, 108, 117, " 320000001"},
    {"the first message line, the only one the application sends", 25, c400,
     [](TQkTitulo& t) { t.Mensagem = {"Não receber após"}; }, 2, 1, 81, "2" "NAO RECEBER APOS" + std::string(64, ' ')},
    {"five message lines", 25, c400, [](TQkTitulo& t) { t.Mensagem = {"1", "2", "3", "4", "5"}; }, 0, 0, 0,
     "no máximo 4", true},
    {"the bank numbers: zeros in the detail", 25, c400,
     [](TQkTitulo& t) { t.QkBoleto().Cedente().ResponEmissao = TQkResponEmissao::tbBancoEmite; }, 1, 71, 82,
     std::string(12, '0')},
    {"the bank numbers: zeros in the message", 25, c400,
     [](TQkTitulo& t) {
         t.QkBoleto().Cedente().ResponEmissao = TQkResponEmissao::tbBancoEmite;
         t.Mensagem = {"linha"};
     },
     2, 383, 394, std::string(12, '0')},
    {"account digit X in the detail", 25, c400, [](TQkTitulo& t) { t.QkBoleto().Cedente().ContaDigito = "X"; }, 1,
     37, 37, "X"},
    {"account digit X in the message", 25, c400,
     [](TQkTitulo& t) {
         t.QkBoleto().Cedente().ContaDigito = "X";
         t.Mensagem = {"linha"};
     },
     2, 367, 382, "009" "00123" "0012345" "0"},
    {"species with blanks", 25, c400, [](TQkTitulo& t) { t.EspecieDoc = " NP "; }, 1, 148, 149, "02"},
    {"species outside the table", 25, c400, [](TQkTitulo& t) { t.EspecieDoc = "DS"; }, 1, 148, 149, "99"},
    {"a kind without a code", 25, c400,
     [](TQkTitulo& t) { t.OcorrenciaOriginal.Tipo = OK::RemessaProtestoFinsFalimentares; }, 1, 109, 110, "01"},
    {"protest in 5 days", 25, c400, [](TQkTitulo& t) { t.SetDataProtesto(t.Vencimento().AddDays(5)); }, 1, 157,
     160, "0605"},
    {"protest in 120 days", 25, c400, [](TQkTitulo& t) { t.SetDataProtesto(t.Vencimento().AddDays(120)); }, 0, 0, 0,
     "instrucao de protesto", true},
    // Rendimento
    {"the nosso número, so the bank can match the title", 633, c400, [](TQkTitulo&) {}, 1, 63, 73, "00000000100"},
    {"the beneficiary's kind, whatever the payer's", 633, c400,
     [](TQkTitulo& t) {
         t.Sacado.Pessoa = TQkPessoa::pFisica;
         t.Sacado.CNPJCPF = "529.982.247-25";
     },
     1, 1, 17, "102" "11222333000181"},
    {"the payer's kind", 633, c400,
     [](TQkTitulo& t) {
         t.Sacado.Pessoa = TQkPessoa::pFisica;
         t.Sacado.CNPJCPF = "529.982.247-25";
     },
     1, 219, 234, "01" "00052998224725"},
    {"a fixed fine of 5 on 250 is 2 %", 633, c400,
     [](TQkTitulo& t) {
         t.PercentualMulta = 5;
         t.MultaValorFixo = true;
         t.SetValorDocumento(Money::Parse("250"));
     },
     1, 90, 105, "2" "0000000020000" "01"},
    {"the first message line", 633, c400, [](TQkTitulo& t) { t.Mensagem = {"Pague em dia"}; }, 2, 1, 82,
     "20" "PAGUE EM DIA" + std::string(68, ' ')},
    {"five message lines", 633, c400, [](TQkTitulo& t) { t.Mensagem = {"1", "2", "3", "4", "5"}; }, 0, 0, 0,
     "no máximo 4", true},
    {"protest in 100 days", 633, c400, [](TQkTitulo& t) { t.SetDataProtesto(t.Vencimento().AddDays(100)); }, 0, 0,
     0, "dias de protesto", true},
    {"protest in 5 days", 633, c400, [](TQkTitulo& t) { t.SetDataProtesto(t.Vencimento().AddDays(5)); }, 1, 392,
     400, "05" "0000002"},
    {"a pledged title", 633, c400, [](TQkTitulo& t) { t.CaracTitulo = TQkCaracTitulo::tcCaucionada; }, 0, 0, 0,
     "simples ou vinculada", true},
    {"a linked title", 633, c400, [](TQkTitulo& t) { t.CaracTitulo = TQkCaracTitulo::tcVinculada; }, 1, 108, 108,
     "2"},
    // Inter
    {"a fixed fine of 2,50", 77, c400,
     [](TQkTitulo& t) {
         t.PercentualMulta = 2.5;
         t.MultaValorFixo = true;
     },
     1, 66, 83, "1" "0000000000250" "0000"},
    {"a fine of 2,5 %", 77, c400, [](TQkTitulo& t) { t.PercentualMulta = 2.5; }, 1, 66, 83,
     "2" + std::string(13, '0') + "0250"},
    {"no fine: no fine date", 77, c400, [](TQkTitulo& t) { t.DataMulta = t.Vencimento().AddDays(1); }, 1, 66, 89,
     "0" + std::string(23, '0')},
    {"interest of 1,50 a day", 77, c400, [](TQkTitulo& t) { t.ValorMoraJuros = Money::Parse("1.5"); }, 1, 160, 177,
     "1" "0000000000150" "0000"},
    {"interest of 2 % a month", 77, c400,
     [](TQkTitulo& t) {
         t.ValorMoraJuros = Money::Parse("2");
         t.CodigoMoraJuros = 1;
     },
     1, 160, 177, "2" + std::string(13, '0') + "0200"},
    {"no interest", 77, c400, [](TQkTitulo&) {}, 1, 160, 183, "0" + std::string(23, '0')},
    {"no payment limit", 77, c400, [](TQkTitulo&) {}, 1, 140, 141, "00"},
    {"a payment limit 10 days after", 77, c400,
     [](TQkTitulo& t) { t.DataLimitePagto = t.Vencimento().AddDays(10); }, 1, 140, 141, "10"},
    {"a payment limit before the due date", 77, c400,
     [](TQkTitulo& t) { t.DataLimitePagto = t.Vencimento().AddDays(-1); }, 0, 0, 0, "anterior ao vencimento", true},
    {"a payment limit 120 days after", 77, c400,
     [](TQkTitulo& t) { t.DataLimitePagto = t.Vencimento().AddDays(120); }, 0, 0, 0, "99 dias", true},
    {"species NP", 77, c400, [](TQkTitulo& t) { t.EspecieDoc = "NP"; }, 1, 148, 149, "NP"},
    {"a one-letter species", 77, c400, [](TQkTitulo& t) { t.EspecieDoc = "X"; }, 1, 148, 149, " X"},
    {"an address of single blanks", 77, c400,
     [](TQkTitulo& t) {
         t.Sacado.Logradouro = "Rua São João ";
         t.Sacado.Bairro = "Centro";
         t.Sacado.UF = "MG";
     },
     1, 277, 316, "RUA SAO JOAO CENTRO MG" + std::string(18, ' ')},
    {"two message lines in one", 77, c400, [](TQkTitulo& t) { t.Mensagem = {"linha um", "linha dois"}; }, 1, 325,
     394, "LINHA UM LINHA DOIS" + std::string(51, ' ')},
    // BS2
    {"the beneficiary's digits, whatever the payer's document", 218, c400,
     [](TQkTitulo& t) {
         t.Sacado.Pessoa = TQkPessoa::pFisica;
         t.Sacado.CNPJCPF = "529.982.247-25";
     },
     1, 17, 31, "2" "11222333000181"},
    {"the payer's digits", 218, c400,
     [](TQkTitulo& t) {
         t.Sacado.Pessoa = TQkPessoa::pFisica;
         t.Sacado.CNPJCPF = "529.982.247-25";
     },
     1, 219, 234, "01" "00052998224725"},
    {"no guarantor: blanks", 218, c400, [](TQkTitulo&) {}, 1, 352, 391, std::string(40, ' ')},
    {"the guarantor's name", 218, c400, [](TQkTitulo& t) { t.Sacado.SacadoAvalista.NomeAvalista = "Avalista São"; },
     1, 352, 391, "AVALISTA SAO" + std::string(28, ' ')},
    {"a write-off", 218, c400, [](TQkTitulo& t) { t.OcorrenciaOriginal.Tipo = OK::RemessaBaixar; }, 1, 110, 111,
     "09"},
    {"another payer kind", 218, c400, [](TQkTitulo& t) { t.Sacado.Pessoa = TQkPessoa::pOutras; }, 1, 219, 220,
     "99"},
    {"no discount, whatever its date", 218, c400,
     [](TQkTitulo& t) { t.DataDesconto = DateTime::FromDate(2026, 12, 1); }, 1, 174, 194, std::string(21, '0')},
    {"a fine of 2 %", 218, c400, [](TQkTitulo& t) { t.PercentualMulta = 2; }, 1, 195, 213,
     "00000000200" "04012027"},
    // Sofisa: Santander's carteiras, 101 collected by the beneficiary's branch
    {"carteira 101: code 5 and the collecting branch", 637, c400, [](TQkTitulo&) {}, 1, 108, 147,
     "5" "01" "NF-0      " "151226" "0000000123450" "033" "01234"},
    {"carteira 102: code 4, no collecting branch", 637, c400, [](TQkTitulo& t) { t.SetCarteira("102"); }, 1, 143,
     147, "00000"},
    {"carteira 102's code", 637, c400, [](TQkTitulo& t) { t.SetCarteira("102"); }, 1, 108, 108, "4"},
    {"a carteira of two digits", 637, c400, [](TQkTitulo& t) { t.SetCarteira("12"); }, 0, 0, 0, "carteira inválida",
     true},
    {"protest on the due date", 637, c400, [](TQkTitulo& t) { t.SetDataProtesto(t.Vencimento()); }, 1, 157, 160,
     "0000"},
    {"protest later, instruction 1 empty", 637, c400,
     [](TQkTitulo& t) {
         t.Instrucao2 = "02";
         t.SetDataProtesto(t.Vencimento().AddDays(5));
     },
     1, 157, 160, "0602"},
    {"protest later, instruction 1 set", 637, c400,
     [](TQkTitulo& t) {
         t.Instrucao1 = "03";
         t.SetDataProtesto(t.Vencimento().AddDays(5));
     },
     1, 157, 160, "0306"},
    {"protest days", 637, c400, [](TQkTitulo& t) { t.SetDataProtesto(t.Vencimento().AddDays(5)); }, 1, 392, 394,
     "050"},
    {"three message lines", 637, c400, [](TQkTitulo& t) { t.Mensagem = {"um", "dois", "tres"}; }, 2, 1, 400,
     "20" "UM" + std::string(67, ' ') + "DOIS" + std::string(65, ' ') + "TRES" + std::string(65, ' ') +
         std::string(185, ' ') + "000003"},
    {"seven message lines: one record", 637, c400,
     [](TQkTitulo& t) { t.Mensagem = {"1", "2", "3", "4", "5", "6", "7"}; }, 3, 1, 1, "9"},
    {"species LC", 637, c400, [](TQkTitulo& t) { t.EspecieDoc = "LC"; }, 1, 148, 150, "07N"},
    {"a one-letter species", 637, c400, [](TQkTitulo& t) { t.EspecieDoc = "X"; }, 1, 148, 149, " X"},
    {"accepted, still N", 637, c400, [](TQkTitulo& t) { t.Aceite = 0; }, 1, 150, 150, "N"},
    {"another payer kind", 637, c400, [](TQkTitulo& t) { t.Sacado.Pessoa = TQkPessoa::pOutras; }, 1, 219, 220, "99"},
    {"no guarantor: blanks, never the payer", 637, c400, [](TQkTitulo&) {}, 1, 352, 381, std::string(30, ' ')},
    {"the guarantor", 637, c400, [](TQkTitulo& t) { t.Sacado.SacadoAvalista.NomeAvalista = "Avalista"; }, 1, 352,
     381, "AVALISTA" + std::string(22, ' ')},
    {"a fine of 2 % from the 3rd day", 637, c400,
     [](TQkTitulo& t) {
         t.PercentualMulta = 2;
         t.DataMulta = t.Vencimento().AddDays(3);
     },
     1, 90, 105, "2" "0000000000200" "03"},
    // CrediSIS: a registration as the boleto screens create it, then its fine record
    {"registration", 97, c400, [](TQkTitulo&) {}, 1, 1, 110,
     "1" "02" "11222333000181" "0123" "4" "00012345" "6" + std::string(6, ' ') + std::string(25, ' ') +
         "00000000100" "7" "0000" + std::string(7, ' ') + "001" "0000000000000" + std::string(5, ' ') + "17" "01"},
    {"species DM is its FEBRABAN code", 97, c400, [](TQkTitulo&) {}, 1, 148, 149, "02"},
    {"no protest: instruction 07", 97, c400, [](TQkTitulo&) {}, 1, 157, 160, "0700"},
    {"fine record follows", 97, c400, [](TQkTitulo&) {}, 2, 1, 22, "599" "9" "000000" "000000000000"},
    {"fine of 2.5 %", 97, c400,
     [](TQkTitulo& t) {
         t.PercentualMulta = 2.5;
         t.DataMoraJuros = DateTime::FromDate(2026, 12, 16);
     },
     2, 1, 22, "599" "2" "161226" "000000000250"},
    {"convênio of six digits", 97, c400, [](TQkTitulo& t) { t.QkBoleto().Cedente().Convenio = "123456"; }, 1, 32,
     73, "123456" + std::string(25, ' ') + "12345600010"},
    {"convênio of seven: header", 97, c400, [](TQkTitulo& t) { t.QkBoleto().Cedente().Convenio = "1234567"; }, 0,
     41, 46, "000000"},
    {"convênio of seven: header's second place", 97, c400,
     [](TQkTitulo& t) { t.QkBoleto().Cedente().Convenio = "1234567"; }, 0, 130, 136, "1234567"},
    {"convênio of seven: detail type 7", 97, c400, [](TQkTitulo& t) { t.QkBoleto().Cedente().Convenio = "1234567"; },
     1, 1, 80, "7" "02" "11222333000181" "0123" "4" "00012345" "6" "1234567" + std::string(25, ' ') +
                   "00001234567000100"},
    // CrediSIS CNAB 240: amounts in cents (1.50 is 150, never 15000), counts per file
    {"240 interest of 1.50", 97, c240,
     [](TQkTitulo& t) {
         t.ValorMoraJuros = Money::Parse("1.5");
         t.DataMoraJuros = DateTime::FromDate(2026, 12, 16);
     },
     2, 118, 141, "1" "16122026" "000000000000150"},
    {"240 discount without a date", 97, c240, [](TQkTitulo& t) { t.ValorDesconto = Money::Parse("2"); }, 2, 142, 165,
     "3" "00000000" "000000000000200"},
    {"240 species ME by its code", 97, c240, [](TQkTitulo& t) { t.EspecieDoc = "ME"; }, 2, 107, 108, "21"},
    {"240 species outside the list", 97, c240, [](TQkTitulo& t) { t.EspecieDoc = "NE"; }, 0, 0, 0, "especie", true},
    {"240 protest in 10 calendar days", 97, c240, [](TQkTitulo& t) { t.SetDataProtesto(t.Vencimento().AddDays(10)); },
     2, 221, 223, "110"},
    {"240 protest days over 99", 97, c240, [](TQkTitulo& t) { t.SetDataProtesto(t.Vencimento().AddDays(120)); }, 0, 0,
     0, "dias de protesto", true},
    {"240 pre-issued by the bank", 97, c240,
     [](TQkTitulo& t) { t.QkBoleto().Cedente().ResponEmissao = TQkResponEmissao::tbBancoPreEmite; }, 0, 0, 0,
     "pré-emitidos", true},
    {"240 write-off", 97, c240, [](TQkTitulo& t) { t.OcorrenciaOriginal.Tipo = OK::RemessaBaixar; }, 4, 16, 17, "50"},
    {"240 fine of 2 % dated by the interest", 97, c240,
     [](TQkTitulo& t) {
         t.PercentualMulta = 2;
         t.DataMoraJuros = DateTime::FromDate(2026, 12, 16);
     },
     4, 66, 89, "2" "16122026" "000000000020000"},
    {"240 second discount", 97, c240,
     [](TQkTitulo& t) {
         t.TipoDesconto2 = 1;
         t.DataDesconto2 = DateTime::FromDate(2026, 12, 14);
         t.ValorDesconto2 = Money::Parse("3");
     },
     4, 18, 41, "1" "14122026" "000000000000300"},
    {"240 one title: batch of 5 records", 97, c240, [](TQkTitulo&) {}, 5, 18, 23, "000005"},
    {"240 one title: file of 7 records", 97, c240, [](TQkTitulo&) {}, 6, 24, 29, "000007"},
    {"discounted carteira 17", 97, c400, [](TQkTitulo& t) { t.CaracTitulo = TQkCaracTitulo::tcDescontada; }, 1, 102,
     106, "04DSC"},
    {"carteira 18 has no kind", 97, c400,
     [](TQkTitulo& t) {
         t.SetCarteira("18");
         t.CaracTitulo = TQkCaracTitulo::tcDescontada;
     },
     1, 102, 106, "     "},
    {"carteira 12 numbered by the bank", 97, c400,
     [](TQkTitulo& t) {
         t.SetCarteira("12");
         t.QkBoleto().Cedente().ResponEmissao = TQkResponEmissao::tbBancoEmite;
     },
     1, 63, 74, "00000000000 "},
    {"discount without date", 97, c400, [](TQkTitulo& t) { t.ValorDesconto = Money::Parse("1"); }, 1, 174, 179,
     "777777"},
    {"discount date without discount", 97, c400, [](TQkTitulo& t) { t.DataDesconto = DateTime::FromDate(2026, 12, 1); },
     1, 174, 179, "000000"},
    {"protest in 3 days", 97, c400, [](TQkTitulo& t) { t.SetDataProtesto(t.Vencimento().AddDays(3)); }, 1, 157, 160,
     "0300"},
    {"protest in 3 days, no count", 97, c400, [](TQkTitulo& t) { t.SetDataProtesto(t.Vencimento().AddDays(3)); }, 1,
     392, 393, "  "},
    {"protest in 10 days", 97, c400, [](TQkTitulo& t) { t.SetDataProtesto(t.Vencimento().AddDays(10)); }, 1, 392,
     393, "10"},
    {"protest in 100 days does not fit", 97, c400,
     [](TQkTitulo& t) { t.SetDataProtesto(t.Vencimento().AddDays(100)); }, 0, 0, 0, "dias de protesto", true},
    {"a species outside the list", 97, c400, [](TQkTitulo& t) { t.EspecieDoc = "XX"; }, 0, 0, 0, "especie", true},
    {"address without complement", 97, c400,
     [](TQkTitulo& t) {
         t.Sacado.Logradouro = "Rua A";
         t.Sacado.Numero = "10";
     },
     1, 275, 314, "RUA A, 10, " + std::string(29, ' ')},
    {"Unicred RS branch, account and their block", 91, c400,
     [](TQkTitulo& t) { t.QkBoleto().Cedente().SetAgencia("0101"); }, 1, 2, 37,
     "00101" "4" "000000012345" "6" "0" "009" "0010100123456"},
    {"Unicred RS nosso número twice", 91, c400, [](TQkTitulo&) {}, 1, 68, 82, "000000000001008"},
    {"Unicred RS an account digit of two", 91, c400, [](TQkTitulo& t) { t.QkBoleto().Cedente().ContaDigito = "61"; },
     0, 0, 0, "digito da conta", true},
    {"Unicred RS an agency digit of two", 91, c400,
     [](TQkTitulo& t) { t.QkBoleto().Cedente().AgenciaDigito = "4X"; }, 0, 0, 0, "digito da agencia", true},
    {"Unicred RS protest in 30 days", 91, c400, [](TQkTitulo& t) { t.SetDataProtesto(t.Vencimento().AddDays(30)); },
     1, 157, 160, "0630"},
    {"Unicred RS protest in 120 days", 91, c400,
     [](TQkTitulo& t) { t.SetDataProtesto(t.Vencimento().AddDays(120)); }, 0, 0, 0, "instrucoes", true},
    {"Unicred RS discount", 91, c400,
     [](TQkTitulo& t) {
         t.DataDesconto = DateTime::FromDate(2027, 3, 15);
         t.ValorDesconto = Money::Parse("12.34");
     },
     1, 174, 192, "150327" "0000000001234"},
    {"Unicred RS late-interest and discount codes", 91, c240,
     [](TQkTitulo& t) {
         t.CodigoMoraJuros = 1;
         t.IndicadorDesconto = true;
     },
     2, 118, 142, "2" "        " "000000000000000" "1"},
    {"Unicred RS fine as an amount", 91, c240,
     [](TQkTitulo& t) {
         t.PercentualMulta = 2;
         t.SetValorDocumento(Money::Parse("150"));
     },
     4, 1, 89, "0910001300003R 01" + std::string(48, ' ') + "1" + std::string(8, ' ') + "000000000000300"},
    {"Unicred RS fine as a percentage", 91, c240,
     [](TQkTitulo& t) {
         t.PercentualMulta = 2.5;
         t.CodigoMulta = 1;
     },
     4, 66, 89, "2" + std::string(8, ' ') + "000000000000250"},
    {"Unicred RS no fine, no segment R", 91, c240, [](TQkTitulo&) {}, 4, 8, 8, "5"},
    {"Unicred RS protest of 120 days in 240", 91, c240, [](TQkTitulo& t) { t.SetDiasDeProtesto(120); }, 0, 0, 0,
     "dias de protesto", true},
    {"Unicred ES discount value and date", 136, c400,
     [](TQkTitulo& t) {
         t.DataDesconto = DateTime::FromDate(2027, 3, 15);
         t.ValorDesconto = Money::Parse("12.34");
         t.DescontoPorDia = Money::Parse("0.5");
     },
     1, 174, 192, "150327" "0000000001234"},
    {"Unicred ES discount dated 1999", 136, c400, [](TQkTitulo& t) { t.DataDesconto = DateTime::FromDate(1999, 12, 31); },
     1, 174, 179, "000000"},
    {"Unicred ES discount dated 2000", 136, c400, [](TQkTitulo& t) { t.DataDesconto = DateTime::FromDate(2000, 1, 1); },
     1, 174, 179, "010100"},
    {"Unicred ES fine rounded, not cut", 136, c400,
     [](TQkTitulo& t) {
         t.PercentualMulta = 2.5;
         t.SetValorDocumento(Money::Parse("99.99"));
     },
     1, 93, 106, "0" "1" "0000000250" "5" "N"},
    {"Unicred ES fine in hundredths", 136, c400,
     [](TQkTitulo& t) {
         t.PercentualMulta = 2.5;
         t.CodigoMulta = 1;
     },
     1, 94, 104, "2" "0000000250"},
    {"Unicred ES fixed fine goes as its amount under code 1", 136, c400,
     [](TQkTitulo& t) {
         t.PercentualMulta = 10;
         t.MultaValorFixo = true;
         t.CodigoMulta = 1;
         t.SetValorDocumento(Money::Parse("200"));
     },
     1, 94, 104, "1" "0000001000"},
    {"Unicred ES late interest and its code", 136, c400,
     [](TQkTitulo& t) {
         t.ValorMoraJuros = Money::Parse("1.23");
         t.CodigoMoraJuros = 3;
     },
     1, 105, 105, "3"},
    {"Unicred ES late interest value", 136, c400, [](TQkTitulo& t) { t.ValorMoraJuros = Money::Parse("1.23"); }, 1, 161,
     173, "0000000000123"},
    {"Unicred ES no late interest whatever its code", 136, c400, [](TQkTitulo& t) { t.CodigoMoraJuros = 1; }, 1, 105,
     105, "5"},
    {"Unicred ES rebate of a registration not written", 136, c400,
     [](TQkTitulo& t) { t.ValorAbatimento = Money::Parse("10"); }, 1, 206, 218, "0000000000000"},
    {"Unicred ES rebate granted", 136, c400,
     [](TQkTitulo& t) {
         t.ValorAbatimento = Money::Parse("10");
         t.OcorrenciaOriginal.Tipo = OK::RemessaConcederAbatimento;
     },
     1, 206, 218, "0000000001000"},
    {"Unicred ES stop protest and keep", 136, c400,
     [](TQkTitulo& t) { t.OcorrenciaOriginal.Tipo = OK::RemessaSustarProtestoEManterEmCarteira; }, 1, 109, 110, "11"},
    {"Unicred ES cancel protest has no 400 code", 136, c400,
     [](TQkTitulo& t) { t.OcorrenciaOriginal.Tipo = OK::RemessaCancelarInstrucaoProtesto; }, 1, 109, 110, "01"},
    {"Unicred ES protest in 30 days", 136, c400, [](TQkTitulo& t) { t.SetDataProtesto(t.Vencimento().AddDays(30)); },
     1, 157, 160, "0030"},
    {"Unicred ES protest in 120 days", 136, c400,
     [](TQkTitulo& t) { t.SetDataProtesto(t.Vencimento().AddDays(120)); }, 0, 0, 0, "dias de protesto", true},
    {"Unicred ES an account digit of two", 136, c400,
     [](TQkTitulo& t) { t.QkBoleto().Cedente().ContaDigito = "61"; }, 0, 0, 0, "digito da conta", true},
    {"Unicred ES layout 944 goes as UNICRED", 136, c400,
     [](TQkTitulo& t) { t.QkBoleto().Banco().Layout().LayoutVersaoLote = 944; }, 0, 77, 94, "136UNICRED        "},
    {"Unicred ES 240 bank name and version", 136, c240, [](TQkTitulo&) {}, 0, 103, 132,
     "UNICRED DO BRASIL" + std::string(13, ' ')},
    {"Unicred ES 240 batch version 44", 136, c240, [](TQkTitulo&) {}, 1, 14, 16, "044"},
    {"Unicred ES 240 layout 944 goes as UNICRED", 136, c240,
     [](TQkTitulo& t) { t.QkBoleto().Banco().Layout().LayoutVersaoLote = 944; }, 0, 103, 132,
     "UNICRED" + std::string(23, ' ')},
    {"Unicred ES 240 layout 944 writes batch version 44", 136, c240,
     [](TQkTitulo& t) { t.QkBoleto().Banco().Layout().LayoutVersaoLote = 944; }, 1, 14, 16, "044"},
    {"Unicred ES 240 another batch version as set", 136, c240,
     [](TQkTitulo& t) { t.QkBoleto().Banco().Layout().LayoutVersaoLote = 45; }, 1, 14, 16, "045"},
    {"Unicred ES 240 beneficiary code", 136, c240,
     [](TQkTitulo& t) { t.QkBoleto().Cedente().CodigoCedente = " 987654 "; }, 0, 53, 72,
     "00123" "4" "00000000987654"},
    {"Unicred ES 240 batch account and its digit", 136, c240, [](TQkTitulo&) {}, 1, 54, 73,
     "00123" "4" "0000000012345" "6"},
    {"Unicred ES 240 carteira of two", 136, c240, [](TQkTitulo& t) { t.SetCarteira("7"); }, 2, 57, 58, "07"},
    {"Unicred ES 240 carteira of three", 136, c240, [](TQkTitulo& t) { t.SetCarteira("109"); }, 0, 0, 0,
     "carteira", true},
    {"Unicred ES 240 late interest under code 1", 136, c240,
     [](TQkTitulo& t) { t.ValorMoraJuros = Money::Parse("1.23"); }, 2, 118, 141,
     "1" + std::string(8, ' ') + "000000000000123"},
    {"Unicred ES 240 no interest under code 5", 136, c240,
     [](TQkTitulo& t) {
         t.ValorMoraJuros = Money::Parse("1.23");
         t.CodigoMoraJuros = 2;
     },
     2, 118, 141, "5" + std::string(8, ' ') + "000000000000000"},
    {"Unicred ES 240 no protest", 136, c240, [](TQkTitulo&) {}, 2, 221, 223, "000"},
    {"Unicred ES 240 protest code and days", 136, c240,
     [](TQkTitulo& t) {
         t.CodigoNegativacao = 1;
         t.SetDiasDeProtesto(30);
     },
     2, 221, 223, "130"},
    {"Unicred ES 240 protest code 7", 136, c240,
     [](TQkTitulo& t) {
         t.CodigoNegativacao = 4;
         t.SetDiasDeProtesto(15);
     },
     2, 221, 223, "715"},
    {"Unicred ES 240 code 3 carries no days", 136, c240,
     [](TQkTitulo& t) {
         t.CodigoNegativacao = 3;
         t.SetDiasDeProtesto(30);
     },
     2, 221, 223, "300"},
    {"Unicred ES 240 cancel protest", 136, c240,
     [](TQkTitulo& t) { t.OcorrenciaOriginal.Tipo = OK::RemessaCancelarInstrucaoProtesto; }, 2, 16, 17, "11"},
    {"Unicred ES 240 fine rounded, not cut", 136, c240,
     [](TQkTitulo& t) {
         t.PercentualMulta = 2.5;
         t.SetValorDocumento(Money::Parse("99.99"));
     },
     4, 1, 89, "1360001300003R 01" + std::string(48, ' ') + "1" + std::string(8, ' ') + "000000000000250"},
    {"Unicred ES 240 fine in hundredths", 136, c240,
     [](TQkTitulo& t) {
         t.PercentualMulta = 2.5;
         t.CodigoMulta = 1;
     },
     4, 66, 89, "2" + std::string(8, ' ') + "000000000000250"},
    {"Unicred ES 240 fixed fine goes as its amount under code 1", 136, c240,
     [](TQkTitulo& t) {
         t.PercentualMulta = 10;
         t.MultaValorFixo = true;
         t.CodigoMulta = 1;
         t.SetValorDocumento(Money::Parse("200"));
     },
     4, 66, 89, "1" + std::string(8, ' ') + "000000000001000"},
    {"Unicred ES 240 an account digit of two", 136, c240,
     [](TQkTitulo& t) { t.QkBoleto().Cedente().ContaDigito = "61"; }, 0, 0, 0, "digito da conta", true},
    {"Safra species DS", 422, c400, [](TQkTitulo& t) { t.EspecieDoc = "DS"; }, 1, 148, 149, "09"},
    {"Safra species as it stands", 422, c400, [](TQkTitulo& t) { t.EspecieDoc = "ME"; }, 1, 148, 149, "ME"},
    {"Safra species of three", 422, c400, [](TQkTitulo& t) { t.EspecieDoc = "DMI"; }, 0, 0, 0, "especie", true},
    {"Safra carteira of two", 422, c400, [](TQkTitulo& t) { t.SetCarteira("12"); }, 0, 0, 0, "carteira", true},
    {"Safra third instruction", 422, c400, [](TQkTitulo& t) { t.Instrucao3 = "05"; }, 1, 106, 107, "05"},
    {"Safra third instruction sets the second", 422, c400,
     [](TQkTitulo& t) {
         t.Instrucao3 = "05";
         t.Instrucao2 = "03";
     },
     1, 157, 160, "0010"},
    {"Safra no third instruction", 422, c400,
     [](TQkTitulo& t) {
         t.Instrucao3 = "X";
         t.Instrucao2 = "03";
     },
     1, 106, 108, "001"},
    {"Safra no third instruction, the second as given", 422, c400,
     [](TQkTitulo& t) {
         t.Instrucao3 = "X";
         t.Instrucao2 = "03";
     },
     1, 159, 160, "03"},
    {"Safra fine in place of the rebate", 422, c400,
     [](TQkTitulo& t) {
         t.PercentualMulta = 2.5;
         t.DataMulta = DateTime::FromDate(2024, 3, 10);
         t.Instrucao1 = "16";
         t.ValorAbatimento = Money::Parse("1.23");
     },
     1, 206, 218, "100324" "0250" "000"},
    {"Safra fixed fine as its share", 422, c400,
     [](TQkTitulo& t) {
         t.PercentualMulta = 10;
         t.MultaValorFixo = true;
         t.SetValorDocumento(Money::Parse("200"));
         t.DataMulta = DateTime::FromDate(2027, 1, 5);
         t.Instrucao2 = "16";
     },
     1, 206, 218, "050127" "0500" "000"},
    {"Safra a write-off keeps its rebate", 422, c400,
     [](TQkTitulo& t) {
         t.PercentualMulta = 2.5;
         t.Instrucao1 = "16";
         t.ValorAbatimento = Money::Parse("1.23");
         t.OcorrenciaOriginal.Tipo = OK::RemessaBaixar;
     },
     1, 206, 218, "0000000000123"},
    {"Safra payer of no kind", 422, c400, [](TQkTitulo& t) { t.Sacado.Pessoa = TQkPessoa::pNenhum; }, 1, 219, 220,
     "03"},
    {"Safra write-off: segment P alone, still counted", 422, c240,
     [](TQkTitulo& t) { t.OcorrenciaOriginal.Tipo = OK::RemessaBaixar; }, 3, 8, 46,
     "5" + std::string(9, ' ') + "000003" "000001" "00000000000123450"},
    {"Safra protest in calendar days", 422, c240, [](TQkTitulo& t) { t.SetDiasDeProtesto(5); }, 2, 221, 223, "105"},
    {"Safra protest code kept", 422, c240,
     [](TQkTitulo& t) {
         t.SetDiasDeProtesto(5);
         t.Instrucao1 = "9";
     },
     2, 221, 223, "905"},
    {"Safra protest of 120 days", 422, c240, [](TQkTitulo& t) { t.SetDiasDeProtesto(120); }, 0, 0, 0,
     "dias de protesto", true},
    {"Safra species given as its code", 422, c240, [](TQkTitulo& t) { t.EspecieDoc = "02"; }, 2, 107, 108, "02"},
    {"Safra species code with blanks, trimmed", 422, c240, [](TQkTitulo& t) { t.EspecieDoc = " 02 "; }, 2, 107, 108,
     "02"},
    {"Safra 240 species ND", 422, c240, [](TQkTitulo& t) { t.EspecieDoc = "ND"; }, 2, 107, 108, "98"},
    {"Safra species unknown in 240", 422, c240, [](TQkTitulo& t) { t.EspecieDoc = "XX"; }, 0, 0, 0,
     "Espécie de documento informada incorretamente!", true},
    {"Safra late interest", 422, c240, [](TQkTitulo& t) { t.ValorMoraJuros = Money::Parse("1.23"); }, 2, 118, 141,
     "1" "00000000" "000000000000123"},
    {"Safra two message lines in R", 422, c240, [](TQkTitulo& t) { t.Mensagem = {"Um", "Dois", "Tres"}; }, 4, 100,
     179, "UM" + std::string(38, ' ') + "DOIS" + std::string(36, ' ')},
    {"Safra CEP of five digits", 422, c240, [](TQkTitulo& t) { t.Sacado.CEP = "12345"; }, 3, 129, 136, "12345000"},
    {"Cecred a fine writes record 5", 85, c400, [](TQkTitulo& t) { t.PercentualMulta = 2.5; }, 2, 1, 22,
     "5992" "000000" "000000000250"},
    {"Cecred the fine's record is numbered after the detail", 85, c400,
     [](TQkTitulo& t) { t.PercentualMulta = 2.5; }, 2, 395, 400, "000003"},
    {"Cecred protest in 10 days", 85, c400, [](TQkTitulo& t) { t.SetDataProtesto(t.Vencimento().AddDays(10)); }, 1,
     157, 158, "06"},
    {"Cecred protest term", 85, c400, [](TQkTitulo& t) { t.SetDataProtesto(t.Vencimento().AddDays(10)); }, 1, 392,
     393, "10"},
    {"Cecred protest in 120 days", 85, c400,
     [](TQkTitulo& t) { t.SetDataProtesto(t.Vencimento().AddDays(120)); }, 0, 0, 0, "dias de protesto", true},
    {"Cecred write-off", 85, c400, [](TQkTitulo& t) { t.OcorrenciaOriginal.Tipo = OK::RemessaBaixar; }, 1, 157, 158,
     "44"},
    {"Cecred vendor title of carteira 17", 85, c400,
     [](TQkTitulo& t) {
         t.SetCarteira("17");
         t.CaracTitulo = TQkCaracTitulo::tcVendor;
     },
     1, 102, 108, "08VDR17"},
    {"Cecred species in lower case", 85, c400, [](TQkTitulo& t) { t.EspecieDoc = "dm"; }, 1, 148, 149, "00"},
    {"Cecred CEP of seven digits", 85, c400, [](TQkTitulo& t) { t.Sacado.CEP = "1234567"; }, 1, 327, 334,
     " 1234567"},
    {"Cecred nosso número of ten digits", 85, c400, [](TQkTitulo& t) { t.SetNossoNumero("1234567890"); }, 0, 0, 0,
     "no máximo 9 dígitos", true},
    {"Cecred a title with a fine: P, Q and R numbered in turn", 85, c240,
     [](TQkTitulo& t) {
         t.PercentualMulta = 2;
         t.SetValorDocumento(Money::Parse("150"));
     },
     4, 9, 89, "00003R 01" + std::string(48, '0') + "1" "00000000" "000000000000300"},
    {"Cecred fine as a percentage", 85, c240,
     [](TQkTitulo& t) {
         t.PercentualMulta = 2;
         t.CodigoMulta = 1;
     },
     4, 66, 89, "2" "00000000" "000000000000200"},
    {"Cecred trailers count the records written", 85, c240, [](TQkTitulo& t) { t.PercentualMulta = 2; }, 5, 18,
     29, "000005" "000001"},
    {"Cecred file trailer", 85, c240, [](TQkTitulo& t) { t.PercentualMulta = 2; }, 6, 24, 29, "000007"},
    {"Cecred late interest without a date", 85, c240, [](TQkTitulo& t) { t.ValorMoraJuros = Money::Parse("0.33"); },
     2, 118, 141, "3" "00000000" "000000000000033"},
    {"Cecred protest of 5 days", 85, c240,
     [](TQkTitulo& t) {
         t.CodigoNegativacao = 1;
         t.SetDiasDeProtesto(5);
     },
     2, 221, 223, "105"},
    {"Cecred protest of 120 days in 240", 85, c240,
     [](TQkTitulo& t) {
         t.CodigoNegativacao = 1;
         t.SetDiasDeProtesto(120);
     },
     0, 0, 0, "dias de protesto", true},
    {"Cecred name without accents in the file header", 85, c240,
     [](TQkTitulo& t) { t.QkBoleto().Cedente().Nome = "Açougue São José"; }, 0, 73, 88, "ACOUGUE SAO JOSE"},
    {"Uniprime fine of 2 %", 99, c400, [](TQkTitulo& t) { t.PercentualMulta = 2; }, 1, 66, 70, "20200"},
    {"Uniprime protest in 5 days", 99, c400, [](TQkTitulo& t) { t.SetDataProtesto(t.Vencimento().AddDays(5)); }, 1,
     157, 160, "0605"},
    {"Uniprime protest in 120 days", 99, c400,
     [](TQkTitulo& t) { t.SetDataProtesto(t.Vencimento().AddDays(120)); }, 0, 0, 0, "instrucoes", true},
    {"Uniprime other occurrences", 99, c400,
     [](TQkTitulo& t) { t.OcorrenciaOriginal.Tipo = OK::RemessaOutrasOcorrencias; }, 1, 157, 160, "9999"},
    {"Uniprime bank-issued without a number", 99, c400,
     [](TQkTitulo& t) {
         t.QkBoleto().Cedente().ResponEmissao = TQkResponEmissao::tbBancoEmite;
         t.SetNossoNumero("0");
     },
     1, 71, 82, "000000000000"},
    {"Uniprime beneficiary-issued zeros keep their digit", 99, c400, [](TQkTitulo& t) { t.SetNossoNumero("0"); }, 1,
     71, 82, "000000000003"},
    {"Uniprime species REC", 99, c400, [](TQkTitulo& t) { t.EspecieDoc = "REC"; }, 1, 148, 149, "05"},
    {"Uniprime species Outros", 99, c400, [](TQkTitulo& t) { t.EspecieDoc = "Outros"; }, 1, 148, 149, "99"},
    {"Uniprime species LC", 99, c400, [](TQkTitulo& t) { t.EspecieDoc = "LC"; }, 1, 148, 149, "10"},
    {"Uniprime an account digit of two", 99, c400, [](TQkTitulo& t) { t.QkBoleto().Cedente().ContaDigito = "61"; },
     0, 0, 0, "digito da conta", true},
    {"Uniprime payer of another kind", 99, c400,
     [](TQkTitulo& t) {
         t.Sacado.Pessoa = TQkPessoa::pOutras;
         t.Sacado.CNPJCPF = "123.456.789-01";
     },
     1, 219, 234, "99" "00012345678901"},
    {"Uniprime one message line in the detail", 99, c400, [](TQkTitulo& t) { t.Mensagem = {"Pague em dia"}; }, 2, 1,
     1, "9"},
    {"Uniprime three lines, a message record", 99, c400, [](TQkTitulo& t) { t.Mensagem = {"Um", "Dois", "Tres"}; }, 2,
     1, 5, "2DOIS"},
    {"Uniprime the message record's number", 99, c400, [](TQkTitulo& t) { t.Mensagem = {"Um", "Dois", "Tres"}; }, 3,
     395, 400, "000004"},
    {"Banese protest in 10 days", 47, c400, [](TQkTitulo& t) { t.SetDataProtesto(t.Vencimento().AddDays(10)); }, 1,
     157, 160, "P610"},
    {"Banese protest in 120 days", 47, c400,
     [](TQkTitulo& t) { t.SetDataProtesto(t.Vencimento().AddDays(120)); }, 0, 0, 0, "dias de protesto", true},
    {"Banese carteira 12", 47, c400, [](TQkTitulo& t) { t.SetCarteira("12"); }, 1, 108, 108, "1"},
    {"Banese payer of another kind", 47, c400, [](TQkTitulo& t) { t.Sacado.Pessoa = TQkPessoa::pOutras; }, 1, 219,
     220, "99"},
    {"Banese late interest", 47, c400, [](TQkTitulo& t) { t.ValorMoraJuros = Money::Parse("1.23"); }, 1, 161, 173,
     "0" "000000000123"},
    {"Banese a fine", 47, c400, [](TQkTitulo& t) { t.PercentualMulta = 2; }, 1, 73, 82, "1" "000000200"},
    {"Banese the bank issues", 47, c400,
     [](TQkTitulo& t) { t.QkBoleto().Cedente().ResponEmissao = TQkResponEmissao::tbBancoEmite; }, 1, 143, 149,
     "0000021"},
    {"Banese two message lines, the first written", 47, c400, [](TQkTitulo& t) { t.Mensagem = {"Um", "Dois"}; }, 1,
     352, 355, "UM  "},
    // Banese CNAB 240: names to the left, the bank's fixed codes, what does not fit refused
    {"Banese 240 homologation", 47, c240, [](TQkTitulo& t) { t.QkBoleto().Homologacao = true; }, 0, 192, 211,
     "       REMESSA-TESTE"},
    {"Banese 240 beneficiary's name to the left", 47, c240, [](TQkTitulo&) {}, 1, 74, 103,
     "LOJA EXEMPLO LTDA             "},
    {"Banese 240 payer of four letters to the left", 47, c240, [](TQkTitulo& t) { t.Sacado.NomeSacado = "Joao"; }, 3,
     34, 73, "JOAO" + std::string(36, ' ')},
    {"Banese 240 species in lower case", 47, c240, [](TQkTitulo& t) { t.EspecieDoc = "dm"; }, 2, 107, 108, "02"},
    {"Banese 240 species outside the list", 47, c240, [](TQkTitulo& t) { t.EspecieDoc = "XX"; }, 2, 107, 108, "99"},
    {"Banese 240 nosso número from its third digit", 47, c240, [](TQkTitulo& t) { t.SetNossoNumero("1234567"); }, 2,
     38, 57, "00000000000001234567"},
    {"Banese 240 nosso número of eight digits", 47, c240, [](TQkTitulo& t) { t.SetNossoNumero("12345678"); }, 0, 0,
     0, "não cabe", true},
    {"Banese 240 late interest dated", 47, c240,
     [](TQkTitulo& t) {
         t.ValorMoraJuros = Money::Parse("1.5");
         t.DataMoraJuros = DateTime::FromDate(2026, 12, 16);
     },
     2, 118, 141, "1" "16122026" "000000000000150"},
    {"Banese 240 the late-interest code given", 47, c240, [](TQkTitulo& t) { t.SetCodigoMora("2"); }, 2, 118, 126,
     "2" "00000000"},
    {"Banese 240 discount", 47, c240,
     [](TQkTitulo& t) {
         t.ValorDesconto = Money::Parse("2");
         t.DataDesconto = DateTime::FromDate(2026, 12, 14);
     },
     2, 142, 165, "1" "14122026" "000000000000200"},
    {"Banese 240 protest in 5 days", 47, c240, [](TQkTitulo& t) { t.SetDataProtesto(t.Vencimento().AddDays(5)); }, 2,
     221, 227, "105" "2060"},
    {"Banese 240 protest days over 99", 47, c240,
     [](TQkTitulo& t) { t.SetDataProtesto(t.Vencimento().AddDays(120)); }, 0, 0, 0, "dias de protesto", true},
    {"Banese 240 written off 30 days after the due date", 47, c240,
     [](TQkTitulo& t) { t.DataBaixa = t.Vencimento().AddDays(30); }, 2, 221, 227, "300" "1030"},
    {"Banese 240 fine of 2 % the day after the due date", 47, c240, [](TQkTitulo& t) { t.PercentualMulta = 2; }, 4,
     66, 89, "2" "16122026" "000000000000200"},
    {"Banese 240 fixed fine dated", 47, c240,
     [](TQkTitulo& t) {
         t.PercentualMulta = 5;
         t.MultaValorFixo = true;
         t.DataMulta = DateTime::FromDate(2026, 12, 20);
     },
     4, 66, 89, "1" "20122026" "000000000000500"},
    {"Banese 240 guarantor", 47, c240,
     [](TQkTitulo& t) {
         t.Sacado.SacadoAvalista.NomeAvalista = "Maria";
         t.Sacado.SacadoAvalista.Pessoa = TQkPessoa::pFisica;
         t.Sacado.SacadoAvalista.CNPJCPF = "123.456.789-01";
     },
     3, 154, 174, "1" "000012345678901" "MARIA"},
    {"Banese 240 segments of one title numbered 1 to 3", 47, c240, [](TQkTitulo&) {}, 4, 9, 14, "00003R"},
    {"Banese 240 one title: batch of 5 records, 1 title", 47, c240, [](TQkTitulo&) {}, 5, 18, 46,
     "000005" "000001" "00000000000123450"},
    {"Banese 240 one title: file of 7 records", 47, c240, [](TQkTitulo&) {}, 6, 18, 29, "000001" "000007"},
    // Banco do Nordeste: species, instructions, the fine's whole part, protest days, the carteira by
    // the beneficiary; what does not fit, and a title without nosso número, are refused
    {"species DM with blanks", 4, c400, [](TQkTitulo& t) { t.EspecieDoc = " DM "; }, 1, 148, 149, "01"},
    {"species in lower case", 4, c400, [](TQkTitulo& t) { t.EspecieDoc = "dm"; }, 1, 148, 149, "DM"},
    {"species DMI", 4, c400, [](TQkTitulo& t) { t.EspecieDoc = "DMI"; }, 1, 148, 149, "DM"},
    {"instruction 6", 4, c400, [](TQkTitulo& t) { t.Instrucao1 = "6"; }, 1, 157, 160, "0600"},
    {"a fixed fine of 2.50 on 100.00", 4, c400,
     [](TQkTitulo& t) {
         t.PercentualMulta = 2.5;
         t.MultaValorFixo = true;
         t.SetValorDocumento(Money::Parse("100"));
     },
     1, 32, 33, "02"},
    {"a fine of 2.99 %", 4, c400, [](TQkTitulo& t) { t.PercentualMulta = 2.99; }, 1, 32, 33, "02"},
    {"a fine of 100 %", 4, c400, [](TQkTitulo& t) { t.PercentualMulta = 100; }, 0, 0, 0, "percentual da multa", true},
    {"protest in 5 days", 4, c400, [](TQkTitulo& t) { t.SetDiasDeProtesto(5); }, 1, 392, 393, "05"},
    {"protest in 120 days", 4, c400, [](TQkTitulo& t) { t.SetDiasDeProtesto(120); }, 0, 0, 0, "dias de protesto",
     true},
    {"discount granted is the standard code", 4, c400,
     [](TQkTitulo& t) { t.OcorrenciaOriginal.Tipo = OK::RemessaConcederDesconto; }, 1, 109, 110, "01"},
    {"a protest instruction cancelled", 4, c400,
     [](TQkTitulo& t) { t.OcorrenciaOriginal.Tipo = OK::RemessaCancelarInstrucaoProtesto; }, 1, 109, 110, "19"},
    {"a secured title", 4, c400, [](TQkTitulo& t) { t.QkBoleto().Cedente().CaracTitulo = TQkCaracTitulo::tcCaucionada; },
     1, 108, 108, "I"},
    {"a linked title the bank issues", 4, c400,
     [](TQkTitulo& t) {
         t.QkBoleto().Cedente().CaracTitulo = TQkCaracTitulo::tcVinculada;
         t.QkBoleto().Cedente().ResponEmissao = TQkResponEmissao::tbBancoEmite;
     },
     1, 108, 108, "2"},
    {"a CEP with its hyphen", 4, c400, [](TQkTitulo& t) { t.Sacado.CEP = "12345-678"; }, 1, 327, 334, "12345678"},
    // Cresol
    {"CRESOL in the header", 133, c400, [](TQkTitulo&) {}, 0, 77, 94, "133CRESOL         "},
    {"a nosso número and its P digit", 133, c240, [](TQkTitulo& t) { t.SetNossoNumero("2"); }, 2, 46, 57,
     "00000000002P"},
    {"a nosso número of zeros has no digit", 133, c240, [](TQkTitulo& t) { t.SetNossoNumero("0"); }, 2, 46, 57,
     "000000000000"},
    {"a payer of eleven digits is a person", 133, c240, [](TQkTitulo& t) { t.Sacado.CNPJCPF = "529.982.247-25"; }, 3,
     18, 33, "1" "000052998224725"},
    {"protest in 5 days", 133, c240, [](TQkTitulo& t) { t.SetDiasDeProtesto(5); }, 2, 221, 223, "105"},
    {"interest without a code is written, not refused", 133, c240,
     [](TQkTitulo& t) { t.ValorMoraJuros = Money::Parse("1.5"); }, 2, 118, 141,
     "0" "00000000" "000000000000150"},
    {"interest by the month", 133, c240,
     [](TQkTitulo& t) {
         t.ValorMoraJuros = Money::Parse("1.5");
         t.CodigoMoraJuros = 1;
     },
     2, 118, 118, "1"},
    // Bradesco MoneyPlus: the fine as a share of the title, and a bank-numbered title as zeros
    {"MoneyPlus fixed fine as a share", 274, c400,
     [](TQkTitulo& t) {
         t.PercentualMulta = 10;
         t.MultaValorFixo = true;
         t.SetValorDocumento(Money::Parse("200"));
     },
     1, 66, 70, "20500"},
    {"MoneyPlus fixed fine, no value", 274, c400,
     [](TQkTitulo& t) {
         t.PercentualMulta = 10;
         t.MultaValorFixo = true;
         t.SetValorDocumento(Money());
     },
     1, 66, 70, "20000"},
    {"MoneyPlus fine 2.5 %", 274, c400, [](TQkTitulo& t) { t.PercentualMulta = 2.5; }, 1, 66, 70, "20250"},
    {"MoneyPlus no fine", 274, c400, [](TQkTitulo&) {}, 1, 66, 82, "00000" "00000000100P"},
    {"MoneyPlus bank-numbered", 274, c400,
     [](TQkTitulo& t) { t.QkBoleto().Cedente().ResponEmissao = TQkResponEmissao::tbBancoEmite; }, 1, 71, 82,
     "000000000000"},
    {"MoneyPlus one message line", 274, c400, [](TQkTitulo& t) { t.Mensagem = {"pagar em dia"}; }, 1, 335, 400,
     std::string("PAGAR EM DIA") + std::string(48, ' ') + "000002"},
    {"MoneyPlus three message lines", 274, c400,
     [](TQkTitulo& t) { t.Mensagem = {"linha um", "linha dois", "linha tres"}; }, 2, 1, 21,
     "2LINHA DOIS          "},
    {"MoneyPlus remittance code", 274, c400,
     [](TQkTitulo& t) { t.OcorrenciaOriginal.Tipo = OK::RemessaCancelarInstrucaoProtestoBaixa; }, 1, 109, 110,
     "18"},
    // BRB: the header of 39 bytes counts the titles and one
    {"BRB header", 70, c400, [](TQkTitulo&) {}, 0, 1, 39, "DCB001075" "1230123456" "20261210" "090807" "000002"},
    {"BRB a CEP with its hyphen", 70, c400, [](TQkTitulo& t) { t.Sacado.CEP = "12345-678"; }, 1, 114, 121,
     "12345678"},
    {"BRB a short CEP filled on the right", 70, c400, [](TQkTitulo& t) { t.Sacado.CEP = "7000"; }, 1, 114, 121,
     "70000000"},
    {"BRB a person and the address joined", 70, c400,
     [](TQkTitulo& t) {
         t.Sacado.Pessoa = TQkPessoa::pFisica;
         t.Sacado.Logradouro = "Rua das Acácias";
         t.Sacado.Numero = "10";
         t.Sacado.Complemento = "ap 2";
     },
     1, 62, 122, "RUA DAS ACACIAS, 10 AP 2           " "               " "  " "00000000" "1"},
    {"BRB a species it does not list", 70, c400, [](TQkTitulo& t) { t.EspecieDoc = "ds"; }, 1, 145, 157,
     "39" "0002070" "0050"},
    {"BRB a species in small letters", 70, c400, [](TQkTitulo& t) { t.EspecieDoc = "np"; }, 1, 145, 146, "22"},
    {"BRB the convênio's first four", 70, c400, [](TQkTitulo& t) { t.QkBoleto().Cedente().Convenio = "987654"; }, 1,
     154, 157, "9876"},
    {"BRB modality 3 sends no nosso número", 70, c400, [](TQkTitulo& t) { t.QkBoleto().Cedente().Modalidade = "3"; },
     1, 210, 221, "000000000000"},
    {"BRB interest, fine, discount", 70, c400,
     [](TQkTitulo& t) {
         t.ValorMoraJuros = Money::Parse("1.25");
         t.PercentualMulta = 2;
         t.ValorDesconto = Money::Parse("10");
         t.DataDesconto = DateTime::FromDate(2026, 12, 5);
     },
     1, 222, 288,
     "50" "00000000000125" "00000000000000" "53" "05122026" "00000000001000" "01" "00" "03" "00" "00200"},
    {"BRB protest in the first free slot", 70, c400,
     [](TQkTitulo& t) {
         t.ValorMoraJuros = Money::Parse("1");
         t.SetDataProtesto(t.Vencimento().AddDays(30));
     },
     1, 276, 283, "01" "00" "09" "30"},
    {"BRB payment limit then protest", 70, c400,
     [](TQkTitulo& t) {
         t.DataLimitePagto = t.Vencimento().AddDays(20);
         t.SetDataProtesto(t.Vencimento().AddDays(30));
     },
     1, 276, 283, "94" "20" "09" "30"},
    {"BRB payment limit on the due date", 70, c400, [](TQkTitulo& t) { t.DataLimitePagto = t.Vencimento(); }, 1,
     276, 279, "13" "00"},
    {"BRB protest in 100 days", 70, c400, [](TQkTitulo& t) { t.SetDataProtesto(t.Vencimento().AddDays(100)); }, 0, 0,
     0, "dias da primeira instrucao", true},
    {"BRB a nosso número of seven digits", 70, c400, [](TQkTitulo& t) { t.SetNossoNumero("1234567"); }, 0, 0, 0,
     "mais de 6 dígitos", true},
    {"MoneyPlus CEP of eight digits", 274, c240, [](TQkTitulo& t) { t.Sacado.CEP = "12345-678"; }, 3, 129, 136,
     "12345678"},
    // a five-digit CEP gets the suffix "000", not its last three digits again
    {"MoneyPlus CEP of five digits", 274, c240, [](TQkTitulo& t) { t.Sacado.CEP = "12345"; }, 3, 129, 136,
     "12345000"},
    // every refusal of a title's records names the title: a date or an amount the platform refuses, a barcode
    {"BRB protest without a due date", 70, c400,
     [](TQkTitulo& t) {
         t.SetVencimento(DateTime());
         t.SetDataProtesto(DateTime::FromDate(2026, 12, 20));
     },
     0, 0, 0, "Data não informada", true},
    {"HSBC protest without a due date", 399, c400,
     [](TQkTitulo& t) {
         t.SetVencimento(DateTime());
         t.SetDataProtesto(DateTime::FromDate(2026, 12, 20));
     },
     0, 0, 0, "Data não informada", true},
    {"ABC 240 protest without a due date", 246, c240,
     [](TQkTitulo& t) {
         t.SetVencimento(DateTime());
         t.SetDataProtesto(DateTime::FromDate(2026, 12, 20));
     },
     0, 0, 0, "Data não informada", true},
    {"Safra 240 write-off without a due date", 422, c240,
     [](TQkTitulo& t) {
         t.SetVencimento(DateTime());
         t.DataBaixa = DateTime::FromDate(2026, 12, 20);
     },
     0, 0, 0, "Data não informada", true},
    {"Unicred ES fine out of range", 136, c400, [](TQkTitulo& t) { t.PercentualMulta = 1e30; }, 0, 0, 0,
     "fora do intervalo", true},
    {"HSBC fine out of range", 399, c400, [](TQkTitulo& t) { t.PercentualMulta = 1e30; }, 0, 0, 0,
     "fora do intervalo", true},
    {"Cecred fine out of range", 85, c400, [](TQkTitulo& t) { t.PercentualMulta = 1e30; }, 0, 0, 0,
     "fora do intervalo", true},
    {"Unicred RS fine out of range", 91, c240, [](TQkTitulo& t) { t.PercentualMulta = 1e30; }, 0, 0, 0,
     "fora do intervalo", true},
    {"Banrisul 240 fine of 1e30 %", 41, c240, [](TQkTitulo& t) { t.PercentualMulta = 1e30; }, 0, 0, 0,
     "multa", true},
    {"Banco do Brasil convênio of eight", 1, c400, [](TQkTitulo& t) { t.QkBoleto().Cedente().Convenio = "12345678"; },
     0, 0, 0, "Convênio inválido", true},
    {"Caixa carteira", 104, c400, [](TQkTitulo& t) { t.SetCarteira("XX"); }, 0, 0, 0, "Carteira Inválida", true},
    // Caixa refuses a write-off without days: a title without a write-off date is not written off
    {"Caixa 240 without a write-off date", 104, c240, [](TQkTitulo&) {}, 2, 224, 227, "2000"},
    {"Caixa 240 protested", 104, c240, [](TQkTitulo& t) { t.SetDataProtesto(t.Vencimento().AddDays(5)); }, 2, 224,
     227, "2000"},
    {"Caixa 240 written off 45 days after", 104, c240, [](TQkTitulo& t) { t.DataBaixa = t.Vencimento().AddDays(45); },
     2, 224, 227, "1045"},
    // a masked CEP keeps its eight digits
    {"Unicred ES 400 CEP", 136, c400, [](TQkTitulo& t) { t.Sacado.CEP = "79210-972"; }, 1, 327, 334, "79210972"},
    {"MoneyPlus segment P numbered first", 274, c240, [](TQkTitulo&) {}, 2, 9, 17, "00001P 01"},
    {"MoneyPlus fine 2 % in segment R", 274, c240, [](TQkTitulo& t) { t.PercentualMulta = 2; }, 4, 66, 66, "2"},
    {"MoneyPlus fine 2 % amount", 274, c240, [](TQkTitulo& t) { t.PercentualMulta = 2; }, 4, 75, 89,
     "000000000000200"},
    // a fixed fine goes as an amount, code "1", never as a percentage of the same figure
    {"MoneyPlus fixed fine in segment R", 274, c240,
     [](TQkTitulo& t) {
         t.PercentualMulta = 10;
         t.MultaValorFixo = true;
     },
     4, 66, 66, "1"},
};

TEST(BankRules, RecordsHoldTheBanksFieldsOrAreRefused) {
    for (const RecordCase& c : kRecords) {
        const BankCase& bank = *std::find_if(std::begin(kBanks), std::end(kBanks),
                                             [&](const BankCase& k) { return k.numero == c.numero; });
        TQkBoleto b;
        b.Banco().SetTipoCobranca(TipoDoBanco(c.numero));
        bank.configure(b.Cedente());
        b.FixarRelogio(DateTime::FromDateTime(2026, 12, 10, 9, 8, 7));
        TQkTitulo& t = b.AddNewTitulo();
        t.SetCarteira(bank.carteira);
        t.SetNossoNumero("100");
        t.SetVencimento(DateTime::FromDate(2026, 12, 15));
        t.SetValorDocumento(Money::FromRaw(12345000));
        t.NumeroDocumento = "NF-0";
        t.Sacado.NomeSacado = "AÇOUGUE São José";
        t.Sacado.Pessoa = TQkPessoa::pJuridica;
        t.Sacado.CNPJCPF = "11222333000181";
        c.setup(t);
        qk::test::TempDir dir;
        b.LayoutRemessa = c.layout;
        b.DirArqRemessa = dir.path();
        b.NomeArqRemessa = "caso.rem";
        if (c.refused) {
            try {
                b.GerarRemessa(1);
                ADD_FAILURE() << c.what;
            } catch (const std::runtime_error& e) {
                EXPECT_NE(std::string(e.what()).find(c.expected), std::string::npos) << c.what << ": " << e.what();
                EXPECT_NE(std::string(e.what()).find("NF-0"), std::string::npos) << c.what << ": " << e.what();
            }
            EXPECT_TRUE(std::filesystem::is_empty(dir.path())) << c.what;
            continue;
        }
        const auto records = qk::test::CnabRecords(b.GerarRemessa(1));
        ASSERT_GT(records.size(), static_cast<size_t>(c.record)) << c.what;
        EXPECT_EQ(Cp1252ToUtf8(qk::test::At(records[c.record], c.from, c.to)), c.expected) << c.what;
    }
}

// Banese's segments are numbered within each file: a second file from the same
// boleto starts again at 00001 and counts only its own titles.
TEST(BankRules, BaneseNumbersEachCnab240FileOnItsOwn) {
    TQkBoleto b;
    b.Banco().SetTipoCobranca(TipoDoBanco(47));
    BaneseCedente(b.Cedente());
    b.FixarRelogio(DateTime::FromDateTime(2026, 12, 10, 9, 8, 7));
    for (int i = 0; i < 2; ++i) {
        TQkTitulo& t = b.AddNewTitulo();
        t.SetCarteira("1");
        t.SetNossoNumero(std::to_string(200 + i));
        t.SetVencimento(DateTime::FromDate(2026, 12, 15));
        t.SetValorDocumento(Money::Parse("10.01"));
        t.NumeroDocumento = "D" + std::to_string(i);
    }
    qk::test::TempDir dir;
    b.LayoutRemessa = TQkLayoutRemessa::c240;
    b.DirArqRemessa = dir.path();
    b.NomeArqRemessa = "a.rem";
    const auto first = qk::test::CnabRecords(b.GerarRemessa(1));
    b.NomeArqRemessa = "b.rem";
    EXPECT_EQ(qk::test::CnabRecords(b.GerarRemessa(1)), first);
    ASSERT_EQ(first.size(), 10u);
    for (size_t r = 2; r < 8; ++r) EXPECT_EQ(qk::test::At(first[r], 9, 13), PadLeft(std::to_string(r - 1), 5, '0'));
    EXPECT_EQ(qk::test::At(first[8], 18, 46), "000008" "000002" "00000000000002002");
    EXPECT_EQ(qk::test::At(first[9], 24, 29), "000010");
    EXPECT_EQ(qk::test::Cnab240Recount(dir.path() / "b.rem"), std::vector<std::string>{});
}

TEST(BankRules, UnicredESKeepsItsNameAndTheTitleAfterARemittance) {
    TQkBoleto b;
    b.Banco().SetTipoCobranca(TipoCobrancaFromBankNumber(136));
    qk::test::FillCedente(b.Cedente());
    b.Banco().Layout().LayoutVersaoLote = 944;
    TQkTitulo& t = b.AddNewTitulo();
    t.SetCarteira("9");
    t.SetNossoNumero("100");
    t.SetVencimento(DateTime::FromDate(2026, 12, 15));
    t.SetValorDocumento(Money::Parse("150"));
    t.NumeroDocumento = "NF-0";
    t.PercentualMulta = 5;
    t.MultaValorFixo = true;
    t.CodigoMulta = 1;
    qk::test::TempDir dir;
    b.LayoutRemessa = TQkLayoutRemessa::c400;
    b.DirArqRemessa = dir.path();
    b.NomeArqRemessa = "caso.rem";
    b.GerarRemessa(1);
    EXPECT_EQ(b.Banco().Layout().Nome, "UNICRED DO BRASIL");
    EXPECT_EQ(t.CodigoMulta, 1);
    // a refused title leaves the name as it was too
    t.SetDiasDeProtesto(120);
    t.SetDataProtesto(t.Vencimento().AddDays(120));
    EXPECT_THROW(b.GerarRemessa(2), std::runtime_error);
    EXPECT_EQ(b.Banco().Layout().Nome, "UNICRED DO BRASIL");
    // CNAB 240 names the bank short without touching its name, and an account digit
    // of two refuses the file and leaves the beneficiary as it was
    t.SetDiasDeProtesto(0);
    t.SetDataProtesto(DateTime());
    b.LayoutRemessa = TQkLayoutRemessa::c240;
    b.NomeArqRemessa = "caso240.rem";
    EXPECT_EQ(qk::test::At(qk::test::CnabRecords(b.GerarRemessa(3))[0], 103, 109), "UNICRED");
    EXPECT_EQ(b.Banco().Layout().Nome, "UNICRED DO BRASIL");
    EXPECT_EQ(t.CodigoMulta, 1);
    b.Cedente().ContaDigito = "61";
    b.NomeArqRemessa = "recusado.rem";
    EXPECT_THROW(b.GerarRemessa(4), std::runtime_error);
    EXPECT_EQ(b.Cedente().DigitoVerificadorAgenciaConta, "");
    EXPECT_FALSE(std::filesystem::exists(dir / "recusado.rem"));
    // a beneficiary code longer than its field is refused, never cut
    b.Cedente().ContaDigito = "6";
    b.Cedente().CodigoCedente = "123456789012345";
    try {
        b.GerarRemessa(5);
        ADD_FAILURE() << "a code of 15 digits";
    } catch (const std::runtime_error& e) {
        EXPECT_NE(std::string(e.what()).find("codigo do beneficiario"), std::string::npos) << e.what();
    }
    EXPECT_FALSE(std::filesystem::exists(dir / "recusado.rem"));
}

TEST(BankRules, SantanderPrintsAndWritesWithoutChangingTheTitle) {
    TQkBoleto b;
    b.Banco().SetTipoCobranca(TipoCobrancaFromBankNumber(353));
    SantanderCedente(b.Cedente());
    TQkBancoClass& l = b.Banco().Layout();
    TQkTitulo& t = b.AddNewTitulo();
    t.SetCarteira("5");
    t.SetNossoNumero("1");
    EXPECT_EQ(t.NossoNumero(), "000000000001");
    EXPECT_EQ(l.TextoNossoNumero(t), "000000000001 9");
    EXPECT_EQ(l.CampoLivre(t), "9123456700000000000190101");
    EXPECT_EQ(l.TextoCarteira(t), "101");
    EXPECT_EQ(t.Carteira(), "005"); // the printed carteira is the bank's; the title keeps its own
    EXPECT_EQ(l.TextoAgenciaCodigoCedente(t), "0123-4/1234567");
    b.Cedente().CodigoCedente = "12345678";
    b.Cedente().Modalidade = "1";
    EXPECT_EQ(l.CampoLivre(t), "9123456700000000000190001");
    // sums of 11 and 12 leave 0 and 1: digit 0
    for (const char* nn : {"14", "23"}) {
        t.SetNossoNumero(nn);
        EXPECT_EQ(l.CalcularDigitoNossoNumero(t), "0") << nn;
    }

    // CNAB 240: the species of its own table, and protest, days and write-off computed, never stored
    b.LayoutRemessa = TQkLayoutRemessa::c240;
    for (const auto& [especie, codigo] : {std::pair{" DM ", "02"}, std::pair{"02", "02"}, std::pair{"AP", "20"}}) {
        t.EspecieDoc = especie;
        EXPECT_EQ(l.CodigoEspecieDoc(t), codigo) << especie;
    }
    t.EspecieDoc = "dm";
    EXPECT_THROW(l.CodigoEspecieDoc(t), std::runtime_error);
    b.LayoutRemessa = TQkLayoutRemessa::c400;
    EXPECT_EQ(l.CodigoEspecieDoc(t), "dm");
    b.LayoutRemessa = TQkLayoutRemessa::c240;
    t.SetVencimento(DateTime::FromDate(2026, 3, 10));
    EXPECT_EQ(l.CodigosInstrucao(t), "0002");
    t.SetTipoDiasProtesto(1);
    t.SetDiasDeProtesto(5); // five business days: the 17th
    EXPECT_EQ(l.CodigosInstrucao(t), "2052");
    EXPECT_EQ(t.Instrucao1 + t.Instrucao2, "");
    t.Instrucao2 = "4";
    EXPECT_THROW(l.CodigosInstrucao(t), std::runtime_error);
    // CNAB 400: the protest days only; the instruction "06" goes into the record, not the title
    b.LayoutRemessa = TQkLayoutRemessa::c400;
    t.Instrucao2.clear();
    EXPECT_EQ(l.CodigosInstrucao(t), "07");
    EXPECT_EQ(t.Instrucao1, "");
    EXPECT_EQ(l.CodOcorrenciaRemessaToTipo(10), OK::RemessaConcederDesconto);
    EXPECT_EQ(l.CodOcorrenciaRemessaToTipo(3), OK::RemessaRegistrar);
}

TEST(BankRules, BancoDoBrasilStoresNothingItWritesAndItsApiTypePrintsWithoutDigits) {
    qk::test::TempDir dir;
    TQkBoleto b;
    b.Banco().SetTipoCobranca(TQkTipoCobranca::cobBancoDoBrasil);
    FillCedenteBB(b.Cedente());
    TQkTitulo& t = b.AddNewTitulo();
    t.SetCarteira("17");
    t.SetNossoNumero("1");
    t.SetVencimento(DateTime::FromDate(2026, 12, 15));
    t.SetValorDocumento(Money::Parse("10"));
    t.NumeroDocumento = "NF-1";
    t.Sacado.NomeSacado = "Cliente";
    t.Sacado.CNPJCPF = "11222333000181";
    t.OcorrenciaOriginal.Tipo = OK::RemessaAlterarPrazoLimiteRecebimento;
    t.DataLimitePagto = t.Vencimento().AddDays(30);
    b.DirArqRemessa = dir.path();
    b.NomeArqRemessa = "a.rem";
    b.GerarRemessa(1);
    b.NomeArqRemessa = "b.rem";
    b.GerarRemessa(1);
    // the instructions the detail writes are never stored into the title: writing it twice gives one file
    EXPECT_EQ(t.Instrucao1, "");
    EXPECT_EQ(t.Instrucao2, "");
    EXPECT_EQ(qk::test::CnabRecords(dir / "a.rem"), qk::test::CnabRecords(dir / "b.rem"));
    // CNAB 240 writes the species' code and the late-interest code without storing either
    b.LayoutRemessa = TQkLayoutRemessa::c240;
    b.NomeArqRemessa = "a240.rem";
    const auto first = qk::test::CnabRecords(b.GerarRemessa(1));
    EXPECT_EQ(t.EspecieDoc, "DM");
    EXPECT_EQ(t.CodigoMora(), "");
    b.NomeArqRemessa = "b240.rem";
    EXPECT_EQ(qk::test::CnabRecords(b.GerarRemessa(1)), first);
    EXPECT_EQ(qk::test::At(first[2], 107, 118), "02N000000003");
    b.LayoutRemessa = TQkLayoutRemessa::c400;
    TQkBancoClass& l = b.Banco().Layout();
    EXPECT_EQ(l.TextoAgenciaCodigoCedente(t), "0123-4/12345-6");
    EXPECT_EQ(l.TextoCarteira(t), "17");
    b.Cedente().Modalidade = "019";
    EXPECT_EQ(b.Banco().Layout().TextoCarteira(t), "17/019");
    b.Banco().SetTipoCobranca(TQkTipoCobranca::cobBancoDoBrasilAPI);
    TQkBancoClass& api = b.Banco().Layout();
    EXPECT_EQ(api.TextoNossoNumero(t), "00012345670000000001");
    EXPECT_EQ(api.TextoAgenciaCodigoCedente(t), "0123/12345");
    EXPECT_EQ(api.CampoLivre(t), "0000001234567000000000117");
}

// Banco do Brasil's CNAB 240 return: segment T and U of each title, reasons "A1" to "A9" as 101 to 109, the
// nosso número cut by the convênio, and the nosso número's length put back.
TEST(BankRules, BancoDoBrasilCnab240ReturnReadsSegmentsReasonsAndAmounts) {
    TQkBoleto b;
    b.Banco().SetTipoCobranca(TQkTipoCobranca::cobBancoDoBrasil);
    FillCedenteBB(b.Cedente());
    b.LayoutRemessa = c240;
    const int tamanho = b.Banco().Layout().TamanhoMaximoNossoNum;
    const auto file = qk::test::SourceDir() / "tests/fixtures/boleto/banks/001/retorno240.ret";
    b.LerRetorno(file);
    EXPECT_EQ(b.Banco().Layout().TamanhoMaximoNossoNum, tamanho);
    EXPECT_EQ(b.NumeroArquivo, 123);
    // the segment U before any T is skipped
    ASSERT_EQ(b.ListadeBoletos().size(), 3u);
    const TQkTitulo& pago = *b.ListadeBoletos()[0];
    EXPECT_EQ(Trim(pago.SeuNumero), "SÉU-0");
    EXPECT_EQ(Trim(pago.NumeroDocumento), "NF-0");
    EXPECT_EQ(pago.NossoNumero(), "0000000100");
    EXPECT_EQ(pago.OcorrenciaOriginal.Tipo, OK::RetornoLiquidado);
    EXPECT_EQ(pago.CodigoLiquidacao, "06");
    EXPECT_EQ(FormatDecimal(pago.ValorDocumento(), 2), "1234.50");
    EXPECT_EQ(FormatDecimal(pago.ValorDespesaCobranca, 2), "2.50");
    EXPECT_EQ(FormatDecimal(pago.ValorMoraJuros, 2), "10.00");
    EXPECT_EQ(FormatDecimal(pago.ValorDesconto, 2), "5.00");
    EXPECT_EQ(FormatDecimal(pago.ValorPago, 2), "1240.00");
    EXPECT_EQ(FormatDecimal(pago.ValorRecebido, 2), "1237.50");
    EXPECT_EQ(pago.DataOcorrencia, DateTime::FromDate(2026, 12, 16));
    EXPECT_EQ(pago.DataCredito, DateTime::FromDate(2026, 12, 17));
    EXPECT_EQ(pago.Vencimento(), DateTime::FromDate(2026, 12, 15));
    const TQkTitulo& recusado = *b.ListadeBoletos()[1];
    EXPECT_EQ(recusado.OcorrenciaOriginal.Tipo, OK::RetornoRegistroRecusado);
    EXPECT_EQ(recusado.CodigosMotivo, (std::vector<std::string>{"08", "A3"}));
    EXPECT_EQ(recusado.DescricoesMotivo, (std::vector<std::string>{
                                             "08-Nosso numero invalido",
                                             "Rejeição da alteração dos dados do sacador/avalista"}));
    // a due date of zeros leaves the new title's
    EXPECT_TRUE(b.ListadeBoletos()[2]->Vencimento().IsEmpty());

    // another beneficiary's file is refused by its document, and nothing changes
    b.Cedente().SetCNPJCPF("34028316000103");
    EXPECT_THROW(b.LerRetorno(file), std::runtime_error);
    EXPECT_EQ(b.ListadeBoletos().size(), 3u);
    // unless the file gives the beneficiary: its convênio, without zeros, cuts the nosso número
    b.LeCedenteRetorno = true;
    b.Cedente().Convenio = "123456";
    b.LerRetorno(file);
    EXPECT_EQ(b.Cedente().Convenio, "1234567");
    EXPECT_EQ(OnlyDigits(b.Cedente().CNPJCPF()), "11222333000181");
    EXPECT_EQ(b.Cedente().Nome, "LOJA EXEMPLO LTDA");
    EXPECT_EQ(b.ListadeBoletos()[0]->NossoNumero(), "0000000100");
}

// Banese's returns: one text for each reason, "00" included; species by number; a settlement's channel
// and collecting bank; a reference of zeros read as the nosso número; a reason that is no number refused.
TEST(BankRules, BaneseReturnsKeepEachReasonWithItsText) {
    TQkBoleto b;
    b.Banco().SetTipoCobranca(TQkTipoCobranca::cobBanese);
    BaneseCedente(b.Cedente());
    const auto dir = qk::test::SourceDir() / "tests/fixtures/boleto/banks/047";
    b.LerRetorno(dir / "retorno.ret");
    ASSERT_EQ(b.ListadeBoletos().size(), 5u);
    const TQkTitulo& entrada = *b.ListadeBoletos()[0];
    EXPECT_EQ(entrada.CodigosMotivo, std::vector<std::string>(4, "00"));
    EXPECT_EQ(entrada.DescricoesMotivo, std::vector<std::string>(4, ""));
    EXPECT_EQ(entrada.EspecieDoc, "DM");
    EXPECT_EQ(entrada.NossoNumero(), "000000100");
    EXPECT_EQ(entrada.DataCredito, DateTime::FromDate(2026, 12, 11));
    const TQkTitulo& recusado = *b.ListadeBoletos()[1];
    EXPECT_EQ(recusado.CodigosMotivo, (std::vector<std::string>{"08", "16", "00", "00"}));
    EXPECT_EQ(recusado.DescricoesMotivo, (std::vector<std::string>{"NOSSO NUMERO INVALIDO", "DATA DE VENCIMENTO INVALIDA",
                                                                   "00 - Outros Motivos", "00 - Outros Motivos"}));
    EXPECT_EQ(b.ListadeBoletos()[2]->ValorRecebido, Money::Parse("3703.50"));
    EXPECT_EQ(b.ListadeBoletos()[4]->EspecieDoc, "DV");
    EXPECT_EQ(b.ListadeBoletos()[4]->OcorrenciaOriginal.Tipo, OK::RetornoOutrasOcorrencias);

    TQkBancoClass& l = b.Banco().Layout();
    EXPECT_EQ(l.CodigoMotivoRejeicaoDescricao(OK::RetornoLiquidado, 3), "NO PROPRIO BANCO");
    EXPECT_EQ(l.CodigoMotivoRejeicaoDescricao(OK::RetornoLiquidado, 9), "09 - Outros Motivos");
    EXPECT_EQ(l.CodigoMotivoRejeicaoDescricao(OK::RetornoEntradaRejeitadaCarne, 48), "CEP INVALIDO");
    EXPECT_EQ(l.CodigoMotivoRejeicaoDescricao(OK::RetornoRegistroConfirmado, 1), "");
    EXPECT_EQ(l.TipoOcorrenciaToDescricao(OK::RetornoBaixado), "09-Baixa");

    b.LayoutRemessa = TQkLayoutRemessa::c240;
    EXPECT_EQ(l.CodOcorrenciaToTipo(29), OK::RetornoOcorrenciasDoSacado);
    b.LerRetorno(dir / "retorno240.ret");
    ASSERT_EQ(b.ListadeBoletos().size(), 4u);
    EXPECT_EQ(b.NumeroArquivo, 42);
    EXPECT_EQ(b.DataArquivo, DateTime::FromDate(2026, 12, 10));
    const TQkTitulo& e = *b.ListadeBoletos()[0];
    EXPECT_EQ(e.Liquidacao.Banco, 47);
    EXPECT_EQ(e.NossoNumero(), "000000100");
    EXPECT_TRUE(e.CodigosMotivo.empty());
    const TQkTitulo& r = *b.ListadeBoletos()[1];
    EXPECT_EQ(r.SeuNumero, "000000101");
    EXPECT_EQ(r.NumeroDocumento, "000000101");
    EXPECT_EQ(r.CodigosMotivo, (std::vector<std::string>{"8", "16"}));
    EXPECT_EQ(r.DescricoesMotivo, (std::vector<std::string>{"NOSSO NUMERO INVALIDO", "DATA DE VENCIMENTO INVALIDA"}));
    const TQkTitulo& liq = *b.ListadeBoletos()[2];
    EXPECT_EQ(liq.DescricaoLiquidacao, "Internet Banking");
    EXPECT_EQ(liq.Liquidacao.FormaPagto, "Dinheiro");
    EXPECT_EQ(liq.Liquidacao.Banco, 104);
    EXPECT_EQ(liq.ValorPago, Money::Parse("3703.50"));
    EXPECT_EQ(liq.DataCredito, DateTime::FromDate(2026, 12, 12));
    EXPECT_EQ(b.ListadeBoletos()[3]->OcorrenciaOriginal.Tipo, OK::RetornoOutrasOcorrencias);

    // a segment W whose reason is blank gives no reason
    auto recs = qk::test::CnabRecords(dir / "retorno240.ret");
    for (size_t i = 0; i < recs.size(); ++i)
        if (recs[i].substr(13, 1) == "W") recs[i].replace(28, 2, "  ");
    qk::test::TempDir tmp;
    std::ofstream(tmp / "w.ret", std::ios::binary) << Join(recs, "\r\n") << "\r\n";
    b.LerRetorno(tmp / "w.ret");
    EXPECT_EQ(b.ListadeBoletos().size(), 4u);
    for (const auto& t : b.ListadeBoletos())
        for (const auto& m : t->CodigosMotivo) EXPECT_FALSE(Trim(m).empty());
}

// Banestes's returns: species by their codes, reasons and the amount credited, and the beneficiary checked.
TEST(BankRules, BanestesReturnsReadSpeciesReasonsAndAmounts) {
    TQkBoleto b;
    b.Banco().SetTipoCobranca(TQkTipoCobranca::cobBanestes);
    qk::test::FillCedente(b.Cedente());
    const auto dir = qk::test::SourceDir() / "tests/fixtures/boleto/banks/021";
    b.LerRetorno(dir / "retorno.ret");
    ASSERT_EQ(b.ListadeBoletos().size(), 3u);
    const TQkTitulo& entrada = *b.ListadeBoletos()[0];
    EXPECT_EQ(entrada.EspecieDoc, "DM");
    EXPECT_EQ(entrada.CodigosMotivo, std::vector<std::string>(5, "00"));
    EXPECT_TRUE(entrada.DescricoesMotivo.empty());
    // a date of zeros sets no credit
    EXPECT_TRUE(entrada.DataCredito.IsEmpty());
    const TQkTitulo& pago = *b.ListadeBoletos()[1];
    EXPECT_EQ(pago.EspecieDoc, "99");
    EXPECT_EQ(Trim(pago.SeuNumero), "SÉU-1");
    EXPECT_EQ(pago.NossoNumero(), "00000101");
    EXPECT_EQ(pago.CodigoLiquidacao, "06");
    EXPECT_EQ(FormatDecimal(pago.ValorPago, 2), "2475.00");
    EXPECT_EQ(FormatDecimal(pago.ValorRecebido, 2), "2472.50");
    EXPECT_EQ(FormatDecimal(pago.ValorMoraJuros, 2), "10.00");
    EXPECT_EQ(pago.DataCredito, DateTime::FromDate(2026, 12, 20));
    EXPECT_EQ(pago.DataBaixa, DateTime::FromDate(2026, 12, 20));
    EXPECT_EQ(pago.CodigosMotivo, (std::vector<std::string>{"03", "00", "00", "00", "00"}));
    EXPECT_EQ(pago.DescricoesMotivo, std::vector<std::string>{"NO PROPRIO BANCO"});
    const TQkTitulo& recusado = *b.ListadeBoletos()[2];
    EXPECT_EQ(recusado.EspecieDoc, "DV");
    EXPECT_EQ(recusado.CodigosMotivo, (std::vector<std::string>{"08", "00", "48", "00", "00"}));
    EXPECT_EQ(recusado.DescricoesMotivo, (std::vector<std::string>{"NOSSO NUMERO INVALIDO", "CEP INVALIDO"}));

    b.LayoutRemessa = c240;
    b.LerRetorno(dir / "retorno240.ret");
    // the segment U before any T makes no title
    ASSERT_EQ(b.ListadeBoletos().size(), 3u);
    const TQkTitulo& liquidado = *b.ListadeBoletos()[1];
    EXPECT_EQ(liquidado.EspecieDoc, "DM");
    EXPECT_EQ(liquidado.Sacado.Pessoa, TQkPessoa::pJuridica);
    EXPECT_EQ(liquidado.Sacado.CNPJCPF, "11222333000181");
    EXPECT_EQ(Trim(liquidado.Sacado.NomeSacado), "AÇOUGUE São José");
    EXPECT_EQ(liquidado.CodigosMotivo, (std::vector<std::string>{"01", "03"}));
    EXPECT_EQ(liquidado.DescricoesMotivo, (std::vector<std::string>{"POR SALDO", "NO PROPRIO BANCO"}));
    EXPECT_EQ(FormatDecimal(liquidado.ValorPago, 2), "2479.00");
    EXPECT_EQ(FormatDecimal(liquidado.ValorRecebido, 2), "2476.50");
    EXPECT_EQ(FormatDecimal(liquidado.ValorDespesaCobranca, 2), "2.50");
    EXPECT_EQ(liquidado.DataOcorrencia, DateTime::FromDate(2026, 12, 20));
    EXPECT_EQ(b.ListadeBoletos()[2]->EspecieDoc, "BDP");
    EXPECT_EQ(b.DataArquivo, DateTime::FromDate(2026, 12, 11));

    // another beneficiary's files are refused and change nothing; with LeCedenteRetorno the file gives it
    b.Cedente().SetCNPJCPF("34028316000103");
    for (const auto& [file, layout, why] : {std::tuple{"retorno.ret", c400, "CNPJ\\CPF do arquivo inválido"},
                                             std::tuple{"retorno240.ret", c240, "CNPJ\\CPF do arquivo inválido."}}) {
        b.LayoutRemessa = layout;
        try {
            b.LerRetorno(dir / file);
            ADD_FAILURE() << file;
        } catch (const std::runtime_error& e) {
            EXPECT_NE(std::string(e.what()).find(why), std::string::npos) << e.what();
        }
        EXPECT_EQ(b.ListadeBoletos().size(), 3u);
        EXPECT_EQ(b.Cedente().Nome, "Loja Exemplo Ltda");
    }
    b.LeCedenteRetorno = true;
    b.LerRetorno(dir / "retorno240.ret");
    EXPECT_EQ(OnlyDigits(b.Cedente().CNPJCPF()), "11222333000181");
    EXPECT_EQ(b.Cedente().Nome, "LOJA EXEMPLO LTDA");
}

// Itaú's return: reasons by kind, the settlement channel, species, the dates set only when given,
// the collecting bank; another beneficiary's file changes nothing.
TEST(BankRules, ItauReturnsReadReasonsChannelsSpeciesAndDates) {
    TQkBoleto b;
    b.Banco().SetTipoCobranca(TQkTipoCobranca::cobItau);
    qk::test::FillCedente(b.Cedente());
    const auto dir = qk::test::SourceDir() / "tests/fixtures/boleto/banks/341";
    b.LerRetorno(dir / "retorno.ret");
    EXPECT_EQ(b.NumeroArquivo, 42);
    EXPECT_EQ(b.DataArquivo, DateTime::FromDate(2026, 12, 11));
    EXPECT_EQ(b.DataCreditoLanc, DateTime::FromDate(2026, 12, 12));
    ASSERT_EQ(b.ListadeBoletos().size(), 7u);
    const TQkTitulo& entrada = *b.ListadeBoletos()[0];
    EXPECT_TRUE(entrada.CodigosMotivo.empty());
    EXPECT_EQ(entrada.CodigoLiquidacao, "  ");
    EXPECT_EQ(entrada.DescricaoLiquidacao, "");
    EXPECT_TRUE(entrada.DataCredito.IsEmpty());
    EXPECT_EQ(entrada.EspecieDoc, "DM");
    // zero pairs are skipped, the two lists stay in step
    const TQkTitulo& recusado = *b.ListadeBoletos()[1];
    EXPECT_EQ(recusado.CodigosMotivo, (std::vector<std::string>{"03", "05"}));
    ASSERT_EQ(recusado.DescricoesMotivo.size(), 2u);
    EXPECT_EQ(recusado.DescricoesMotivo[0].rfind("AG. COBRADORA -", 0), 0u);
    EXPECT_EQ(recusado.DescricoesMotivo[1].rfind("DATA VENCIMENTO -", 0), 0u);
    const TQkTitulo& pago = *b.ListadeBoletos()[2];
    EXPECT_EQ(pago.Carteira(), "109");
    EXPECT_EQ(pago.NossoNumero(), "00000102");
    EXPECT_EQ(Trim(pago.SeuNumero), "NF-2");
    EXPECT_EQ(pago.CodigoLiquidacao, "BL");
    EXPECT_EQ(pago.DescricaoLiquidacao, "ITAÚ BANKLINE");
    EXPECT_EQ(pago.DataCredito, DateTime::FromDate(2026, 12, 14));
    EXPECT_EQ(pago.DataBaixa, DateTime::FromDate(2026, 12, 11));
    EXPECT_EQ(FormatDecimal(pago.ValorRecebido, 2), "123.45");
    EXPECT_EQ(FormatDecimal(pago.ValorDespesaCobranca, 2), "3.50");
    EXPECT_EQ(FormatDecimal(pago.ValorDocumento(), 2), "370.35");
    EXPECT_EQ(pago.Vencimento(), DateTime::FromDate(2027, 1, 15));
    EXPECT_EQ(pago.Liquidacao.Banco, 341);
    EXPECT_EQ(pago.Liquidacao.Agencia, "0057");
    EXPECT_EQ(Trim(pago.Sacado.NomeSacado), "ACOUGUE SAO JOSE");
    // the payer's claim carries one reason of four digits
    const TQkTitulo& alegacao = *b.ListadeBoletos()[5];
    EXPECT_EQ(alegacao.CodigosMotivo, std::vector<std::string>{"1313"});
    EXPECT_EQ(alegacao.DescricoesMotivo, std::vector<std::string>{"SOLICITA A PRORROGAÇÃO DO VENCIMENTO PARA"});
    EXPECT_EQ(TQkBancoItau::DescricaoCanalLiquidacao(" b1 "), "OUTROS BANCOS – PELO CÓDIGO DE BARRAS");

    // species by code: 10 is none the bank lists, blanks are no number
    auto recs = qk::test::CnabRecords(dir / "retorno.ret");
    recs[1].replace(173, 2, "10");
    recs[2].replace(173, 2, "  ");
    recs[3].replace(173, 2, "17");
    qk::test::TempDir tmp;
    std::ofstream(tmp / "especies.ret", std::ios::binary) << Join(recs, "\r\n") << "\r\n";
    b.LerRetorno(tmp / "especies.ret");
    EXPECT_EQ(b.ListadeBoletos()[0]->EspecieDoc, "DV");
    EXPECT_EQ(b.ListadeBoletos()[1]->EspecieDoc, "99");
    EXPECT_EQ(b.ListadeBoletos()[2]->EspecieDoc, "PS");

    b.LayoutRemessa = c240;
    b.LerRetorno(dir / "retorno240.ret");
    ASSERT_EQ(b.ListadeBoletos().size(), 3u);
    const TQkTitulo& recusado240 = *b.ListadeBoletos()[1];
    EXPECT_EQ(recusado240.NossoNumero(), "00000101");
    EXPECT_EQ(recusado240.Carteira(), "109");
    EXPECT_EQ(recusado240.NumeroDocumento, "NF-1      ");
    EXPECT_EQ(recusado240.OcorrenciaOriginal.Descricao, "03-Entrada Rejeitada");
    EXPECT_EQ(recusado240.CodigosMotivo, std::vector<std::string>{"03"});
    EXPECT_EQ(FormatDecimal(b.ListadeBoletos()[2]->ValorRecebido, 2), "123.45");
    EXPECT_EQ(b.ListadeBoletos()[2]->DataCredito, DateTime::FromDate(2026, 12, 14));

    // another beneficiary's file is refused and changes nothing; with LeCedenteRetorno the file gives it
    b.LayoutRemessa = c400;
    b.Cedente().SetConta("54321");
    try {
        b.LerRetorno(dir / "retorno.ret");
        ADD_FAILURE() << "another account";
    } catch (const std::runtime_error& e) {
        EXPECT_NE(std::string(e.what()).find("não correspondem aos dados do Cedente"), std::string::npos) << e.what();
    }
    EXPECT_EQ(b.ListadeBoletos().size(), 3u);
    EXPECT_EQ(b.Cedente().Conta(), "54321");
    EXPECT_EQ(b.Cedente().Nome, "Loja Exemplo Ltda");
    b.LeCedenteRetorno = true;
    b.LerRetorno(dir / "retorno.ret");
    EXPECT_EQ(b.Cedente().Nome, "LOJA EXEMPLO LTDA");
    EXPECT_EQ(b.Cedente().Conta(), "12345");
    EXPECT_EQ(b.Cedente().ContaDigito, "6");
    EXPECT_EQ(b.Cedente().AgenciaDigito, "0");
    EXPECT_EQ(OnlyDigits(b.Cedente().CNPJCPF()), "11222333000181");

    // a file of a header and a trailer: no titles, the beneficiary's document left as it was
    b.LeCedenteRetorno = false;
    std::ofstream(tmp / "vazio.ret", std::ios::binary) << recs.front() << "\r\n" << recs.back() << "\r\n";
    b.LerRetorno(tmp / "vazio.ret");
    EXPECT_TRUE(b.ListadeBoletos().empty());
    EXPECT_EQ(OnlyDigits(b.Cedente().CNPJCPF()), "11222333000181");
}

// Sicoob's returns: the first detail gives the credit date and the beneficiary; segments T, U and W
// fill one title; another beneficiary's file is refused by its field, and ours is left as it was.
TEST(BankRules, SicoobReturnsReadTheirSegmentsAndCheckTheBeneficiary) {
    TQkBoleto b;
    b.Banco().SetTipoCobranca(TQkTipoCobranca::cobBancoob);
    SicoobCedente(b.Cedente());
    const auto dir = qk::test::SourceDir() / "tests/fixtures/boleto/banks/756";
    b.LerRetorno(dir / "retorno.ret");
    EXPECT_EQ(b.NumeroArquivo, 42);
    EXPECT_EQ(b.DataArquivo, DateTime::FromDate(2026, 12, 11));
    EXPECT_EQ(b.DataCreditoLanc, DateTime::FromDate(2026, 12, 11));
    // the line of type 7 is skipped
    ASSERT_EQ(b.ListadeBoletos().size(), 6u);
    const TQkTitulo& entrada = *b.ListadeBoletos()[0];
    EXPECT_EQ(entrada.NossoNumero(), "0000100");
    EXPECT_EQ(entrada.Carteira(), "1");
    EXPECT_TRUE(entrada.DataCredito.IsEmpty());
    EXPECT_TRUE(entrada.CodigosMotivo.empty());
    const TQkTitulo& pago = *b.ListadeBoletos()[2];
    EXPECT_EQ(pago.DataCredito, DateTime::FromDate(2026, 12, 14));
    EXPECT_EQ(FormatDecimal(pago.ValorRecebido, 2), "123.45");
    EXPECT_EQ(FormatDecimal(pago.ValorDespesaCobranca, 2), "2.50");
    EXPECT_EQ(FormatDecimal(pago.ValorOutrasDespesas, 2), "1.00");
    EXPECT_EQ(FormatDecimal(pago.ValorDocumento(), 2), "370.35");

    b.LayoutRemessa = c240;
    b.LerRetorno(dir / "retorno240.ret");
    EXPECT_EQ(b.DataCreditoLanc, DateTime::FromDate(2026, 12, 12));
    ASSERT_EQ(b.ListadeBoletos().size(), 3u);
    const TQkTitulo& recusado = *b.ListadeBoletos()[1];
    EXPECT_EQ(recusado.CodigosMotivo, (std::vector<std::string>{"08", "09", "37"}));
    EXPECT_EQ(recusado.DescricoesMotivo, (std::vector<std::string>{"Nosso Número Inválido", "Nosso Número Duplicado",
                                                                    "ódigo para Protesto Inválido"}));
    const TQkTitulo& liquidado = *b.ListadeBoletos()[2];
    EXPECT_EQ(liquidado.CodigoLiquidacao, "01");
    EXPECT_EQ(liquidado.CodigosMotivo, std::vector<std::string>{"01"});
    EXPECT_EQ(liquidado.DescricoesMotivo, std::vector<std::string>{"Por Saldo"});
    EXPECT_EQ(FormatDecimal(liquidado.ValorPago, 2), "124.45");
    EXPECT_EQ(FormatDecimal(liquidado.ValorRecebido, 2), "123.45");
    EXPECT_EQ(liquidado.DataCredito, DateTime::FromDate(2026, 12, 14));
    EXPECT_EQ(liquidado.SeuNumero, "NF-2");
    EXPECT_EQ(liquidado.NossoNumero(), "0000102");
    EXPECT_EQ(liquidado.Sacado.Pessoa, TQkPessoa::pJuridica);
    EXPECT_EQ(liquidado.Sacado.CNPJCPF, "11222333000181");
    EXPECT_EQ(liquidado.Sacado.NomeSacado, "AÇOUGUE São José");
    EXPECT_EQ(b.Cedente().Conta(), "000000012345");

    // each field of another beneficiary is named; the titles and the beneficiary stay
    const struct {
        void (*change)(TQkCedente&);
        const char* why;
    } kOutros[] = {
        {[](TQkCedente& c) { c.SetCNPJCPF("34028316000103"); }, "CNPJ\\CPF do arquivo inválido"},
        {[](TQkCedente& c) { c.SetAgencia("999"); }, "Agencia do arquivo 00123 inválida, config 0999"},
        {[](TQkCedente& c) { c.ContaDigito = "7"; }, "Conta do arquivo 000000012345 inválida, config 0000000123457"},
    };
    for (const auto& o : kOutros) {
        SicoobCedente(b.Cedente());
        o.change(b.Cedente());
        const TQkCedente antes = b.Cedente();
        try {
            b.LerRetorno(dir / "retorno240.ret");
            ADD_FAILURE() << o.why;
        } catch (const std::runtime_error& e) {
            EXPECT_NE(std::string(e.what()).find(o.why), std::string::npos) << e.what();
        }
        EXPECT_EQ(b.ListadeBoletos().size(), 3u);
        EXPECT_EQ(b.Cedente().Conta(), antes.Conta());
        EXPECT_EQ(b.Cedente().Agencia(), antes.Agencia());
    }
    // the CNAB 400 file is checked too
    b.LayoutRemessa = c400;
    SicoobCedente(b.Cedente());
    b.Cedente().SetAgencia("999");
    EXPECT_THROW(b.LerRetorno(dir / "retorno.ret"), std::runtime_error);
    EXPECT_EQ(b.ListadeBoletos().size(), 3u);

    // with LeCedenteRetorno the file gives the beneficiary
    b.LeCedenteRetorno = true;
    b.LerRetorno(dir / "retorno.ret");
    EXPECT_EQ(b.Cedente().Agencia(), "0123");
    EXPECT_EQ(b.Cedente().AgenciaDigito, "4");
    EXPECT_EQ(b.Cedente().TipoInscricao(), TQkPessoaCedente::pJuridica);
    b.LayoutRemessa = c240;
    b.LerRetorno(dir / "retorno240.ret");
    EXPECT_EQ(b.Cedente().Nome, "LOJA EXEMPLO LTDA");
    EXPECT_EQ(b.Cedente().CodigoCedente, "0000000123456");
    EXPECT_EQ(b.Cedente().AgenciaDigito, "0");

    // a W line whose reason is not a number is refused by its line
    auto recs = qk::test::CnabRecords(dir / "retorno240.ret");
    recs[6].replace(28, 2, "3X");
    qk::test::TempDir tmp;
    std::ofstream(tmp / "w.ret", std::ios::binary) << Join(recs, "\r\n") << "\r\n";
    try {
        b.LerRetorno(tmp / "w.ret");
        ADD_FAILURE() << "W";
    } catch (const std::runtime_error& e) {
        EXPECT_EQ(std::string(e.what()).rfind("Linha 7 ", 0), 0u) << e.what();
    }
}

// HSBC's worked examples: the CNR check and both barcodes; each title's carteira sets its own
// maximum, so a CSB title leaves a later CNR one its 13 digits.
TEST(BankRules, HsbcChecksAndBarcodesFollowTheBanksExamples) {
    TQkBoleto b;
    b.Banco().SetTipoCobranca(TQkTipoCobranca::cobHSBC);
    qk::test::FillCedente(b.Cedente());
    b.Cedente().CodigoCedente = "1234567";
    b.Cedente().Convenio = "12345";
    b.Cedente().SetAgencia("0123");
    b.Cedente().SetConta("45678");
    b.Cedente().ContaDigito = "9";
    TQkBancoClass& l = b.Banco().Layout();

    TQkTitulo& csb = b.AddNewTitulo();
    csb.SetCarteira("CSB");
    csb.SetNossoNumero("42");
    csb.SetVencimento(DateTime::FromDate(2023, 7, 3));
    csb.SetValorDocumento(Money::Parse("123.45"));
    EXPECT_EQ(csb.NossoNumero(), "00042");
    EXPECT_EQ(l.TextoNossoNumero(csb), "12345000427");
    EXPECT_EQ(l.TextoAgenciaCodigoCedente(csb), "0123-1234567");
    EXPECT_EQ(l.MontarCodigoBarras(csb), "39999940000000123451234500042701234567809001");

    TQkTitulo& cnr = b.AddNewTitulo();
    cnr.SetCarteira("CNR");
    cnr.SetNossoNumero("0000000012345");
    cnr.SetVencimento(DateTime::FromDate(2023, 7, 3));
    cnr.SetValorDocumento(Money::Parse("123.45"));
    EXPECT_EQ(l.CalcularDigitoNossoNumero(cnr), "543");
    EXPECT_EQ(l.TextoNossoNumero(cnr), "0000000012345-543");
    EXPECT_EQ(l.TextoAgenciaCodigoCedente(cnr), "1234567");
    EXPECT_EQ(l.MontarCodigoBarras(cnr), "39991940000000123451234567000000001234518432");
    cnr.SetNossoNumero("1234567890123");
    EXPECT_EQ(cnr.NossoNumero(), "1234567890123");

    EXPECT_EQ(TQkBancoHSBC::DataJuliana(DateTime::FromDate(2024, 12, 31)), "3664");
    EXPECT_EQ(TQkBancoHSBC::DataJuliana(DateTime::FromDate(2025, 3, 1)), "0605");
    EXPECT_EQ(TQkBancoHSBC::DataJuliana(DateTime()), "0000");

    // refusals name their cause: a carteira of neither product, none at all, a code of letters
    const struct {
        const char* carteira;
        const char* codigo;
        const char* why;
    } kRecusas[] = {
        {"1", "1234567", "Carteira Inválida.\r\nUtilize \"CSB\", \"CNR\", \"1\" ou \"2\""},
        {"csb", "1234567", "Carteira Inválida."},
        {"CNR", "12A4567", "o código do beneficiário deve ter só dígitos"},
    };
    for (const auto& r : kRecusas) {
        b.Cedente().CodigoCedente = r.codigo;
        TQkTitulo& t = b.AddNewTitulo();
        t.SetCarteira(r.carteira);
        t.SetNossoNumero("1");
        t.SetVencimento(DateTime::FromDate(2023, 7, 3));
        try {
            l.MontarCodigoBarras(t);
            ADD_FAILURE() << r.carteira;
        } catch (const std::runtime_error& e) {
            EXPECT_NE(std::string(e.what()).find(r.why), std::string::npos) << e.what();
        }
    }
    TQkTitulo& semCarteira = b.AddNewTitulo();
    try {
        semCarteira.SetNossoNumero("1");
        ADD_FAILURE() << "no carteira";
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "Banco HSBC requer que a carteira seja informada antes do Nosso Número.");
    }
}

// HSBC's returns: the CSB and CNR files by their header, the reasons of each code, the cheque
// payment of code 16; another beneficiary's file is refused and ours left as it was.
TEST(BankRules, HsbcReturnsReadTheirProductsReasonsAndCheckTheBeneficiary) {
    TQkBoleto b;
    b.Banco().SetTipoCobranca(TQkTipoCobranca::cobHSBC);
    HsbcCedente(b.Cedente());
    const auto dir = qk::test::SourceDir() / "tests/fixtures/boleto/banks/399";
    b.LerRetorno(dir / "retorno.ret");
    EXPECT_EQ(b.NumeroArquivo, 42);
    EXPECT_EQ(b.DataCreditoLanc, DateTime::FromDate(2026, 12, 12));
    ASSERT_EQ(b.ListadeBoletos().size(), 7u);
    const TQkTitulo& entrada = *b.ListadeBoletos()[0];
    EXPECT_EQ(entrada.CodigosMotivo, std::vector<std::string>{"00"});
    EXPECT_EQ(entrada.DescricoesMotivo, std::vector<std::string>{"00-Ocorrencia aceita"});
    EXPECT_EQ(Trim(entrada.SeuNumero), "SN-0");
    EXPECT_EQ(entrada.Carteira(), "001");
    EXPECT_EQ(entrada.NossoNumero(), "0012345001007");
    const TQkTitulo& recusado = *b.ListadeBoletos()[1];
    EXPECT_EQ(recusado.CodigosMotivo, (std::vector<std::string>{"08", "09"}));
    EXPECT_EQ(recusado.DescricoesMotivo, (std::vector<std::string>{"Nosso numero invalido", "Nosso numero duplicado"}));
    const TQkTitulo& pago = *b.ListadeBoletos()[2];
    EXPECT_EQ(pago.DescricoesMotivo, std::vector<std::string>{"00-Titulo pago com dinheiro"});
    EXPECT_EQ(FormatDecimal(pago.ValorRecebido, 2), "123.45");
    EXPECT_EQ(FormatDecimal(pago.ValorDespesaCobranca, 2), "2.50");
    // a cheque not yet cleared is no settlement and takes no credit date
    const TQkTitulo& cheque = *b.ListadeBoletos()[3];
    EXPECT_EQ(cheque.OcorrenciaOriginal.Tipo, OK::RetornoTituloPagoEmCheque);
    EXPECT_TRUE(cheque.DataCredito.IsEmpty());
    EXPECT_EQ(b.ListadeBoletos()[4]->DescricoesMotivo, std::vector<std::string>{"10=Baixa comandada pelo cliente"});
    EXPECT_EQ(b.ListadeBoletos()[5]->DescricoesMotivo, std::vector<std::string>{"Sem Motivo"});
    EXPECT_EQ(b.ListadeBoletos()[6]->CodigosMotivo, std::vector<std::string>{"A"});
    EXPECT_EQ(b.ListadeBoletos()[6]->DescricoesMotivo, std::vector<std::string>{"A - Aceito"});

    // a CNR file: reference, nosso número and credit date from their own positions, no file credit date
    auto recs = qk::test::CnabRecords(dir / "retorno.ret");
    recs[0].replace(11, 15, "COBRANCA CNR   ");
    recs[3].replace(62, 13, "0000000012345");
    recs[3].replace(82, 6, "141226");
    qk::test::TempDir tmp;
    std::ofstream(tmp / "cnr.ret", std::ios::binary) << Join(recs, "\r\n") << "\r\n";
    b.LerRetorno(tmp / "cnr.ret");
    const TQkTitulo& cnr = *b.ListadeBoletos()[2];
    EXPECT_EQ(cnr.NossoNumero(), "0000000012345");
    EXPECT_EQ(cnr.SeuNumero, "NF-2  ");
    EXPECT_EQ(cnr.DataCredito, DateTime::FromDate(2026, 12, 14));
    EXPECT_TRUE(b.DataCreditoLanc.IsEmpty());

    b.LayoutRemessa = c240;
    b.Cedente().SetConta("12345678");
    b.Cedente().ContaDigito = "9";
    b.LerRetorno(dir / "retorno240.ret");
    ASSERT_EQ(b.ListadeBoletos().size(), 3u);
    EXPECT_EQ(b.ListadeBoletos()[0]->Liquidacao.Banco, 399);
    EXPECT_EQ(b.ListadeBoletos()[1]->Liquidacao.Banco, -1);
    EXPECT_EQ(b.ListadeBoletos()[2]->Liquidacao.Banco, 237);
    // a reason 00 counts as written, with its text for the kind
    EXPECT_EQ(b.ListadeBoletos()[0]->CodigosMotivo, std::vector<std::string>{"00"});
    EXPECT_EQ(b.ListadeBoletos()[0]->DescricoesMotivo, std::vector<std::string>{"00-Ocorrencia aceita"});
    EXPECT_EQ(b.ListadeBoletos()[1]->CodigosMotivo, (std::vector<std::string>{"08", "09"}));
    EXPECT_EQ(b.ListadeBoletos()[2]->Vencimento(), DateTime::FromDate(2027, 1, 15));
    EXPECT_EQ(FormatDecimal(b.ListadeBoletos()[2]->ValorPago, 2), "124.45");
    EXPECT_EQ(b.ListadeBoletos()[2]->SeuNumero, "NF-2");

    // each field of another beneficiary is named with both values; nothing changes
    b.LayoutRemessa = c400;
    const struct {
        void (*change)(TQkCedente&);
        const char* why;
    } kOutros[] = {
        {[](TQkCedente& c) { c.SetCNPJCPF("34028316000103"); }, "CNPJ\\CPF do arquivo inválido"},
        {[](TQkCedente& c) { c.CodigoCedente = "1"; }, "Cedente do arquivo inválido\r\n\r\nInformado = 1\r\nEsperado = 00123456789"},
        {[](TQkCedente& c) { c.SetAgencia("999"); }, "Agencia do arquivo inválido\r\n\r\nInformado = 0999\r\nEsperado = 0123"},
        {[](TQkCedente& c) { c.SetConta("54321"); }, "Conta do arquivo inválido\r\n\r\nInformado = 54321\r\nEsperado = 12345"},
    };
    for (const auto& o : kOutros) {
        HsbcCedente(b.Cedente());
        o.change(b.Cedente());
        const std::string conta = b.Cedente().Conta();
        try {
            b.LerRetorno(dir / "retorno.ret");
            ADD_FAILURE() << o.why;
        } catch (const std::runtime_error& e) {
            EXPECT_EQ(std::string(e.what()), o.why);
        }
        EXPECT_EQ(b.ListadeBoletos().size(), 3u);
        EXPECT_EQ(b.Cedente().Conta(), conta);
    }
    // with LeCedenteRetorno the file's beneficiary replaces ours
    b.LeCedenteRetorno = true;
    b.LerRetorno(dir / "retorno.ret");
    EXPECT_EQ(b.Cedente().Conta(), "12345");
    EXPECT_EQ(b.Cedente().Nome, "LOJA EXEMPLO LTDA");
    EXPECT_EQ(b.Cedente().AgenciaDigito, "");
}

// Banco do Nordeste's worked examples: the nosso-número digit, the barcode and the printed fields.
TEST(BankRules, NordesteDigitsBarcodesAndPrintedFieldsFollowTheBanksExamples) {
    TQkBoleto b;
    b.Banco().SetTipoCobranca(TQkTipoCobranca::cobBancoDoNordeste);
    qk::test::FillCedente(b.Cedente());
    b.Cedente().SetAgencia("0012");
    b.Cedente().SetConta("1234567");
    b.Cedente().ContaDigito = "8";
    TQkBancoClass& l = b.Banco().Layout();
    for (const auto& [nn, digito] : {std::pair{"1", "9"}, std::pair{"1234567", "9"}, std::pair{"6", "0"},
                                     std::pair{"5", "1"}, std::pair{"0", "0"}}) {
        TQkTitulo& t = b.AddNewTitulo();
        t.SetNossoNumero(nn);
        EXPECT_EQ(l.CalcularDigitoNossoNumero(t), digito) << nn;
    }
    const struct {
        const char* carteira;
        const char* nossoNumero;
        const char* impresso;
        const char* carteiraImpressa;
        const char* barras;
    } kTitulos[] = {
        {"01", "1", "0000001-9", "21", "00493940000000123450012123456780000001921000"},
        {"I", "1234567", "1234567-9", "51", "00499940000000123450012123456781234567951000"},
        {"04", "1", "0000001-9", "21", ""},
        {"05", "1", "0000001-9", "41", ""},
        {"03", "1", "0000001-9", "03", ""},
        {"i", "1", "0000001-9", "i", ""},
    };
    for (const auto& c : kTitulos) {
        TQkTitulo& t = b.AddNewTitulo();
        t.SetCarteira(c.carteira);
        t.SetNossoNumero(c.nossoNumero);
        t.SetVencimento(DateTime::FromDate(2023, 7, 3));
        t.SetValorDocumento(Money::Parse("123.45"));
        EXPECT_EQ(l.TextoNossoNumero(t), c.impresso);
        EXPECT_EQ(l.TextoCarteira(t), c.carteiraImpressa);
        if (*c.barras) {
            EXPECT_EQ(l.MontarCodigoBarras(t), c.barras);
        }
        EXPECT_EQ(l.TextoAgenciaCodigoCedente(t), "0012 / 1234567-8");
    }
    // a carteira of one character leaves the free field short: refused by the title, never returned
    TQkTitulo& curta = b.AddNewTitulo();
    curta.SetCarteira("i");
    curta.SetNossoNumero("1");
    curta.NumeroDocumento = "NF-9";
    try {
        l.MontarCodigoBarras(curta);
        ADD_FAILURE() << "a short free field";
    } catch (const std::runtime_error& e) {
        EXPECT_NE(std::string(e.what()).find("NF-9"), std::string::npos) << e.what();
    }
    // no account digit: "0" in the barcode, nothing after the hyphen
    b.Cedente().ContaDigito.clear();
    b.Cedente().SetAgencia("12-3");
    TQkTitulo& t = b.AddNewTitulo();
    t.SetCarteira("01");
    t.SetNossoNumero("1");
    EXPECT_EQ(l.CampoLivre(t), "0123" "1234567" "0" "0000001" "9" "21" "000");
    EXPECT_EQ(l.TextoAgenciaCodigoCedente(t), "12-3 / 1234567-");

    // the return: error flags as reasons with their numbers; a settlement's credit date, never a cheque's
    TQkBoleto ret;
    ret.Banco().SetTipoCobranca(TQkTipoCobranca::cobBancoDoNordeste);
    qk::test::FillCedente(ret.Cedente());
    ret.LerRetorno(qk::test::SourceDir() / "tests/fixtures/boleto/banks/004/retorno.ret");
    EXPECT_EQ(ret.NumeroArquivo, 42);
    EXPECT_EQ(ret.DataCreditoLanc, DateTime::FromDate(2026, 12, 12));
    ASSERT_EQ(ret.ListadeBoletos().size(), 6u);
    const TQkTitulo& recusado = *ret.ListadeBoletos()[1];
    EXPECT_EQ(recusado.CodigosMotivo, (std::vector<std::string>{"06", "30"}));
    ASSERT_EQ(recusado.DescricoesMotivo.size(), 2u);
    EXPECT_EQ(recusado.DescricoesMotivo[0], "06-Espécie Documento Inválida.");
    EXPECT_EQ(recusado.DescricoesMotivo[1].substr(0, 3), "30-");
    const TQkTitulo& pago = *ret.ListadeBoletos()[2];
    EXPECT_EQ(pago.DataCredito, DateTime::FromDate(2026, 12, 14));
    EXPECT_TRUE(pago.CodigosMotivo.empty());
    EXPECT_EQ(pago.NossoNumero(), "0000102");
    EXPECT_EQ(pago.Carteira(), "01");
    EXPECT_EQ(FormatDecimal(pago.ValorRecebido, 2), "123.45");
    EXPECT_EQ(FormatDecimal(pago.ValorOutrasDespesas, 2), "1.00");
    const TQkTitulo& cheque = *ret.ListadeBoletos()[3];
    EXPECT_EQ(cheque.OcorrenciaOriginal.Tipo, OK::RetornoTituloPagoEmCheque);
    EXPECT_TRUE(cheque.DataCredito.IsEmpty());
    // the flags where a settlement's date would be count on any other kind
    EXPECT_FALSE(cheque.CodigosMotivo.empty());
    EXPECT_EQ(cheque.CodigosMotivo.size(), cheque.DescricoesMotivo.size());
    // another beneficiary's file changes nothing
    ret.Cedente().SetConta("7654321");
    EXPECT_THROW(ret.LerRetorno(qk::test::SourceDir() / "tests/fixtures/boleto/banks/004/retorno.ret"), std::runtime_error);
    EXPECT_EQ(ret.ListadeBoletos().size(), 6u);
    EXPECT_EQ(ret.Cedente().Conta(), "7654321");

    // a title whose nosso número was never set would shorten its record: refused by name, no file
    TQkBoleto r;
    r.Banco().SetTipoCobranca(TQkTipoCobranca::cobBancoDoNordeste);
    qk::test::FillCedente(r.Cedente());
    TQkTitulo& sem = r.AddNewTitulo();
    sem.SetCarteira("01");
    sem.NumeroDocumento = "NF-8";
    qk::test::TempDir dir;
    r.DirArqRemessa = dir.path();
    r.NomeArqRemessa = "sem.rem";
    try {
        r.GerarRemessa(1);
        ADD_FAILURE() << "no nosso número";
    } catch (const std::runtime_error& e) {
        EXPECT_NE(std::string(e.what()).find("NF-8: nosso número não informado"), std::string::npos) << e.what();
    }
    EXPECT_TRUE(std::filesystem::is_empty(dir.path()));
}

// Itaú's protest instruction goes into the record, never into the title: the same title twice gives one file.
TEST(BankRules, BrbKeyBarcodeAndPrintedFieldsAndTheFieldsItRefuses) {
    TQkBoleto b;
    b.Banco().SetTipoCobranca(TQkTipoCobranca::cobBRB);
    qk::test::FillCedente(b.Cedente());
    TQkBancoClass& l = b.Banco().Layout();
    const auto titulo = [&](const std::string& nn, const char* valor = "1234.50") -> TQkTitulo& {
        TQkTitulo& t = b.AddNewTitulo();
        t.NumeroDocumento = "NF-" + nn;
        if (!nn.empty()) t.SetNossoNumero(nn);
        t.SetVencimento(DateTime::FromDate(2026, 12, 15));
        t.SetValorDocumento(Money::Parse(valor));
        return t;
    };
    // the key's modality and nosso número, and its two digits (12 raises the first digit from 5 to 6)
    const struct {
        const char* modalidade;
        const char* nossoNumero;
        const char* impresso;
    } kChaves[] = {
        {"2", "123", "200012307013"}, {" 2", "123", "200012307013"}, {"25", "123", "200012307013"},
        {"2", "0", "200000007006"},   {"2", "000000123", "200012307013"}, {"2", "12", "200001207068"},
    };
    for (const auto& c : kChaves) {
        b.Cedente().SetAgencia("123");
        b.Cedente().SetConta("12345");
        b.Cedente().ContaDigito = "6";
        b.Cedente().Modalidade = c.modalidade;
        TQkTitulo& t = titulo(c.nossoNumero);
        EXPECT_EQ(l.TextoNossoNumero(t), c.impresso) << c.modalidade << " " << c.nossoNumero;
        EXPECT_EQ(l.CampoLivre(t), "0001230123456" + std::string(c.impresso)) << c.nossoNumero;
    }
    b.Cedente().Modalidade = "2";
    // barcode check remainders 0, 1 and 10 all give 1; the amount in cents at 10 to 19
    for (const auto& [valor, barras] : {std::pair{"1.06", "07091166100000001060001230123456200010007098"},
                                        std::pair{"1.15", "07091166100000001150001230123456200010007098"},
                                        std::pair{"1.02", "07091166100000001020001230123456200010007098"}})
        EXPECT_EQ(l.MontarCodigoBarras(titulo("100", valor)), barras) << valor;
    EXPECT_EQ(l.MontarCodigoBarras(titulo("100", "1234.56")).substr(9, 10), "0000123456");

    // branch and account printed grouped by thousands, whatever the machine's settings
    b.Cedente().SetAgencia("12");
    b.Cedente().SetConta("123456");
    b.Cedente().ContaDigito = "7";
    EXPECT_EQ(l.TextoAgenciaCodigoCedente(titulo("1")), "000-012.123.456-7");
    b.Cedente().SetConta("12345");
    b.Cedente().ContaDigito = "";
    EXPECT_EQ(l.TextoAgenciaCodigoCedente(titulo("1")), "000-012.012.345-0");

    // what would give a wrong or colliding key is refused, naming the field
    const struct {
        const char* modalidade;
        const char* contaDigito;
        const char* conta;
        const char* nossoNumero;
        const char* erro;
    } kRecusas[] = {
        {"", "6", "12345", "1", "Campo Modalidade não informado, impossivel continuar."},
        {"  ", "6", "12345", "1", "Campo Modalidade não informado, impossivel continuar."},
        {"A", "6", "12345", "1", "Modalidade"},
        {"2", "X", "12345", "1", "Dígito da Conta"},
        {"2", "6", "12345", "1234567", "1234567 tem mais de 6 dígitos"},
        {"2", "6", "12345", "", "nosso número não informado"},
    };
    for (const auto& c : kRecusas) {
        b.Cedente().Modalidade = c.modalidade;
        b.Cedente().ContaDigito = c.contaDigito;
        b.Cedente().SetConta(c.conta);
        TQkTitulo& t = titulo(c.nossoNumero);
        for (const auto& chamar : {std::function<void()>([&] { l.MontarCodigoBarras(t); }),
                                   std::function<void()>([&] { l.TextoNossoNumero(t); })}) {
            try {
                chamar();
                ADD_FAILURE() << c.erro;
            } catch (const std::runtime_error& e) {
                EXPECT_NE(std::string(e.what()).find(c.erro), std::string::npos) << e.what();
            }
        }
    }
    b.Cedente().SetConta("12A45");
    try {
        l.TextoAgenciaCodigoCedente(titulo("1"));
        ADD_FAILURE() << "a letter in the account";
    } catch (const std::runtime_error& e) {
        EXPECT_NE(std::string(e.what()).find("Conta"), std::string::npos) << e.what();
    }
}

TEST(BankRules, BrbReturnReadsAmountsDatesAndItsNossoNumero) {
    TQkBoleto b;
    b.Banco().SetTipoCobranca(TQkTipoCobranca::cobBRB);
    BrbCedente(b.Cedente());
    b.LerRetorno(qk::test::SourceDir() / "tests/fixtures/boleto/banks/070/retorno.ret");
    EXPECT_EQ(b.DataArquivo, DateTime::FromDate(2026, 12, 10));
    ASSERT_EQ(b.ListadeBoletos().size(), 6u);
    const TQkTitulo& pago = *b.ListadeBoletos()[1];
    EXPECT_EQ(pago.NossoNumero(), "200010107000");
    EXPECT_EQ(Trim(pago.SeuNumero), "S1");
    EXPECT_EQ(FormatDecimal(pago.ValorDocumento(), 2), "2469.00");
    EXPECT_EQ(FormatDecimal(pago.ValorRecebido, 2), "1234.50");
    EXPECT_EQ(FormatDecimal(pago.ValorDespesaCobranca, 2), "3.50");
    EXPECT_EQ(pago.Vencimento(), DateTime::FromDate(2026, 12, 15));
    EXPECT_EQ(pago.DataOcorrencia, DateTime::FromDate(2026, 12, 10));
    EXPECT_EQ(pago.DataBaixa, DateTime::FromDate(2026, 12, 10));
    EXPECT_TRUE(b.ListadeBoletos()[0]->DataBaixa.IsEmpty());
    // a blank code is no write-off
    EXPECT_EQ(b.ListadeBoletos()[5]->OcorrenciaOriginal.Tipo, OccurrenceKind::RetornoOutrasOcorrencias);
    EXPECT_EQ(b.ListadeBoletos()[2]->OcorrenciaOriginal.Tipo, OccurrenceKind::RetornoBaixadoPorDevolucao);
}

TEST(BankRules, ItauWritesItsProtestInstructionWithoutStoringIt) {
    qk::test::TempDir dir;
    TQkBoleto b;
    b.Banco().SetTipoCobranca(TQkTipoCobranca::cobItau);
    qk::test::FillCedente(b.Cedente());
    TQkTitulo& t = b.AddNewTitulo();
    t.SetCarteira("109");
    t.SetNossoNumero("1");
    t.SetVencimento(DateTime::FromDate(2026, 12, 15));
    t.SetValorDocumento(Money::Parse("10"));
    t.NumeroDocumento = "NF-1";
    t.Sacado.CNPJCPF = "11222333000181";
    t.SetDiasDeProtesto(10);
    b.DirArqRemessa = dir.path();
    for (const auto layout : {c400, c240}) {
        b.LayoutRemessa = layout;
        const std::string n = layout == c240 ? "240" : "400";
        b.NomeArqRemessa = "a" + n + ".rem";
        const auto first = qk::test::CnabRecords(b.GerarRemessa(1));
        b.NomeArqRemessa = "b" + n + ".rem";
        EXPECT_EQ(qk::test::CnabRecords(b.GerarRemessa(1)), first);
        EXPECT_EQ(t.Instrucao1, "");
    }
    EXPECT_EQ(b.Banco().Layout().CodOcorrenciaRemessaToTipo(18), OK::RemessaCancelarInstrucaoProtestoBaixa);
    EXPECT_EQ(b.Banco().Layout().CodOcorrenciaRemessaToTipo(10), OK::RemessaCancelarInstrucaoProtesto);
    EXPECT_EQ(b.Banco().Layout().TextoAgenciaCodigoCedente(t), "0123/12345-6");
}

// Safra's digit from its manual's examples, its printed fields, the file number and
// the per-file counts, and a return that changes the beneficiary only when told to.
TEST(BankRules, SafraDigitsCountsAndBeneficiary) {
    TQkBoleto b;
    b.Banco().SetTipoCobranca(TQkTipoCobranca::cobBancoSafra);
    qk::test::FillCedente(b.Cedente());
    b.FixarRelogio(DateTime::FromDateTime(2026, 12, 10, 9, 8, 7));
    TQkTitulo& t = b.AddNewTitulo();
    t.SetCarteira("1");
    for (const auto& [nn, digito] : {std::pair{"0", "1"}, {"6", "0"}, {"1", "9"}, {"123", "6"}, {"123456789", "7"}}) {
        t.SetNossoNumero(nn);
        EXPECT_EQ(b.Banco().Layout().CalcularDigitoNossoNumero(t), digito) << nn;
    }
    b.Cedente().ContaDigito = "";
    EXPECT_EQ(b.Banco().Layout().TextoAgenciaCodigoCedente(t), "00123 / 000123450");
    EXPECT_EQ(b.Banco().Layout().CampoLivre(t).substr(14, 1), "0");
    b.Cedente().ContaDigito = "6";

    t.SetVencimento(DateTime::FromDate(2026, 12, 15));
    t.SetValorDocumento(Money::Parse("10"));
    t.NumeroDocumento = "NF-1";
    t.Sacado.CNPJCPF = "11222333000181";
    TQkTitulo& u = b.AddNewTitulo();
    u.SetCarteira("1");
    u.SetNossoNumero("2");
    u.SetVencimento(DateTime::FromDate(2026, 12, 15));
    u.SetValorDocumento(Money::Parse("5.5"));
    u.NumeroDocumento = "NF-2";
    u.Sacado.CNPJCPF = "11222333000181";
    qk::test::TempDir dir;
    b.DirArqRemessa = dir.path();
    for (const char* nome : {"a.rem", "b.rem"}) {
        b.NomeArqRemessa = nome;
        const auto r = qk::test::CnabRecords(b.GerarRemessa(1234));
        ASSERT_EQ(r.size(), 4u);
        EXPECT_EQ(qk::test::At(r[0], 392, 394), "234");
        EXPECT_EQ(qk::test::At(r[1], 392, 394), "234");
        // each file counts its own titles, not those of the files before it
        EXPECT_EQ(qk::test::At(r[3], 369, 394), "00000002" "000000000001550" "234") << nome;
    }

    // the beneficiary's kind of person changes only when the file is to give it
    const std::string ret = Slurp(qk::test::SourceDir() / "tests/fixtures/boleto/banks/422/retorno.ret");
    std::string fisica = ret;
    fisica.replace(402 + 1, 2, "01");
    std::ofstream(dir / "fisica.ret", std::ios::binary) << fisica;
    b.LerRetorno(dir / "fisica.ret");
    EXPECT_EQ(b.Cedente().TipoInscricao(), TQkPessoaCedente::pJuridica);
    EXPECT_EQ(b.ListadeBoletos()[1]->CodigosMotivo, std::vector<std::string>{"016"});
    b.LeCedenteRetorno = true;
    b.LerRetorno(dir / "fisica.ret");
    EXPECT_EQ(b.Cedente().TipoInscricao(), TQkPessoaCedente::pFisica);
    b.LeCedenteRetorno = false;

    // a reason that is not a number names its line and changes nothing
    std::string letra = ret;
    letra.replace(2 * 402 + 104, 3, "0A6");
    std::ofstream(dir / "letra.ret", std::ios::binary) << letra;
    const size_t antes = b.ListadeBoletos().size();
    try {
        b.LerRetorno(dir / "letra.ret");
        ADD_FAILURE() << "letra.ret";
    } catch (const std::runtime_error& e) {
        EXPECT_EQ(std::string(e.what()).rfind("Linha 3 ", 0), 0u) << e.what();
    }
    EXPECT_EQ(b.ListadeBoletos().size(), antes);
}

TEST(BankRules, AmazoniaNamesItsFilesByDayAndCodeAndStoresNoSpeciesCode) {
    qk::test::TempDir dir;
    TQkBoleto b;
    b.Banco().SetTipoCobranca(TQkTipoCobranca::cobBancoDaAmazonia);
    FillCedenteAmazonia(b.Cedente());
    b.Cedente().CodigoCedente = "12345";
    b.FixarRelogio(DateTime::FromDateTime(2026, 12, 14, 9, 8, 7));
    b.LayoutRemessa = c240;
    b.DirArqRemessa = dir.path();
    TQkTitulo& t = b.AddNewTitulo();
    t.SetCarteira("2");
    t.SetNossoNumero("1");
    t.SetVencimento(DateTime::FromDate(2026, 12, 15));
    t.SetValorDocumento(Money::Parse("10"));
    t.NumeroDocumento = "NF-1";
    t.Sacado.CNPJCPF = "11222333000181";
    const std::string stem = "VAN_AMZ202612140000012345_CNAB240REM";
    EXPECT_EQ(b.GerarRemessa(1).filename().string(), stem + ".001");
    EXPECT_EQ(t.EspecieDoc, "DM");
    EXPECT_EQ(b.GerarRemessa(2).filename().string(), stem + ".002");
    std::filesystem::remove(dir / (stem + ".001"));
    EXPECT_EQ(b.GerarRemessa(3).filename().string(), stem + ".001");
    for (int n = 3; n <= 999; ++n)
        std::ofstream(dir / (stem + "." + std::string(n < 10 ? "00" : n < 100 ? "0" : "") + std::to_string(n)));
    try {
        b.GerarRemessa(4);
        ADD_FAILURE();
    } catch (const std::runtime_error& e) {
        EXPECT_NE(std::string(e.what()).find(".999 já existem"), std::string::npos) << e.what();
    }
}

TEST(BankRules, TheRemittanceScreenAsksCnab240OfABankThatWritesNoOther) {
    for (const auto& [bank, layout] : {std::pair{"003", c240}, std::pair{"237", c400}, std::pair{"001", c400}}) {
        TQkBoleto b;
        RemessaDados r;
        r.CODIGO_BACEN = bank;
        r.CEDENTE_DOCUMENTO = "11222333000181";
        ConfigureBoleto(b, r);
        EXPECT_EQ(b.LayoutRemessa, layout) << bank;
    }
}

TEST(BankLayout, ABankNotBuiltWritesAndReadsNothing) {
    qk::test::TempDir dir;
    TQkBoleto b;
    b.Banco().SetTipoCobranca(TQkTipoCobranca::cobCaixaSicob);
    qk::test::FillCedente(b.Cedente());
    b.AddNewTitulo();
    b.DirArqRemessa = dir.path() / "R";
    for (const auto layout : {TQkLayoutRemessa::c400, TQkLayoutRemessa::c240}) {
        b.LayoutRemessa = layout;
        try {
            b.GerarRemessa(1);
            ADD_FAILURE();
        } catch (const std::runtime_error& e) {
            EXPECT_STREQ(e.what(), "Banco não definido");
        }
        EXPECT_FALSE(std::filesystem::exists(dir.path() / "R"));
    }
    EXPECT_THROW(b.LerRetorno(qk::test::SourceDir() / "tests/fixtures/boleto/banks/389/retorno.ret"),
                 std::runtime_error);
    // the digit rules of a bank are its row's: this one needs no agency digit
    b.Cedente().AgenciaDigito.clear();
    EXPECT_NO_THROW(b.CheckRequiredData());
}

} // namespace

// ---- Sicredi's own rules: rows of cases over its records and tables ----

namespace {

using qk::test::At;
using qk::test::Cnab240RecountRecords;

std::vector<std::string> RecordsOf(const std::string& text) {
    auto lines = Split(text, '\n');
    for (auto& l : lines)
        if (!l.empty() && l.back() == '\r') l.pop_back();
    while (!lines.empty() && lines.back().empty()) lines.pop_back();
    return lines;
}

struct Sicredi : ::testing::Test {
    TQkBoleto b;
    void SetUp() override {
        b.Banco().SetTipoCobranca(TipoCobrancaFromBankNumber(748));
        SicrediCedente(b.Cedente());
        b.FixarRelogio(DateTime::FromDateTime(2026, 12, 10, 9, 8, 7));
        b.NomeArqRemessa = "sicredi.rem";
    }
    TQkBancoClass& L() { return b.Banco().Layout(); }
    TQkTitulo& Title(const std::string& nn = "123") {
        TQkTitulo& t = b.AddNewTitulo();
        t.SetCarteira("1");
        t.SetNossoNumero(nn);
        t.DataDocumento = DateTime::FromDate(2026, 12, 1);
        t.SetVencimento(DateTime::FromDate(2026, 12, 15));
        t.SetValorDocumento(Money::Parse("100,00"));
        t.NumeroDocumento = "NF-1";
        t.Sacado.NomeSacado = "Pagador";
        t.Sacado.CNPJCPF = "529.982.247-25";
        return t;
    }
    std::vector<std::string> Write(TQkLayoutRemessa layout) {
        b.LayoutRemessa = layout;
        std::ostringstream out;
        b.WriteRemittance(7, out);
        return RecordsOf(out.str());
    }
};

TEST_F(Sicredi, NossoNumeroAndFreeFieldFollowTheBanksWorkedExample) {
    b.Cedente().CodigoCedente = "12345";
    TQkTitulo& t = Title("00123");
    t.DataDocumento = DateTime::FromDate(2024, 5, 2);
    EXPECT_EQ(L().TextoNossoNumero(t), "24/200123-7");
    EXPECT_EQ(L().CampoLivre(t), "1124200123701000212345100");
    EXPECT_EQ(L().TextoAgenciaCodigoCedente(t), "0100.02.12345");
    // remainders 1 and 0 give the digit 0, never 10 or 11
    t.DataDocumento = DateTime::FromDate(2026, 12, 1);
    for (const char* nn : {"102", "107"}) {
        t.SetNossoNumero(nn);
        EXPECT_EQ(L().CalcularDigitoNossoNumero(t), "0") << nn;
    }
    // the bank issues the number: nothing printed until it does
    t.SetNossoNumero("0");
    b.Cedente().ResponEmissao = TQkResponEmissao::tbBancoEmite;
    EXPECT_EQ(L().TextoNossoNumero(t), "");
    b.Cedente().ResponEmissao = TQkResponEmissao::tbCliEmite;
    EXPECT_EQ(L().TextoNossoNumero(t).substr(0, 9), "26/200000");
    // the modality leads the free field
    t.SetNossoNumero("123");
    b.Cedente().Modalidade = "";
    EXPECT_EQ(L().CampoLivre(t)[0], '1');
    b.Cedente().Modalidade = "3";
    EXPECT_EQ(L().CampoLivre(t)[0], '3');
    // no document date, no nosso número: the year is part of it
    t.DataDocumento = DateTime();
    try {
        L().TextoNossoNumero(t);
        ADD_FAILURE();
    } catch (const std::runtime_error& e) {
        EXPECT_NE(std::string(e.what()).find("NF-1"), std::string::npos) << e.what();
    }
    EXPECT_EQ(L().LocalPagamento(), "Pagável preferencialmente nas cooperativas de crédito do Sicredi");
}

TEST_F(Sicredi, CodesAndFormattersByLayout) {
    TQkTitulo& t = Title();
    struct Row {
        TQkLayoutRemessa layout;
        int tipo;
        const char* codigo;
    };
    for (const Row& r : {Row{TQkLayoutRemessa::c400, 1, "A"}, Row{TQkLayoutRemessa::c240, 1, "1"},
                         Row{TQkLayoutRemessa::c400, 2, "B"}, Row{TQkLayoutRemessa::c240, 2, "2"},
                         Row{TQkLayoutRemessa::c400, 6, "B"}, Row{TQkLayoutRemessa::c400, 0, "A"}}) {
        b.LayoutRemessa = r.layout;
        EXPECT_EQ(L().TipoDescontoToCodigo(r.tipo), r.codigo) << r.tipo;
    }
    EXPECT_EQ(L().TextoDataDesconto({t, "ddmmyy"}), "000000");
    t.ValorDesconto = Money::Parse("1");
    t.DataDesconto = DateTime::FromDate(2026, 12, 5);
    t.TipoDesconto = 1;
    EXPECT_EQ(L().TextoDataDesconto({t, "ddmmyy"}), "051226");
    t.TipoDesconto = 3;
    EXPECT_EQ(L().TextoDataDesconto({t, "ddmmyy"}), "000000");
    EXPECT_THROW(t.SetCodigoGeracao("1"), std::runtime_error);
    EXPECT_NO_THROW(t.SetCodigoGeracao("9"));
    EXPECT_EQ(L().TextoExtra2(0), "A");
    EXPECT_EQ(L().TextoExtra1(2), "Desconto por dia de antecipação ");
    EXPECT_EQ(L().TextoExtra1(4), "Cancelamento de protesto automático ");
    EXPECT_EQ(L().TextoExtra2(9), " ");
}

TEST_F(Sicredi, Cnab400OptionalRecordsAndVariants) {
    TQkTitulo& t = Title();
    t.Mensagem = {"um", "dois", "tres", "quatro", "cinco"};
    t.Informativo = {"i1", "i2", "i3", "i4", "i5", "i6"};
    auto& g = t.Sacado.SacadoAvalista;
    g.NomeAvalista = "Avalista";
    g.CNPJCPF = "11222333000181";
    g.Logradouro = "Rua A";
    g.CEP = "01001000";
    g.UF = "SP";
    g.Cidade = "Sao Paulo";
    t.ValorDesconto2 = Money::Parse("2");
    t.DataDesconto2 = DateTime::FromDate(2026, 12, 10);
    auto recs = Write(TQkLayoutRemessa::c400);
    ASSERT_EQ(recs.size(), 8u); // header, 1, 2, 5E, 5E, 6, 7, trailer
    EXPECT_EQ(At(recs[2], 1, 1), "2");
    EXPECT_EQ(Trim(At(recs[2], 262, 341)), "QUATRO"); // the fifth line has no place
    EXPECT_EQ(At(recs[3], 1, 2) + At(recs[3], 20, 21) + Trim(At(recs[3], 22, 101)), "5E01I1");
    EXPECT_EQ(At(recs[4], 20, 21) + Trim(At(recs[4], 22, 101)) + At(recs[4], 266, 267) + Trim(At(recs[4], 268, 347)),
              "05I508");
    EXPECT_EQ(At(recs[5], 1, 1) + At(recs[5], 32, 45), "611222333000181");
    EXPECT_EQ(At(recs[6], 1, 1) + At(recs[6], 55, 73), "71012260000000000200");
    EXPECT_EQ(At(recs[1], 219, 219), "1"); // a CPF with dots and a dash
    EXPECT_EQ(Trim(At(recs[1], 340, 394)), "11222333000181AVALISTA");

    // one message line: three blank blocks; a write-off carries no message
    t.Mensagem = {"so uma"};
    t.Informativo.clear();
    g.Cidade.clear(); // an incomplete guarantor: no record 6, the detail still names him
    t.ValorDesconto2 = Money();
    recs = Write(TQkLayoutRemessa::c400);
    ASSERT_EQ(recs.size(), 4u);
    EXPECT_EQ(At(recs[2], 102, 341), std::string(240, ' '));
    EXPECT_EQ(Trim(At(recs[1], 340, 394)), "11222333000181AVALISTA");
    t.OcorrenciaOriginal.Tipo = OccurrenceKind::RemessaBaixar;
    recs = Write(TQkLayoutRemessa::c400);
    ASSERT_EQ(recs.size(), 3u);
    EXPECT_EQ(At(recs[1], 109, 110), "02");

    // collection type C blanks what only type A carries
    t.OcorrenciaOriginal.Tipo = OccurrenceKind::RemessaRegistrar;
    t.Mensagem.clear();
    b.Cedente().Modalidade = "3";
    t.ValorAbatimento = Money::Parse("5");
    recs = Write(TQkLayoutRemessa::c400);
    const std::string& d = recs[1];
    EXPECT_EQ(At(d, 2, 3), "C ");
    EXPECT_EQ(At(d, 57, 74), " B" + std::string(13, ' ') + "N  ");
    EXPECT_EQ(At(d, 150, 150) + At(d, 157, 160) + At(d, 193, 196), std::string(9, ' '));
    EXPECT_EQ(At(d, 206, 218), std::string(13, '0'));
}

TEST_F(Sicredi, Cnab400ProtestDaysAndTheTitleLeftAsItWas) {
    TQkTitulo& t = Title();
    struct Row {
        int dias;
        const char* campos; // 157-160
    };
    for (const Row& r : {Row{2, "0000"}, Row{3, "0603"}, Row{99, "0699"}}) {
        t.SetDataProtesto(t.Vencimento().AddDays(r.dias));
        EXPECT_EQ(At(Write(TQkLayoutRemessa::c400)[1], 157, 160), r.campos) << r.dias;
    }
    // 150 days do not fit the two positions: refused, never written "15"
    t.SetDataProtesto(t.Vencimento().AddDays(150));
    try {
        Write(TQkLayoutRemessa::c400);
        ADD_FAILURE();
    } catch (const std::runtime_error& e) {
        EXPECT_NE(std::string(e.what()).find("NF-1"), std::string::npos) << e.what();
        EXPECT_NE(std::string(e.what()).find("dias de protesto"), std::string::npos) << e.what();
    }
    t.SetDataProtesto(DateTime());
    // species and late-interest code are the record's, the title keeps its own
    struct Especie {
        const char* doc;
        const char* letra;
    };
    for (const Especie& e : {Especie{"DM", "A"}, Especie{"DSI", "J"}, Especie{"OS", "K"}, Especie{"XX", "A"}}) {
        t.EspecieDoc = e.doc;
        t.SetCodigoMora("1");
        const auto first = Write(TQkLayoutRemessa::c400), second = Write(TQkLayoutRemessa::c400);
        EXPECT_EQ(At(first[1], 149, 149), e.letra) << e.doc;
        EXPECT_EQ(At(first[1], 19, 19), "A");
        EXPECT_EQ(first, second) << e.doc;
        EXPECT_EQ(t.EspecieDoc, e.doc);
        EXPECT_EQ(t.CodigoMora(), "1");
    }
}

TEST_F(Sicredi, FileNamesOfTheDay) {
    qk::test::TempDir dir;
    b.NomeArqRemessa.clear();
    b.DirArqRemessa = dir.path();
    Title();
    auto name = [&] { return std::filesystem::path(L().NomeArquivoRemessa()).filename().string(); };
    EXPECT_EQ(name(), "12345D10.crm");
    std::ofstream(dir / "12345D10.crm") << "x";
    std::ofstream(dir / "12345D10.rm2") << "x";
    EXPECT_EQ(name(), "12345D10.rm3");
    for (const char* e : {".rm3", ".rm4", ".rm5", ".rm6", ".rm7", ".rm8", ".rm9"}) std::ofstream(dir / ("12345D10" + std::string(e))) << "x";
    EXPECT_EQ(name(), "12345D10.rm0");
    std::ofstream(dir / "12345D10.rm0") << "x";
    try {
        b.GerarRemessa(1);
        ADD_FAILURE();
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "Número máximo de 10 arquivos de remessa alcançado");
    }
    b.FixarRelogio(DateTime::FromDateTime(2026, 10, 3, 9, 0, 0));
    EXPECT_EQ(name(), "12345O03.crm");
}

TEST_F(Sicredi, Cnab240CodesAndCounts) {
    TQkTitulo& t = Title();
    Title("124");
    auto recs = Write(TQkLayoutRemessa::c240);
    ASSERT_EQ(recs.size(), 10u);
    EXPECT_EQ(Cnab240RecountRecords(recs), std::vector<std::string>{});
    EXPECT_EQ(At(recs[8], 18, 23) + At(recs[9], 24, 29), "000008000010");
    b.Cedente().ContaDigito.clear();
    const auto headers = RecordsOf(L().GerarRegistroHeader240(7));
    EXPECT_EQ(At(headers[0], 71, 71) + At(headers[1], 72, 72), "0 ");
    b.Cedente().ContaDigito = "6";
    // a second file on the same layout object counts only its own titles
    b.ListadeBoletos().pop_back();
    recs = Write(TQkLayoutRemessa::c240);
    EXPECT_EQ(At(recs.back(), 24, 29), "000007");
    struct Row {
        OccurrenceKind tipo;
        const char* c240;
        const char* c400;
    };
    for (const Row& r : {Row{OccurrenceKind::RemessaCancelarInstrucaoProtestoBaixa, "10", "18"},
                         Row{OccurrenceKind::RemessaCancelarInstrucaoProtesto, "11", "19"},
                         Row{OccurrenceKind::RemessaConcederDesconto, "07", "01"},
                         Row{OccurrenceKind::RemessaNegativacaoSerasa, "45", "45"}}) {
        t.OcorrenciaOriginal.Tipo = r.tipo;
        EXPECT_EQ(At(Write(TQkLayoutRemessa::c240)[2], 16, 17), r.c240);
        EXPECT_EQ(At(Write(TQkLayoutRemessa::c400)[1], 109, 110), r.c400);
    }
    t.OcorrenciaOriginal.Tipo = OccurrenceKind::RemessaRegistrar;
    // protest and negativation: one day is enough here
    t.SetDataProtesto(t.Vencimento().AddDays(1));
    EXPECT_EQ(At(Write(TQkLayoutRemessa::c240)[2], 221, 223), "101");
    t.SetDataProtesto(DateTime());
    t.DataNegativacao = t.Vencimento().AddDays(3);
    EXPECT_EQ(At(Write(TQkLayoutRemessa::c240)[2], 221, 223), "803");
    t.OcorrenciaOriginal.Tipo = OccurrenceKind::RemessaExcluirNegativacaoSerasa;
    EXPECT_EQ(At(Write(TQkLayoutRemessa::c240)[2], 221, 223), "903");
    t.OcorrenciaOriginal.Tipo = OccurrenceKind::RemessaRegistrar;
    t.SetCodigoMora("B");
    EXPECT_EQ(At(Write(TQkLayoutRemessa::c240)[2], 118, 118), "B");
    // message lines 1 and 2 in segment R, a fine in hundredths
    t.Mensagem = {"primeira", "segunda"};
    t.PercentualMulta = 2.5;
    recs = Write(TQkLayoutRemessa::c240);
    EXPECT_EQ(Trim(At(recs[4], 100, 139)) + "|" + Trim(At(recs[4], 140, 179)), "PRIMEIRA|SEGUNDA");
    EXPECT_EQ(At(recs[4], 75, 89), "000000000000250");
    // a boleto the bank pre-prints has no issue code: refused, no hole in the record
    b.Cedente().ResponEmissao = TQkResponEmissao::tbBancoPreEmite;
    EXPECT_THROW(Write(TQkLayoutRemessa::c240), std::runtime_error);
}

TEST_F(Sicredi, ReturnCodeAndReasonTexts) {
    struct Row {
        TQkLayoutRemessa layout;
        int codigo;
        OccurrenceKind tipo;
    };
    for (const Row& r : {Row{TQkLayoutRemessa::c240, 7, OccurrenceKind::RetornoRecebimentoInstrucaoConcederDesconto},
                         Row{TQkLayoutRemessa::c400, 7, OccurrenceKind::RetornoIntencaoDePagamento},
                         Row{TQkLayoutRemessa::c240, 99, OccurrenceKind::RetornoOutrasOcorrencias},
                         Row{TQkLayoutRemessa::c400, 99, OccurrenceKind::RetornoOutrasOcorrencias},
                         Row{TQkLayoutRemessa::c240, 10, OccurrenceKind::RetornoBaixadoInstAgencia},
                         Row{TQkLayoutRemessa::c400, 15, OccurrenceKind::RetornoLiquidadoEmCartorio}}) {
        b.LayoutRemessa = r.layout;
        EXPECT_EQ(L().CodOcorrenciaToTipo(r.codigo), r.tipo) << r.codigo;
    }
    b.LayoutRemessa = TQkLayoutRemessa::c240;
    EXPECT_EQ(L().TipoOcorrenciaToDescricao(OccurrenceKind::RetornoIntencaoDePagamento), "07-Intenção de pagamento");
    EXPECT_EQ(L().TipoOcorrenciaToCod(OccurrenceKind::RetornoIntencaoDePagamento), "91");
    // a code the bank does not list reads as what it is, never "02-Entrada Confirmada"
    TQkOcorrencia o;
    L().LerOcorrenciaRetorno(o, 15);
    EXPECT_EQ(o.Descricao, "Retorno Outras Ocorrencias (código 15)");
    struct Motivo {
        TQkLayoutRemessa layout;
        OccurrenceKind tipo;
        const char* codigo;
        const char* texto;
    };
    for (const Motivo& m :
         {Motivo{TQkLayoutRemessa::c400, OccurrenceKind::RetornoLiquidado, "00", "00-Ocorrência aceita, liquidação normal"},
          Motivo{TQkLayoutRemessa::c400, OccurrenceKind::RetornoLiquidado, "7", "07 - Outros Motivos"},
          Motivo{TQkLayoutRemessa::c400, OccurrenceKind::RetornoTituloEmSer, "12", "12 - Motivos não identificados"},
          Motivo{TQkLayoutRemessa::c400, OccurrenceKind::RetornoInstrucaoRejeitada, "I9", "I9-Não previsto no manual"},
          Motivo{TQkLayoutRemessa::c400, OccurrenceKind::RetornoRegistroRecusado, "I9",
                 "I9-Confirmar se são 2 emitentes. Se sim, indicar os dados dos 2"},
          Motivo{TQkLayoutRemessa::c400, OccurrenceKind::RetornoEntradaDeNegativacaoRejeitada, "S2",
                 "S2 - Motivos não identificados"},
          Motivo{TQkLayoutRemessa::c240, OccurrenceKind::RetornoRegistroRecusado, "B9", ""},
          Motivo{TQkLayoutRemessa::c240, OccurrenceKind::RetornoRegistroRecusado, "08", "08 - Nosso número inválido"},
          Motivo{TQkLayoutRemessa::c240, OccurrenceKind::RetornoBaixado, "14", "14 - Protestado"},
          Motivo{TQkLayoutRemessa::c240, OccurrenceKind::RetornoLiquidado, "14", "14 - Outros motivos"}}) {
        b.LayoutRemessa = m.layout;
        EXPECT_EQ(L().DescricaoMotivoTexto(m.tipo, m.codigo), m.texto) << m.codigo;
    }
}

TEST_F(Sicredi, ReturnsReadTheirDetailsAndLeaveTheBeneficiaryAndLengthAlone) {
    const auto dir = qk::test::SourceDir() / "tests/fixtures/boleto/banks/748";
    b.LerRetorno(dir / "retorno.ret");
    EXPECT_EQ(b.Banco().TamanhoMaximoNossoNum(), 5);
    ASSERT_EQ(b.ListadeBoletos().size(), 6u);
    const TQkTitulo& liquidado = *b.ListadeBoletos()[2];
    EXPECT_EQ(liquidado.OcorrenciaOriginal.Tipo, OccurrenceKind::RetornoLiquidado);
    EXPECT_EQ(liquidado.NossoNumero(), "262001020");
    EXPECT_EQ(liquidado.CodigosMotivo, std::vector<std::string>{"00"});
    EXPECT_EQ(liquidado.DescricoesMotivo, std::vector<std::string>{"00-Ocorrência aceita, liquidação normal"});
    EXPECT_EQ(FormatDecimal(liquidado.ValorRecebido, 2), "1234.50");
    EXPECT_EQ(liquidado.DataCredito, DateTime::FromDate(2026, 12, 14));
    EXPECT_EQ(liquidado.EspecieDoc, "DMI");
    const TQkTitulo& recusado = *b.ListadeBoletos()[1];
    EXPECT_EQ(recusado.CodigosMotivo, (std::vector<std::string>{"A1", "C6"}));
    EXPECT_EQ(recusado.DescricoesMotivo[1], "C6-Título já liquidado");
    const TQkTitulo& protesto = *b.ListadeBoletos()[5];
    EXPECT_EQ(protesto.DescricoesMotivo, std::vector<std::string>{"D - Desprezado"});
    EXPECT_EQ(b.Cedente().Nome, "Loja Exemplo Ltda"); // the file's data are not taken unless asked for
    EXPECT_EQ(b.NumeroArquivo, 42);
    EXPECT_EQ(b.DataArquivo, DateTime::FromDate(2026, 12, 11));

    b.LayoutRemessa = TQkLayoutRemessa::c240;
    b.LerRetorno(dir / "retorno240.ret");
    EXPECT_EQ(b.Banco().TamanhoMaximoNossoNum(), 5);
    ASSERT_EQ(b.ListadeBoletos().size(), 4u);
    const TQkTitulo& r = *b.ListadeBoletos()[1];
    EXPECT_EQ(r.OcorrenciaOriginal.Descricao, "03-Entrada Rejeitada");
    EXPECT_EQ(r.DescricoesMotivo, (std::vector<std::string>{"08 - Nosso número inválido", "45 - Nome do sacado não informado"}));
    EXPECT_EQ(r.NossoNumero(), "026200101"); // eight positions unless the whole number is asked for
    const TQkTitulo& pago = *b.ListadeBoletos()[2];
    EXPECT_EQ(FormatDecimal(pago.ValorPago, 2), "1234.50");
    EXPECT_EQ(pago.DataCredito, DateTime::FromDate(2026, 12, 14));
    EXPECT_EQ(b.ListadeBoletos()[3]->DataCredito, DateTime::FromDate(2026, 12, 11)); // no credit date: the occurrence's
    EXPECT_EQ(b.ListadeBoletos()[3]->OcorrenciaOriginal.Descricao, "Retorno Outras Ocorrencias (código 15)");

    // another beneficiary's file is refused and the length is put back
    b.LayoutRemessa = TQkLayoutRemessa::c400;
    b.Cedente().CodigoCedente = "54321";
    try {
        b.LerRetorno(dir / "retorno.ret");
        ADD_FAILURE();
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "Agencia\\Conta do arquivo inválido");
    }
    EXPECT_EQ(b.Banco().TamanhoMaximoNossoNum(), 5);
    EXPECT_EQ(b.ListadeBoletos().size(), 4u);
    // asked for, the file's beneficiary is taken
    b.LeCedenteRetorno = true;
    b.LerRetorno(dir / "retorno.ret");
    EXPECT_EQ(b.Cedente().CodigoCedente, "12345");
    EXPECT_EQ(OnlyDigits(b.Cedente().CNPJCPF()), "11222333000181");
}

} // namespace

// ---- Caixa's own rules ----

namespace {

struct Caixa : ::testing::Test {
    TQkBoleto b;
    void SetUp() override {
        b.Banco().SetTipoCobranca(TipoCobrancaFromBankNumber(104));
        CaixaCedente(b.Cedente());
        b.FixarRelogio(DateTime::FromDateTime(2026, 12, 10, 9, 8, 7));
        b.NomeArqRemessa = "caixa.rem";
    }
    TQkBancoClass& L() { return b.Banco().Layout(); }
    TQkTitulo& Title(const std::string& carteira = "SR", const std::string& nn = "123") {
        TQkTitulo& t = b.AddNewTitulo();
        t.SetCarteira(carteira);
        t.SetNossoNumero(nn);
        t.SetVencimento(DateTime::FromDate(2026, 12, 15));
        t.SetValorDocumento(Money::Parse("150,00"));
        t.NumeroDocumento = "NF-1";
        t.Sacado.NomeSacado = "Pagador";
        t.Sacado.CNPJCPF = "529.982.247-25";
        return t;
    }
    std::vector<std::string> Write(TQkLayoutRemessa layout) {
        b.LayoutRemessa = layout;
        std::ostringstream out;
        b.WriteRemittance(7, out);
        return RecordsOf(out.str());
    }
};

TEST_F(Caixa, NossoNumeroCarteiraAndDigits) {
    auto& caixa = dynamic_cast<TQkCaixaEconomica&>(L());
    TQkTitulo& t = Title("SR", "123");
    EXPECT_EQ(caixa.NossoNumeroCompleto(t), "24000000000000123");
    t.SetCarteira("RG");
    t.EmissaoPeloBanco = true;
    EXPECT_EQ(caixa.CodigoCarteiraEmissao(t), "11");
    t.EmissaoPeloBanco = false;
    EXPECT_EQ(caixa.CodigoCarteiraEmissao(t), "14");
    // remainders 10 and 0 give 0, 7 gives 7
    struct Row {
        const char* texto;
        int digito;
    };
    for (const Row& r : {Row{"6", 0}, Row{"000000", 0}, Row{"2", 7}, Row{"1", 9}})
        EXPECT_EQ(TQkCaixaEconomica::DigitoModulo11(r.texto), r.digito) << r.texto;
    for (const char* carteira : {"CR", "rg", ""}) {
        t.SetCarteira(carteira);
        for (auto call : {+[](TQkBancoClass& l, const TQkTitulo& x) { l.MontarCodigoBarras(x); },
                          +[](TQkBancoClass& l, const TQkTitulo& x) { l.TextoNossoNumero(x); }}) {
            try {
                call(L(), t);
                ADD_FAILURE() << carteira;
            } catch (const std::runtime_error& e) {
                EXPECT_STREQ(e.what(), "Carteira Inválida.\r\nUtilize \"RG\" ou \"SR\"");
            }
        }
        EXPECT_THROW(Write(TQkLayoutRemessa::c400), std::runtime_error);
    }
    t.SetCarteira("SR");
    // seven-digit beneficiary codes with their layout versions
    b.Cedente().CodigoCedente = "1234567";
    L().LayoutVersaoArquivo = 107;
    L().LayoutVersaoLote = 67;
    EXPECT_EQ(L().CampoLivre(t).substr(0, 7), "1234567");
    EXPECT_EQ(At(Write(TQkLayoutRemessa::c400)[0], 101, 103), "007");
    EXPECT_EQ(At(Write(TQkLayoutRemessa::c400)[1], 18, 27), "0001234567");
    L().LayoutVersaoLote = 30;
    EXPECT_EQ(caixa.CodigoBeneficiario(), "123456");
    L().LayoutVersaoArquivo = 50;
    b.Cedente().CodigoCedente = "123456";
    EXPECT_EQ(L().TextoAgenciaCodigoCedente(t), "0123/123456-" + caixa.DigitoCodigoBeneficiario());
    t.SetVencimento(DateTime());
    EXPECT_EQ(L().MontarCodigoBarras(t).substr(5, 4), "0000");
}

TEST_F(Caixa, Cnab400DetailAndMessage) {
    TQkTitulo& t = Title("RG");
    t.EmissaoPeloBanco = true;
    t.Mensagem = {"linha um", "linha dois"};
    t.PercentualMulta = 2;
    t.ValorDesconto = Money::Parse("5");
    t.SetDataProtesto(t.Vencimento().AddDays(5));
    auto recs = Write(TQkLayoutRemessa::c400);
    ASSERT_EQ(recs.size(), 4u);
    const std::string& d = recs[1];
    EXPECT_EQ(At(d, 57, 73), "11" + std::string(15, '0'));
    EXPECT_EQ(At(d, 174, 179), "777777");
    EXPECT_EQ(At(d, 352, 367), "0000000000000300"); // no fine date, no interest: zeros, and 2% of 150,00
    EXPECT_EQ(At(d, 157, 160) + At(d, 392, 393), "010005");
    EXPECT_EQ(At(recs[2], 395, 400), "000003");
    EXPECT_EQ(Trim(At(recs[2], 143, 182)) + "|" + Trim(At(recs[2], 183, 222)), "LINHA UM|LINHA DOIS");
    EXPECT_EQ(At(recs[2], 223, 382), std::string(160, ' '));
    EXPECT_EQ(t.Instrucao1 + t.Instrucao2, ""); // the writer leaves the title as it was
    // dated interest: the fine takes its date
    t.ValorMoraJuros = Money::Parse("1");
    t.DataMoraJuros = DateTime::FromDate(2026, 12, 16);
    EXPECT_EQ(At(Write(TQkLayoutRemessa::c400)[1], 352, 357), "161226");
    // no protest, no write-off: 99 days and instruction 02
    t.SetDataProtesto(DateTime());
    t.Mensagem.clear();
    recs = Write(TQkLayoutRemessa::c400);
    ASSERT_EQ(recs.size(), 3u);
    EXPECT_EQ(At(recs[1], 157, 158) + At(recs[1], 392, 393), "0299");
    // 120 days do not fit two positions: refused, never "12"
    t.SetDataProtesto(t.Vencimento().AddDays(120));
    EXPECT_THROW(Write(TQkLayoutRemessa::c400), std::runtime_error);
    t.SetDataProtesto(DateTime());
    // an issuer the 400 record has no code for is refused, not left as a hole
    b.Cedente().ResponEmissao = TQkResponEmissao::tbBancoReemite;
    EXPECT_THROW(Write(TQkLayoutRemessa::c400), std::runtime_error);
}

TEST_F(Caixa, Cnab240SegmentsCountsAndMessages) {
    TQkTitulo& t = Title();
    auto recs = Write(TQkLayoutRemessa::c240);
    ASSERT_EQ(recs.size(), 7u);
    EXPECT_EQ(At(recs[2], 9, 14) + At(recs[3], 9, 14) + At(recs[4], 9, 14), "00001P00002Q00003R");
    EXPECT_EQ(At(recs[5], 18, 29) + At(recs[6], 24, 29), "000005000001000007");
    // two lines: one segment S of type 2; four: R carries lines 1 and 2, S type 3 lines 3 and 4
    t.Mensagem = {"um", "dois"};
    recs = Write(TQkLayoutRemessa::c240);
    ASSERT_EQ(recs.size(), 8u);
    EXPECT_EQ(At(recs[5], 14, 20) + Trim(At(recs[5], 21, 160)), "S 01200UM / DOIS");
    EXPECT_EQ(Cnab240RecountRecords(recs), std::vector<std::string>{});
    t.Mensagem = {"um", "dois", "tres", "quatro"};
    recs = Write(TQkLayoutRemessa::c240);
    EXPECT_EQ(Trim(At(recs[4], 100, 139)) + "|" + Trim(At(recs[4], 140, 179)), "UM|DOIS");
    EXPECT_EQ(At(recs[5], 18, 18) + Trim(At(recs[5], 19, 58)) + "|" + Trim(At(recs[5], 59, 98)), "3TRES|QUATRO");
    t.Mensagem.resize(8, "x");
    EXPECT_THROW(Write(TQkLayoutRemessa::c240), std::runtime_error);
    t.Mensagem.clear();
    // species in any case, empty nosso número, protest by days, homologation
    t.EspecieDoc = "dm";
    t.SetNossoNumero("");
    t.SetDataProtesto(t.Vencimento().AddDays(5));
    b.Homologacao = true;
    recs = Write(TQkLayoutRemessa::c240);
    EXPECT_EQ(At(recs[2], 107, 108), "02");
    EXPECT_EQ(At(recs[2], 43, 57), std::string(15, '0'));
    EXPECT_EQ(At(recs[2], 221, 227), "1052000");
    EXPECT_EQ(At(recs[0], 192, 211), PadRight("REMESSA-TESTE", 20));
    // a second file on one layout object counts only its own titles
    Title();
    recs = Write(TQkLayoutRemessa::c240);
    EXPECT_EQ(At(recs[2], 9, 13), "00001");
    EXPECT_EQ(At(recs.back(), 24, 29), "000010");
    EXPECT_EQ(L().CodOcorrenciaRemessaToTipo(48), OccurrenceKind::RemessaAlterarValorMinimo);
    b.Cedente().ResponEmissao = TQkResponEmissao::tbBancoPreEmite;
    EXPECT_THROW(Write(TQkLayoutRemessa::c240), std::runtime_error);
}

TEST_F(Caixa, CodeAndReasonTexts) {
    struct Row {
        TQkLayoutRemessa layout;
        int codigo;
        OccurrenceKind tipo;
    };
    for (const Row& r : {Row{TQkLayoutRemessa::c240, 17, OccurrenceKind::RetornoLiquidadoAposBaixaOuNaoRegistro},
                         Row{TQkLayoutRemessa::c400, 17, OccurrenceKind::RetornoOutrasOcorrencias},
                         Row{TQkLayoutRemessa::c240, 99, OccurrenceKind::RetornoOutrasOcorrencias},
                         Row{TQkLayoutRemessa::c400, 99, OccurrenceKind::RetornoRegistroRecusado}}) {
        b.LayoutRemessa = r.layout;
        EXPECT_EQ(L().CodOcorrenciaToTipo(r.codigo), r.tipo) << r.codigo;
    }
    b.LayoutRemessa = TQkLayoutRemessa::c240;
    EXPECT_EQ(L().TipoOcorrenciaToCod(OccurrenceKind::RetornoRegistroRecusado), "03");
    EXPECT_EQ(L().TipoOcorrenciaToDescricao(OccurrenceKind::RetornoRegistroRecusado), "03-Entrada Rejeitada");
    EXPECT_EQ(L().TipoOcorrenciaToCod(OccurrenceKind::RetornoLiquidado), "06");
    b.LayoutRemessa = TQkLayoutRemessa::c400;
    EXPECT_EQ(L().TipoOcorrenciaToCod(OccurrenceKind::RetornoRegistroRecusado), "99");
    EXPECT_EQ(L().TipoOcorrenciaToDescricao(OccurrenceKind::RetornoRegistroRecusado), "99-Rejeição do Título");
    EXPECT_EQ(L().TipoOcorrenciaToCod(OccurrenceKind::RetornoLiquidado), "21");
    struct Motivo {
        TQkLayoutRemessa layout;
        OccurrenceKind tipo;
        int motivo;
        const char* texto;
    };
    for (const Motivo& m :
         {Motivo{TQkLayoutRemessa::c240, OccurrenceKind::RetornoRegistroRecusado, 5, "05-Código do Movimento Inválido"},
          Motivo{TQkLayoutRemessa::c400, OccurrenceKind::RetornoRegistroRecusado, 25, "Dígito do Nosso Número não confere"},
          Motivo{TQkLayoutRemessa::c240, OccurrenceKind::RetornoLiquidado, 5, "05-Compensação Convencional"},
          Motivo{TQkLayoutRemessa::c400, OccurrenceKind::RetornoLiquidado, 5, "05 - Outros Motivos"},
          Motivo{TQkLayoutRemessa::c240, OccurrenceKind::RetornoDebitoTarifas, 22, "22 - Outros Motivos"},
          Motivo{TQkLayoutRemessa::c400, OccurrenceKind::RetornoDebitoTarifas, 22, ""},
          Motivo{TQkLayoutRemessa::c240, OccurrenceKind::RetornoRegistroConfirmado, 100, "100 - Outros Motivos"},
          Motivo{TQkLayoutRemessa::c400, OccurrenceKind::RetornoTarifaDeManutencaoDeTitulosVencidos, 6,
                 "06-Alteração do uso da Empresa"}}) {
        b.LayoutRemessa = m.layout;
        EXPECT_EQ(L().CodigoMotivoRejeicaoDescricao(m.tipo, m.motivo), m.texto) << m.motivo;
    }
    EXPECT_EQ(caixa::CanalLiquidacao(14), "Protestado");
    EXPECT_EQ(caixa::CanalLiquidacao(5), "Compensação Convencional");
    EXPECT_EQ(L().LocalPagamento(), "Preferencialmente nas Casas Lotéricas até o valor limite");
}

TEST_F(Caixa, ReturnsReadSettlementsReasonsAndRefuseAnUnreadableReason) {
    const auto dir = qk::test::SourceDir() / "tests/fixtures/boleto/banks/104";
    b.LayoutRemessa = TQkLayoutRemessa::c240;
    b.LerRetorno(dir / "retorno240.ret");
    ASSERT_EQ(b.ListadeBoletos().size(), 4u);
    const TQkTitulo& recusado = *b.ListadeBoletos()[1];
    EXPECT_EQ(recusado.CodigosMotivo, (std::vector<std::string>{"08", "45"}));
    EXPECT_EQ(recusado.DescricoesMotivo[0], "08-Nosso Número Inválido");
    const TQkTitulo& pago = *b.ListadeBoletos()[2];
    EXPECT_EQ(pago.CodigoLiquidacao + "|" + pago.DescricaoLiquidacao + "|" + pago.Liquidacao.FormaPagto,
              "03|Agências CAIXA|Cheque");
    EXPECT_EQ(pago.Liquidacao.Banco, 104);
    EXPECT_EQ(FormatDecimal(pago.ValorPago, 2), "1234.50");
    EXPECT_EQ(pago.NossoNumero(), "000000000000102");
    EXPECT_EQ(pago.Carteira(), "14");
    EXPECT_EQ(b.DataArquivo, DateTime::FromDate(2026, 12, 11));
    EXPECT_EQ(b.DataCreditoLanc, DateTime::FromDate(2026, 12, 14));
    EXPECT_EQ(b.Cedente().TipoInscricao(), TQkPessoaCedente::pJuridica);

    // a reason that is not a number refuses the file at its line, and nothing changes
    auto recs = qk::test::CnabRecords(dir / "retorno240.ret");
    recs[5].replace(28, 2, "AB");
    qk::test::TempDir tmp;
    std::ofstream(tmp / "w.ret", std::ios::binary) << Join(recs, "\r\n") << "\r\n";
    try {
        b.LerRetorno(tmp / "w.ret");
        ADD_FAILURE();
    } catch (const std::runtime_error& e) {
        EXPECT_EQ(std::string(e.what()).rfind("Linha 6 ", 0), 0u) << e.what();
    }
    ASSERT_EQ(b.ListadeBoletos().size(), 4u);
    EXPECT_EQ(b.ListadeBoletos()[1]->CodigosMotivo.size(), 2u);

    b.LayoutRemessa = TQkLayoutRemessa::c400;
    b.LerRetorno(dir / "retorno.ret");
    ASSERT_EQ(b.ListadeBoletos().size(), 5u);
    EXPECT_EQ(b.ListadeBoletos()[1]->CodigosMotivo, std::vector<std::string>{"2"});
    EXPECT_EQ(b.ListadeBoletos()[1]->DescricoesMotivo, std::vector<std::string>{"Identificação inválida da Empresa na CAIXA"});
    EXPECT_EQ(b.ListadeBoletos()[2]->OcorrenciaOriginal.Tipo, OccurrenceKind::RetornoLiquidado); // a line "7" reads as "1"
    EXPECT_EQ(b.Banco().TamanhoMaximoNossoNum(), 15);
}

} // namespace

// ---- Banrisul's own rules ----

namespace {

struct Banrisul : ::testing::Test {
    TQkBoleto b;
    void SetUp() override {
        b.Banco().SetTipoCobranca(TipoCobrancaFromBankNumber(41));
        qk::test::FillCedente(b.Cedente());
        b.FixarRelogio(DateTime::FromDateTime(2026, 12, 10, 9, 8, 7));
        b.NomeArqRemessa = "banrisul.rem";
    }
    TQkBancoClass& L() { return b.Banco().Layout(); }
    TQkTitulo& Title(const std::string& valor = "100,00") {
        TQkTitulo& t = b.AddNewTitulo();
        t.SetCarteira("1");
        t.SetNossoNumero("9194");
        t.SetVencimento(DateTime::FromDate(2026, 12, 15));
        t.SetValorDocumento(Money::Parse(valor));
        t.NumeroDocumento = "NF-1";
        t.Sacado.NomeSacado = "pagador de teste";
        t.Sacado.CNPJCPF = "529.982.247-25";
        return t;
    }
    std::vector<std::string> Write() {
        std::ostringstream out;
        b.WriteRemittance(7, out);
        return RecordsOf(out.str());
    }
};

TEST_F(Banrisul, ControlDigitsAndPrintedFields) {
    struct Row {
        const char* numero;
        const char* nc;
    };
    for (const Row& r : {Row{"00009194", "38"}, Row{"00000016", "78"}, Row{"00000000", "00"}})
        EXPECT_EQ(DigitosMod10Mod11(r.numero, "nosso número"), r.nc) << r.numero;
    try {
        DigitosMod10Mod11("12A4", "agência");
        ADD_FAILURE();
    } catch (const std::runtime_error& e) {
        EXPECT_NE(std::string(e.what()).find("agência"), std::string::npos) << e.what();
    }
    TQkTitulo& t = Title();
    EXPECT_EQ(L().TextoNossoNumero(t), "00009194.38");
    EXPECT_EQ(L().CampoLivre(t).substr(0, 13), "2101231234567");
    b.Cedente().ResponEmissao = TQkResponEmissao::tbBancoEmite;
    EXPECT_EQ(L().CampoLivre(t).substr(0, 2), "11");
    b.Cedente().CodigoCedente = "1234";
    EXPECT_EQ(L().CampoLivre(t).substr(6, 7), "0001234");
    b.Cedente().SetAgencia("0100");
    b.Cedente().AgenciaDigito.clear();
    b.Cedente().CodigoCedente = "123456789";
    EXPECT_EQ(L().TextoAgenciaCodigoCedente(t), "0100/123456.7.89");
    b.Cedente().SetAgencia("01A0");
    EXPECT_THROW(L().MontarCodigoBarras(t), std::runtime_error);
}

TEST_F(Banrisul, Cnab400InstructionsFineAndDaysLeaveTheTitleAsItWas) {
    TQkTitulo& t = Title();
    t.Instrucao1 = "15";
    auto recs = Write();
    ASSERT_EQ(recs.size(), 3u);
    EXPECT_EQ(At(recs[1], 157, 161) + At(recs[1], 370, 371), "23  0  ");
    EXPECT_EQ(At(recs[2], 28, 40), "0000000010000");
    t.Instrucao1.clear();
    t.SetDataProtesto(t.Vencimento().AddDays(5));
    t.PercentualMulta = 2.5;
    t.DataMoraJuros = t.Vencimento().AddDays(2);
    t.Sacado.CEP = "90000-000";
    t.Sacado.Pessoa = TQkPessoa::pOutras;
    recs = Write();
    EXPECT_EQ(At(recs[1], 157, 160) + "|" + At(recs[1], 322, 334) + "|" + At(recs[1], 370, 371), "0918|0250290000000|05");
    EXPECT_EQ(At(recs[1], 219, 220), "99");
    EXPECT_EQ(t.Instrucao1 + t.Instrucao2 + t.CodigoMora(), "");
    // days that do not fit two positions are refused, never cut
    t.DataMoraJuros = t.Vencimento().AddDays(120);
    EXPECT_THROW(Write(), std::runtime_error);
    t.DataMoraJuros = DateTime();
    t.SetDataProtesto(t.Vencimento().AddDays(150));
    EXPECT_THROW(Write(), std::runtime_error);
    t.SetDataProtesto(DateTime());
    // the trailer's total is this file's own, however many files the layout wrote before
    Title("50,00");
    EXPECT_EQ(At(Write().back(), 28, 40), "0000000015000");
    b.ListadeBoletos().erase(b.ListadeBoletos().begin());
    EXPECT_EQ(At(Write().back(), 28, 40), "0000000005000");
}

} // namespace

namespace {

TEST_F(Banrisul, Cnab240LeavesTheTitleAsItWasAndCountsEachFileOnItsOwn) {
    b.LayoutRemessa = TQkLayoutRemessa::c240;
    TQkTitulo& t = Title();
    t.DataBaixa = t.Vencimento().AddDays(30);
    t.PercentualMulta = 2;
    const auto first = Write();
    ASSERT_EQ(first.size(), 7u);
    EXPECT_EQ(At(first[2], 224, 227), "1030");
    // the write-off code is the file's, never stored into the title: a second write is the same file
    EXPECT_EQ(t.Instrucao2, "");
    EXPECT_EQ(Write(), first);
    // a second file of the same layout object counts only its own segments
    t.PercentualMulta = 0;
    Title("50,00");
    const auto second = Write();
    ASSERT_EQ(second.size(), 8u);
    EXPECT_EQ(At(second[6], 18, 46), "000006" "000002" "00000000000015000");
    EXPECT_EQ(At(second[7], 24, 29), "000008");
    EXPECT_EQ(At(second[2], 9, 14) + At(second[5], 9, 14), "00001P00004Q");
}

TEST_F(Banrisul, Cnab240ReturnReadsItsKindsReasonsAndAmounts) {
    const auto arquivo = qk::test::SourceDir() / "tests/fixtures/boleto/banks/041/retorno240.ret";
    b.LayoutRemessa = TQkLayoutRemessa::c240;
    b.LerRetorno(arquivo);
    const auto& l = b.ListadeBoletos();
    ASSERT_EQ(l.size(), 7u);
    struct Row {
        OccurrenceKind tipo;
        const char* descricao;
        std::vector<std::string> motivos;
    };
    const Row rows[] = {
        {OK::RetornoRegistroConfirmado, "02–Entrada Confirmada", {"Sacado DDA"}},
        {OK::RetornoRegistroRecusado, "03–Entrada Rejeitada", {"08-Nosso Número inválido", "09-Nosso Número duplicado"}},
        {OK::RetornoLiquidado, "06–Liquidação", {"Compensação Eletrônica"}},
        {OK::RetornoLiquidadoParcialmente, "Retorno Liquidado Parcialmente", {"02 - Outros Motivos"}},
        {OK::RetornoBaixado, "09–Baixa", {"Comandado cliente Arquivo"}},
        {OK::RetornoEmTransito, "AB – Cobrança a Creditar (em trânsito)*", {}},
        {OK::RetornoOutrasOcorrencias, "Retorno Outras Ocorrencias (código 99)", {}},
    };
    for (size_t i = 0; i < l.size(); ++i) {
        EXPECT_EQ(l[i]->NumeroDocumento, "NF-" + std::to_string(i));
        EXPECT_EQ(l[i]->SeuNumero, l[i]->NumeroDocumento);
        EXPECT_EQ(l[i]->NossoNumero(), "0000010" + std::to_string(i));
        EXPECT_EQ(l[i]->OcorrenciaOriginal.Tipo, rows[i].tipo) << i;
        EXPECT_EQ(l[i]->OcorrenciaOriginal.Descricao, rows[i].descricao) << i;
        EXPECT_EQ(l[i]->DescricoesMotivo, rows[i].motivos) << i;
    }
    const TQkTitulo& pago = *l[2];
    EXPECT_EQ(FormatDecimal(pago.ValorDocumento(), 2) + "|" + FormatDecimal(pago.ValorPago, 2) + "|" +
                  FormatDecimal(pago.ValorRecebido, 2) + "|" + FormatDecimal(pago.ValorDespesaCobranca, 2),
              "3703.50|3703.50|3701.50|2.00");
    EXPECT_EQ(FormatDateTime("dd/mm/yyyy", pago.DataCredito), "12/12/2026");
    EXPECT_EQ(l[1]->Sacado.Pessoa, TQkPessoa::pFisica);
    EXPECT_EQ(l[1]->Sacado.CNPJCPF, "52998224725");
    EXPECT_EQ(l[4]->Sacado.Pessoa, TQkPessoa::pOutras);
    EXPECT_EQ(b.NumeroArquivo, 42);
    EXPECT_EQ(FormatDateTime("dd/mm/yyyy", b.DataCreditoLanc), "12/12/2026");
    // the beneficiary's own data stay unless the file's are asked for, and the length is the bank's
    EXPECT_EQ(b.Cedente().Nome, "Loja Exemplo Ltda");
    EXPECT_EQ(b.Banco().TamanhoMaximoNossoNum(), 8);
    // the tables follow the layout in force, not the file's
    b.LayoutRemessa = TQkLayoutRemessa::c400;
    b.LerRetorno(arquivo);
    EXPECT_EQ(l[3]->OcorrenciaOriginal.Descricao, "07-Liquidação Parcial");
    EXPECT_EQ(l[4]->OcorrenciaOriginal.Tipo, OK::RetornoOutrasOcorrencias);
    // another account's file is refused and changes nothing
    b.Cedente().SetConta("99999");
    try {
        b.LerRetorno(arquivo);
        ADD_FAILURE();
    } catch (const std::runtime_error& e) {
        EXPECT_NE(std::string(e.what()).find("não correspondem aos dados do Cedente"), std::string::npos) << e.what();
    }
    EXPECT_EQ(b.Cedente().Conta(), "000000099999");
    b.LeCedenteRetorno = true;
    b.LerRetorno(arquivo);
    EXPECT_EQ(b.Cedente().Nome, "LOJA EXEMPLO LTDA");
    EXPECT_EQ(b.Cedente().Conta(), "000000012345");
    EXPECT_EQ(b.Cedente().ContaDigito + b.Cedente().AgenciaDigito, "64");
}

TEST_F(Banrisul, Cnab400ReturnTextsReasonsAndTheLengthPutBack) {
    b.LerRetorno(qk::test::SourceDir() / "tests/fixtures/boleto/banks/041/retorno.ret");
    ASSERT_EQ(b.ListadeBoletos().size(), 6u);
    EXPECT_EQ(b.Banco().TamanhoMaximoNossoNum(), 8); // ten digits only while the file is read
    const TQkTitulo& recusado = *b.ListadeBoletos()[1];
    EXPECT_EQ(recusado.CodigosMotivo, std::vector<std::string>{"08"});
    EXPECT_EQ(recusado.DescricoesMotivo, std::vector<std::string>{"08-Nosso Número inválido"});
    EXPECT_EQ(b.ListadeBoletos()[0]->NossoNumero(), "0000010000");
    EXPECT_EQ(FormatDecimal(b.ListadeBoletos()[3]->ValorRecebido, 2), "600.00");
    EXPECT_EQ(b.Cedente().Nome, "Loja Exemplo Ltda"); // the file's data are not taken unless asked for
    struct Motivo {
        OccurrenceKind tipo;
        const char* codigo;
        const char* texto;
    };
    for (const Motivo& m : {Motivo{OccurrenceKind::RetornoBaixado, "AA", "Baixa por pagamento"},
                            Motivo{OccurrenceKind::RetornoBaixado, "00", "00 - Outros Motivos"},
                            Motivo{OccurrenceKind::RetornoRegistroConfirmado, "A4", "Sacado DDA"},
                            Motivo{OccurrenceKind::RetornoLiquidado, "XY", "00 - Outros Motivos"},
                            Motivo{OccurrenceKind::RetornoTituloEmSer, "97", "Título em cartório"},
                            Motivo{OccurrenceKind::RetornoDebitoTarifas, "AA", "Tarifa de formulário Pré-Impresso"}})
        EXPECT_EQ(L().DescricaoMotivoTexto(m.tipo, m.codigo), m.texto) << m.codigo;
    EXPECT_EQ(L().CodOcorrenciaRemessaToTipo(16), OccurrenceKind::RemessaAlterarNumeroDiasProtesto);
    // another beneficiary's file
    b.Cedente().CodigoCedente = "987654321";
    try {
        b.LerRetorno(qk::test::SourceDir() / "tests/fixtures/boleto/banks/041/retorno.ret");
        ADD_FAILURE();
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "Agência\\Conta do arquivo inválido");
    }
    EXPECT_EQ(b.Banco().TamanhoMaximoNossoNum(), 8);
    b.LeCedenteRetorno = true;
    b.LerRetorno(qk::test::SourceDir() / "tests/fixtures/boleto/banks/041/retorno.ret");
    EXPECT_EQ(b.Cedente().Nome, "LOJA EXEMPLO LTDA");
}

} // namespace

// ---- Santander's own rules ----

namespace {

struct Santander : ::testing::Test {
    TQkBoleto b;
    void SetUp() override {
        b.Banco().SetTipoCobranca(TipoCobrancaFromBankNumber(33));
        SantanderCedente(b.Cedente());
        b.FixarRelogio(DateTime::FromDateTime(2026, 12, 10, 9, 8, 7));
        b.NomeArqRemessa = "santander.rem";
    }
    TQkBancoClass& L() { return b.Banco().Layout(); }
    TQkTitulo& Title(const std::string& valor = "100,00") {
        TQkTitulo& t = b.AddNewTitulo();
        t.SetCarteira("101");
        t.SetNossoNumero(std::to_string(b.ListadeBoletos().size()));
        t.SetVencimento(DateTime::FromDate(2026, 12, 15));
        t.SetValorDocumento(Money::Parse(valor));
        t.NumeroDocumento = "NF-" + std::to_string(b.ListadeBoletos().size());
        t.Sacado.NomeSacado = "Pagador";
        t.Sacado.CNPJCPF = "529.982.247-25";
        return t;
    }
    std::vector<std::string> Write() {
        b.LayoutRemessa = TQkLayoutRemessa::c240;
        std::ostringstream out;
        b.WriteRemittance(7, out);
        return RecordsOf(out.str());
    }
    std::filesystem::path Fixture(const char* name) const {
        return qk::test::SourceDir() / "tests/fixtures/boleto/banks/033" / name;
    }
};

TEST_F(Santander, Cnab240SegmentsAreNumberedAndCountedPerFile) {
    Title();
    TQkTitulo& multa = Title("50,00");
    multa.PercentualMulta = 2;
    multa.Instrucao1 = "7";
    const auto first = Write();
    ASSERT_EQ(first.size(), 11u);
    std::string segmentos;
    for (size_t i = 2; i < 9; ++i) segmentos += At(first[i], 9, 14) + " ";
    EXPECT_EQ(segmentos, "00001P 00002Q 00003S 00004P 00005Q 00006R 00007S ");
    EXPECT_EQ(At(first[9], 18, 23), "000009");
    EXPECT_EQ(At(first[10], 18, 29), "000001" "000011");
    EXPECT_EQ(Cnab240RecountRecords(first), std::vector<std::string>{});
    // the instructions are the file's, the title keeps its own: the same titles write the same file
    EXPECT_EQ(multa.Instrucao1 + "|" + multa.Instrucao2, "7|");
    EXPECT_EQ(Write(), first);
    // a second file of the same layout object numbers and counts only its own segments
    b.ListadeBoletos().erase(b.ListadeBoletos().begin());
    const auto second = Write();
    ASSERT_EQ(second.size(), 8u);
    EXPECT_EQ(At(second[2], 9, 14) + At(second[5], 9, 14), "00001P00004S");
    EXPECT_EQ(At(second[6], 18, 23) + At(second[7], 24, 29), "000006" "000008");
}

TEST_F(Santander, Cnab400ReturnReadsUnder353WithItsReasonsAndAmounts) {
    b.LerRetorno(Fixture("retorno.ret"));
    const auto& l = b.ListadeBoletos();
    ASSERT_EQ(l.size(), 6u);
    EXPECT_EQ(l[0]->NossoNumero(), "000000000100");
    EXPECT_EQ(l[0]->SeuNumero, "NF-0                     ");
    EXPECT_EQ(l[0]->EspecieDoc, "DM");
    EXPECT_EQ(l[0]->Aceite, 1);
    EXPECT_EQ(l[0]->Carteira(), "005");
    EXPECT_EQ(l[1]->CodigosMotivo, (std::vector<std::string>{"001", "008"}));
    EXPECT_EQ(l[1]->DescricoesMotivo,
              (std::vector<std::string>{"001-NOSSO NUMERO NAO NUMERICO", "008-UNIDADE DE VALOR NAO NUMERICA"}));
    const TQkTitulo& pago = *l[2];
    EXPECT_EQ(pago.OcorrenciaOriginal.Tipo, OK::RetornoLiquidado);
    EXPECT_EQ(FormatDateTime("dd/mm/yyyy", pago.Vencimento()), "10/03/2024");
    EXPECT_EQ(FormatDecimal(pago.ValorDocumento(), 2) + "|" + FormatDecimal(pago.ValorMoraJuros, 2) + "|" +
                  FormatDecimal(pago.ValorRecebido, 2) + "|" + FormatDecimal(pago.ValorDespesaCobranca, 2),
              "123.45|2.00|123.45|1.50");
    EXPECT_EQ(FormatDateTime("dd/mm/yyyy", pago.DataCredito), "15/12/2026");
    EXPECT_EQ(pago.Sacado.NomeSacado, "José Lima" + std::string(27, ' '));
    EXPECT_EQ(l[4]->OcorrenciaOriginal.Tipo, OK::RetornoOutrasOcorrencias);
    EXPECT_EQ(l[5]->DescricoesMotivo, std::vector<std::string>{"023 - Outros Motivos"});
    EXPECT_EQ(b.NumeroArquivo, 7);
    EXPECT_EQ(FormatDateTime("dd/mm/yyyy", b.DataArquivo) + FormatDateTime("dd/mm/yyyy", b.DataCreditoLanc),
              "11/12/202611/12/2026");
    // the beneficiary's own data stay unless the file's are asked for
    EXPECT_EQ(b.Cedente().CodigoCedente, "1234567");
    b.LeCedenteRetorno = true;
    b.LerRetorno(Fixture("retorno.ret"));
    EXPECT_EQ(b.Cedente().CodigoCedente + "|" + b.Cedente().Conta() + "|" + b.Cedente().ContaDigito + "|" +
                  b.Cedente().AgenciaDigito,
              "001234567|00000012345|6|0");
    // another account's file is refused and changes nothing
    b.LeCedenteRetorno = false;
    b.Cedente().SetConta("99999");
    EXPECT_THROW(b.LerRetorno(Fixture("retorno.ret")), std::runtime_error);
    EXPECT_EQ(b.ListadeBoletos().size(), 6u);
}

TEST_F(Santander, Cnab240ReturnReadsItsKindsReasonsAndPutsTheLengthBack) {
    b.LayoutRemessa = TQkLayoutRemessa::c240;
    b.LerRetorno(Fixture("retorno240.ret"));
    const auto& l = b.ListadeBoletos();
    ASSERT_EQ(l.size(), 6u);
    struct Row {
        OccurrenceKind tipo;
        std::vector<std::string> motivos;
    };
    const Row rows[] = {
        {OK::RetornoRegistroConfirmado, {}},
        {OK::RetornoRegistroRecusado, {"Nosso numero invalido", "Nosso numero duplicado"}},
        {OK::RetornoLiquidado, {"04-Compensação eletrônica"}},
        {OK::RetornoTituloDDAReconhecidoPagador, {}},
        // a code the table lacks is another return, never a remittance kind
        {OK::RetornoOutrasOcorrencias, {}},
        {OK::RetornoInstrucaoRejeitada, {"05 - Outros Motivos"}},
    };
    for (size_t i = 0; i < l.size(); ++i) {
        EXPECT_EQ(l[i]->OcorrenciaOriginal.Tipo, rows[i].tipo) << i;
        EXPECT_EQ(l[i]->DescricoesMotivo, rows[i].motivos) << i;
    }
    EXPECT_EQ(l[1]->CodigosMotivo, (std::vector<std::string>{"08", "09"}));
    EXPECT_EQ(l[0]->NossoNumero(), "0000000001007"); // thirteen digits while the file is read
    EXPECT_EQ(b.Banco().TamanhoMaximoNossoNum(), 12);
    const TQkTitulo& pago = *l[2];
    EXPECT_EQ(FormatDecimal(pago.ValorPago, 2) + "|" + FormatDecimal(pago.ValorRecebido, 2) + "|" +
                  FormatDecimal(pago.ValorDespesaCobranca, 2),
              "123.45|121.95|1.50");
    EXPECT_EQ(FormatDateTime("dd/mm/yyyy", pago.DataCredito), "16/12/2026");
    EXPECT_EQ(pago.Sacado.Pessoa, TQkPessoa::pJuridica);
    EXPECT_EQ(pago.Sacado.CNPJCPF, "011222333000181");
    EXPECT_EQ(pago.Sacado.NomeSacado, "AÇOUGUE São José");
    EXPECT_EQ(b.NumeroArquivo, 7);
    // the DDA kind gives its code back by layout
    EXPECT_EQ(L().TipoOcorrenciaToCod(OK::RetornoTituloDDAReconhecidoPagador), "51");
    b.LayoutRemessa = TQkLayoutRemessa::c400;
    EXPECT_EQ(L().TipoOcorrenciaToCod(OK::RetornoTituloDDAReconhecidoPagador), "35");
    EXPECT_EQ(L().TipoOcorrenciaToDescricao(OK::RetornoTituloDDAReconhecidoPagador),
              "35-Título DDA Reconhecido Pelo Sacado");
    // a file of headers and trailers only reads no title
    auto recs = qk::test::CnabRecords(Fixture("retorno240.ret"));
    recs.erase(recs.begin() + 2, recs.end() - 2);
    qk::test::TempDir dir;
    std::ofstream(dir / "vazio.ret", std::ios::binary) << Join(recs, "\r\n") << "\r\n";
    b.LayoutRemessa = TQkLayoutRemessa::c240;
    b.LerRetorno(dir / "vazio.ret");
    EXPECT_TRUE(b.ListadeBoletos().empty());
    EXPECT_EQ(b.Banco().TamanhoMaximoNossoNum(), 12);
}

} // namespace

// ---- Sicoob's own rules ----

namespace {

TEST(BankRules, PineReadsReasonsOfRefusalsAndChecksTheCompanyOfItsReturns) {
    TQkBoleto b;
    b.Banco().SetTipoCobranca(TipoCobrancaFromBankNumber(643));
    DaycovalCedente(b.Cedente());
    const auto path = qk::test::SourceDir() / "tests/fixtures/boleto/banks/643/retorno.ret";
    b.LerRetorno(path);
    ASSERT_EQ(b.ListadeBoletos().size(), 6u);
    const TQkTitulo& aceito = *b.ListadeBoletos()[0];
    EXPECT_EQ(aceito.NossoNumero(), "0000000100");
    EXPECT_EQ(aceito.Carteira(), "112");
    EXPECT_EQ(aceito.EspecieDoc, "DM");
    EXPECT_EQ(aceito.SeuNumero, "SN-0      ");
    EXPECT_EQ(aceito.CaracTitulo, TQkCaracTitulo::tcSimples);
    EXPECT_EQ(aceito.DataCredito, DateTime::FromDate(2026, 12, 14));
    EXPECT_TRUE(aceito.CodigosMotivo.empty());
    // blanks, 00 and ZZ are no reasons
    const TQkTitulo& recusado = *b.ListadeBoletos()[1];
    EXPECT_EQ(recusado.CodigosMotivo, (std::vector<std::string>{"14", "26"}));
    EXPECT_EQ(recusado.DescricoesMotivo,
              (std::vector<std::string>{"14-Registro em duplicidade", "26-Espécie de documento inválida "}));
    EXPECT_TRUE(recusado.DataCredito.IsEmpty());
    // a settlement reads no reasons; what was received is what was paid and the interest
    const TQkTitulo& pago = *b.ListadeBoletos()[2];
    EXPECT_TRUE(pago.CodigosMotivo.empty());
    EXPECT_EQ(pago.ValorPago, Money::Parse("3703.5"));
    EXPECT_EQ(pago.ValorRecebido, Money::Parse("3705"));
    EXPECT_EQ(b.ListadeBoletos()[5]->DescricoesMotivo,
              std::vector<std::string>{"21-Título não registrado no sistema"});
    EXPECT_EQ(b.NumeroArquivo, 42);
    EXPECT_EQ(b.DataArquivo, DateTime::FromDate(2026, 12, 11));
    EXPECT_EQ(TQkBancoPine::CodigoToEspecieDoc(12), "DS");
    EXPECT_EQ(TQkBancoPine::CodigoToEspecieDoc(0), "OU");

    // another company's code, then the file's company taken when asked
    b.Cedente().CodigoCedente = "999";
    try {
        b.LerRetorno(path);
        ADD_FAILURE();
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "Código da Empresa do arquivo inválido 123456789 c:999");
    }
    EXPECT_EQ(b.ListadeBoletos().size(), 6u);
    b.LeCedenteRetorno = true;
    b.Cedente().Nome = "Outra";
    b.LerRetorno(path);
    EXPECT_EQ(b.Cedente().CodigoCedente, "123456789");
    EXPECT_EQ(b.Cedente().Nome, "LOJA EXEMPLO LTDA");
    EXPECT_EQ(OnlyDigits(b.Cedente().CNPJCPF()), "11222333000181");

    // the barcode refuses a carteira that is not three digits
    TQkTitulo& t = b.AddNewTitulo();
    t.SetCarteira("AB");
    t.SetNossoNumero("1");
    t.SetVencimento(DateTime::FromDate(2026, 12, 15));
    t.NumeroDocumento = "NF-9";
    try {
        b.Banco().Layout().MontarCodigoBarras(t);
        ADD_FAILURE();
    } catch (const std::runtime_error& e) {
        EXPECT_NE(std::string(e.what()).find("Título NF-9"), std::string::npos) << e.what();
    }
    EXPECT_EQ(b.Banco().LocalPagamento(), "Canais eletrônicos, agências ou correspondentes bancários de todo o BRASIL");
    EXPECT_EQ(b.Banco().Layout().TextoAgenciaCodigoCedente(t), "0123/123456789");
}

TEST(BankRules, PineReadsLetterReasonsListedForTheKindOnly) {
    TQkBoleto b;
    b.Banco().SetTipoCobranca(TipoCobrancaFromBankNumber(643));
    DaycovalCedente(b.Cedente());
    b.LerRetorno(qk::test::SourceDir() / "tests/fixtures/boleto/banks/643/retorno-motivos.ret");
    ASSERT_EQ(b.ListadeBoletos().size(), 4u);
    using V = std::vector<std::string>;
    const struct {
        V codigos, textos;
    } esperados[] = {
        // a refused entry: letters and numbers in the file's order; ZZ and 00 are no reasons
        {{"AA", "HJ", "14"},
         {"AA-Serviço de cobrança inválido", "HJ-Baixa Liquidez do Sacado ", "14-Registro em duplicidade"}},
        // a refused instruction: G1 is listed for entries only
        {{"JT", "AE", "05"},
         {"JT-Título possui Agenda de Protesto/Devolução", "AE-Título não possui abatimento ",
          "05-Data de Vencimento inválida ou fora do prazo mínimo s"}},
        // a refused write-off has no letter codes; its numbers still read
        {{"05"}, {"05-Solicitação de baixa para título já baixado ou liquidado"}},
        // a settlement reads no reasons at all
        {{}, {}},
    };
    for (size_t i = 0; i < std::size(esperados); ++i) {
        const TQkTitulo& t = *b.ListadeBoletos()[i];
        EXPECT_EQ(t.CodigosMotivo, esperados[i].codigos) << t.NumeroDocumento;
        EXPECT_EQ(t.DescricoesMotivo, esperados[i].textos) << t.NumeroDocumento;
    }
    // read twice, the same reasons
    b.LerRetorno(qk::test::SourceDir() / "tests/fixtures/boleto/banks/643/retorno-motivos.ret");
    EXPECT_EQ(b.ListadeBoletos()[0]->CodigosMotivo, esperados[0].codigos);
}

// An amount that is not a number and a file of one line are refused by the line, the titles read before kept.
TEST(BankRules, PineRefusesAnUnreadableAmountOrAOneLineFileByItsLine) {
    TQkBoleto b;
    b.Banco().SetTipoCobranca(TipoCobrancaFromBankNumber(643));
    DaycovalCedente(b.Cedente());
    const auto fixture = qk::test::SourceDir() / "tests/fixtures/boleto/banks/643/retorno.ret";
    b.LerRetorno(fixture);
    ASSERT_EQ(b.ListadeBoletos().size(), 6u);
    auto recs = qk::test::CnabRecords(fixture);
    qk::test::TempDir dir;
    for (const auto& [pos, campo] : {std::pair{153, "00000ABC12345"}, std::pair{254, "0000000001,50"}}) {
        auto linhas = recs;
        linhas[2].replace(static_cast<size_t>(pos - 1), 13, campo);
        std::ofstream(dir / "letras.ret", std::ios::binary) << Join(linhas, "\r\n") << "\r\n";
        try {
            b.LerRetorno(dir / "letras.ret");
            ADD_FAILURE() << campo;
        } catch (const std::runtime_error& e) {
            EXPECT_EQ(std::string(e.what()).rfind("Linha 3 ", 0), 0u) << e.what();
        }
        EXPECT_EQ(b.ListadeBoletos().size(), 6u);
    }
    std::ofstream(dir / "uma.ret", std::ios::binary) << recs[0] << "\r\n";
    try {
        b.LerRetorno(dir / "uma.ret");
        ADD_FAILURE();
    } catch (const std::runtime_error& e) {
        EXPECT_EQ(std::string(e.what()).rfind("Linha 2 ", 0), 0u) << e.what();
    }
    EXPECT_EQ(b.ListadeBoletos().size(), 6u);
}

TEST(BankRules, AlfaReadsItsReturnWithAFourDigitBranchAndGivesItsFiveBack) {
    TQkBoleto b;
    b.Banco().SetTipoCobranca(TipoCobrancaFromBankNumber(25));
    qk::test::FillCedente(b.Cedente());
    const auto path = qk::test::SourceDir() / "tests/fixtures/boleto/banks/025/retorno.ret";
    b.LerRetorno(path);
    ASSERT_EQ(b.ListadeBoletos().size(), 6u);
    EXPECT_EQ(b.ListadeBoletos()[1]->DescricoesMotivo,
              (std::vector<std::string>{"08– Nosso número inválido", "09– Nosso número duplicado"}));
    EXPECT_EQ(b.ListadeBoletos()[4]->DescricoesMotivo,
              std::vector<std::string>{"07- Agencia\\Conta\\Digito invalidos"});
    EXPECT_EQ(b.Banco().Layout().TamanhoAgencia, 5);
    // another beneficiary's branch is refused, and the branch length is five again
    b.Cedente().SetAgencia("999");
    try {
        b.LerRetorno(path);
        ADD_FAILURE();
    } catch (const std::runtime_error& e) {
        EXPECT_NE(std::string(e.what()).find("não correspondem aos dados do Cedente"), std::string::npos) << e.what();
    }
    EXPECT_EQ(b.Banco().Layout().TamanhoAgencia, 5);
    b.Cedente().SetAgencia("123");
    EXPECT_EQ(b.Cedente().Agencia(), "00123");
    EXPECT_EQ(b.Banco().LocalPagamento(), "Pagável em qualquer Banco, mesmo após o vencimento.");
    TQkTitulo& t = b.AddNewTitulo();
    t.SetNossoNumero("123");
    t.SetCarteira("11");
    EXPECT_EQ(b.Banco().Layout().TextoAgenciaCodigoCedente(t), "0123/00123456");
    EXPECT_EQ(b.Banco().Layout().CodOcorrenciaRemessaToTipo(19), OK::RemessaSustarProtestoEManterEmCarteira);
    EXPECT_EQ(b.Banco().Layout().CodOcorrenciaRemessaToTipo(1), OK::RemessaRegistrar);
}

TEST(BankRules, RendimentoReadsItsReasonsAndRefusesAnotherCompanysReturn) {
    TQkBoleto b;
    b.Banco().SetTipoCobranca(TipoCobrancaFromBankNumber(633));
    qk::test::FillCedente(b.Cedente());
    const auto path = qk::test::SourceDir() / "tests/fixtures/boleto/banks/633/retorno.ret";
    b.LerRetorno(path);
    ASSERT_EQ(b.ListadeBoletos().size(), 6u);
    const TQkTitulo& recusado = *b.ListadeBoletos()[1];
    EXPECT_EQ(recusado.CodigosMotivo, std::vector<std::string>{"00000008"});
    EXPECT_EQ(recusado.DescricoesMotivo, std::vector<std::string>{"08-Nome do sacado não informado"});
    EXPECT_EQ(b.ListadeBoletos()[4]->DescricoesMotivo,
              std::vector<std::string>{"06-Solicitação de baixa para título não registrado no sistema"});
    EXPECT_TRUE(b.ListadeBoletos()[0]->CodigosMotivo.empty());
    const TQkTitulo& pago = *b.ListadeBoletos()[2];
    EXPECT_EQ(pago.NossoNumero(), "00000000102");
    EXPECT_EQ(pago.Carteira(), "09");
    EXPECT_EQ(pago.DataCredito, DateTime::FromDate(2026, 12, 14));
    EXPECT_EQ(pago.ValorRecebido, Money::Parse("3703.5"));
    EXPECT_EQ(b.NumeroArquivo, 42);
    EXPECT_EQ(b.Banco().Layout().CodOcorrenciaRemessaToTipo(47), OK::RemessaAlterarValorTitulo);
    EXPECT_EQ(b.Banco().Layout().CodOcorrenciaRemessaToTipo(20), OK::RemessaRegistrar);
    b.Cedente().CodigoCedente = "999";
    try {
        b.LerRetorno(path);
        ADD_FAILURE();
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "Código da Empresa do arquivo inválido.");
    }
    EXPECT_EQ(b.ListadeBoletos().size(), 6u);
}

TEST(BankRules, InterNamesItsFileByTheRemittanceAndReadsItsReturnForItsBeneficiary) {
    TQkBoleto b;
    b.Banco().SetTipoCobranca(TipoCobrancaFromBankNumber(77));
    qk::test::FillCedente(b.Cedente());
    b.FixarRelogio(DateTime::FromDateTime(2026, 12, 10, 9, 8, 7));
    TQkTitulo& t = b.AddNewTitulo();
    t.SetCarteira("112");
    t.SetNossoNumero("19");
    t.SetVencimento(DateTime::FromDate(2026, 12, 15));
    t.SetValorDocumento(Money::Parse("10"));
    t.NumeroDocumento = "NF-1";
    t.Sacado.CNPJCPF = "11222333000181";
    qk::test::TempDir dir;
    b.DirArqRemessa = dir.path();
    b.NomeArqRemessa = "escolhido.rem";
    EXPECT_EQ(b.GerarRemessa(12).filename(), "CI400_001_0000012.rem");
    EXPECT_EQ(qk::test::At(qk::test::CnabRecords(dir / "CI400_001_0000012.rem")[0], 111, 117), "0000012");
    EXPECT_EQ(b.GerarRemessa(12345678).filename(), "CI400_001_12345678.rem");
    // the bank's name never replaces a file
    try {
        b.GerarRemessa(12);
        ADD_FAILURE();
    } catch (const std::runtime_error& e) {
        EXPECT_NE(std::string(e.what()).find("já existe"), std::string::npos) << e.what();
    }
    b.LayoutRemessa = TQkLayoutRemessa::c240;
    EXPECT_THROW(b.GerarRemessa(13), std::runtime_error);
    EXPECT_FALSE(std::filesystem::exists(dir / "CI400_001_0000013.rem"));
    b.LayoutRemessa = TQkLayoutRemessa::c400;
    t.SetNossoNumero("0");
    try {
        b.Banco().Layout().MontarCodigoBarras(t);
        ADD_FAILURE();
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "Banco INTER Nosso Número não Informado");
    }

    const auto path = qk::test::SourceDir() / "tests/fixtures/boleto/banks/077/retorno.ret";
    b.LerRetorno(path);
    ASSERT_EQ(b.ListadeBoletos().size(), 5u);
    const TQkTitulo& pago = *b.ListadeBoletos()[2];
    EXPECT_EQ(pago.EspecieDoc, "DM");
    EXPECT_EQ(pago.ValorRecebido, Money::Parse("3703.5"));
    EXPECT_EQ(pago.DataCredito, DateTime::FromDate(2026, 12, 14));
    EXPECT_EQ(pago.Sacado.CNPJCPF, "52998224725");
    EXPECT_TRUE(b.ListadeBoletos()[0]->DataCredito.IsEmpty());
    EXPECT_EQ(b.DataArquivo, DateTime::FromDate(2026, 12, 11));
    EXPECT_EQ(b.Banco().Layout().CodOcorrenciaRemessaToTipo(2), OK::RemessaBaixar);
    EXPECT_EQ(b.Banco().Layout().CodOcorrenciaRemessaToTipo(3), OK::RemessaRegistrar);
    EXPECT_EQ(b.Banco().Layout().CodOcorrenciaRemessaToTipo(47), OK::RemessaCedenteSolicitaDispensaJuros);
    // another company's file is refused unless the beneficiary is to be taken from it
    b.Cedente().SetCNPJCPF("11444777000161");
    EXPECT_THROW(b.LerRetorno(path), std::runtime_error);
    EXPECT_EQ(b.ListadeBoletos().size(), 5u);
    b.LeCedenteRetorno = true;
    b.LerRetorno(path);
}

TEST(BankRules, BS2NamesItsFileOnlyWhenNoneIsSetAndReadsBackTheNumberSent) {
    TQkBoleto b;
    b.Banco().SetTipoCobranca(TipoCobrancaFromBankNumber(218));
    qk::test::FillCedente(b.Cedente());
    b.FixarRelogio(DateTime::FromDateTime(2026, 12, 10, 9, 8, 7));
    TQkTitulo& t = b.AddNewTitulo();
    t.SetNossoNumero("100");
    t.SetVencimento(DateTime::FromDate(2026, 12, 15));
    t.SetValorDocumento(Money::Parse("10"));
    t.NumeroDocumento = "NF-1";
    qk::test::TempDir dir;
    b.DirArqRemessa = dir.path();
    b.NumeroArquivo = 7;
    EXPECT_EQ(b.GerarRemessa(1).filename(), "BS2_REM_10122026_7.rem");
    b.NomeArqRemessa = "escolhido.rem";
    EXPECT_EQ(b.GerarRemessa(2).filename(), "escolhido.rem");
    b.LayoutRemessa = TQkLayoutRemessa::c240;
    b.NomeArqRemessa = "cnab240.rem";
    EXPECT_THROW(b.GerarRemessa(3), std::runtime_error);
    EXPECT_FALSE(std::filesystem::exists(dir / "cnab240.rem"));
    b.LayoutRemessa = TQkLayoutRemessa::c400;

    const auto path = qk::test::SourceDir() / "tests/fixtures/boleto/banks/218/retorno.ret";
    b.LerRetorno(path);
    ASSERT_EQ(b.ListadeBoletos().size(), 6u);
    // the number read back is the one sent, never its printed form
    EXPECT_EQ(b.ListadeBoletos()[0]->NossoNumero(), "00000000100");
    EXPECT_EQ(b.ListadeBoletos()[0]->Carteira(), "021");
    EXPECT_EQ(b.ListadeBoletos()[2]->DataCredito, DateTime::FromDate(2026, 12, 14));
    EXPECT_EQ(b.DataArquivo, DateTime::FromDate(2026, 12, 11));
    EXPECT_EQ(b.Banco().Layout().CodOcorrenciaRemessaToTipo(9), OK::RemessaProtestar);
    // another company's file is refused unless the beneficiary is to be taken from it
    b.Cedente().SetCNPJCPF("11444777000161");
    EXPECT_THROW(b.LerRetorno(path), std::runtime_error);
    EXPECT_EQ(b.ListadeBoletos().size(), 6u);
    b.LeCedenteRetorno = true;
    b.LerRetorno(path);
}

TEST(BankRules, C6DigitsAndFineFollowTheBanksExamplesAndItsBarcodeWaitsForItsManual) {
    TQkBoleto b;
    b.Banco().SetTipoCobranca(TipoCobrancaFromBankNumber(336));
    qk::test::FillCedente(b.Cedente());
    TQkBancoClass& l = b.Banco().Layout();
    TQkTitulo& t = b.AddNewTitulo();
    t.NumeroDocumento = "NF-1";
    struct Digito {
        const char *carteira, *nossoNumero, *impresso;
    };
    for (const Digito& d : {Digito{"10", "123", "0100000000123P"}, Digito{"20", "1234", "0200000001234" "0"},
                            Digito{"10", "1234567890", "01012345678907"}}) {
        t.SetCarteira(d.carteira);
        t.SetNossoNumero(d.nossoNumero);
        EXPECT_EQ(l.TextoNossoNumero(t), d.impresso);
    }
    // agency, carteira, nosso número, account and a zero: 24 digits, refused before anything is printed
    EXPECT_EQ(l.CampoLivre(t).size(), 24u);
    EXPECT_THROW(l.MontarCodigoBarras(t), std::runtime_error);
    struct Multa {
        double multa;
        bool fixa;
        const char* valor;
        double percentual;
    };
    for (const Multa& m : {Multa{2, false, "100", 2}, Multa{10, true, "200", 5}, Multa{10, true, "0", 0},
                           Multa{2.5, false, "100", 2.5}}) {
        t.PercentualMulta = m.multa;
        t.MultaValorFixo = m.fixa;
        t.SetValorDocumento(Money::Parse(m.valor));
        EXPECT_DOUBLE_EQ(TQkBancoC6::CalcularPercentualMulta(t), m.percentual) << m.multa;
    }
    // the message record carries the first line, the one the application sends
    t.Mensagem = {"Pague em dia"};
    const std::string m = l.RegistroMensagem400(t, 1);
    ASSERT_EQ(m.size(), 400u);
    EXPECT_EQ(m.substr(0, 13), "2PAGUE EM DIA");
    EXPECT_EQ(m.substr(394), "000002");
    t.Mensagem = {"1", "2", "3", "4", "5"};
    EXPECT_THROW(l.RegistroMensagem400(t, 1), std::runtime_error);
    EXPECT_EQ(l.CodOcorrenciaRemessaToTipo(90), OK::RemessaOutrasAlteracoes);
    EXPECT_EQ(l.CodOcorrenciaRemessaToTipo(1), OK::RemessaRegistrar);
    EXPECT_EQ(b.Banco().LocalPagamento(), "Pagar preferencialmente nas agencias do C6BANK");
}

TEST(BankRules, SofisaPrintsAndWritesWithoutChangingTheTitleAndReadsUnderEitherNumber) {
    TQkBoleto b;
    b.Banco().SetTipoCobranca(TipoCobrancaFromBankNumber(637));
    SantanderCedente(b.Cedente());
    b.FixarRelogio(DateTime::FromDateTime(2026, 12, 10, 9, 8, 7));
    TQkBancoClass& l = b.Banco().Layout();
    TQkTitulo& t = b.AddNewTitulo();
    t.SetCarteira("4");
    t.SetNossoNumero("1234");
    t.SetVencimento(DateTime::FromDate(2026, 12, 15));
    t.SetValorDocumento(Money::Parse("10"));
    t.NumeroDocumento = "NF-1";
    t.SetDataProtesto(t.Vencimento().AddDays(5));
    EXPECT_EQ(l.TextoNossoNumero(t), "000000001234 3");
    EXPECT_EQ(l.TextoCarteira(t), "102");
    EXPECT_EQ(t.Carteira(), "0004");
    EXPECT_EQ(l.TextoAgenciaCodigoCedente(t), "0123-4/1234567");
    b.Cedente().AgenciaDigito.clear();
    EXPECT_EQ(l.TextoAgenciaCodigoCedente(t), "1234567");
    b.Cedente().AgenciaDigito = "4";
    std::ostringstream out;
    b.WriteRemittance(1, out);
    EXPECT_EQ(out.str().substr(402 + 107, 1), "4");
    EXPECT_TRUE(t.Instrucao1.empty());
    EXPECT_EQ(t.Carteira(), "0004");
    EXPECT_EQ(b.Banco().LocalPagamento(), "Pagar preferencialmente nas agencias do Banco Sofisa");

    const auto path = qk::test::SourceDir() / "tests/fixtures/boleto/banks/637/retorno.ret";
    b.Cedente().Nome = "Outro nome";
    b.LerRetorno(path);
    ASSERT_EQ(b.ListadeBoletos().size(), 6u);
    // the beneficiary is taken from the file only when asked
    EXPECT_EQ(b.Cedente().Nome, "Outro nome");
    const TQkTitulo& recusado = *b.ListadeBoletos()[1];
    EXPECT_EQ(recusado.CodigosMotivo, (std::vector<std::string>{"001", "045"}));
    EXPECT_EQ(recusado.DescricoesMotivo,
              (std::vector<std::string>{"001-NOSSO NUMERO NAO NUMERICO", "045-QTD DE DIAS DE BAIXA NAO PREENCHIDO"}));
    const TQkTitulo& pago = *b.ListadeBoletos()[2];
    EXPECT_EQ(pago.NossoNumero(), "000000000102");
    EXPECT_EQ(pago.ValorMoraJuros, Money::Parse("124.45"));
    EXPECT_EQ(pago.Aceite, 1);
    EXPECT_EQ(pago.EspecieDoc, "DM");
    EXPECT_EQ(pago.DataCredito, DateTime::FromDate(2026, 12, 14));
    EXPECT_EQ(b.DataArquivo, DateTime::FromDate(2026, 12, 11));
    EXPECT_EQ(b.DataCreditoLanc, DateTime::FromDate(2026, 12, 11));
    b.LeCedenteRetorno = true;
    b.LerRetorno(path);
    EXPECT_EQ(b.Cedente().Nome, "LOJA EXEMPLO LTDA");
    EXPECT_EQ(l.CodOcorrenciaRemessaToTipo(98), OK::RemessaNaoProtestar);
    EXPECT_EQ(l.CodOcorrenciaRemessaToTipo(10), OK::RemessaRegistrar);
}

TEST(BankRules, SicoobDigitsFreeFieldAndPrintedFieldsFollowTheBanksExamples) {
    TQkBoleto b;
    b.Banco().SetTipoCobranca(TipoCobrancaFromBankNumber(756));
    SicoobCedente(b.Cedente());
    TQkBancoClass& l = b.Banco().Layout();
    TQkTitulo& t = b.AddNewTitulo();
    t.NumeroDocumento = "NF-1";
    t.SetCarteira("1");
    struct Digito {
        const char *agencia, *codigo, *nossoNumero, *digito;
    };
    // the bank's worked examples; an empty branch or code counts as zeros
    for (const Digito& d : {Digito{"0001", "9", "1", "3"}, Digito{"4327", "123456", "789", "0"},
                            Digito{"", "", "1", "8"}}) {
        b.Cedente().SetAgencia(d.agencia);
        b.Cedente().CodigoCedente = d.codigo;
        t.SetNossoNumero(d.nossoNumero);
        EXPECT_EQ(l.CalcularDigitoNossoNumero(t), d.digito) << d.agencia << "/" << d.codigo;
    }
    b.Cedente().SetAgencia("3069");
    b.Cedente().CodigoCedente = "1234567";
    t.SetNossoNumero("123");
    EXPECT_EQ(l.TextoAgenciaCodigoCedente(t), "3069/123456-7");
    EXPECT_EQ(l.TextoNossoNumero(t), "0000123-" + l.CalcularDigitoNossoNumero(t));
    b.Cedente().CodigoCedente.clear();
    EXPECT_EQ(l.TextoAgenciaCodigoCedente(t), "3069/-");
    // carteira 1 or 3, branch, modality, code, nosso número and digit, parcel
    b.Cedente().CodigoCedente = "123456789";
    b.Cedente().Modalidade = "1";
    t.Parcela = 12;
    const std::string dv = l.CalcularDigitoNossoNumero(t);
    EXPECT_EQ(l.CampoLivre(t), "1" "3069" "01" "1234567" "0000123" + dv + "012");
    t.SetCarteira("3");
    b.Cedente().Modalidade.clear();
    t.Parcela = 0;
    EXPECT_EQ(l.CampoLivre(t), "3" "3069" "00" "1234567" "0000123" + dv + "001");
    for (const char* carteira : {"2", ""}) {
        t.SetCarteira(carteira);
        try {
            l.MontarCodigoBarras(t);
            ADD_FAILURE() << carteira;
        } catch (const std::runtime_error& e) {
            EXPECT_STREQ(e.what(), "Carteira Inválida.\r\nUtilize \"1\" ou \"3\".");
        }
    }
    // a letter in the code is refused naming the field, never the runtime's words
    t.SetCarteira("1");
    b.Cedente().CodigoCedente = "12X";
    try {
        l.CalcularDigitoNossoNumero(t);
        ADD_FAILURE();
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "Título NF-1: o campo código do beneficiário deve ter só dígitos: 12X");
    }
    // CNAB 240 writes the codes it computes, and leaves the title and its payer as they were
    t.SetNossoNumero("1");
    t.Sacado.CNPJCPF = "11222333000181";
    t.Sacado.Pessoa = TQkPessoa::pNenhum;
    t.SetCodigoMora("1");
    b.Cedente().CodigoCedente = "123456789";
    b.LayoutRemessa = TQkLayoutRemessa::c240;
    std::ostringstream first, second;
    b.WriteRemittance(1, first);
    EXPECT_EQ(t.Sacado.Pessoa, TQkPessoa::pNenhum);
    EXPECT_EQ(t.CodigoMora(), "1");
    // a second file of the same layout object totals only its own titles
    b.WriteRemittance(1, second);
    EXPECT_EQ(first.str(), second.str());
    b.LayoutRemessa = TQkLayoutRemessa::c400;
    // the remittance codes read back; 31 is "outras ocorrências", 1 a registration
    EXPECT_EQ(l.CodOcorrenciaRemessaToTipo(31), OK::RemessaOutrasOcorrencias);
    EXPECT_EQ(l.CodOcorrenciaRemessaToTipo(34), OK::RemessaBaixaPorPagtoDiretoCedente);
    EXPECT_EQ(l.CodOcorrenciaRemessaToTipo(2), OK::RemessaBaixar);
    EXPECT_EQ(l.CodOcorrenciaRemessaToTipo(1), OK::RemessaRegistrar);
}

// Unicred RS's return carries the account in seven digits at 30 and its digit at 37, before the seu número at 38.
TEST(BankRules, UnicredRSReturnReadsTheAccountBeforeTheSeuNumero) {
    TQkBoleto b;
    b.Banco().SetTipoCobranca(TQkTipoCobranca::cobUnicredRS);
    qk::test::FillCedente(b.Cedente());
    const auto fixture = qk::test::SourceDir() / "tests/fixtures/boleto/banks/091/retorno.ret";
    b.LerRetorno(fixture);
    ASSERT_EQ(b.ListadeBoletos().size(), 5u);
    EXPECT_EQ(Trim(b.ListadeBoletos()[4]->SeuNumero), "S-4");
    b.LeCedenteRetorno = true;
    b.Cedente().SetConta("54321");
    b.Cedente().ContaDigito = "1";
    b.LerRetorno(fixture);
    EXPECT_EQ(b.Cedente().Conta(), "0012345");
    EXPECT_EQ(b.Cedente().ContaDigito, "6");
    // another beneficiary's account is still refused
    b.LeCedenteRetorno = false;
    b.Cedente().SetConta("54321");
    try {
        b.LerRetorno(fixture);
        ADD_FAILURE() << "another account";
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "Agencia: 0123 \\ Conta: 0012345 do arquivo não correspondem aos dados do Cedente!");
    }
}

// ---- Unicred ES's own rules ----

struct UnicredES : ::testing::Test {
    void SetUp() override {
        b.Banco().SetTipoCobranca(TQkTipoCobranca::cobUnicredES);
        qk::test::FillCedente(b.Cedente());
    }
    std::filesystem::path Retorno(const std::function<void(std::vector<std::string>&)>& change) {
        return RetornoAlterado(fixture, dir / "unicred.ret", change);
    }
    const std::filesystem::path fixture = qk::test::SourceDir() / "tests/fixtures/boleto/banks/136/retorno.ret";
    TQkBoleto b;
    qk::test::TempDir dir;
};

TEST_F(UnicredES, ReturnReadsItsDetailsWithANossoNumeroOfSeventeenAndOneReasonEach) {
    b.LerRetorno(fixture);
    EXPECT_EQ(b.NumeroArquivo, 42);
    EXPECT_EQ(b.DataArquivo, DateTime::FromDate(2026, 12, 10));
    const auto& ts = b.ListadeBoletos();
    ASSERT_EQ(ts.size(), 5u); // the record of kind 7 is no title
    // seventeen digits while reading, though a title takes ten
    EXPECT_EQ(ts[4]->NossoNumero(), "00000000000012345");
    EXPECT_EQ(b.Banco().Layout().TamanhoMaximoNossoNum, 10);
    const TQkTitulo& pago = *ts[1];
    EXPECT_EQ(Trim(pago.SeuNumero), "S-1 JOSÉ");
    EXPECT_EQ(pago.ValorDocumento(), Money::Parse("2469"));
    EXPECT_EQ(pago.ValorPago, Money::Parse("2469"));
    EXPECT_EQ(pago.ValorRecebido, Money::Parse("2469"));
    EXPECT_EQ(pago.ValorDespesaCobranca, Money::Parse("2.5"));
    EXPECT_EQ(pago.Vencimento(), DateTime::FromDate(2027, 1, 21));
    EXPECT_EQ(pago.DataOcorrencia, DateTime::FromDate(2026, 12, 10));
    EXPECT_EQ(pago.DataCredito, DateTime::FromDate(2026, 12, 11));
    EXPECT_EQ(pago.Liquidacao.Banco, 136);
    EXPECT_EQ(pago.Liquidacao.Agencia, "0123");
    EXPECT_TRUE(ts[0]->DataCredito.IsEmpty());
    // one reason each, described by its code alone; 05 is no occurrence the bank lists
    const std::vector<std::pair<std::string, std::string>> motivos{
        {"01", "01 - Remessa"},
        {"00", "00 – Sem Tipo de Instrução Origem a informar"},
        {"06", "06 - Alteração de vencimento"},
        {"31", "31 - Alteração de outros dados (Alteração de dados do pagador)"},
        {"09", "09 – Protestar"}};
    for (size_t i = 0; i < motivos.size(); ++i) {
        EXPECT_EQ(ts[i]->CodigosMotivo, std::vector<std::string>{motivos[i].first}) << i;
        EXPECT_EQ(ts[i]->DescricoesMotivo, std::vector<std::string>{motivos[i].second}) << i;
    }
    EXPECT_EQ(ts[3]->OcorrenciaOriginal.Tipo, OK::RetornoOutrasOcorrencias);
    EXPECT_EQ(ts[4]->OcorrenciaOriginal.Tipo, OK::RetornoProtestado);
}

// The CNAB 240 return is the engine's, named by the bank's own tables.
TEST_F(UnicredES, Cnab240ReturnReadsItsKindsAndReasonsByTheBanksTables) {
    b.LayoutRemessa = c240;
    b.LerRetorno(qk::test::SourceDir() / "tests/fixtures/boleto/banks/136/retorno240.ret");
    const auto& ts = b.ListadeBoletos();
    ASSERT_EQ(ts.size(), 3u);
    const std::vector<std::pair<std::string, std::vector<std::string>>> esperados{
        {"02-Instrução Confirmada", {"01 - Remessa"}},
        {"03-Instrução Rejeitada", {"06 - Alteração de vencimento"}},
        {"06-Liquidação Normal", {}}};
    for (size_t i = 0; i < esperados.size(); ++i) {
        EXPECT_EQ(ts[i]->OcorrenciaOriginal.Descricao, esperados[i].first) << i;
        EXPECT_EQ(ts[i]->DescricoesMotivo, esperados[i].second) << i;
    }
    EXPECT_EQ(ts[2]->NossoNumero(), "0000000102");
    EXPECT_EQ(ts[2]->Carteira(), "09");
    EXPECT_EQ(ts[2]->ValorRecebido, Money::Parse("370.35"));
    EXPECT_EQ(ts[2]->DataCredito, DateTime::FromDate(2026, 12, 11));
    EXPECT_EQ(b.NumeroArquivo, 42);
    // asked to, the beneficiary takes the file's code where the account would go
    b.LeCedenteRetorno = true;
    b.Cedente().CodigoCedente = "1";
    b.LerRetorno(qk::test::SourceDir() / "tests/fixtures/boleto/banks/136/retorno240.ret");
    EXPECT_EQ(b.Cedente().CodigoCedente, "00000123456789");
}

TEST_F(UnicredES, ReturnReadsWhatItCannotConvertAsNothingAndAReasonNotANumberAsUnmapped) {
    b.LerRetorno(Retorno([](std::vector<std::string>& r) {
        r[1].replace(152, 13, "00000001234AB");
        r[1].replace(146, 6, "320126");
        r[1].replace(110, 6, "ABCDEF");
        r[1].replace(165, 3, "X36");
        r[1].replace(108, 2, "AB");
        r[1].replace(326, 2, "A1");
        r[2].replace(326, 2, "03");
        r[3].replace(326, 2, "  ");
    }));
    const auto& ts = b.ListadeBoletos();
    ASSERT_EQ(ts.size(), 5u);
    EXPECT_EQ(ts[0]->ValorDocumento(), Money());
    EXPECT_TRUE(ts[0]->Vencimento().IsEmpty());
    EXPECT_TRUE(ts[0]->DataOcorrencia.IsEmpty());
    EXPECT_EQ(ts[0]->Liquidacao.Banco, -1);
    EXPECT_EQ(ts[0]->OcorrenciaOriginal.Tipo, OK::RetornoOutrasOcorrencias);
    EXPECT_EQ(ts[0]->CodigosMotivo, std::vector<std::string>{"A1"});
    EXPECT_EQ(ts[0]->DescricoesMotivo, std::vector<std::string>{"XX – Evento Não Mapeado"});
    // a reason the bank does not list, whatever the occurrence; blanks are reason 00
    EXPECT_EQ(ts[1]->DescricoesMotivo, std::vector<std::string>{"XX – Evento Não Mapeado"});
    EXPECT_EQ(ts[2]->CodigosMotivo, std::vector<std::string>{"00"});
    EXPECT_EQ(ts[2]->DescricoesMotivo, std::vector<std::string>{"00 – Sem Tipo de Instrução Origem a informar"});
}

TEST_F(UnicredES, ReturnRefusesAnotherBankOrBeneficiaryAndChangesNothing) {
    b.LerRetorno(fixture);
    struct Caso {
        const char* what;
        std::function<void(std::vector<std::string>&)> change;
        std::string erro;
    };
    const Caso casos[] = {
        {"Unicred RS's number", [](auto& r) { r[0].replace(76, 3, "091"); },
         "unicred.ret não é um arquivo de retorno do UNICRED DO BRASIL"},
        {"another company's code", [](auto& r) { r[0].replace(107, 14, "00000987654321"); },
         "Código da Empresa do arquivo inválido"},
        {"another branch", [](auto& r) { r[1].replace(17, 4, "0999"); },
         "Agencia: 0999 \\ Conta: 00012345 do arquivo não correspondem aos dados do Cedente!"},
        {"another account", [](auto& r) { r[1].replace(22, 8, "00054321"); },
         "Agencia: 0123 \\ Conta: 00054321 do arquivo não correspondem aos dados do Cedente!"},
        // the last line is the trailer whatever it begins with: a file without one is refused, not read short
        {"a detail for a trailer", [](auto& r) { r.back() = r[1]; },
         "Linha 8 do arquivo de retorno inválida: não é o trailer do arquivo"},
        {"a control byte in an amount", [](auto& r) { r[2][160] = '\x01'; },
         "Linha 3 do arquivo de retorno inválida: o campo valor do titulo tem um caractere de controle"},
    };
    for (const auto& c : casos) {
        b.NumeroArquivo = 0;
        try {
            b.LerRetorno(Retorno(c.change));
            ADD_FAILURE() << c.what;
        } catch (const std::runtime_error& e) {
            EXPECT_EQ(std::string(e.what()), c.erro) << c.what;
        }
        EXPECT_EQ(b.ListadeBoletos().size(), 5u) << c.what;
        EXPECT_EQ(b.NumeroArquivo, 0) << c.what;
        EXPECT_EQ(b.Banco().Layout().TamanhoMaximoNossoNum, 10) << c.what;
    }
}

TEST_F(UnicredES, ReturnTakesTheBeneficiaryFromItsFirstDetailOnlyWhenAsked) {
    b.LeCedenteRetorno = true;
    // the inscription kind is a number: 1 a person with the CPF at 7-17, any other a company with the CNPJ at 4-17
    struct Caso {
        const char* tipo;
        const char* inscricao;
        TQkPessoaCedente pessoa;
        const char* documento;
    };
    const Caso casos[] = {
        {"01", "00052998224725", TQkPessoaCedente::pFisica, "52998224725"},
        {" 1", "00052998224725", TQkPessoaCedente::pFisica, "52998224725"},
        {"02", "11444777000161", TQkPessoaCedente::pJuridica, "11444777000161"},
        {"03", "11444777000161", TQkPessoaCedente::pJuridica, "11444777000161"},
        {"  ", "11444777000161", TQkPessoaCedente::pJuridica, "11444777000161"},
        // Bradesco's code for a person is a company's here
        {"11", "11444777000161", TQkPessoaCedente::pJuridica, "11444777000161"},
    };
    for (const auto& c : casos) {
        b.LerRetorno(Retorno([&c](auto& r) { r[1].replace(1, 16, std::string(c.tipo) + c.inscricao); }));
        EXPECT_EQ(b.Cedente().TipoInscricao(), c.pessoa) << c.tipo;
        EXPECT_EQ(OnlyDigits(b.Cedente().CNPJCPF()), c.documento) << c.tipo;
    }
    // another beneficiary's branch, account and code are replaced by the file's
    b.Cedente().SetAgencia("999");
    b.Cedente().SetConta("54321");
    b.Cedente().ContaDigito = "1";
    b.Cedente().CodigoCedente = "1";
    b.Cedente().Nome = "Outra Loja";
    b.LerRetorno(fixture);
    EXPECT_EQ(b.Cedente().Nome, "LOJA EXEMPLO LTDA");
    EXPECT_EQ(b.Cedente().CodigoCedente, "00000123456789");
    EXPECT_EQ(b.Cedente().Agencia(), "0123");
    EXPECT_EQ(b.Cedente().AgenciaDigito, "0");
    EXPECT_EQ(b.Cedente().Conta(), "0000012345");
    EXPECT_EQ(b.Cedente().ContaDigito, "6");
    // a document the beneficiary refuses leaves the one it had
    b.LerRetorno(Retorno([](auto& r) { r[1].replace(3, 14, "11222333000199"); }));
    EXPECT_EQ(OnlyDigits(b.Cedente().CNPJCPF()), "11222333000181");
    // a file without details: its second line is the trailer, which says nothing of branch and account
    const auto semDetalhes = [](auto& r) { r.erase(r.begin() + 1, r.end() - 1); };
    b.Cedente().SetAgencia("777");
    b.Cedente().Nome = "Outra Loja";
    b.LerRetorno(Retorno(semDetalhes));
    EXPECT_TRUE(b.ListadeBoletos().empty());
    EXPECT_EQ(b.Cedente().Agencia(), "0777");
    EXPECT_EQ(b.Cedente().Nome, "LOJA EXEMPLO LTDA");
    b.LeCedenteRetorno = false;
    EXPECT_NO_THROW(b.LerRetorno(Retorno(semDetalhes)));
    // unasked, the file is checked and the beneficiary keeps its name and account
    b.Cedente().SetAgencia("123");
    b.Cedente().Nome = "Loja Exemplo Ltda";
    b.LerRetorno(fixture);
    EXPECT_EQ(b.Cedente().Nome, "Loja Exemplo Ltda");
    EXPECT_EQ(b.Cedente().Conta(), "0000012345");
}

// ---- Cresol SC/RS's own rules ----

struct CresolSCRS : ::testing::Test {
    void SetUp() override {
        b.Banco().SetTipoCobranca(TQkTipoCobranca::cobBancoCresolSCRS);
        CresolSCRSCedente(b.Cedente());
        b.FixarRelogio(DateTime::FromDateTime(2026, 12, 10, 9, 8, 7));
    }
    // The bank test's return with some of its lines changed, as a file of its own.
    std::filesystem::path Retorno(void (*change)(std::vector<std::string>&)) {
        return RetornoAlterado(qk::test::SourceDir() / "tests/fixtures/boleto/banks/237-cresol-sc-rs/retorno.ret",
                               dir / "cresol.ret", change);
    }
    TQkBoleto b;
    qk::test::TempDir dir;
};

TEST_F(CresolSCRS, TheBanksBarcodeExampleAndPrintedFields) {
    b.Cedente().SetAgencia("01234");
    b.Cedente().SetConta("0054321");
    TQkTitulo& t = b.AddNewTitulo();
    t.SetCarteira("09");
    t.SetNossoNumero("12345");
    t.SetVencimento(DateTime::FromDate(2025, 3, 10));
    t.SetValorDocumento(Money::Parse("150.75"));
    TQkBancoClass& l = b.Banco().Layout();
    EXPECT_EQ(l.MontarCodigoBarras(t), "23797101600000150751234090000001234500543210");
    EXPECT_EQ(l.TextoNossoNumero(t), "09/00000012345-8");
    EXPECT_EQ(l.TextoAgenciaCodigoCedente(t), "1234-4/0054321-6");
    EXPECT_EQ(l.LocalPagamento(), "Pagar preferencialmente nas agencias do Bradesco");
    EXPECT_EQ(l.NumeroCorrespondente, 133);
}

TEST_F(CresolSCRS, ReasonsReadByTheirCodesLettersFirst) {
    const struct {
        OccurrenceKind kind;
        const char* code;
        const char* text;
    } cases[] = {
        {OK::RetornoRegistroRecusado, "A1", "A1-Rejeição da alteração do número controle do participante"},
        {OK::RetornoRegistroRecusado, "48", "48-CEP Inválido"},
        {OK::RetornoComandoRecusado, "00", "00-Ocorrência aceita, entrada confirmada"},
        {OK::RetornoRegistroRecusado, "B2", "B2 - Outros Motivos"},
        {OK::RetornoOcorrenciasDoSacado, "M2", "M2-Não reconhecimento da dívida pelo sacado"},
        {OK::RetornoOcorrenciasDoSacado, "116", "116-Sacado aceita/reconhece o faturamento"},
        {OK::RetornoRecebimentoInstrucaoProtestar, "A", "A-Aceito"},
        {OK::RetornoEntradaDeNegativacaoRejeitada, "S1", "S1 – Rejeitado pela empresa de negativação parceira."},
        {OK::RetornoEntradaDeNegativacaoRejeitada, "S2", "S2 - Motivos não identificados"},
        {OK::RetornoLiquidado, "5", "05-Compensação Convencional"},
        {OK::RetornoLiquidado, "16", "16 - Outros Motivos"},
        {OK::RetornoBaixaRejeitada, "07", "07-Agencia\\Conta\\Digito invalidos"},
        {OK::RetornoEntradaEmCartorio, "G7", "G7-Título aceito: valor por extenso diferente do valor numérico"},
        {OK::RetornoTituloEmSer, "01", "01 - Motivos não identificados"},
        {OK::RetornoLiquidadoEmCartorio, "7", "07 - Outros Motivos"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(b.Banco().Layout().DescricaoMotivoTexto(c.kind, c.code), c.text) << c.code;
    // the remittance codes read back with a table of their own: 20 is no kind, 22 and 10 are
    TQkBancoClass& l = b.Banco().Layout();
    EXPECT_EQ(l.CodOcorrenciaRemessaToTipo(20), OK::RemessaRegistrar);
    EXPECT_EQ(l.CodOcorrenciaRemessaToTipo(22), OK::RemessaTransfCessaoCreditoIDProd10);
    EXPECT_EQ(l.CodOcorrenciaRemessaToTipo(10), OK::RemessaCancelarInstrucaoProtestoBaixa);
    EXPECT_EQ(l.CodOcorrenciaRemessaToTipo(1), OK::RemessaRegistrar);
}

TEST_F(CresolSCRS, ReturnReadsReasonsAmountsAndTheFilesDates) {
    b.LerRetorno(qk::test::SourceDir() / "tests/fixtures/boleto/banks/237-cresol-sc-rs/retorno.ret");
    const auto& ts = b.ListadeBoletos();
    ASSERT_EQ(ts.size(), 5u);
    EXPECT_EQ(b.NumeroArquivo, 42);
    EXPECT_EQ(b.DataArquivo, DateTime::FromDate(2026, 12, 10));
    EXPECT_EQ(b.DataCreditoLanc, DateTime::FromDate(2026, 12, 11));
    EXPECT_EQ(ts[0]->CodigosMotivo, std::vector<std::string>{"00"});
    EXPECT_EQ(ts[0]->DescricoesMotivo, std::vector<std::string>{"00-Ocorrência aceita, entrada confirmada"});
    EXPECT_EQ(ts[1]->ValorRecebido, Money::Parse("2469"));
    EXPECT_EQ(ts[1]->DataCredito, DateTime::FromDate(2026, 12, 11));
    EXPECT_EQ(ts[1]->NossoNumero(), "00000000101");
    EXPECT_EQ(ts[1]->Carteira(), "09");
    EXPECT_EQ(ts[1]->ValorDespesaCobranca, Money::Parse("2.5"));
    EXPECT_EQ(ts[2]->CodigosMotivo, (std::vector<std::string>{"A1", "48"}));
    EXPECT_EQ(ts[2]->DescricoesMotivo,
              (std::vector<std::string>{"A1-Rejeição da alteração do número controle do participante", "48-CEP Inválido"}));
    EXPECT_EQ(ts[3]->CodigosMotivo, std::vector<std::string>{"A"});
    EXPECT_EQ(ts[3]->DescricoesMotivo, std::vector<std::string>{"A - Aceito"});
    EXPECT_EQ(b.Cedente().TipoInscricao(), TQkPessoaCedente::pJuridica);
}

TEST_F(CresolSCRS, ReturnChecksTheConvenioAndTakesTheBeneficiaryFromItsFirstDetail) {
    // another beneficiary's convênio: refused, nothing read
    b.Cedente().Convenio = "99";
    EXPECT_THROW(
        {
            try {
                b.LerRetorno(Retorno([](std::vector<std::string>&) {}));
            } catch (const std::runtime_error& e) {
                EXPECT_STREQ(e.what(), "Código da Empresa do arquivo inválido");
                throw;
            }
        },
        std::runtime_error);
    EXPECT_TRUE(b.ListadeBoletos().empty());
    // the convênio compares by its digits
    b.Cedente().Convenio = "12.345";
    b.LerRetorno(Retorno([](std::vector<std::string>&) {}));
    EXPECT_EQ(b.ListadeBoletos().size(), 5u);
    // inscription 11 is a person, with the CPF at 7-17, and so is Bradesco's 01; 02 is a company
    for (const auto& [tipo, pessoa] : {std::pair{"11", TQkPessoaCedente::pFisica},
                                       std::pair{"01", TQkPessoaCedente::pFisica},
                                       std::pair{"02", TQkPessoaCedente::pJuridica}}) {
        static std::string t;
        t = tipo;
        b.LeCedenteRetorno = true;
        b.LerRetorno(Retorno([](std::vector<std::string>& r) { r[1].replace(1, 16, t + "00052998224725"); }));
        EXPECT_EQ(b.Cedente().TipoInscricao(), pessoa) << tipo;
        if (std::string(tipo) == "11") {
            EXPECT_EQ(OnlyDigits(b.Cedente().CNPJCPF()), "52998224725");
        }
    }
    // a file with no details says nothing of the branch and account: the trailer is not read for them
    b.Cedente().SetAgencia("00777");
    b.Cedente().Nome = "Outro nome";
    b.LerRetorno(Retorno([](std::vector<std::string>& r) { r.erase(r.begin() + 1, r.end() - 1); }));
    EXPECT_TRUE(b.ListadeBoletos().empty());
    EXPECT_EQ(b.Cedente().Agencia(), "00777");
    EXPECT_EQ(b.Cedente().Nome, "LOJA EXEMPLO LTDA");
    b.LeCedenteRetorno = false;
    b.Cedente().Convenio = "12345";
    EXPECT_NO_THROW(b.LerRetorno(Retorno([](std::vector<std::string>& r) { r.erase(r.begin() + 1, r.end() - 1); })));
    // a one-line file is refused by its line, and nothing changes
    b.Cedente().SetAgencia("00123");
    b.LerRetorno(Retorno([](std::vector<std::string>&) {}));
    try {
        b.LerRetorno(Retorno([](std::vector<std::string>& r) { r.resize(1); }));
        ADD_FAILURE();
    } catch (const std::runtime_error& e) {
        EXPECT_EQ(std::string(e.what()).rfind("Linha 2 ", 0), 0u) << e.what();
    }
    EXPECT_EQ(b.ListadeBoletos().size(), 5u);
}

// ---- Uniprime Norte do Paraná's own rules ----

TEST(BankRules, UniprimeNortePRReturnReadsItsReasonsAndChecksTheCompanyCode) {
    TQkBoleto b;
    b.Banco().SetTipoCobranca(TQkTipoCobranca::cobUniprimeNortePR);
    qk::test::FillCedente(b.Cedente());
    const auto fixture = qk::test::SourceDir() / "tests/fixtures/boleto/banks/084/retorno.ret";
    b.LerRetorno(fixture);
    const auto& ts = b.ListadeBoletos();
    ASSERT_EQ(ts.size(), 5u);
    EXPECT_EQ(ts[0]->DescricoesMotivo, std::vector<std::string>{"00-Ocorrencia aceita"});
    EXPECT_EQ(ts[1]->DescricoesMotivo, std::vector<std::string>{"00-Titulo pago com dinheiro"});
    EXPECT_EQ(ts[2]->CodigosMotivo, (std::vector<std::string>{"03", "15"}));
    EXPECT_EQ(ts[2]->DescricoesMotivo,
              (std::vector<std::string>{"03-Codigo da Ocorrencia Invalida", "15 - Outros Motivos"}));
    EXPECT_EQ(ts[3]->DescricoesMotivo, std::vector<std::string>{"A - Aceito"});
    EXPECT_EQ(ts[1]->ValorRecebido, Money::Parse("2469"));
    EXPECT_EQ(b.NumeroArquivo, 42);
    // the remittance codes read back: 20 is no kind, 22 and 68 are
    TQkBancoClass& l = b.Banco().Layout();
    EXPECT_EQ(l.CodOcorrenciaRemessaToTipo(20), OK::RemessaRegistrar);
    EXPECT_EQ(l.CodOcorrenciaRemessaToTipo(22), OK::RemessaTransfCessaoCreditoIDProd10);
    EXPECT_EQ(l.CodOcorrenciaRemessaToTipo(68), OK::RemessaAcertarRateioCredito);
    // the company code is the one the remittance header writes: another beneficiary's is refused, nothing changes
    b.Cedente().CodigoCedente = "987654321";
    try {
        b.LerRetorno(fixture);
        ADD_FAILURE();
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "Código da Empresa do arquivo inválido");
    }
    EXPECT_EQ(b.ListadeBoletos().size(), 5u);
    // a reason that is not a number is refused by its line, never a crash
    b.Cedente().CodigoCedente = "123456789";
    auto recs = qk::test::CnabRecords(fixture);
    recs[3].replace(318, 2, "AB");
    qk::test::TempDir dir;
    std::ofstream(dir / "letras.ret", std::ios::binary) << Join(recs, "\r\n") << "\r\n";
    try {
        b.LerRetorno(dir / "letras.ret");
        ADD_FAILURE();
    } catch (const std::runtime_error& e) {
        EXPECT_EQ(std::string(e.what()).rfind("Linha 4 ", 0), 0u) << e.what();
    }
    EXPECT_EQ(b.ListadeBoletos().size(), 5u);
}

// ---- Citibank's own rules ----

// Two remittances of one layout object: each batch trailer counts and totals its own titles only.
TEST(BankRules, CitibankTotalsEachRemittanceOnItsOwn) {
    TQkBoleto b;
    b.Banco().SetTipoCobranca(TQkTipoCobranca::cobCitiBank);
    qk::test::FillCedente(b.Cedente());
    b.FixarRelogio(DateTime::FromDateTime(2026, 12, 10, 9, 8, 7));
    b.LayoutRemessa = TQkLayoutRemessa::c240;
    qk::test::TempDir dir;
    b.DirArqRemessa = dir.path();
    auto add = [&](const char* valor) {
        TQkTitulo& t = b.AddNewTitulo();
        t.SetCarteira("1");
        t.SetNossoNumero(std::to_string(b.ListadeBoletos().size()));
        t.SetVencimento(DateTime::FromDate(2026, 12, 15));
        t.SetValorDocumento(Money::Parse(valor));
        t.NumeroDocumento = "NF-" + std::to_string(b.ListadeBoletos().size());
    };
    add("100.10");
    b.NomeArqRemessa = "um.rem";
    const auto first = qk::test::CnabRecords(b.GerarRemessa(1));
    add("200.20");
    b.NomeArqRemessa = "dois.rem";
    const auto second = qk::test::CnabRecords(b.GerarRemessa(2));
    ASSERT_EQ(first.size(), 6u);
    ASSERT_EQ(second.size(), 8u);
    EXPECT_EQ(qk::test::At(first[4], 18, 46), "000004" "000001" "00000000000010010");
    EXPECT_EQ(qk::test::At(second[6], 18, 46), "000006" "000002" "00000000000030030");
    EXPECT_EQ(qk::test::At(second[7], 18, 29), "000001" "000008");
    EXPECT_EQ(qk::test::At(second[4], 9, 13), "00003");
}

// ---- Daycoval's own rules ----

struct Daycoval : ::testing::Test {
    void SetUp() override {
        b.Banco().SetTipoCobranca(TQkTipoCobranca::cobDaycoval);
        DaycovalCedente(b.Cedente());
        b.FixarRelogio(DateTime::FromDateTime(2026, 12, 10, 9, 8, 7));
    }
    TQkBoleto b;
};

// The digit over carteira and nosso número (the carteiras of the short rule) or over agency too; the free
// field takes the seven-digit operation, and a title without one is refused rather than short.
TEST_F(Daycoval, DigitFreeFieldAndPrintedNossoNumero) {
    const struct {
        const char* agencia;
        const char* carteira;
        const char* nossoNumero;
        const char* operacao;
        const char* impresso;
        const char* campoLivre; // or the refusal's words
    } cases[] = {
        {"0001", "112", "123", "1234567", "112/0000000123-3", "0001112123456700000001233"},
        {"0001", "121", "123", "1234567", "121/0000000123-3", "0001121123456700000001233"},
        {"0001", "121", "9", "1234567", "121/0000000009-4", "0001121123456700000000094"},
        {"0001", "121", "123", "", "121/0000000123-3", "operação do cedente em 7 dígitos"},
        {"0001", "121", "123", "12345", "121/0000000123-3", "operação do cedente em 7 dígitos"},
    };
    for (const auto& c : cases) {
        b.Cedente().SetAgencia(c.agencia);
        b.Cedente().Operacao = c.operacao;
        TQkTitulo& t = b.AddNewTitulo();
        t.SetCarteira(c.carteira);
        t.SetNossoNumero(c.nossoNumero);
        TQkBancoClass& l = b.Banco().Layout();
        EXPECT_EQ(l.TextoNossoNumero(t), c.impresso) << c.carteira << " " << c.nossoNumero;
        if (std::string(c.campoLivre).find_first_not_of("0123456789") == std::string::npos) {
            EXPECT_EQ(l.CampoLivre(t), c.campoLivre) << c.carteira << " " << c.nossoNumero;
        } else {
            try {
                l.MontarCodigoBarras(t);
                ADD_FAILURE() << c.operacao;
            } catch (const std::runtime_error& e) {
                EXPECT_NE(std::string(e.what()).find(c.campoLivre), std::string::npos) << e.what();
            }
        }
    }
}

// The bank's own name: 2HQ, the day and month, the first counter free; a given name or prefix wins.
TEST_F(Daycoval, RemittanceFileNamesTryTheNextCounter) {
    qk::test::TempDir dir;
    b.DirArqRemessa = dir.path();
    TQkTitulo& t = b.AddNewTitulo();
    t.SetCarteira("121");
    t.SetNossoNumero("1");
    t.SetVencimento(DateTime::FromDate(2026, 12, 15));
    t.SetValorDocumento(Money::Parse("10"));
    EXPECT_EQ(b.GerarRemessa(1).filename(), "2HQ10121.txt");
    EXPECT_EQ(b.GerarRemessa(2).filename(), "2HQ10122.txt");
    b.PrefixArqRemessa = "ABC";
    EXPECT_EQ(b.GerarRemessa(3).filename(), "ABC10121.txt");
    b.NomeArqRemessa = "proprio.rem";
    EXPECT_EQ(b.GerarRemessa(4).filename(), "proprio.rem");
}

// The return checks the company code, takes the beneficiary only when asked, skips other records and
// refuses a file of one line or an amount that is not a number, naming the line.
TEST_F(Daycoval, ReturnChecksTheCompanyAndRefusesWhatItCannotRead) {
    const auto fixture = qk::test::SourceDir() / "tests/fixtures/boleto/banks/707/retorno.ret";
    b.LerRetorno(fixture);
    ASSERT_EQ(b.ListadeBoletos().size(), 6u);
    EXPECT_EQ(b.ListadeBoletos()[2]->CodigosMotivo, std::vector<std::string>{"A1"});
    EXPECT_TRUE(b.ListadeBoletos()[0]->CodigosMotivo.empty());
    EXPECT_EQ(b.ListadeBoletos()[1]->ValorRecebido, Money::Parse("2469"));
    EXPECT_EQ(b.ListadeBoletos()[0]->NossoNumero(), "0000000100");
    EXPECT_EQ(b.NumeroArquivo, 42);
    b.Cedente().CodigoCedente = "1";
    try {
        b.LerRetorno(fixture);
        ADD_FAILURE();
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "Código da Empresa do arquivo inválido.");
    }
    EXPECT_EQ(b.ListadeBoletos().size(), 6u);
    b.LeCedenteRetorno = true;
    b.LerRetorno(fixture);
    EXPECT_EQ(b.Cedente().CodigoCedente, "00000000000123456789");
    EXPECT_EQ(b.Cedente().Nome, "LOJA EXEMPLO LTDA");
    qk::test::TempDir dir;
    auto recs = qk::test::CnabRecords(fixture);
    recs[1].replace(152, 13, "00000ABC12345");
    std::ofstream(dir / "letras.ret", std::ios::binary) << Join(recs, "\r\n") << "\r\n";
    try {
        b.LerRetorno(dir / "letras.ret");
        ADD_FAILURE();
    } catch (const std::runtime_error& e) {
        EXPECT_EQ(std::string(e.what()).rfind("Linha 2 ", 0), 0u) << e.what();
    }
    std::ofstream(dir / "uma.ret", std::ios::binary) << recs[0] << "\r\n";
    try {
        b.LerRetorno(dir / "uma.ret");
        ADD_FAILURE();
    } catch (const std::runtime_error& e) {
        EXPECT_EQ(std::string(e.what()).rfind("Linha 2 ", 0), 0u) << e.what();
    }
    EXPECT_EQ(b.ListadeBoletos().size(), 6u);
}

// ---- ABC Brasil's own rules ----

// The digit over agency, modality and nosso número; the free field takes modality and operation (ten
// digits between them); the protest instruction goes into the record, never into the title.
TEST(BankRules, ABCBrasilDigitFreeFieldAndInstructionsLeftInTheTitle) {
    TQkBoleto b;
    b.Banco().SetTipoCobranca(TQkTipoCobranca::cobBancoABCBrasil);
    ABCCedente(b.Cedente());
    b.FixarRelogio(DateTime::FromDateTime(2026, 12, 10, 9, 8, 7));
    TQkTitulo& t = b.AddNewTitulo();
    t.SetCarteira("101");
    t.SetNossoNumero("1");
    TQkBancoClass& l = b.Banco().Layout();
    EXPECT_EQ(l.TextoNossoNumero(t), "121/0000000001-4");
    EXPECT_EQ(l.CampoLivre(t), "0123121123456700000000014");
    EXPECT_EQ(l.LocalPagamento(), "Pagável preferencialmente na Rede Bradesco ou Bradesco Expresso");
    b.Cedente().Operacao = "123";
    try {
        l.MontarCodigoBarras(t);
        ADD_FAILURE();
    } catch (const std::runtime_error& e) {
        EXPECT_NE(std::string(e.what()).find("10 dígitos juntas"), std::string::npos) << e.what();
    }
    t.SetVencimento(DateTime::FromDate(2026, 12, 15));
    t.SetValorDocumento(Money::Parse("10"));
    t.SetDataProtesto(t.Vencimento().AddDays(10));
    qk::test::TempDir dir;
    b.DirArqRemessa = dir.path();
    b.NomeArqRemessa = "um.rem";
    const auto first = qk::test::CnabRecords(b.GerarRemessa(1));
    EXPECT_TRUE(t.Instrucao1.empty());
    EXPECT_TRUE(t.Instrucao2.empty());
    b.NomeArqRemessa = "dois.rem";
    EXPECT_EQ(qk::test::CnabRecords(b.GerarRemessa(1)), first);
}

// The CNAB 240 file writes its fixed codes and normalised instructions, and
// leaves the beneficiary and the title as they were, refused or not.
TEST(BankRules, ABCBrasilCnab240StoresNothingAndCountsEachCharacteristic) {
    TQkBoleto b;
    b.Banco().SetTipoCobranca(TQkTipoCobranca::cobBancoABCBrasil);
    ABCCedente(b.Cedente());
    b.Cedente().ResponEmissao = TQkResponEmissao::tbBancoEmite;
    b.Cedente().TipoCarteira = TQkTipoCarteira::tctSimples;
    b.Cedente().TipoDocumento = TQkTipoDocumento::Tradicional;
    b.FixarRelogio(DateTime::FromDateTime(2026, 12, 10, 9, 8, 7));
    b.LayoutRemessa = TQkLayoutRemessa::c240;
    auto add = [&](TQkCaracTitulo carac, const char* valor) -> TQkTitulo& {
        TQkTitulo& t = b.AddNewTitulo();
        t.SetCarteira("101");
        t.SetNossoNumero(std::to_string(b.ListadeBoletos().size()));
        t.SetVencimento(DateTime::FromDate(2026, 12, 15));
        t.SetValorDocumento(Money::Parse(valor));
        t.NumeroDocumento = "NF-" + std::to_string(b.ListadeBoletos().size());
        t.CaracTitulo = carac;
        return t;
    };
    TQkTitulo& first = add(TQkCaracTitulo::tcSimples, "10");
    first.ListaDadosNFe = {{"chave1", "111", DateTime::FromDate(2026, 12, 1), Money::Parse("4")},
                           {"chave2", "222", DateTime::FromDate(2026, 12, 2), Money::Parse("5")},
                           {"chave3", "333", DateTime::FromDate(2026, 12, 3), Money::Parse("6")}};
    first.Instrucao1 = " 9 ";
    first.SetDataProtesto(first.Vencimento().AddDays(5));
    first.Mensagem = {"linha um", "linha dois", "linha tres"};
    first.PercentualMulta = 2;
    first.DataMulta = DateTime::FromDate(2026, 12, 16);
    add(TQkCaracTitulo::tcSimples, "20").DataBaixa = DateTime::FromDate(2026, 12, 25);
    add(TQkCaracTitulo::tcVinculada, "30.5").Instrucao1 = "4"; // no protest date: "3", not tested
    qk::test::TempDir dir;
    b.DirArqRemessa = dir.path();
    b.NomeArqRemessa = "um.rem";
    const auto path = b.GerarRemessa(1);
    EXPECT_EQ(qk::test::Cnab240Recount(path), std::vector<std::string>{});
    const auto rec = qk::test::CnabRecords(path);
    ASSERT_EQ(rec.size(), 2u + 4 + 3 + 3 + 2);
    // P, Q, R, Y of the first title numbered 1 to 4, the next from 5
    for (size_t i = 0; i < 10; ++i) EXPECT_EQ(qk::test::At(rec[2 + i], 9, 13), PadLeft(std::to_string(i + 1), 5, '0'));
    EXPECT_EQ(qk::test::At(rec[2], 59, 62), "1222");
    EXPECT_EQ(qk::test::At(rec[2], 221, 227), "9052000");
    EXPECT_EQ(qk::test::At(rec[4], 66, 89), "2" "16122026" "000000000020000");
    EXPECT_EQ(qk::test::At(rec[4], 100, 179), PadRight("LINHA UM", 40) + PadRight("LINHA DOIS", 40));
    EXPECT_EQ(qk::test::At(rec[5], 14, 19), "Y 0152");
    EXPECT_EQ(qk::test::At(rec[5], 20, 34), PadRight("111", 15));
    EXPECT_EQ(qk::test::At(rec[5], 102, 139), PadRight("222", 15) + "000000000000500" "02122026");
    EXPECT_EQ(qk::test::At(rec[6], 221, 227), "3002010");
    EXPECT_EQ(qk::test::At(rec[9], 58, 58), "5");
    EXPECT_EQ(qk::test::At(rec[9], 221, 224), "3002");
    EXPECT_EQ(qk::test::At(rec[12], 18, 115), "000012" "000002" + PadLeft("3000", 17, '0') + "000001" +
                                                  PadLeft("3050", 17, '0') + std::string(46, '0'));
    EXPECT_EQ(qk::test::At(rec[13], 24, 29), "000014");
    EXPECT_EQ(b.Cedente().ResponEmissao, TQkResponEmissao::tbBancoEmite);
    EXPECT_EQ(b.Cedente().TipoCarteira, TQkTipoCarteira::tctSimples);
    EXPECT_EQ(b.Cedente().TipoDocumento, TQkTipoDocumento::Tradicional);
    EXPECT_EQ(first.Instrucao1, " 9 ");
    EXPECT_TRUE(b.ListadeBoletos()[1]->Instrucao2.empty());

    // refusals: nothing written, nothing stored
    struct Refusal {
        void (*spoil)(TQkTitulo&);
        const char* words;
    };
    const Refusal refusals[] = {
        {[](TQkTitulo& t) { t.Instrucao1 = "4"; }, "Código de protesto informado incorretamente!"},
        {[](TQkTitulo& t) { t.Instrucao2 = "7"; }, "Código de Baixa/Devolução informado incorretamente!"},
        {[](TQkTitulo& t) { t.SetDataProtesto(t.Vencimento().AddDays(120)); }, "dias de protesto"},
        {[](TQkTitulo& t) { t.CaracTitulo = TQkCaracTitulo::tcVendor; }, "simples, vinculados"},
    };
    for (const Refusal& r : refusals) {
        r.spoil(first);
        const std::string i1 = first.Instrucao1, i2 = first.Instrucao2;
        qk::test::TempDir d;
        b.DirArqRemessa = d.path();
        try {
            b.GerarRemessa(2);
            ADD_FAILURE() << r.words;
        } catch (const std::runtime_error& e) {
            EXPECT_NE(std::string(e.what()).find(r.words), std::string::npos) << e.what();
            EXPECT_NE(std::string(e.what()).find("NF-1"), std::string::npos) << e.what();
        }
        EXPECT_TRUE(std::filesystem::is_empty(d.path())) << r.words;
        EXPECT_EQ(first.Instrucao1, i1);
        EXPECT_EQ(first.Instrucao2, i2);
        EXPECT_EQ(b.Cedente().ResponEmissao, TQkResponEmissao::tbBancoEmite);
        first.Instrucao1 = " 9 ";
        first.Instrucao2.clear();
        first.SetDataProtesto(first.Vencimento().AddDays(5));
        first.CaracTitulo = TQkCaracTitulo::tcSimples;
    }
}

// The CNAB 240 return: reasons by the table of each code, the paid amount, the
// beneficiary checked as fourteen digits and taken only when asked; no CNAB 400 return.
TEST(BankRules, ABCBrasilReturnReadsReasonsByCodeAndTakesTheBeneficiaryOnlyWhenAsked) {
    TQkBoleto b;
    b.Banco().SetTipoCobranca(TQkTipoCobranca::cobBancoABCBrasil);
    ABCCedente(b.Cedente());
    b.LayoutRemessa = TQkLayoutRemessa::c240;
    const auto fixture = qk::test::SourceDir() / "tests/fixtures/boleto/banks/246/retorno240.ret";
    b.LerRetorno(fixture);
    ASSERT_EQ(b.ListadeBoletos().size(), 6u);
    struct Expected {
        const char* descricao;
        std::vector<std::string> codigos, textos;
    };
    const Expected expected[] = {
        {"02-Entrada Confirmada", {"09"}, {"NOSSO NÚMERO DUPLICADO"}},
        {"06-Liquidação", {}, {}},
        {"28-Débito de Tarifas/Custas", {"03"}, {"Tarifa de Sustação"}},
        {"03-Entrada Rejeitada", {"A4"}, {""}},
        {"11-Títulos em Carteira (Em Ser)", {"05"}, {"05 - Outros Motivos"}},
        {"Retorno Outras Ocorrencias (código 99)", {}, {}},
    };
    for (size_t i = 0; i < 6; ++i) {
        const TQkTitulo& t = *b.ListadeBoletos()[i];
        EXPECT_EQ(t.NumeroDocumento, "NF-" + std::to_string(i));
        EXPECT_EQ(t.SeuNumero, t.NumeroDocumento);
        EXPECT_EQ(t.NossoNumero(), PadLeft(std::to_string(100 + i), 10, '0'));
        EXPECT_EQ(t.OcorrenciaOriginal.Descricao, expected[i].descricao) << i;
        EXPECT_EQ(t.CodigosMotivo, expected[i].codigos) << i;
        EXPECT_EQ(t.DescricoesMotivo, expected[i].textos) << i;
        EXPECT_EQ(t.Sacado.Pessoa, TQkPessoa::pJuridica);
        EXPECT_EQ(t.Sacado.CNPJCPF, "011222333000181");
    }
    const TQkTitulo& pago = *b.ListadeBoletos()[1];
    EXPECT_EQ(pago.ValorPago, Money::Parse("2475"));
    EXPECT_EQ(pago.ValorRecebido, Money::Parse("2475"));
    EXPECT_EQ(pago.DataCredito, DateTime::FromDate(2026, 12, 12));
    EXPECT_EQ(b.ListadeBoletos()[2]->ValorDespesaCobranca, Money::Parse("3.5"));
    // the beneficiary stays as configured unless the return is to bring it
    EXPECT_EQ(b.Cedente().Nome, "Loja Exemplo Ltda");
    EXPECT_EQ(b.Cedente().CodigoCedente, "123456789");
    b.LeCedenteRetorno = true;
    b.Cedente().SetCNPJCPF("11222333000181");
    b.LerRetorno(fixture);
    EXPECT_EQ(b.Cedente().Nome, "LOJA EXEMPLO LTDA");
    EXPECT_EQ(b.Cedente().CodigoCedente, "12345678");

    // an eleven-digit CPF matches the file's fourteen digits; another document is refused
    auto bytes = Slurp(fixture);
    bytes.replace(17, 15, "1" "00012345678909");
    qk::test::TempDir dir;
    std::ofstream(dir / "cpf.ret", std::ios::binary) << bytes;
    b.LeCedenteRetorno = false;
    b.Cedente().SetTipoInscricao(TQkPessoaCedente::pFisica);
    b.Cedente().SetCNPJCPF("12345678909");
    b.LerRetorno(dir / "cpf.ret");
    EXPECT_EQ(b.ListadeBoletos().size(), 6u);
    b.Cedente().SetCNPJCPF("11144477735");
    b.ListadeBoletos()[0]->NumeroDocumento = "mantido";
    try {
        b.LerRetorno(dir / "cpf.ret");
        ADD_FAILURE();
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "CNPJ\\CPF do arquivo inválido");
    }
    EXPECT_EQ(b.ListadeBoletos()[0]->NumeroDocumento, "mantido");

    // a CNAB 400 return is refused, not read as nothing
    std::ofstream(dir / "cnab400.ret", std::ios::binary)
        << "02RETORNO01COBRANCA" + std::string(381, ' ') + "\r\n" + "9" + std::string(399, ' ') + "\r\n";
    b.LayoutRemessa = TQkLayoutRemessa::c400;
    try {
        b.LerRetorno(dir / "cnab400.ret");
        ADD_FAILURE();
    } catch (const std::runtime_error& e) {
        EXPECT_NE(std::string(e.what()).find("não implementado"), std::string::npos) << e.what();
    }
    EXPECT_EQ(b.ListadeBoletos()[0]->NumeroDocumento, "mantido");
}

// ---- CrediSIS's own rules ----

// The CNAB 240 return: reasons by the kind's table, a blank document number
// read as the nosso número, the beneficiary taken only when asked.
TEST(BankRules, CredisisReturnReadsReasonsByKindAndLeavesTheBeneficiaryAlone) {
    TQkBoleto b;
    b.Banco().SetTipoCobranca(TQkTipoCobranca::cobCrediSIS);
    CredisisCedente(b.Cedente());
    b.LayoutRemessa = TQkLayoutRemessa::c240;
    const auto fixture = qk::test::SourceDir() / "tests/fixtures/boleto/banks/097/retorno240.ret";
    b.LerRetorno(fixture);
    ASSERT_EQ(b.ListadeBoletos().size(), 7u);
    struct Expected {
        const char* documento;
        const char* descricao;
        std::vector<std::string> codigos, textos;
    };
    const Expected expected[] = {
        {"NF-0", "02 – Entrada confirmada", {"00"}, {"00-Por meio magnético"}},
        {"NF-1", "06 – Liquidação", {"01"}, {"Por saldo"}},
        {"NF-2", "03 – Entrada Rejeitada", {"08"}, {"Nosso numero invalido"}},
        {"NF-3", "28 – Débito de Tarifas/Custas", {"03"}, {"03-Tarifa de Sustação"}},
        {"NF-4", "09 – Baixa", {"15", "01"}, {"15-Título Excluído", "Por saldo"}},
        {"NF-5", "Retorno Outras Ocorrencias (código 99)", {}, {}},
        {"000106", "02 – Entrada confirmada", {}, {}},
    };
    for (size_t i = 0; i < 7; ++i) {
        const TQkTitulo& t = *b.ListadeBoletos()[i];
        EXPECT_EQ(Trim(t.NumeroDocumento), expected[i].documento) << i;
        EXPECT_EQ(t.OcorrenciaOriginal.Descricao, expected[i].descricao) << i;
        EXPECT_EQ(t.CodigosMotivo, expected[i].codigos) << i;
        EXPECT_EQ(t.DescricoesMotivo, expected[i].textos) << i;
        EXPECT_EQ(t.NossoNumero(), PadLeft(std::to_string(100 + i), 6, '0'));
    }
    EXPECT_EQ(b.ListadeBoletos()[1]->ValorRecebido, Money::Parse("2475"));
    EXPECT_EQ(b.ListadeBoletos()[1]->DataCredito, DateTime::FromDate(2026, 12, 12));
    EXPECT_TRUE(b.ListadeBoletos()[0]->DataCredito.IsEmpty());
    EXPECT_EQ(b.Banco().Layout().TamanhoMaximoNossoNum, 6);
    EXPECT_EQ(b.Cedente().Nome, "Loja Exemplo Ltda");
    b.LeCedenteRetorno = true;
    b.LerRetorno(fixture);
    EXPECT_EQ(b.Cedente().Nome, "LOJA EXEMPLO LTDA");
    EXPECT_EQ(b.Cedente().Convenio, "0");
    b.LeCedenteRetorno = false;

    // an eleven-digit CPF matches the file's fourteen digits; a code that is not a number is refused by its line
    auto bytes = Slurp(fixture);
    bytes.replace(17, 15, "1" "00012345678909");
    qk::test::TempDir dir;
    std::ofstream(dir / "cpf.ret", std::ios::binary) << bytes;
    b.Cedente().SetTipoInscricao(TQkPessoaCedente::pFisica);
    b.Cedente().SetCNPJCPF("12345678909");
    b.LerRetorno(dir / "cpf.ret");
    EXPECT_EQ(b.ListadeBoletos().size(), 7u);
    bytes.replace(2 * 242 + 15, 2, "X2");
    std::ofstream(dir / "codigo.ret", std::ios::binary) << bytes;
    b.ListadeBoletos()[0]->NumeroDocumento = "mantido";
    try {
        b.LerRetorno(dir / "codigo.ret");
        ADD_FAILURE();
    } catch (const std::runtime_error& e) {
        EXPECT_EQ(std::string(e.what()).rfind("Linha 3 ", 0), 0u) << e.what();
    }
    EXPECT_EQ(b.ListadeBoletos()[0]->NumeroDocumento, "mantido");
}

// The CNAB 400 returns: the reader by the convênio's length, the nosso número
// read in eleven or twenty and the bank's six back after the reading, however it ends.
TEST(BankRules, CredisisCnab400ReturnsReadByTheConvenioAndPutTheNossoNumeroBack) {
    TQkBoleto b;
    b.Banco().SetTipoCobranca(TQkTipoCobranca::cobCrediSIS);
    CredisisCedente(b.Cedente());
    b.LayoutRemessa = TQkLayoutRemessa::c400;
    const auto dir097 = qk::test::SourceDir() / "tests/fixtures/boleto/banks/097";
    struct Expected {
        const char* liquidacao;
        const char* descricaoLiquidacao;
        std::vector<std::string> codigos, textos;
    };
    // up to six characters: reasons at 81-82 for codes 2 to 10, the settlement's code without its zero
    b.LerRetorno(dir097 / "retorno.ret");
    ASSERT_EQ(b.ListadeBoletos().size(), 7u);
    const Expected seis[] = {
        {"", "", {"00"}, {"00-Por meio magnético"}},
        {"6", "06-Liquidação Normal", {"01"}, {"01-Liquidação normal"}},
        {"", "", {"63"}, {"63-DV do nosso número inválido"}},
        {"", "", {"15"}, {"15-Protestado"}},
        {"7", "07-Liquidação por Conta", {"09"}, {"09-Liquidação em cartório"}},
        {"", "", {}, {}},
        {"", "", {}, {}},
    };
    for (size_t i = 0; i < 7; ++i) {
        const TQkTitulo& t = *b.ListadeBoletos()[i];
        EXPECT_EQ(t.SeuNumero, PadRight("SN-" + std::to_string(i), 25)) << i;
        EXPECT_EQ(t.NossoNumero(), PadLeft(std::to_string(100 + i), 11, '0')) << i;
        EXPECT_EQ(t.Carteira(), "17") << i;
        EXPECT_EQ(t.CodigoLiquidacao, seis[i].liquidacao) << i;
        EXPECT_EQ(t.DescricaoLiquidacao, seis[i].descricaoLiquidacao) << i;
        EXPECT_EQ(t.CodigosMotivo, seis[i].codigos) << i;
        EXPECT_EQ(t.DescricoesMotivo, seis[i].textos) << i;
        EXPECT_EQ(t.DataOcorrencia, DateTime::FromDate(2026, 12, 10)) << i;
        EXPECT_EQ(t.ValorDocumento(), Money::FromRaw(12345000 * static_cast<int64_t>(i + 1))) << i;
    }
    const TQkTitulo& pago = *b.ListadeBoletos()[1];
    EXPECT_EQ(pago.Vencimento(), DateTime::FromDate(2027, 1, 21));
    EXPECT_EQ(pago.DataCredito, DateTime::FromDate(2026, 12, 12));
    EXPECT_EQ(pago.ValorRecebido, Money::Parse("2469"));
    EXPECT_EQ(pago.ValorDespesaCobranca, Money::Parse("2.5"));
    EXPECT_EQ(b.ListadeBoletos()[4]->ValorMoraJuros, Money::Parse("12.34"));
    EXPECT_TRUE(b.ListadeBoletos()[0]->DataCredito.IsEmpty());
    EXPECT_EQ(b.NumeroArquivo, 42);
    EXPECT_EQ(b.DataArquivo, DateTime::FromDate(2026, 12, 10));
    EXPECT_EQ(b.Banco().Layout().TamanhoMaximoNossoNum, 6);
    EXPECT_EQ(b.Cedente().Nome, "Loja Exemplo Ltda");
    EXPECT_EQ(b.Cedente().Convenio, "");
    b.LeCedenteRetorno = true;
    b.LerRetorno(dir097 / "retorno.ret");
    EXPECT_EQ(b.Cedente().Nome, "LOJA EXEMPLO LTDA");
    EXPECT_EQ(b.Cedente().Convenio, "123456");
    EXPECT_EQ(b.Cedente().CodigoCedente, "123456");
    b.LeCedenteRetorno = false;

    // seven characters: details "7" or "1", reasons at 87-88 (one that is not a number reads 0),
    // the settlement's code as written, the nosso número zero-filled to twenty
    b.Cedente().Convenio = "1234567";
    b.LerRetorno(dir097 / "retorno-convenio7.ret");
    ASSERT_EQ(b.ListadeBoletos().size(), 3u);
    const Expected sete[] = {
        {"06", "06-Liquidação Normal", {"01"}, {"01-Liquidação normal"}},
        {"", "", {}, {}}, // blanks are no reason
        {"", "", {"00"}, {"00-Por meio magnético"}},
    };
    const char* descricoes[] = {"06-Liquidação Normal", "03-Comando recusado", "02-Confirmação de Entrada de Título"};
    for (size_t i = 0; i < 3; ++i) {
        const TQkTitulo& t = *b.ListadeBoletos()[i];
        EXPECT_EQ(t.SeuNumero, PadRight("SN-" + std::to_string(i), 25)) << i;
        EXPECT_EQ(t.NossoNumero(), PadLeft(std::to_string(100 + i), 20, '0')) << i;
        EXPECT_EQ(t.OcorrenciaOriginal.Descricao, descricoes[i]) << i;
        EXPECT_EQ(t.CodigoLiquidacao, sete[i].liquidacao) << i;
        EXPECT_EQ(t.DescricaoLiquidacao, sete[i].descricaoLiquidacao) << i;
        EXPECT_EQ(t.CodigosMotivo, sete[i].codigos) << i;
        EXPECT_EQ(t.DescricoesMotivo, sete[i].textos) << i;
    }
    EXPECT_EQ(b.Banco().Layout().TamanhoMaximoNossoNum, 6);
    b.LeCedenteRetorno = true;
    b.LerRetorno(dir097 / "retorno-convenio7.ret");
    EXPECT_EQ(b.Cedente().Convenio, "1234567");
    b.LeCedenteRetorno = false;

    // the reader follows the trimmed convênio: six characters, blanks around them or none read by 81-82 and 63-73
    for (const auto& [convenio, tamanho] : {std::pair{"", 11u}, std::pair{"123456", 11u},
                                            std::pair{"  123456  ", 11u}, std::pair{"1234567", 20u}}) {
        b.Cedente().Convenio = convenio;
        b.LerRetorno(dir097 / "retorno.ret");
        ASSERT_EQ(b.ListadeBoletos().size(), 7u) << convenio;
        EXPECT_EQ(b.ListadeBoletos()[0]->NossoNumero().size(), tamanho) << convenio;
    }

    // a code or a six-character reader's reason that is not a number, a one-line file: refused by the line, nothing changed
    b.Cedente().Convenio = "";
    const std::string bytes = Slurp(dir097 / "retorno.ret");
    struct Fault {
        const char* nome;
        std::string bytes;
        const char* linha;
    };
    auto edit = [&](int linha, int pos, const char* texto) {
        std::string e = bytes;
        e.replace(static_cast<size_t>(linha - 1) * 402 + pos - 1, std::strlen(texto), texto);
        return e;
    };
    const Fault faults[] = {
        {"codigo.ret", edit(3, 109, "X6"), "Linha 3 "},
        {"branco.ret", edit(2, 109, "  "), "Linha 2 "},
        {"motivo.ret", edit(4, 81, "A3"), "Linha 4 "},
        {"umalinha.ret", bytes.substr(0, 402), "Linha 2 "},
    };
    b.LerRetorno(dir097 / "retorno.ret");
    b.ListadeBoletos()[0]->NumeroDocumento = "mantido";
    qk::test::TempDir dir;
    for (const Fault& f : faults) {
        std::ofstream(dir / f.nome, std::ios::binary) << f.bytes;
        try {
            b.LerRetorno(dir / f.nome);
            ADD_FAILURE() << f.nome;
        } catch (const std::runtime_error& e) {
            EXPECT_EQ(std::string(e.what()).rfind(f.linha, 0), 0u) << f.nome << ": " << e.what();
        }
        EXPECT_EQ(b.ListadeBoletos()[0]->NumeroDocumento, "mantido") << f.nome;
        EXPECT_EQ(b.ListadeBoletos().size(), 7u) << f.nome;
        EXPECT_EQ(b.Banco().Layout().TamanhoMaximoNossoNum, 6) << f.nome;
    }
    // the seven-character reader refuses a code that is not a number too
    b.Cedente().Convenio = "1234567";
    std::string sete7 = Slurp(dir097 / "retorno-convenio7.ret");
    sete7.replace(402 + 108, 2, "0X");
    std::ofstream(dir / "sete.ret", std::ios::binary) << sete7;
    try {
        b.LerRetorno(dir / "sete.ret");
        ADD_FAILURE();
    } catch (const std::runtime_error& e) {
        EXPECT_EQ(std::string(e.what()).rfind("Linha 2 ", 0), 0u) << e.what();
    }
    EXPECT_EQ(b.ListadeBoletos()[0]->NumeroDocumento, "mantido");
    EXPECT_EQ(b.Banco().Layout().TamanhoMaximoNossoNum, 6);
}

// The registration's instruction "07" goes into the record, never into the title.
TEST(BankRules, CredisisWritesItsInstructionWithoutStoringIt) {
    TQkBoleto b;
    b.Banco().SetTipoCobranca(TQkTipoCobranca::cobCrediSIS);
    CredisisCedente(b.Cedente());
    b.FixarRelogio(DateTime::FromDateTime(2026, 12, 10, 9, 8, 7));
    TQkTitulo& t = b.AddNewTitulo();
    t.SetCarteira("17");
    t.SetNossoNumero("1");
    t.SetVencimento(DateTime::FromDate(2026, 12, 15));
    t.SetValorDocumento(Money::Parse("10"));
    qk::test::TempDir dir;
    b.DirArqRemessa = dir.path();
    b.NomeArqRemessa = "um.rem";
    const auto first = qk::test::CnabRecords(b.GerarRemessa(1));
    EXPECT_TRUE(t.Instrucao1.empty());
    b.NomeArqRemessa = "dois.rem";
    EXPECT_EQ(qk::test::CnabRecords(b.GerarRemessa(1)), first);
    EXPECT_EQ(qk::test::At(first[1], 157, 160), "0700");
    EXPECT_EQ(b.Banco().Layout().TextoCarteira(t), "17/1");
    EXPECT_EQ(b.Banco().Layout().TextoAgenciaCodigoCedente(t), "0123-4/12345-6");
}

} // namespace
