// The CNAB 240 records of the base layout: file and batch headers and
// trailers, and the segments P, Q and R of a title, each field over a slot.

#include "boleto/layout/Cnab400.h"
#include "boleto/layout/RemessaCampos.h"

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
// Gives the bare number, so bank 1 yields "1"; the width of three belongs to the slot.
std::string Bank3(const Remessa& r) { return std::to_string(r.banco.Numero); }

// The detail records of the batch; a bank's detail that does not count its
// records is taken as three per title. The trailer passes the entry count in `sequencia`.
int LotRecords(const Remessa& r) { return r.lote->registros != 0 ? r.lote->registros : (r.sequencia - 1) * 3; }

// Fills the 14 positions of the account in both headers. A bank that gives its own text has it
// zero-filled on the left and used whole; otherwise the account takes 12 positions and the two
// digits, of one character each, the last two. Account "12345" with digits "6" and "7" gives
// "00000001234567".
std::string AccountBlock(const Remessa& r) {
    const std::string cc = r.banco.ContaCorrente240();
    if (!cc.empty()) return PadLeft(cc, 14, '0');
    return PadLeft(C(r).Conta(), 12, '0') + r.banco.TextoDigitoConta() + r.banco.TextoDigitoAgenciaConta();
}

// The rows must follow one another without gap or overlap up to position 240, which the assertion
// beside the record checks: the last one starts at 172 and takes 69. Changing a size means moving
// every row after it. What differs between banks, such as the convênio, the digits, the layout
// version and the reserved tail, is asked of `r.banco`.
constexpr auto kFileHeader = std::to_array<RemessaField>({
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
    {.name = "conta", .pos = 59, .size = 14, .kind = Kind::Text, .text = AccountBlock},
    {.name = "nome da empresa", .pos = 73, .size = 30, .kind = Kind::Text,
     .text = [](const Remessa& r) { return C(r).Nome; }},
    {.name = "nome do banco", .pos = 103, .size = 30, .kind = Kind::Text,
     .text = [](const Remessa& r) { return r.banco.Nome; }},
    {.name = "brancos", .pos = 133, .size = 10, .kind = Kind::Blanks},
    {.name = "remessa", .pos = 143, .size = 1, .kind = Kind::Constant, .constant = "1"},
    {.name = "data de geracao", .pos = 144, .size = 8, .kind = Kind::Date8,
     .date = [](const Remessa& r) { return r.boleto.Agora().Date(); }},
    {.name = "hora de geracao", .pos = 152, .size = 6, .kind = Kind::Text,
     .text = [](const Remessa& r) { return FormatDateTime("hhnnss", r.boleto.Agora()); }},
    {.name = "sequencia do arquivo", .pos = 158, .size = 6, .kind = Kind::Number,
     .text = [](const Remessa& r) { return std::to_string(r.numeroRemessa); }},
    {.name = "versao do layout", .pos = 164, .size = 3, .kind = Kind::Number,
     .text = [](const Remessa& r) { return std::to_string(r.banco.LayoutVersaoArquivo); }},
    {.name = "densidade", .pos = 167, .size = 5, .kind = Kind::Number,
     .text = [](const Remessa& r) { return r.banco.DensidadeGravacao; }},
    {.name = "reservado", .pos = 172, .size = 69, .kind = Kind::Text,
     .text = [](const Remessa& r) { return r.banco.FinalHeaderArquivo240(); }},
});

// The inscription takes 15 positions here against 14 in the file header, so the convênio, agency,
// account and company name all start one position later than there. The batch number is the
// constant "0001", repeated in the batch trailer, since the file carries a single batch.
constexpr auto kLotHeader = std::to_array<RemessaField>({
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
    {.name = "conta", .pos = 60, .size = 14, .kind = Kind::Text, .text = AccountBlock},
    {.name = "nome da empresa", .pos = 74, .size = 30, .kind = Kind::Text,
     .text = [](const Remessa& r) { return C(r).Nome; }},
    {.name = "brancos", .pos = 104, .size = 80, .kind = Kind::Blanks},
    {.name = "numero da remessa", .pos = 184, .size = 8, .kind = Kind::Number,
     .text = [](const Remessa& r) { return std::to_string(r.numeroRemessa); }},
    {.name = "data de gravacao", .pos = 192, .size = 8, .kind = Kind::Date8,
     .date = [](const Remessa& r) { return r.boleto.Agora().Date(); }},
    {.name = "data do credito", .pos = 200, .size = 8, .kind = Kind::Constant, .constant = "00000000"},
    {.name = "brancos", .pos = 208, .size = 33, .kind = Kind::Blanks},
});

