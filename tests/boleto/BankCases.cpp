/*
 * Gives the bank layout tests their shared ground: it finds a bank by number in one list built
 * from the cards, fills a boleto and its titles with fixed values, and holds the text a test makes
 * against a golden file in the bank's folder. The list is built on first use and lives until the
 * program ends, so the pointers and references handed out stay valid. The file helpers read
 * fixtures whole or by record, and can write a changed copy of a return.
 */
#include "BankCases.h"
#include "BoletoFixtures.h"
#include "boleto/Banco.h"
#include "boleto/TipoCobranca.h"
#include "platform/text/Strings.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <stdexcept>

namespace qk::test::banks {

// The key -237 is no real bank number, so it is caught before the lookup by number; 237 itself
// goes through that lookup.
TQkTipoCobranca TipoDoBanco(int numero) {
    return numero == kCresolSCRS ? TQkTipoCobranca::cobBancoCresolSCRS : boleto::TipoCobrancaFromBankNumber(numero);
}

// Banrisul, Unicred RS and Banese: the convênio their CNAB 240 headers carry.
void ConvenioCedente240(TQkCedente& c) {
    qk::test::FillCedente(c);
    c.Convenio = "1234567";
}

// Binary mode keeps each CR and LF as stored, which the golden comparison needs; a file that
// cannot be opened reads as an empty string.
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
    // The unnamed stream closes at the end of this statement, so the file is complete before its
    // path is returned.
    std::ofstream(saida, std::ios::binary) << Join(recs, "\r\n") << "\r\n";
    return saida;
}

std::span<const BankCase> Banks() {
    static const std::vector<BankCase> banks = [] {
        std::vector<BankCase> out;
        for (const BankCard& card : Cards()) {
            out.push_back(*card.caso);
            // The folder is set on the copy, since the card points to a const case.
            out.back().pasta = card.pasta;
        }
        return out;
    }();
    return banks;
}

// A bank without a card fails the test that asks it, naming the bank, instead of ending the program.
const BankCase& BankOf(int numero) {
    const auto banks = Banks();
    const auto it = std::ranges::find(banks, numero, &BankCase::numero);
    if (it == banks.end()) throw std::logic_error("bank " + std::to_string(numero) + " has no card in tests/boleto/banks");
    return *it;
}

std::vector<Leva> Sem(std::vector<Leva> v, std::initializer_list<Dado> fora) {
    std::erase_if(v, [&](const Leva& l) { return std::find(fora.begin(), fora.end(), l.campo) != fora.end(); });
    return v;
}

std::vector<Leva> Com(std::vector<Leva> v, std::initializer_list<Leva> mais) {
    v.insert(v.end(), mais);
    return v;
}

const BankCase* CardOf(const boleto::BancoRow& row) {
    // Without this test, a row with no maker would match a bank whose own row has none either.
    if (!row.make) return nullptr;
    for (const BankCase& bank : Banks())
        if (boleto::BancoRowOf(TipoDoBanco(bank.numero)).make == row.make) return &bank;
    return nullptr;
}

void SetUpBank(TQkBoleto& b, int numero) {
    b.Banco().SetTipoCobranca(TipoDoBanco(numero));
    BankOf(numero).configure(b.Cedente());
    // A fixed clock keeps the date and time of the run out of the texts compared with goldens.
    b.FixarRelogio(DateTime::FromDateTime(2026, 12, 10, 9, 8, 7));
}

TQkTitulo& AddBankTitle(TQkBoleto& b, const BankCase& bank, int i) {
    TQkTitulo& t = b.AddNewTitulo();
    t.SetCarteira(bank.carteira);
    t.SetNossoNumero(std::to_string(100 + i));
    // Title 2 falls due 74 days after the first, on 27/02/2027.
    t.SetVencimento(DateTime::FromDate(2026, 12, 15).AddDays(i * 37));
    t.SetValorDocumento(Money::FromRaw(12345000 * (i + 1)));
    t.NumeroDocumento = "NF-" + std::to_string(i);
    t.Sacado.NomeSacado = "AÇOUGUE São José";
    t.Sacado.Pessoa = boleto::TQkPessoa::pJuridica;
    t.Sacado.CNPJCPF = "11222333000181";
    // Runs last, so that a bank can replace the values set above.
    if (bank.prepare) bank.prepare(t);
    return t;
}

TQkLayoutRemessa LayoutDoArquivo(const std::string& arquivo) {
    // One exact name means CNAB 240; any other name reads as CNAB 400.
    return arquivo == "retorno240.ret" ? TQkLayoutRemessa::c240 : TQkLayoutRemessa::c400;
}

std::filesystem::path BankDir(int numero) {
    return qk::test::SourceDir() / "tests/boleto/banks" / BankOf(numero).pasta;
}

std::string Cnab240Recusado(int numero) {
    const char* propria = BankOf(numero).recusa240;
    return propria ? propria : "CNAB 240 não implementado para esse Banco!";
}

void ComparaComGolden(const BankCase& bank, const std::string& arquivo, const std::string& atual, bool escreve) {
    const auto caminho = qk::test::SourceDir() / "tests/boleto/banks" / bank.pasta / arquivo;
    // Any non-empty value turns on rewriting, even "0", and nothing is compared then.
    if (const char* novo = std::getenv("QK_ESCREVER_GOLDENS"); novo && *novo) {
        if (escreve) std::ofstream(caminho, std::ios::binary) << atual;
        return;
    }
    const auto esperadas = RecordsOf(Slurp(caminho));
    const auto lidas = RecordsOf(atual);
    // A missing golden is reported, and the loop below then compares against no records.
    if (!std::filesystem::exists(caminho)) ADD_FAILURE() << bank.pasta << ": no " << arquivo;
    size_t diferentes = 0;
    // Runs to the longer of the two, so missing or extra records show against "(fim)", and stops
    // after 20 differences.
    for (size_t i = 0; i < std::max(esperadas.size(), lidas.size()) && diferentes < 20; ++i) {
        const std::string e = i < esperadas.size() ? esperadas[i] : "(fim)";
        const std::string l = i < lidas.size() ? lidas[i] : "(fim)";
        if (e != l) {
            ADD_FAILURE() << bank.pasta << '/' << arquivo << ", linha " << i + 1 << "\n esperada: " << e
                          << "\n lida:     " << l;
            ++diferentes;
        }
    }
    // Equal records can still differ in bytes, by CR LF against LF or by blank lines at the end.
    if (Slurp(caminho) != atual && diferentes == 0) ADD_FAILURE() << bank.pasta << '/' << arquivo << ": line ends differ";
}

} // namespace qk::test::banks
