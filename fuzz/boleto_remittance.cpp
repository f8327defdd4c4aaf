// A title's texts as a user types them (payer, guarantor, documents, message,
// document number, the beneficiary's name), one a line, written into the
// remittance of every bank and layout that writes one for a beneficiary such
// as a shop registers. Besides never crashing, a write must hold what the
// banks rely on: a refusal names its title in whole letters; a file has its
// records' widths, capitals only, no text the engine's rule did not write
// (a dash never becomes "..."), and no document whose letters were dropped.
#include <algorithm>
#include <cctype>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "boleto/BancoClass.h"
#include "boleto/Boleto.h"
#include "boleto/TipoCobranca.h"
#include "fuzz/FuzzBoleto.h"
#include "fuzz/FuzzInput.h"
#include "platform/text/Encoding.h"
#include "platform/text/Strings.h"

using qk::boleto::TQkBoleto;
using qk::boleto::TQkLayoutRemessa;
using qk::boleto::TQkTipoCobranca;
using qk::boleto::TQkTitulo;

namespace {

// BRB's CNAB 400 header is of 39 characters.
constexpr int kBrb = static_cast<int>(TQkTipoCobranca::cobBRB);
constexpr const char* kCarteiras[] = {"1", "2", "3", "01", "09", "101", "109", "112", "RG", "SR", "17", "11", "21", "5"};

void Configure(TQkBoleto& b, int bank, TQkLayoutRemessa layout) {
    b.Banco().SetTipoCobranca(static_cast<TQkTipoCobranca>(bank));
    b.LayoutRemessa = layout;
    b.FixarRelogio(qk::DateTime::FromDateTime(2026, 12, 10, 9, 8, 7));
    auto& c = b.Cedente();
    c.Nome = "LOJA EXEMPLO LTDA";
    qk::fuzz::ContaDaLoja(c);
    c.CodigoCedente = "1234567";
    c.Convenio = "1234567";
    c.Modalidade = "01";
    c.CodigoTransmissao = "123400001234567";
    c.SetCNPJCPF("11222333000181");
}

TQkTitulo& Titulo(TQkBoleto& b, const char* carteira) {
    TQkTitulo& t = b.AddNewTitulo();
    t.SetCarteira(carteira);
    t.SetNossoNumero("100");
    t.SetVencimento(qk::DateTime::FromDate(2026, 12, 15));
    t.DataDocumento = qk::DateTime::FromDate(2026, 12, 1);
    t.SetValorDocumento(qk::Money::FromRaw(12345000));
    t.NumeroDocumento = "NF-1";
    t.Sacado.NomeSacado = "PAGADOR";
    t.Sacado.Pessoa = qk::boleto::TQkPessoa::pJuridica;
    t.Sacado.CNPJCPF = "11222333000181";
    return t;
}

std::string Write(TQkBoleto& b) {
    std::ostringstream out;
    b.NomeArqRemessa = "remessa.rem";
    b.WriteRemittance(1, out);
    return out.str();
}

// Each bank and layout with the first carteira under which a plain title is written.
const std::vector<std::pair<std::pair<int, TQkLayoutRemessa>, const char*>>& Escritas() {
    static const auto escritas = [] {
        std::vector<std::pair<std::pair<int, TQkLayoutRemessa>, const char*>> v;
        for (int bank = static_cast<int>(TQkTipoCobranca::cobBancoDoBrasil);
             bank <= static_cast<int>(TQkTipoCobranca::cobBS2); ++bank)
            for (TQkLayoutRemessa layout : {TQkLayoutRemessa::c400, TQkLayoutRemessa::c240})
                for (const char* carteira : kCarteiras) {
                    try {
                        TQkBoleto b;
                        Configure(b, bank, layout);
                        Titulo(b, carteira);
                        Write(b);
                        v.push_back({{bank, layout}, carteira});
                        break;
                    } catch (const std::exception&) {
                    }
                }
        return v;
    }();
    return escritas;
}

bool HasLetters(const std::string& s) {
    return std::any_of(s.begin(), s.end(), [](char c) { return std::isalpha(static_cast<unsigned char>(c)); });
}
// A small letter of CP1252 or ASCII (ª, º, µ, ß, ÿ and ƒ have no capital).
bool SmallLetter(unsigned char c) {
    return (c >= 'a' && c <= 'z') || c == 0x9A || c == 0x9C || c == 0x9E || (c >= 0xE0 && c <= 0xFE && c != 0xF7);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text = qk::fuzz::Text(data, size);
    // what a user types is UTF-8, and a refusal's text ends at a NUL
    if (!qk::IsValidUtf8(text) || text.find('\0') != std::string::npos) return 0;
    std::vector<std::string> campos = qk::Split(text, '\n');
    for (auto& c : campos)
        if (!c.empty() && c.back() == '\r') c.pop_back();
    campos.resize(std::max<size_t>(campos.size(), 9));
    for (const auto& [escrita, carteira] : Escritas()) {
        const auto [bank, layout] = escrita;
        TQkBoleto b;
        Configure(b, bank, layout);
        TQkTitulo& t = Titulo(b, carteira);
        auto set = [&](size_t i, std::string& campo) {
            if (!campos[i].empty()) campo = campos[i];
        };
        set(0, t.Sacado.NomeSacado);
        set(1, t.Sacado.CNPJCPF);
        set(2, t.Sacado.SacadoAvalista.NomeAvalista);
        set(3, t.Sacado.SacadoAvalista.CNPJCPF);
        set(4, t.Sacado.Logradouro);
        set(5, t.Sacado.Cidade);
        if (!campos[6].empty()) t.Mensagem = {"MENSAGEM", campos[6]};
        t.NumeroDocumento = campos[7]; // none, too: the refusal names the nosso número
        set(8, b.Cedente().Nome);
        if (!t.Sacado.SacadoAvalista.NomeAvalista.empty()) t.Sacado.SacadoAvalista.Pessoa = qk::boleto::TQkPessoa::pJuridica;
        std::string file;
        try {
            file = Write(b);
        } catch (const std::exception& e) {
            const std::string why = e.what();
            qk::fuzz::Require(qk::IsValidUtf8(why), "a refusal quotes whole letters");
            // by its document number, or by its nosso número when it has none
            const std::string nome = qk::Trim(t.NumeroDocumento).empty() ? "Título de nosso número " + t.NossoNumero()
                                                                         : "Título " + t.NumeroDocumento;
            qk::fuzz::Require(why.rfind(nome + ": ", 0) == 0, "a refusal names its title");
            qk::fuzz::Require(!qk::fuzz::LibraryWords(why), "a refusal in the program's own words");
            continue;
        }
        const size_t largura = layout == TQkLayoutRemessa::c240 ? 240 : 400;
        for (const std::string& linha : qk::Split(file, '\n'))
            if (!linha.empty())
                qk::fuzz::Require(linha.size() == largura + 1 || (bank == kBrb && linha.size() == 40),
                                  "every record has its width");
        qk::fuzz::Require(std::none_of(file.begin(), file.end(), [](char c) { return SmallLetter(static_cast<unsigned char>(c)); }),
                          "a remittance's letters are capitals");
        qk::fuzz::Require(file.find("...") == std::string::npos || text.find("...") != std::string::npos,
                          "no text turns into \"...\"");
        qk::fuzz::Require(!HasLetters(t.Sacado.CNPJCPF) && !HasLetters(t.Sacado.SacadoAvalista.CNPJCPF),
                          "a document with letters is refused, not written without them");
    }
    return 0;
}
