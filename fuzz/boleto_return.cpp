// A CNAB 400 or 240 return file as the user reads it (the file path), with
// the layout of every bank, for a beneficiary such as a shop registers (the
// banks' return fixtures' own), so that each bank reaches its detail reader.
// Besides never crashing, a read must hold what the program relies on: its
// texts are whole UTF-8 letters, the beneficiary it gives has numbers where
// every later file writes numbers, and the same file reads the same whichever
// layout the bank writes and however often it is read.
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "boleto/Boleto.h"
#include "boleto/TipoCobranca.h"
#include "fuzz/FuzzBoleto.h"
#include "fuzz/FuzzInput.h"
#include "platform/text/Encoding.h"
#include "platform/text/Strings.h"

namespace fs = std::filesystem;
using qk::boleto::TQkBoleto;
using qk::boleto::TQkCedente;
using qk::boleto::TQkLayoutRemessa;
using qk::boleto::TQkTipoCobranca;

namespace {

void Configure(TQkBoleto& boleto, int bank, TQkLayoutRemessa layout) {
    boleto.Banco().SetTipoCobranca(static_cast<TQkTipoCobranca>(bank));
    boleto.LayoutRemessa = layout;
    boleto.LeCedenteRetorno = true;
    TQkCedente& c = boleto.Cedente();
    qk::fuzz::ContaDaLoja(c);
    c.CodigoCedente = "123456789";
    c.Convenio = "1234";
}

// What a read gives: the beneficiary and every title's fields, or the refusal.
std::string Reading(TQkBoleto& boleto, const fs::path& file) {
    std::ostringstream o;
    try {
        boleto.LerRetorno(file);
    } catch (const std::exception& e) {
        qk::fuzz::Require(qk::IsValidUtf8(e.what()), "a refusal quotes whole letters");
        return std::string("refused: ") + e.what();
    }
    const TQkCedente& c = boleto.Cedente();
    o << boleto.NumeroArquivo << '|' << c.Nome << '|' << c.CNPJCPF() << '|' << c.Agencia() << '|' << c.AgenciaDigito
      << '|' << c.Conta() << '|' << c.ContaDigito << '|' << c.CodigoCedente << '|' << c.Convenio << '\n';
    for (const auto& t : boleto.ListadeBoletos()) {
        o << t->NumeroDocumento << '|' << t->SeuNumero << '|' << t->NossoNumero() << '|' << t->Carteira() << '|'
          << t->ValorDocumento().Raw() << '|' << t->ValorPago.Raw() << '|' << static_cast<int>(t->OcorrenciaOriginal.Tipo)
          << '|' << t->OcorrenciaOriginal.Descricao << '|' << t->Sacado.NomeSacado;
        for (const auto& m : t->CodigosMotivo) o << "|m" << m;
        for (const auto& m : t->DescricoesMotivo) o << "|d" << m;
        o << '\n';
    }
    return o.str();
}

bool Digits(const std::string& s) { return qk::IsDigits(qk::Trim(s)) || qk::Trim(s).empty(); }
bool PlainDigit(const std::string& s) {
    const std::string v = qk::Trim(s);
    return std::all_of(v.begin(), v.end(), [](char c) { return std::isalnum(static_cast<unsigned char>(c)) != 0; });
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const fs::path file = fs::temp_directory_path() / ("qk-fuzz-retorno-" + std::to_string(::getpid()) + ".ret");
    const std::string text = qk::fuzz::Text(data, size);
    std::ofstream(file, std::ios::binary | std::ios::trunc).write(text.data(), static_cast<std::streamsize>(text.size()));
    for (int bank = static_cast<int>(TQkTipoCobranca::cobBancoDoBrasil); bank <= static_cast<int>(TQkTipoCobranca::cobBS2);
         ++bank) {
        qk::fuzz::Refusing([&] {
            TQkBoleto boleto, outro;
            Configure(boleto, bank, TQkLayoutRemessa::c400);
            Configure(outro, bank, TQkLayoutRemessa::c240);
            const std::string lido = Reading(boleto, file);
            qk::fuzz::Require(qk::IsValidUtf8(lido), "a return's texts are whole UTF-8 letters");
            qk::fuzz::Require(Reading(outro, file) == lido, "a return reads by its own layout, whichever the bank writes");
            if (lido.rfind("refused: ", 0) == 0) return;
            const TQkCedente& c = boleto.Cedente();
            qk::fuzz::Require(Digits(c.Agencia()) && Digits(c.Conta()), "the beneficiary's agency and account are numbers");
            qk::fuzz::Require(PlainDigit(c.AgenciaDigito) && PlainDigit(c.ContaDigito),
                              "the beneficiary's digits are plain letters or numbers");
            if (text.find('\n') == 400 || text.find('\r') == 400)
                qk::fuzz::Require(Digits(c.Convenio), "a CNAB 400 return's convênio is a number");
            qk::fuzz::Require(Reading(boleto, file) == lido, "a return read again reads the same");
        });
    }
    fs::remove(file);
    return 0;
}