// The record count adds 2 to the details, for the batch header and this trailer: two titles with
// segments P, Q and R give 6 + 2 = 8. The titles and the total come from the `Lote240` the details
// filled, so `r.lote` must not be null. The zeros from 47 are three pairs of a 6-digit and a
// 17-digit slot, 69 in all.
constexpr auto kLotTrailer = std::to_array<RemessaField>({
    {.name = "banco", .pos = 1, .size = 3, .kind = Kind::Number, .text = Bank3},
    {.name = "lote", .pos = 4, .size = 4, .kind = Kind::Constant, .constant = "0001"},
    {.name = "registro", .pos = 8, .size = 1, .kind = Kind::Constant, .constant = "5"},
    {.name = "brancos", .pos = 9, .size = 9, .kind = Kind::Blanks},
    {.name = "registros do lote", .pos = 18, .size = 6, .kind = Kind::Number,
     .text = [](const Remessa& r) { return std::to_string(LotRecords(r) + 2); }},
    {.name = "titulos", .pos = 24, .size = 6, .kind = Kind::Number,
     .text = [](const Remessa& r) { return std::to_string(r.lote->titulos); }},
    {.name = "valor total", .pos = 30, .size = 17, .kind = Kind::Amount,
     .amount = [](const Remessa& r) { return r.lote->valorTotal; }},
    {.name = "zeros", .pos = 47, .size = 69, .kind = Kind::Constant,
     .constant = "000000" "00000000000000000" "000000" "00000000000000000" "000000" "00000000000000000"},
    {.name = "brancos", .pos = 116, .size = 125, .kind = Kind::Blanks},
});

// Counts the whole file: the details plus 4, for the two headers and the two trailers, so the 6
// details of two titles with P, Q and R give 10. The batch count is a constant one, in step with
// the single "0001" batch above.
constexpr auto kFileTrailer = std::to_array<RemessaField>({
    {.name = "banco", .pos = 1, .size = 3, .kind = Kind::Number, .text = Bank3},
    {.name = "lote", .pos = 4, .size = 4, .kind = Kind::Constant, .constant = "9999"},
    {.name = "registro", .pos = 8, .size = 1, .kind = Kind::Constant, .constant = "9"},
    {.name = "brancos", .pos = 9, .size = 9, .kind = Kind::Blanks},
    {.name = "lotes", .pos = 18, .size = 6, .kind = Kind::Constant, .constant = "000001"},
    {.name = "registros", .pos = 24, .size = 6, .kind = Kind::Number,
     .text = [](const Remessa& r) { return std::to_string(LotRecords(r) + 4); }},
    {.name = "contas", .pos = 30, .size = 6, .kind = Kind::Constant, .constant = "000000"},
    {.name = "brancos", .pos = 36, .size = 205, .kind = Kind::Blanks},
});

// The frame every segment begins with: bank, batch, "3", number in the batch, letter, command.

const TQkTitulo& T(const Remessa& r) { return *r.titulo; }
// Pairs the title with the date format for the bank functions that return a date already as text.
// The slots that use it are therefore of kind Number and not Date8.
DateFieldArgs Ddmmyyyy(const Remessa& r) { return {*r.titulo, "ddmmyyyy"}; }
// Either a protest date or a positive number of days is enough. With neither, segment P writes
// code "3" and a term of 0.
bool HasProtest(const TQkTitulo& t) { return !t.DataProtesto().IsEmpty() || t.DiasDeProtesto() > 0; }
// A discount without a value gets "0" whatever its type. With a value, type 0 is taken as type 1
// before the bank translates it, so a title that gives only the amount still gets a code.
std::string DiscountCode(Money valor, int tipo, const Remessa& r) {
    return valor > Money() ? r.banco.TipoDescontoToCodigo(tipo == 0 ? 1 : tipo) : "0";
}

