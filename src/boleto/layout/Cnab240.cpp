// The CNAB 240 file and batch headers and trailers of the base layout.

#include "boleto/layout/Cnab400.h"

#include "boleto/Boleto.h"
#include "platform/text/Format.h"
#include "platform/text/Strings.h"

#include <array>

namespace qk::boleto {

namespace {

using layout::Kind;
using layout::Remessa;
using layout::RemessaField;
using layout::RemessaRecord;

const TQkCedente& C(const Remessa& r) { return r.boleto.Cedente(); }
std::string Bank3(const Remessa& r) { return std::to_string(r.banco.Numero); }

std::string AccountBlock(const Remessa& r) {
    const std::string cc = r.banco.ContaCorrente240();
    if (!cc.empty()) return PadLeft(cc, 14, '0');
    return PadLeft(C(r).Conta(), 12, '0') + r.banco.TextoDigitoConta() + r.banco.TextoDigitoAgenciaConta();
}

const auto kFileHeader = std::to_array<RemessaField>({
    {.name = "banco", .pos = 1, .size = 3, .kind = Kind::Number, .text = Bank3},
    {.name = "lote", .pos = 4, .size = 4, .kind = Kind::Constant, .constant = "0000"},
    {.name = "registro", .pos = 8, .size = 1, .kind = Kind::Constant, .constant = "0"},
    {.name = "brancos", .pos = 9, .size = 9, .kind = Kind::Blanks},
    {.name = "tipo de inscricao", .pos = 18, .size = 1, .kind = Kind::Text,
     .text = [](const Remessa& r) { return r.banco.CodigoTipoInscricao(); }},
    {.name = "inscricao", .pos = 19, .size = 14, .kind = Kind::Number,
     .text = [](const Remessa& r) { return OnlyDigits(C(r).CNPJCPF()); }},
    {.name = "convenio", .pos = 33, .size = 20, .kind = Kind::Text,
     .text = [](const Remessa& r) { return r.banco.TextoConvenio(20); }},
    {.name = "agencia", .pos = 53, .size = 5, .kind = Kind::Number,
     .text = [](const Remessa& r) { return OnlyDigits(C(r).Agencia()); }},
    {.name = "digito da agencia", .pos = 58, .size = 1, .kind = Kind::Text,
     .text = [](const Remessa& r) { return r.banco.TextoDigitoAgencia(); }},
    {.name = "conta", .pos = 59, .size = 14, .kind = Kind::Number, .text = AccountBlock},
    {.name = "nome da empresa", .pos = 73, .size = 30, .kind = Kind::Text,
     .text = [](const Remessa& r) { return C(r).Nome; }},
    {.name = "nome do banco", .pos = 103, .size = 30, .kind = Kind::Text,
     .text = [](const Remessa& r) { return r.banco.Nome; }},
    {.name = "brancos", .pos = 133, .size = 10, .kind = Kind::Blanks},
    {.name = "remessa", .pos = 143, .size = 1, .kind = Kind::Constant, .constant = "1"},
    {.name = "data de geracao", .pos = 144, .size = 8, .kind = Kind::Date8,
     .date = [](const Remessa&) { return DateTime::Today(); }},
    {.name = "hora de geracao", .pos = 152, .size = 6, .kind = Kind::Text,
     .text = [](const Remessa&) { return FormatDateTime("hhnnss", DateTime::Now()); }},
    {.name = "sequencia do arquivo", .pos = 158, .size = 6, .kind = Kind::Number,
     .text = [](const Remessa& r) { return std::to_string(r.numeroRemessa); }},
    {.name = "versao do layout", .pos = 164, .size = 3, .kind = Kind::Number,
     .text = [](const Remessa& r) { return std::to_string(r.banco.LayoutVersaoArquivo); }},
    {.name = "densidade", .pos = 167, .size = 5, .kind = Kind::Number,
     .text = [](const Remessa& r) { return r.banco.DensidadeGravacao; }},
    {.name = "reservado", .pos = 172, .size = 69, .kind = Kind::Text,
     .text = [](const Remessa& r) { return r.banco.FinalHeaderArquivo240(); }},
});

const auto kLotHeader = std::to_array<RemessaField>({
    {.name = "banco", .pos = 1, .size = 3, .kind = Kind::Number, .text = Bank3},
    {.name = "lote", .pos = 4, .size = 4, .kind = Kind::Constant, .constant = "0001"},
    {.name = "registro", .pos = 8, .size = 1, .kind = Kind::Constant, .constant = "1"},
    {.name = "operacao", .pos = 9, .size = 1, .kind = Kind::Constant, .constant = "R"},
    {.name = "servico", .pos = 10, .size = 2, .kind = Kind::Constant, .constant = "01"},
    {.name = "brancos", .pos = 12, .size = 2, .kind = Kind::Blanks},
    {.name = "versao do lote", .pos = 14, .size = 3, .kind = Kind::Number,
     .text = [](const Remessa& r) { return std::to_string(r.banco.LayoutVersaoLote); }},
    {.name = "branco", .pos = 17, .size = 1, .kind = Kind::Blanks},
    {.name = "tipo de inscricao", .pos = 18, .size = 1, .kind = Kind::Text,
     .text = [](const Remessa& r) { return r.banco.CodigoTipoInscricao(); }},
    {.name = "inscricao", .pos = 19, .size = 15, .kind = Kind::Number,
     .text = [](const Remessa& r) { return OnlyDigits(C(r).CNPJCPF()); }},
    {.name = "convenio", .pos = 34, .size = 20, .kind = Kind::Text,
     .text = [](const Remessa& r) { return r.banco.TextoConvenio(20); }},
    {.name = "agencia", .pos = 54, .size = 5, .kind = Kind::Number,
     .text = [](const Remessa& r) { return C(r).Agencia(); }},
    {.name = "digito da agencia", .pos = 59, .size = 1, .kind = Kind::Text,
     .text = [](const Remessa& r) { return r.banco.TextoDigitoAgencia(); }},
    {.name = "conta", .pos = 60, .size = 14, .kind = Kind::Number, .text = AccountBlock},
    {.name = "nome da empresa", .pos = 74, .size = 30, .kind = Kind::Text,
     .text = [](const Remessa& r) { return C(r).Nome; }},
    {.name = "brancos", .pos = 104, .size = 80, .kind = Kind::Blanks},
    {.name = "numero da remessa", .pos = 184, .size = 8, .kind = Kind::Number,
     .text = [](const Remessa& r) { return std::to_string(r.numeroRemessa); }},
    {.name = "data de gravacao", .pos = 192, .size = 8, .kind = Kind::Date8,
     .date = [](const Remessa&) { return DateTime::Today(); }},
    {.name = "data do credito", .pos = 200, .size = 8, .kind = Kind::Constant, .constant = "00000000"},
    {.name = "brancos", .pos = 208, .size = 33, .kind = Kind::Blanks},
});

const auto kLotTrailer = std::to_array<RemessaField>({
    {.name = "banco", .pos = 1, .size = 3, .kind = Kind::Number, .text = Bank3},
    {.name = "lote", .pos = 4, .size = 4, .kind = Kind::Constant, .constant = "0001"},
    {.name = "registro", .pos = 8, .size = 1, .kind = Kind::Constant, .constant = "5"},
    {.name = "brancos", .pos = 9, .size = 9, .kind = Kind::Blanks},
    {.name = "registros do lote", .pos = 18, .size = 6, .kind = Kind::Number,
     .text = [](const Remessa& r) { return std::to_string(r.banco.QtdRegistrosLote240 + 2); }},
    {.name = "titulos", .pos = 24, .size = 6, .kind = Kind::Number,
     .text = [](const Remessa& r) { return std::to_string(r.banco.QtdTitulosLote240); }},
    {.name = "valor total", .pos = 30, .size = 17, .kind = Kind::Amount,
     .amount = [](const Remessa& r) { return r.banco.ValorTotalLote240; }},
    {.name = "zeros", .pos = 47, .size = 69, .kind = Kind::Constant,
     .constant = "000000" "00000000000000000" "000000" "00000000000000000" "000000" "00000000000000000"},
    {.name = "brancos", .pos = 116, .size = 125, .kind = Kind::Blanks},
});

const auto kFileTrailer = std::to_array<RemessaField>({
    {.name = "banco", .pos = 1, .size = 3, .kind = Kind::Number, .text = Bank3},
    {.name = "lote", .pos = 4, .size = 4, .kind = Kind::Constant, .constant = "9999"},
    {.name = "registro", .pos = 8, .size = 1, .kind = Kind::Constant, .constant = "9"},
    {.name = "brancos", .pos = 9, .size = 9, .kind = Kind::Blanks},
    {.name = "lotes", .pos = 18, .size = 6, .kind = Kind::Constant, .constant = "000001"},
    {.name = "registros", .pos = 24, .size = 6, .kind = Kind::Number,
     .text = [](const Remessa& r) { return std::to_string(r.banco.QtdRegistrosLote240 + 4); }},
    {.name = "contas", .pos = 30, .size = 6, .kind = Kind::Constant, .constant = "000000"},
    {.name = "brancos", .pos = 36, .size = 205, .kind = Kind::Blanks},
});

const RemessaRecord kFileHeaderRecord{"header de arquivo", 240, kFileHeader, false};
const RemessaRecord kLotHeaderRecord{"header de lote", 240, kLotHeader, false};
const RemessaRecord kLotTrailerRecord{"trailer de lote", 240, kLotTrailer, false};
const RemessaRecord kFileTrailerRecord{"trailer de arquivo", 240, kFileTrailer, false};

} // namespace

std::string TQkBancoClass::GerarRegistroHeader240(int numeroRemessa) {
    TQkCedente& c = Cedente();
    if (c.ContaDigito.size() > 1 && Trim(c.DigitoVerificadorAgenciaConta).empty())
        c.DigitoVerificadorAgenciaConta = c.ContaDigito.substr(c.ContaDigito.size() - 1);
    const Remessa r{*this, Boleto(), nullptr, numeroRemessa, 0};
    return layout::WriteRemessa(kFileHeaderRecord, r) + "\r\n" + layout::WriteRemessa(kLotHeaderRecord, r);
}

std::string TQkBancoClass::GerarRegistrosTrailler240(const LineList& linhas) {
    struct Reset {
        TQkBancoClass& b;
        ~Reset() {
            b.QtdRegistrosLote240 = b.QtdTitulosLote240 = 0;
            b.ValorTotalLote240 = Money();
        }
    } reset{*this};
    if (QtdRegistrosLote240 == 0) QtdRegistrosLote240 = (static_cast<int>(linhas.size()) - 1) * 3;
    const Remessa r{*this, Boleto(), nullptr, 0, 0};
    return layout::WriteRemessa(kLotTrailerRecord, r) + "\r\n" + layout::WriteRemessa(kFileTrailerRecord, r);
}

} // namespace qk::boleto
