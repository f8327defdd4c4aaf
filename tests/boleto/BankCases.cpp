#include "BankCases.h"
#include "BoletoFixtures.h"
#include "platform/text/Strings.h"
#include "support/TempDir.h"

#include <algorithm>
#include <fstream>
#include <map>
#include <stdexcept>

namespace qk::test::banks {

TQkTipoCobranca TipoDoBanco(int numero) {
    return numero == kCresolSCRS ? TQkTipoCobranca::cobBancoCresolSCRS : boleto::TipoCobrancaFromBankNumber(numero);
}

// Sicredi: cooperative 0100, station 02, beneficiary code 12345; the nosso número takes the document's year.
void SicrediCedente(TQkCedente& c) {
    qk::test::FillCedente(c);
    c.SetAgencia("0100");
    c.AgenciaDigito = "02";
    c.CodigoCedente = "12345";
    c.Modalidade = "1";
}
// Sicredi's titles: documents of December, and duplicatas as DMI, since it codes no DM.
void SicrediTitulo(TQkTitulo& t) {
    t.DataDocumento = DateTime::FromDate(2026, 12, 1);
    t.EspecieDoc = "DMI";
}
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

// Sicoob: beneficiary code 1234567, the seven its free field carries, modalidade 01.
void SicoobCedente(TQkCedente& c) {
    qk::test::FillCedente(c);
    c.CodigoCedente = "1234567";
    c.Modalidade = "01";
}

// Banese: branch 12, account 12345 and its digit 6.
void BaneseCedente(TQkCedente& c) {
    qk::test::FillCedente(c);
    c.SetAgencia("12");
}

// Banrisul, Unicred RS and Banese: the convênio their CNAB 240 headers carry.
void ConvenioCedente240(TQkCedente& c) {
    qk::test::FillCedente(c);
    c.Convenio = "1234567";
}
void BaneseCedente240(TQkCedente& c) {
    BaneseCedente(c);
    c.Convenio = "1234567";
}
// Cecred: the convênio of six digits its free field carries.
void CecredCedente(TQkCedente& c) {
    qk::test::FillCedente(c);
    c.Convenio = "123456";
}

// Santander: transmission code 123400001234567, beneficiary code 1234567, modalidade 101.
void SantanderCedente(TQkCedente& c) {
    qk::test::FillCedente(c);
    c.CodigoTransmissao = "123400001234567";
    c.CodigoCedente = "1234567";
    c.Modalidade = "101";
}

// Inter: the free field carries a beneficiary code of seven digits.
void InterCedente(TQkCedente& c) {
    qk::test::FillCedente(c);
    c.CodigoCedente = "1234567";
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

// HSBC: a CSB range of 12345, beneficiary code 1234567.
void HsbcCedente(TQkCedente& c) {
    qk::test::FillCedente(c);
    c.CodigoCedente = "1234567";
    c.Convenio = "12345";
}

// HSBC codes no DM: its duplicata is DP.
void HsbcTitulo(TQkTitulo& t) { t.EspecieDoc = "DP"; }

// BRB: modality 2, the account 012345 and its digit 6.
void BrbCedente(TQkCedente& c) {
    qk::test::FillCedente(c);
    c.Modalidade = "2";
}

const BankCase kBanks[] = {
    {389, &qk::test::FillCedente, "9", true, false, true, true},
    {748, &SicrediCedente, "1", true, true, true, true, &SicrediTitulo,
     [](const std::string& f, bool c240) {
         return c240 ? "\"" + f + "\" não é um arquivo de retorno do(a) SICREDI" : f + ": não é um arquivo de retorno do Sicredi";
     }},
    {104, &CaixaCedente, "RG", true, true, true, true},
    {41, &ConvenioCedente240, "1", true, true, true, true, nullptr,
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
    {399, &HsbcCedente, "CSB", true, false, true, true, &HsbcTitulo,
     [](const std::string& f, bool) { return f + " não é um arquivo de retorno do HSBC"; }},
    {756, &SicoobCedente, "1", true, true, true, true, nullptr,
     [](const std::string& f, bool) { return f + " não é um arquivo de retorno do SICOOB"; }},
    {kCresolSCRS, &CresolSCRSCedente, "9", true, false, true, true},
    {84, &qk::test::FillCedente, "9", true, false, true, true},
    {707, &DaycovalCedente, "121", true, false, true, false},
    {246, &ABCCedente, "101", true, true, false, true, nullptr,
     [](const std::string& f, bool) { return f + " não é um arquivo de retorno do banco\r\nBanco ABC Brasil"; }},
    {97, &CredisisCedente, "17", true, true, true, true, nullptr,
     [](const std::string& f, bool) { return f + " não é um arquivo de retorno do CrediSIS"; }},
    {745, &qk::test::FillCedente, "1", false, true, true, true},
    {643, &DaycovalCedente, "112", true, false, true, false, nullptr,
     [](const std::string& f, bool) { return f + " não é um arquivo de retorno do Banco Pine"; }},
    {25, &qk::test::FillCedente, "9", true, false, true, true},
    {633, &qk::test::FillCedente, "9", true, false, true, true, nullptr,
     [](const std::string& f, bool c240) { return f + (c240 ? ": " : " ") + "não é um arquivo de retorno do RENDIMENTO"; }},
    {77, &InterCedente, "112", true, false, true, false, nullptr,
     [](const std::string& f, bool) { return f + " não é um arquivo de retorno do INTER"; }},
    {218, &qk::test::FillCedente, "1", true, false, true, false, nullptr,
     [](const std::string& f, bool) { return f + " não é um arquivo de retorno do Banco Bs2"; }},
    // C6: its nosso número fills ten of its row's eleven, so no boleto of it is printed or sent yet
    {336, &qk::test::FillCedente, "9", true, false, true, true, nullptr, nullptr,
     "O campo nosso numero do registro campo livre deve ter 11 dígitos"},
    {637, &SantanderCedente, "101", true, false, true, true, nullptr,
     [](const std::string& f, bool c240) { return f + (c240 ? ": " : " ") + "não é um arquivo de retorno do Banco Sofisa"; }},
    {91, &ConvenioCedente240, "9", true, true, true, true},
    {422, &qk::test::FillCedente, "1", true, true, true, true, nullptr,
     [](const std::string& f, bool) { return f + " não é um arquivo de retorno do Banco Safra"; }},
    {85, &CecredCedente, "1", true, true, true, true, nullptr,
     [](const std::string& f, bool) { return f + " não é um arquivo de retorno do Banco Cecred"; }},
    {99, &qk::test::FillCedente, "9", true, false, true, true, nullptr,
     [](const std::string& f, bool) { return f + " não é um arquivo de retorno do Uniprime"; }},
    {47, &BaneseCedente240, "1", true, true, true, true},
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

std::vector<std::string> Lines(const std::filesystem::path& p) {
    std::ifstream f(p);
    std::vector<std::string> out;
    for (std::string l; std::getline(f, l);)
        if (!l.empty() && l[0] != '#') out.push_back(l);
    return out;
}

std::vector<std::string> RecordsOf(const std::string& text) {
    auto lines = Split(text, '\n');
    for (auto& l : lines)
        if (!l.empty() && l.back() == '\r') l.pop_back();
    while (!lines.empty() && lines.back().empty()) lines.pop_back();
    return lines;
}

std::filesystem::path RetornoAlterado(const std::filesystem::path& fixture, const std::filesystem::path& saida,
                                      const std::function<void(std::vector<std::string>&)>& change) {
    auto recs = qk::test::CnabRecords(fixture);
    if (recs.size() == 1) recs = Split(recs[0], '\n'); // a fixture of LF line ends
    while (!recs.empty() && recs.back().empty()) recs.pop_back();
    change(recs);
    std::ofstream(saida, std::ios::binary) << Join(recs, "\r\n") << "\r\n";
    return saida;
}

std::span<const BankCase> Banks() { return kBanks; }

// A bank left out of kBanks fails the test that asks it, naming the bank, instead of ending the program.
const BankCase& BankOf(int numero) {
    const auto it = std::find_if(std::begin(kBanks), std::end(kBanks), [&](const BankCase& k) { return k.numero == numero; });
    if (it == std::end(kBanks)) throw std::logic_error("bank " + std::to_string(numero) + " has no row in kBanks");
    return *it;
}

void SetUpBank(TQkBoleto& b, int numero) {
    b.Banco().SetTipoCobranca(TipoDoBanco(numero));
    BankOf(numero).configure(b.Cedente());
    b.FixarRelogio(DateTime::FromDateTime(2026, 12, 10, 9, 8, 7));
}

TQkTitulo& AddBankTitle(TQkBoleto& b, const BankCase& bank, int i) {
    TQkTitulo& t = b.AddNewTitulo();
    t.SetCarteira(bank.carteira);
    t.SetNossoNumero(std::to_string(100 + i));
    t.SetVencimento(DateTime::FromDate(2026, 12, 15).AddDays(i * 37));
    t.SetValorDocumento(Money::FromRaw(12345000 * (i + 1)));
    t.NumeroDocumento = "NF-" + std::to_string(i);
    t.Sacado.NomeSacado = "AÇOUGUE São José";
    t.Sacado.Pessoa = boleto::TQkPessoa::pJuridica;
    t.Sacado.CNPJCPF = "11222333000181";
    if (bank.prepare) bank.prepare(t);
    return t;
}

TQkLayoutRemessa LayoutDoArquivo(const std::string& arquivo) {
    return arquivo == "retorno240.ret" ? TQkLayoutRemessa::c240 : TQkLayoutRemessa::c400;
}

std::filesystem::path BankDir(int numero) {
    static const std::map<int, const char*> kPastas = {
        {1, "Brasil"}, {3, "Amazonia"}, {4, "Nordeste"}, {21, "Banestes"}, {25, "Alfa"}, {33, "Santander"},
        {41, "Banrisul"}, {47, "Banese"}, {70, "BRB"}, {77, "Inter"}, {84, "UniprimeNortePR"}, {85, "Cecred"},
        {91, "UnicredRS"}, {97, "Credisis"}, {99, "Uniprime"}, {104, "CaixaEconomica"}, {133, "Cresol"},
        {136, "UnicredES"}, {218, "BS2"}, {237, "Bradesco"}, {kCresolSCRS, "CresolSCRS"}, {246, "ABCBrasil"},
        {274, "BradescoMoneyPlus"}, {336, "C6"}, {341, "Itau"}, {389, "Mercantil"}, {399, "HSBC"}, {422, "Safra"},
        {633, "Rendimento"}, {637, "SofisaSantander"}, {643, "Pine"}, {707, "Daycoval"}, {745, "CitiBank"},
        {748, "Sicredi"}, {756, "Bancoob"}};
    return qk::test::SourceDir() / "tests/boleto/banks" / kPastas.at(numero);
}

std::string Cnab240Recusado(int numero) {
    return numero == 77 || numero == 218 || numero == 637 ? "Não permitido para o layout deste banco."
                                                          : "CNAB 240 não implementado para esse Banco!";
}

} // namespace qk::test::banks