// The frame takes positions 1 to 17, and the segment's own fields start at 18. Most codes are
// asked of the bank, while dates and amounts come from the title. The rows dereference `r.titulo`,
// so this record can only be written with a title set, unlike the headers and trailers. The
// interest and first discount dates come as text from the bank, which can thus write something
// other than the title's plain date.
constexpr auto kSegmentP = std::to_array<RemessaField>({
    QK_R_SEGMENT_FRAME("P"),
    {.name = "agencia", .pos = 18, .size = 5, .kind = Kind::Number,
     .text = [](const Remessa& r) { return OnlyDigits(C(r).Agencia()); }},
    {.name = "digito da agencia", .pos = 23, .size = 1, .kind = Kind::Text,
     .text = [](const Remessa& r) { return r.banco.TextoDigitoAgencia(); }},
    {.name = "conta", .pos = 24, .size = 12, .kind = Kind::Number,
     .text = [](const Remessa& r) { return OnlyDigits(C(r).Conta()); }},
    {.name = "digito da conta", .pos = 36, .size = 1, .kind = Kind::Text,
     .text = [](const Remessa& r) { return r.banco.TextoDigitoConta(); }},
    {.name = "digito da agencia e conta", .pos = 37, .size = 1, .kind = Kind::Text,
     .text = [](const Remessa& r) { return r.banco.TextoDigitoAgenciaConta(); }},
    {.name = "nosso numero", .pos = 38, .size = 20, .kind = Kind::Text,
     .text = [](const Remessa& r) {
         // The bank returns the number and its check digit apart; they are joined with no
         // separator, so "12345" and "6" go out as "123456" in the slot of 20.
         const NossoNumeroDigito nn = r.banco.NossoNumeroRemessa(T(r));
         return nn.numero + nn.digito;
     }},
    {.name = "carteira", .pos = 58, .size = 1, .kind = Kind::Text,
     .text = [](const Remessa& r) { return r.banco.CodigoCaracTitulo(T(r)); }},
    {.name = "cadastramento", .pos = 59, .size = 1, .kind = Kind::Constant, .constant = "1"},
    {.name = "tipo de documento", .pos = 60, .size = 1, .kind = Kind::Text,
     .text = [](const Remessa& r) { return r.banco.CodigoTipoDocumento(); }},
    {.name = "emissao", .pos = 61, .size = 1, .kind = Kind::Text,
     .text = [](const Remessa& r) { return r.banco.CodigoResponEmissao(); }},
    {.name = "distribuicao", .pos = 62, .size = 1, .kind = Kind::Text,
     .text = [](const Remessa& r) {
         // Only tbBancoDistribui gives "1"; every other value of the enumeration falls to "2".
         return std::string(C(r).IdentDistribuicao == TQkIdentDistribuicao::tbBancoDistribui ? "1" : "2");
     }},
    {.name = "numero do documento", .pos = 63, .size = 15, .kind = Kind::Text,
     .text = [](const Remessa& r) { return T(r).NumeroDocumento; }},
    {.name = "vencimento", .pos = 78, .size = 8, .kind = Kind::Date8,
     .date = [](const Remessa& r) { return T(r).Vencimento(); }},
    {.name = "valor do titulo", .pos = 86, .size = 15, .kind = Kind::Amount,
     .amount = [](const Remessa& r) { return T(r).ValorDocumento(); }},
    {.name = "agencia cobradora", .pos = 101, .size = 5, .kind = Kind::Constant, .constant = "00000"},
    {.name = "digito da agencia cobradora", .pos = 106, .size = 1, .kind = Kind::Blanks},
    {.name = "especie", .pos = 107, .size = 2, .kind = Kind::Text,
     .text = [](const Remessa& r) { return r.banco.CodigoEspecieDoc(T(r)); }},
    {.name = "aceite", .pos = 109, .size = 1, .kind = Kind::Text,
     .text = [](const Remessa& r) { return r.banco.CodigoAceiteAN(T(r)); }},
    {.name = "data do documento", .pos = 110, .size = 8, .kind = Kind::Date8,
     .date = [](const Remessa& r) { return T(r).DataDocumento; }},
    {.name = "codigo dos juros", .pos = 118, .size = 1, .kind = Kind::Text,
     .text = [](const Remessa& r) { return r.banco.TextoCodigoMora(T(r)); }},
    {.name = "data dos juros", .pos = 119, .size = 8, .kind = Kind::Number,
     .text = [](const Remessa& r) { return r.banco.TextoDataMoraJuros(Ddmmyyyy(r)); }},
    {.name = "juros", .pos = 127, .size = 15, .kind = Kind::Number,
     .text = [](const Remessa& r) { return r.banco.TextoValorMoraJuros(15, T(r)); }},
    {.name = "codigo do desconto", .pos = 142, .size = 1, .kind = Kind::Text,
     .text = [](const Remessa& r) { return r.banco.TextoCodigoDesconto(T(r)); }},
    {.name = "data do desconto", .pos = 143, .size = 8, .kind = Kind::Number,
     .text = [](const Remessa& r) { return r.banco.TextoDataDesconto(Ddmmyyyy(r)); }},
    {.name = "desconto", .pos = 151, .size = 15, .kind = Kind::Amount,
     .amount = [](const Remessa& r) { return T(r).ValorDesconto; }},
    {.name = "IOF", .pos = 166, .size = 15, .kind = Kind::Amount,
     .amount = [](const Remessa& r) { return T(r).ValorIOF; }},
    {.name = "abatimento", .pos = 181, .size = 15, .kind = Kind::Amount,
     .amount = [](const Remessa& r) { return T(r).ValorAbatimento; }},
    {.name = "seu numero", .pos = 196, .size = 25, .kind = Kind::Text,
     .text = [](const Remessa& r) { return T(r).SeuNumero; }},
    {.name = "codigo de protesto", .pos = 221, .size = 1, .kind = Kind::Text,
     .text = [](const Remessa& r) { return HasProtest(T(r)) ? r.banco.CodigoTipoDiasProtesto(T(r)) : "3"; }},
    {.name = "prazo de protesto", .pos = 222, .size = 2, .kind = Kind::Number,
     .text = [](const Remessa& r) { return std::to_string(HasProtest(T(r)) ? T(r).DiasDeProtesto() : 0); }},
    {.name = "codigo de baixa", .pos = 224, .size = 1, .kind = Kind::Text,
     .text = [](const Remessa& r) { return std::string(T(r).BaixaAposVencimento() ? "1" : "2"); }},
    {.name = "prazo de baixa", .pos = 225, .size = 3, .kind = Kind::Number,
     .text = [](const Remessa& r) {
         // The term is counted in days from the due date to DataBaixa: due on the 10th and written
         // off on the 25th gives 15. It rests on the same BaixaAposVencimento test as the code
         // before it, so code "2" goes with a term of 0.
         return std::to_string(T(r).BaixaAposVencimento() ? DaysBetween(T(r).Vencimento(), T(r).DataBaixa) : 0);
     }},
    {.name = "moeda", .pos = 228, .size = 2, .kind = Kind::Constant, .constant = "09"},
    {.name = "contrato", .pos = 230, .size = 10, .kind = Kind::Constant, .constant = "0000000000"},
    {.name = "uso livre", .pos = 240, .size = 1, .kind = Kind::Blanks},
});

// Carries the payer and, from 154, the guarantor. Documents and the CEP are reduced to their
// digits first, so a CEP of "12345-678" fills its slot of 8 exactly. The CEP is the one numeric
// slot here of kind NumberRight.
constexpr auto kSegmentQ = std::to_array<RemessaField>({
    QK_R_SEGMENT_FRAME("Q"),
    {.name = "tipo de inscricao do sacado", .pos = 18, .size = 1, .kind = Kind::Text,
     .text = [](const Remessa& r) { return CodigoPessoa(T(r).Sacado.Pessoa, "0"); }},
    {.name = "inscricao do sacado", .pos = 19, .size = 15, .kind = Kind::Number,
     .text = [](const Remessa& r) { return OnlyDigits(T(r).Sacado.CNPJCPF); }},
    {.name = "nome do sacado", .pos = 34, .size = 40, .kind = Kind::Text,
     .text = [](const Remessa& r) { return T(r).Sacado.NomeSacado; }},
    {.name = "endereco do sacado", .pos = 74, .size = 40, .kind = Kind::Text,
     .text = [](const Remessa& r) { return Trim(LogradouroNumero(T(r).Sacado)); }},
    {.name = "bairro do sacado", .pos = 114, .size = 15, .kind = Kind::Text,
     .text = [](const Remessa& r) { return T(r).Sacado.Bairro; }},
    {.name = "CEP do sacado", .pos = 129, .size = 8, .kind = Kind::NumberRight,
     .text = [](const Remessa& r) { return OnlyDigits(T(r).Sacado.CEP); }},
    {.name = "cidade do sacado", .pos = 137, .size = 15, .kind = Kind::Text,
     .text = [](const Remessa& r) { return T(r).Sacado.Cidade; }},
    {.name = "UF do sacado", .pos = 152, .size = 2, .kind = Kind::Text,
     .text = [](const Remessa& r) { return T(r).Sacado.UF; }},
    {.name = "tipo de inscricao do avalista", .pos = 154, .size = 1, .kind = Kind::Text,
     .text = [](const Remessa& r) { return r.banco.CodigoTipoAvalista(T(r)); }},
    {.name = "inscricao do avalista", .pos = 155, .size = 15, .kind = Kind::Number,
     .text = [](const Remessa& r) { return OnlyDigits(T(r).Sacado.SacadoAvalista.CNPJCPF); }},
    {.name = "nome do avalista", .pos = 170, .size = 40, .kind = Kind::Text,
     .text = [](const Remessa& r) { return T(r).Sacado.SacadoAvalista.NomeAvalista; }},
    {.name = "banco correspondente", .pos = 210, .size = 3, .kind = Kind::Number,
     .text = [](const Remessa& r) { return std::to_string(r.banco.NumeroCorrespondente); }},
    {.name = "nosso numero no correspondente", .pos = 213, .size = 20, .kind = Kind::Blanks},
    {.name = "brancos", .pos = 233, .size = 8, .kind = Kind::Blanks},
});

// Carries the second and third discounts and the fine. The third discount's code is asked with
// type 1, where the second uses the title's TipoDesconto2. The fine is a percentage that goes
// through Money to fit an amount slot: 2.5 percent is written as the amount 2.50. The debit block
// at 208 joins the parts 3, 5, 1, 12, 1 and 1, which add up to its 23 positions.
constexpr auto kSegmentR = std::to_array<RemessaField>({
    QK_R_SEGMENT_FRAME("R"),
    {.name = "codigo do desconto 2", .pos = 18, .size = 1, .kind = Kind::Text,
     .text = [](const Remessa& r) { return DiscountCode(T(r).ValorDesconto2, T(r).TipoDesconto2, r); }},
    {.name = "data do desconto 2", .pos = 19, .size = 8, .kind = Kind::Date8,
     .date = [](const Remessa& r) { return T(r).DataDesconto2; }},
    {.name = "desconto 2", .pos = 27, .size = 15, .kind = Kind::Amount,
     .amount = [](const Remessa& r) { return T(r).ValorDesconto2; }},
    {.name = "codigo do desconto 3", .pos = 42, .size = 1, .kind = Kind::Text,
     .text = [](const Remessa& r) { return DiscountCode(T(r).ValorDesconto3, 1, r); }},
    {.name = "data do desconto 3", .pos = 43, .size = 8, .kind = Kind::Date8,
     .date = [](const Remessa& r) { return T(r).DataDesconto3; }},
    {.name = "desconto 3", .pos = 51, .size = 15, .kind = Kind::Amount,
     .amount = [](const Remessa& r) { return T(r).ValorDesconto3; }},
    {.name = "codigo da multa", .pos = 66, .size = 1, .kind = Kind::Text,
     .text = [](const Remessa& r) { return r.banco.TextoCodigoMulta(T(r)); }},
    {.name = "data da multa", .pos = 67, .size = 8, .kind = Kind::Number,
     .text = [](const Remessa& r) { return r.banco.TextoDataMulta(Ddmmyyyy(r)); }},
    {.name = "multa", .pos = 75, .size = 15, .kind = Kind::Amount,
     .amount = [](const Remessa& r) { return Money::FromDouble(T(r).PercentualMulta); }},
    {.name = "brancos", .pos = 90, .size = 110, .kind = Kind::Blanks},
    {.name = "ocorrencias do sacado", .pos = 200, .size = 8, .kind = Kind::Constant, .constant = "00000000"},
    {.name = "debito em conta", .pos = 208, .size = 23, .kind = Kind::Constant,
     .constant = "000" "00000" " " "000000000000" " " " "},
    {.name = "aviso de debito", .pos = 231, .size = 1, .kind = Kind::Constant, .constant = "0"},
    {.name = "brancos", .pos = 232, .size = 9, .kind = Kind::Blanks},
});

// Segment R of the banks that carry only the fine and two message lines there.
constexpr auto kSegmentRMultaMensagens = std::to_array<RemessaField>({
    QK_R_SEGMENT_FRAME("R"),
    QK_R_ZEROS(18, 48),
    QK_R_TEXT("codigo da multa", 66, 1, CodigoDaMulta(T(r))),
    QK_R_DATE8("data da multa", 67, T(r).PercentualMulta > 0 ? T(r).DataMulta : DateTime()),
    QK_R_NUMBER("multa", 75, 15, T(r).PercentualMulta > 0 ? CentesimosMulta(T(r)) : ""),
    QK_R_BLANKS(90, 10),
    QK_R_TEXT("mensagem 1", 100, 40, LinhaDe(T(r).Mensagem, 0)),
    QK_R_TEXT("mensagem 2", 140, 40, LinhaDe(T(r).Mensagem, 1)),
    QK_R_BLANKS(180, 61),
});

// Each record pairs a table with the line length, and the assertions check the same tables against
// 240 at compile time. A row moved or resized without its neighbours stops the build instead of
// shifting the columns of a file.
const RemessaRecord kFileHeaderRecord{"header de arquivo", 240, kFileHeader, false};
static_assert(layout::Tiles(kFileHeader, 240));
const RemessaRecord kLotHeaderRecord{"header de lote", 240, kLotHeader, false};
static_assert(layout::Tiles(kLotHeader, 240));
const RemessaRecord kLotTrailerRecord{"trailer de lote", 240, kLotTrailer, false};
static_assert(layout::Tiles(kLotTrailer, 240));
const RemessaRecord kFileTrailerRecord{"trailer de arquivo", 240, kFileTrailer, false};
const RemessaRecord kSegmentPRecord{"segmento P", 240, kSegmentP, false};
static_assert(layout::Tiles(kSegmentP, 240));
const RemessaRecord kSegmentQRecord{"segmento Q", 240, kSegmentQ, false};
static_assert(layout::Tiles(kSegmentQ, 240));
const RemessaRecord kSegmentRRecord{"segmento R", 240, kSegmentR, false};
static_assert(layout::Tiles(kSegmentR, 240));
static_assert(layout::Tiles(kFileTrailer, 240));
// Same segment letter and length as the record above, but the discount positions 18 to 65 are
// zeros, and the first two lines of the title's message take 40 positions each from 100. Without a
// positive fine percentage its date and value are passed empty.
const RemessaRecord kSegmentRMultaMensagensRecord{"segmento R", 240, kSegmentRMultaMensagens, false};
static_assert(layout::Tiles(kSegmentRMultaMensagens, 240));

} // namespace

// Builds the file header and the batch header, which open the file. It may change the beneficiary
// on the way, so it is not a mere read of it.
std::string TQkBancoClass::GerarRegistroHeader240(int numeroRemessa) {
    TQkCedente& c = Cedente();
    // An account digit of more than one character also holds the digit of agency and account. With
    // "12" the last character, "2", is stored as that digit, and ContaDigito itself stays "12". A
    // digit the beneficiary already has is left alone, which also makes a second call harmless.
    if (c.ContaDigito.size() > 1 && Trim(c.DigitoVerificadorAgenciaConta).empty())
        c.DigitoVerificadorAgenciaConta = c.ContaDigito.substr(c.ContaDigito.size() - 1);
    // Comes after the digit is settled, because the account block of both headers is written in
    // this call.
    return Registros240(kFileHeaderRecord, kLotHeaderRecord, numeroRemessa);
}

// Closes the batch and then the file. `lote` must be the one that went through
// GerarRegistroDetalhe240 for every title, since its counts and total are written as they stand.
std::string TQkBancoClass::GerarRegistrosTrailler240(const LineList& linhas, const Lote240& lote) {
    // The remessa number is 0 because neither trailer has a slot for it. The number of entries in
    // `linhas` goes in the place of the sequence, where LotRecords reads it only if the batch
    // counted no records: 5 entries then give (5 - 1) * 3 = 12 details, written as 14 in the batch
    // trailer and 16 in the file trailer.
    return Registros240(kLotTrailerRecord, kFileTrailerRecord, 0, &lote, static_cast<int>(linhas.size()));
}

// Returns all segments of one title as a single string, and adds them to the running counts in
// `lote`. The caller passes the same `lote` for each title of the batch, so that numbering goes on
// from one title to the next and the trailer finds the sums.
std::string TQkBancoClass::GerarRegistroDetalhe240(const TQkTitulo& t, Lote240& lote) {
    std::string out;
    // Room for up to four segments, P, Q, R and S, each of 240 characters and a two-character line
    // break.
    out.reserve(4 * 242);
    auto segment = [&](const layout::RemessaRecord& rec) {
        // The record's number in the batch is one more than those already written: after a first
        // title with P, Q and R the count is 3, and the next title's P gets 4.
        const Remessa r{*this, Boleto(), &t, 0, lote.registros + 1, &lote};
        // The break goes between segments only, so the text ends without one and the caller adds
        // what separates it from the next title.
        if (!out.empty()) out += "\r\n";
        layout::AppendRemessa(rec, r, out);
        // Counted after the write, since the number in the frame is taken from the count before
        // it. This also keeps `registros` above 0 once a title is written, so LotRecords does not
        // fall back on its estimate.
        ++lote.registros;
    };
    // P is written for every title and comes first; the others follow in the fixed order Q, R, S,
    // each under its own condition.
    segment(SegmentoP240());
    if (TemSegmentoQ240(t)) segment(SegmentoQ240());
    if (TemSegmentoR240(t)) segment(SegmentoR240());
    // A null pointer means the title has no segment S, so one call gives both the condition and
    // the record.
    if (const layout::RemessaRecord* s = SegmentoS240(t)) segment(*s);
    // Titles and their value are added once per title, outside the lambda, whereas records are
    // counted per segment.
    ++lote.titulos;
    lote.valorTotal += t.ValorDocumento();
    return out;
}

namespace layout {
// These two give code outside this file access to records that live in its unnamed namespace. They
// return references to objects that last as long as the program, so a caller may keep them.
const RemessaRecord& BaseFileTrailer240() { return kFileTrailerRecord; }
const RemessaRecord& SegmentoRMultaMensagens240() { return kSegmentRMultaMensagensRecord; }
} // namespace layout

// These functions are what GerarRegistroDetalhe240 asks for its segments; the answers here are the
// tables of the base layout.
const layout::RemessaRecord& TQkBancoClass::SegmentoP240() const { return kSegmentPRecord; }
const layout::RemessaRecord& TQkBancoClass::SegmentoQ240() const { return kSegmentQRecord; }
const layout::RemessaRecord& TQkBancoClass::SegmentoR240() const { return kSegmentRRecord; }
// The base layout has no segment S, and null makes the detail skip it.
const layout::RemessaRecord* TQkBancoClass::SegmentoS240(const TQkTitulo&) const { return nullptr; }
bool TQkBancoClass::TemSegmentoQ240(const TQkTitulo&) const { return true; }
// R is written only when it has a fine or a further discount to carry. A title with neither takes
// two records, P and Q, and one with a 2 percent fine takes three, which is why the trailers use
// the counted records before any fixed number per title. The title's messages play no part in this
// test.
bool TQkBancoClass::TemSegmentoR240(const TQkTitulo& t) const {
    return t.PercentualMulta > 0 || t.ValorDesconto2 > Money() || t.ValorDesconto3 > Money();
}

} // namespace qk::boleto
