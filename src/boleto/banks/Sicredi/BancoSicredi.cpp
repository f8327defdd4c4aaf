/*
 * Supplies what bank 748 needs beyond the shared base class: the 400 and 240 position remittance
 * records, the nosso número with its check digit, the bar code's free field and the remittance
 * file name. Records are constexpr tables whose rows tie a position and width to an expression
 * evaluated against the current Remessa. In the 400 tables, many rows branch on collection type A
 * or C, read from the beneficiary's Modalidade. The 240 tables hold the bank's rows laid over the
 * base ones. One chain of methods builds the nosso número for the records, the printed text and
 * the free field, so the title's document date, generation code and number must be settled first.
 * Return files go through the base reader with this bank's own tables.
 */
#include "boleto/banks/Sicredi/BancoSicredi.h"

#include "boleto/Banco.h"
#include "boleto/banks/Fabrica.h"
#include "boleto/Boleto.h"
#include "boleto/RemessaNome.h"
#include "boleto/banks/Sicredi/BancoSicrediCodigos.h"
#include "boleto/cnab/Cnab240.h"
#include "boleto/cnab/Cnab400.h"
#include "boleto/cnab/RemessaCampos.h"
#include "boleto/layout/RemessaNomes.h"
#include "boleto/layout/Retorno.h"
#include "boleto/TipoCobranca.h"
#include "platform/text/Format.h"
#include "platform/text/Strings.h"
#include "platform/text/Validators.h"

#include <array>
#include <filesystem>
#include <stdexcept>

namespace qk::boleto {

namespace {

using namespace layout::nomes_remessa;

// The cast is unchecked: r.banco must really be a TQkBancoSicredi, so these tables cannot be lent
// to another bank's class.
TQkBancoSicredi& SicrediBank(const Remessa& r) { return static_cast<TQkBancoSicredi&>(r.banco); }
// Asked again by each row that depends on it and not cached, so a change to Modalidade halfway
// through a file would mix the two record forms.
bool A(const Remessa& r) { return SicrediBank(r).CobrancaTipoA(); }
// Both arguments are evaluated before the call, so cond does not shield s: an expression that
// throws for type C would still throw here.
std::string Only(bool cond, std::string_view s) { return cond ? std::string(s) : std::string(); }

// An empty date gives empty text and never reaches the formatter, so the field carries no made-up
// day.
std::string SicrediYyyymmdd(DateTime d) { return d.IsEmpty() ? std::string() : FormatDateTime("yyyymmdd", d); }
// The title's own number, or its document number.
std::string SeuNumero(const TQkTitulo& t) { return t.SeuNumero.empty() ? t.NumeroDocumento : t.SeuNumero; }
// Normally nine digits: two of the year, the generation code, five of the number and the check
// digit. It is empty when the bank is to assign the number, and it throws when a number must be
// built but the title has no document date.
std::string Nn(const Remessa& r) { return SicrediBank(r).DigitosNossoNumero(T(r)); }

// Days from the due date to a date at least three days after it; 0 otherwise.
int64_t DaysAfterDue(const TQkTitulo& t, DateTime d) {
    // Zero doubles as "no instruction": the 400 rows test the result as a condition to choose "06"
    // or "00", and SicrediProtesto tests it for greater than zero.
    if (d.IsEmpty() || t.Vencimento().IsEmpty()) return 0;
    const int64_t n = DaysBetween(t.Vencimento(), d);
    // A gap of 2 days returns 0 and a gap of 3 returns 3, so a shorter term counts as no
    // instruction at all.
    return n >= 3 ? n : 0;
}

// The two positions of an instruction's days: blanks in collection type C;
// days that do not fit are refused, never cut.
std::string SicrediDias(const Remessa& r, std::string_view campo, DateTime d) {
    // Returning before the count means a term too long for the field raises no error in type C,
    // where it is not sent.
    if (!A(r)) return {};
    const std::string n = PadLeft(std::to_string(DaysAfterDue(T(r), d)), 2, '0');
    // Padding only lengthens the text: 5 days become "05", no date gives "00", and 100 days stay
    // "100" and end in the exception, since a cut would send the bank a different term.
    if (n.size() > 2) throw layout::FieldTooLong("detalhe", campo, 2, n);
    return n;
}

// The 400 detail has one position for the kind, hence letters. NR and OS are found only in this
// table, NPR and BP only in the 240 one, so a title's kind may be known to one layout and not the
// other.
constexpr EspecieRow kSicrediEspecies400[] = {{"DMI", "A"}, {"DR", "B"}, {"NP", "C"}, {"NR", "D"},  {"NS", "E"},
                                              {"RC", "G"},  {"LC", "H"}, {"ND", "I"}, {"DSI", "J"}, {"OS", "K"}};
// Two-character codes unrelated to the letters above: NP is "C" in the 400 file and "12" here. A
// new kind needs its code looked up for each layout separately.
constexpr EspecieRow kSicrediEspecies240[] = {{"DMI", "03"}, {"DSI", "05"}, {"DR", "06"}, {"LC", "07"}, {"NP", "12"},
                                              {"NPR", "13"}, {"NS", "16"},  {"RC", "17"}, {"ND", "19"}, {"BP", "32"}};

// The late-interest code of the 400 detail: "A" unless the title asks for "B".
std::string Mora400(const TQkTitulo& t) {
    // The constructor also accepts the codes "0", "1" and "2"; in this layout they fall back to
    // "A", as does an empty code. Thus "1" gives "A", while " B " is trimmed and gives "B".
    const std::string m = Trim(t.CodigoMora());
    return m == "A" || m == "B" ? m : "A";
}

// Type A puts city and state in the address because its tail is taken up by the guarantor. Type C
// leaves them out here, since Cauda400 writes them in their own positions; the two functions have
// to change together.
std::string SicrediEndereco400(const Remessa& r) {
    const TQkSacado& s = T(r).Sacado;
    return A(r) ? Join({s.Logradouro, s.Numero, s.Bairro, s.Cidade, s.UF}, ",") : Join({s.Logradouro, s.Numero, s.Bairro}, ",");
}

// Positions 335-394: the guarantor (type A) or the payer's city (type C).
std::string Cauda400(const Remessa& r) {
    // Each branch must fill the 60 positions of its row: 5 + 14 + 41 for the guarantor, 25 + 2 + 5
    // + 28 for the city. A width altered in one part has to be made up in another, or what follows
    // it shifts.
    const TQkSacado& s = T(r).Sacado;
    if (A(r))
        return "00000" + PadRight(OnlyDigits(s.SacadoAvalista.CNPJCPF), 14, ' ').substr(0, 14) +
               PadRight(s.SacadoAvalista.NomeAvalista, 41, ' ');
    // City and state are cut by characters and not by bytes, so an accented letter at the edge is
    // kept whole.
    return Utf8Copy(PadRight(s.Cidade, 25, ' '), 1, 25) + Utf8Copy(PadRight(s.UF, 2, ' '), 1, 2) + "00000" +
           std::string(28, ' ');
}

// Rows give name, first position and width, and each starts where the previous one ended: 391 + 4
// = 395 for the sequence. That last row can be a constant because the header is the first line of
// the file.
constexpr auto kSicrediHeader = std::to_array<RemessaField>({
    QK_R_CONST("identificacao", 1, 11, "01REMESSA01"),
    QK_R_CONST("servico", 12, 15, "COBRANCA"),
    QK_R_DO_CEDENTE(CodigoCedente, Number, "codigo do beneficiario", 27, 5, C(r).CodigoCedente),
    QK_R_NUMBER("CNPJ/CPF do beneficiario", 32, 14, OnlyDigits(C(r).CNPJCPF())),
    QK_R_BLANKS(46, 31),
    QK_R_CONST("numero do banco", 77, 3, "748"),
    QK_R_CONST("nome do banco", 80, 15, "SICREDI"),
    QK_R_TEXT("data de gravacao", 95, 8, SicrediYyyymmdd(r.boleto.Agora())),
    QK_R_BLANKS(103, 8),
    QK_R_NUMBER("numero da remessa", 111, 7, std::to_string(r.numeroRemessa)),
    QK_R_BLANKS(118, 273),
    QK_R_CONST("versao", 391, 4, "2.00"),
    QK_R_CONST("sequencial", 395, 6, "000001"),
});

// One table serves both collection types. Fields that belong to type A, such as the portfolio,
// acceptance and the protest and negativação instructions, turn to blanks for type C, and the
// rebate goes out as zero there. The instalment pair is filled only when TipoImpressao is 0, the
// same test that writes "B" in position 4. Position 71 names the altered field only when the
// occurrence's code is "31". The rows run without gaps up to 394, just before the sequence number.
constexpr auto kSicrediDetail = std::to_array<RemessaField>({
    QK_R_CONST("identificacao", 1, 1, "1"),
    QK_R_TEXT("tipo de cobranca", 2, 1, A(r) ? "A" : "C"),
    QK_R_TEXT("carteira", 3, 1, Only(A(r), "A")),
    QK_R_TEXT("tipo de impressao", 4, 1, T(r).TipoImpressao == 0 ? "B" : "A"),
    QK_R_BLANKS(5, 12),
    QK_R_CONST("moeda", 17, 1, "A"),
    QK_R_TEXT("tipo de desconto", 18, 1, TQkBancoSicredi::CodigoDesconto400(T(r).TipoDesconto)),
    QK_R_TEXT("tipo de juros", 19, 1, Mora400(T(r))),
    QK_R_BLANKS(20, 28),
    QK_R_NUMBER("nosso numero", 48, 9, Nn(r)),
    QK_R_TEXT("uso do banco", 57, 6, Only(!A(r), " B")),
    QK_R_TEXT("data da instrucao", 63, 8, A(r) ? SicrediYyyymmdd(r.boleto.Agora()) : std::string()),
    QK_R_TEXT("campo alterado", 71, 1,
            A(r) && r.banco.TipoOcorrenciaToCodRemessa(T(r).OcorrenciaOriginal.Tipo) == "31"
                ? r.banco.TextoExtra2(T(r).OcorrenciaOriginal.CodigoOutrosDados)
                : std::string()),
    QK_R_TEXT("postagem", 72, 1, T(r).EmissaoPeloBanco ? "S" : "N"),
    QK_R_BLANKS(73, 1),
    QK_R_TEXT("emissao", 74, 1,
            Only(A(r), C(r).ResponEmissao != TQkResponEmissao::tbCliEmite || T(r).EmissaoPeloBanco ? "A" : "B")),
    QK_R_TEXT("parcela", 75, 2,
            T(r).TipoImpressao == 0 && T(r).Parcela > 0 ? PadLeft(std::to_string(T(r).Parcela), 2, '0') : ""),
    QK_R_TEXT("total de parcelas", 77, 2,
            T(r).TipoImpressao == 0 && T(r).TotalParcelas > 0 ? PadLeft(std::to_string(T(r).TotalParcelas), 2, '0')
                                                               : ""),
    QK_R_BLANKS(79, 4),
    QK_R_AMOUNT("desconto por dia", 83, 10, T(r).DescontoPorDia),
    QK_R_AMOUNT("percentual de multa", 93, 4, Money::FromDouble(T(r).PercentualMulta)),
    QK_R_BLANKS(97, 12),
    QK_R_NUMBER("ocorrencia", 109, 2, r.banco.TipoOcorrenciaToCodRemessa(T(r).OcorrenciaOriginal.Tipo)),
    QK_R_TEXT("seu numero", 111, 10, SeuNumero(T(r))),
    QK_R_DATE6("vencimento", 121, T(r).Vencimento()),
    QK_R_AMOUNT("valor do titulo", 127, 13, T(r).ValorDocumento()),
    QK_R_BLANKS(140, 9),
    QK_R_TEXT("especie", 149, 1, r.banco.CodigoEspecieDoc(T(r))),
    QK_R_TEXT("aceite", 150, 1, Only(A(r), T(r).Aceite == 0 ? "S" : "N")),
    QK_R_DATE6("data do documento", 151, T(r).DataDocumento),
    QK_R_TEXT("instrucao de protesto", 157, 2, Only(A(r), DaysAfterDue(T(r), T(r).DataProtesto()) ? "06" : "00")),
    QK_R_TEXT("dias de protesto", 159, 2, SicrediDias(r, "dias de protesto", T(r).DataProtesto())),
    QK_R_AMOUNT("juros por dia", 161, 13, T(r).ValorMoraJuros),
    QK_R_DATE6("data limite do desconto", 174, DataDesde2000(T(r).DataDesconto)),
    QK_R_AMOUNT("valor do desconto", 180, 13, T(r).ValorDesconto),
    QK_R_TEXT("instrucao de negativacao", 193, 2,
            Only(A(r), DaysAfterDue(T(r), T(r).DataNegativacao) ? "06" : "00")),
    QK_R_TEXT("dias de negativacao", 195, 2, SicrediDias(r, "dias de negativacao", T(r).DataNegativacao)),
    QK_R_CONST("zeros", 197, 9, "000000000"),
    QK_R_AMOUNT("valor do abatimento", 206, 13, A(r) ? T(r).ValorAbatimento : Money()),
    QK_R_TEXT("tipo de pessoa do pagador", 219, 1, ReadsAsCnpj(T(r).Sacado.CNPJCPF) ? "2" : "1"),
    QK_R_TEXT("zero", 220, 1, Only(A(r), "0")),
    QK_R_NUMBER("CNPJ/CPF do pagador", 221, 14, OnlyDigits(T(r).Sacado.CNPJCPF)),
    QK_R_TEXT("nome do pagador", 235, 40, T(r).Sacado.NomeSacado),
    QK_R_TEXT("endereco do pagador", 275, 40, SicrediEndereco400(r)),
    QK_R_CONST("codigo do pagador", 315, 5, "00000"),
    QK_R_CONST("zeros", 320, 6, "000000"),
    QK_R_BLANKS(326, 1),
    QK_R_TEXT("CEP do pagador", 327, 8, OnlyDigits(T(r).Sacado.CEP)),
    QK_R_TEXT("avalista ou cidade", 335, 60, Cauda400(r)),
    QK_R_SEQ,
});

// The message record "2": four lines of the title's message.
constexpr auto kSicrediMensagem = std::to_array<RemessaField>({
    QK_R_CONST("identificacao", 1, 1, "2"),
    QK_R_BLANKS(2, 11),
    QK_R_NUMBER("nosso numero", 13, 9, Nn(r)),
    QK_R_MENSAGENS4(22, 80),
    QK_R_TEXT("seu numero", 342, 10, SeuNumero(T(r))),
    QK_R_BLANKS(352, 43),
    QK_R_SEQ,
});

// The informative records "5E": the first carries lines 1-4 (linha 0), the second lines 5-8 (1).
#define QK_INFO(N, POS)                                                                                      \
    RemessaField{.name = "numero da linha", .pos = POS, .size = 2, .kind = Kind::Number,                     \
                 .text = [](const Remessa& r) { return std::to_string(r.linha * 4 + N); }},          \
        RemessaField{.name = "informativo", .pos = POS + 2, .size = 80, .kind = Kind::Text,                  \
                     .text = [](const Remessa& r) { return LinhaDe(T(r).Informativo, r.linha * 4 + N - 1); }}
// Both "5E" records share this table, and r.linha tells them apart. In the second one, linha 1,
// the first slot computes 1 * 4 + 1 = 5 as its line number and reads index 4 of Informativo. Each
// slot takes 2 + 80 = 82 positions, which is why they start at 20, 102, 184 and 266. Type C
// identifies the title by its nosso número, whose nine digits get a leading zero to fill the ten
// positions.
constexpr auto kInformativo = std::to_array<RemessaField>({
    QK_R_CONST("identificacao", 1, 2, "5E"),
    QK_R_DO_CEDENTE(CodigoCedente, Number, "codigo do beneficiario", 3, 5, C(r).CodigoCedente),
    QK_R_TEXT("seu numero ou nosso numero", 8, 10, A(r) ? SeuNumero(T(r)) : PadLeft(Nn(r), 10, '0')),
    QK_R_BLANKS(18, 1),
    QK_R_TEXT("tipo de cobranca", 19, 1, r.linha == 0 && !A(r) ? "C" : "A"),
    QK_INFO(1, 20),
    QK_INFO(2, 102),
    QK_INFO(3, 184),
    QK_INFO(4, 266),
    QK_R_BLANKS(348, 47),
    QK_R_SEQ,
});
#undef QK_INFO

// The nosso número is a text field here, so it is padded on the left by hand: nine digits end up
// behind six blanks, against the right edge. This record goes out only for a guarantor that passes
// AvalistaCompleto.
constexpr auto kAvalista = std::to_array<RemessaField>({
    QK_R_CONST("identificacao", 1, 1, "6"),
    QK_R_TEXT("nosso numero", 2, 15, PadLeft(Nn(r), 15, ' ')),
    QK_R_TEXT("seu numero", 17, 10, SeuNumero(T(r))),
    QK_R_CONST("codigo do avalista", 27, 5, "00000"),
    QK_R_NUMBER("CNPJ/CPF do avalista", 32, 14, OnlyDigits(T(r).Sacado.SacadoAvalista.CNPJCPF)),
    QK_R_TEXT("nome do avalista", 46, 41, T(r).Sacado.SacadoAvalista.NomeAvalista),
    QK_R_TEXT("endereco do avalista", 87, 45,
            Join({T(r).Sacado.SacadoAvalista.Logradouro, T(r).Sacado.SacadoAvalista.Numero,
                        T(r).Sacado.SacadoAvalista.Bairro, T(r).Sacado.SacadoAvalista.Complemento},
                       ",")),
    QK_R_TEXT("cidade do avalista", 132, 20, T(r).Sacado.SacadoAvalista.Cidade),
    QK_R_TEXT("CEP do avalista", 152, 8, T(r).Sacado.SacadoAvalista.CEP),
    QK_R_TEXT("UF do avalista", 160, 2, T(r).Sacado.SacadoAvalista.UF),
    QK_R_BLANKS(162, 233),
    QK_R_SEQ,
});

// Written on the strength of the second discount alone, so the guarantor's document at position 41
// may well have no digits. The zero runs at 74 and 80 have the same widths, 6 and 13, as the date
// and amount just before them.
constexpr auto kDesconto2 = std::to_array<RemessaField>({
    QK_R_CONST("identificacao", 1, 1, "7"),
    QK_R_TEXT("nosso numero", 2, 15, PadLeft(Nn(r), 15, ' ')),
    QK_R_TEXT("seu numero", 17, 10, SeuNumero(T(r))),
    QK_R_NUMBER("CNPJ/CPF do pagador", 27, 14, OnlyDigits(T(r).Sacado.CNPJCPF)),
    QK_R_NUMBER("CNPJ/CPF do avalista", 41, 14, OnlyDigits(T(r).Sacado.SacadoAvalista.CNPJCPF)),
    QK_R_DATE6("data do segundo desconto", 55, DataDesde2000(T(r).DataDesconto2)),
    QK_R_AMOUNT("valor do segundo desconto", 61, 13, T(r).ValorDesconto2),
    QK_R_CONST("zeros", 74, 6, "000000"),
    QK_R_CONST("zeros", 80, 13, "0000000000000"),
    QK_R_BLANKS(93, 302),
    QK_R_SEQ,
});

// The beneficiary code must be the same as in the header; both rows read it from the same field of
// the cedente.
constexpr auto kSicrediTrailer = std::to_array<RemessaField>({
    QK_R_CONST("identificacao", 1, 5, "91748"),
    QK_R_DO_CEDENTE(CodigoCedente, Number, "codigo do beneficiario", 6, 5, C(r).CodigoCedente),
    QK_R_BLANKS(11, 384),
    QK_R_SEQ,
});


// ---- CNAB 240 ----

std::string EmissaoDistribuicao(const Remessa& r) {
    // A form of issue without a code stops the remittance with the title's name in the message, so
    // no segment P leaves with an invented value.
    if (auto codigo = CodigoEmissaoDistribuicao(C(r).ResponEmissao)) return *codigo;
    throw std::runtime_error(NomeDoTitulo(T(r)) +
                             ": o Sicredi não tem código de emissão para boleto pré-emitido pelo banco");
}

// Code and term come out of a single decision. Segment P asks for them in two places,
// CodigoProtesto240 for the code and the row at position 222 for the days, and they must agree.
struct Protesto240 {
    std::string codigo;
    int64_t dias = 0;
};
// Protest wins over negativação when a title has both. Due on the 10th with protest on the 15th
// gives code "1" and 5 days; negativação on that date, without protest, gives "8" and 5. A
// negativação date only 2 days after the due date is dropped by DaysAfterDue and leaves the
// default "3" with 0 days.
Protesto240 SicrediProtesto(const TQkBancoClass& banco, const TQkTitulo& t) {
    Protesto240 p{"3", 0};
    if (t.ProtestoAposVencimento())
        p = {"1", DaysBetween(t.Vencimento(), t.DataProtesto())};
    else if (const int64_t n = DaysAfterDue(t, t.DataNegativacao); n > 0)
        p = {"8", n};
    // This check comes last because it overrides whatever code was chosen above, yet it leaves the
    // days untouched.
    const std::string mov = banco.TipoOcorrenciaToCodRemessa(t.OcorrenciaOriginal.Tipo);
    if (mov == "75" || mov == "76") p.codigo = "9";
    return p;
}

// The padding is what makes the split in segment Q possible: "1310100" becomes "01310100" and is
// written as "01310" and "100". An empty CEP gives eight zeros; without them substr(5) would throw
// on a text shorter than five.
std::string Cep8(const TQkTitulo& t) { return PadLeft(OnlyDigits(t.Sacado.CEP), 8, '0'); }
// Lets a row drop a date whose amount is not positive, by passing on an empty date in its place.
DateTime DateIf(bool cond, DateTime d) { return cond ? d : DateTime(); }

// The account as digits with its check digits; no convenio and no branch digit.
constexpr auto kSicrediFileHeader240Rows = std::to_array<RemessaField>({
    QK_R_BLANKS(33, 20),
    QK_R_BLANKS(58, 1),
    QK_R_CONTA("conta", 59, 12, "na remessa CNAB 240"),
    QK_R_DIGITO_CONTA(Text, "digito da conta", 71, 1, r.banco.TextoDigitoConta()),
    QK_R_TEXT("digito da agencia e conta", 72, 1, C(r).DigitoVerificadorAgenciaConta),
    QK_R_BLANKS(172, 69),
});

// The account fields sit one position further right than in the file header: 60, 72 and 73 here
// against 59, 71 and 72 there. Rows cannot be copied from one table to the other without moving
// them.
constexpr auto kSicrediLotHeader240Rows = std::to_array<RemessaField>({
    QK_R_BLANKS(34, 20),
    QK_R_AGENCIA("agencia", 54, 5, "na remessa CNAB 240"),
    QK_R_BLANKS(59, 1),
    QK_R_CONTA("conta", 60, 12, "na remessa CNAB 240"),
    QK_R_DIGITO_CONTA(Text, "digito da conta", 72, 1, C(r).ContaDigito),
    QK_R_TEXT("digito da agencia e conta", 73, 1, C(r).DigitoVerificadorAgenciaConta),
});

// The days at 222 rely on the code that CodigoProtesto240 gives for the same title. The term for
// baixa is fixed at 60 days for all titles and takes nothing from the title.
constexpr auto kSicrediSegmentPRows = std::to_array<RemessaField>({
    QK_R_BLANKS(23, 1),
    QK_R_DIGITO_CONTA(Text, "digito da conta", 36, 1, C(r).ContaDigito),
    // every title of the simple kind
    Propria(QK_R_CONST("carteira", 58, 1, "1")),
    Propria(QK_R_NUMBER("emissao e distribuicao", 61, 2, EmissaoDistribuicao(r))),
    QK_R_NUMBER("prazo de protesto", 222, 2, std::to_string(SicrediProtesto(r.banco, T(r)).dias)),
    QK_R_CONST("codigo de baixa", 224, 1, "1"),
    QK_R_CONST("prazo de baixa", 225, 3, "060"),
});

// The address joins only street and number, because district, city and state have their own fields
// in this segment, unlike the single address field of the 400 detail.
constexpr auto kSicrediSegmentQRows = std::to_array<RemessaField>({
    QK_R_TEXT("tipo de inscricao do pagador", 18, 1, CodigoPessoa(T(r).Sacado.Pessoa, "9")),
    QK_R_TEXT("nome do pagador", 34, 40, T(r).Sacado.NomeSacado),
    QK_R_TEXT("endereco do pagador", 74, 40,
            Trim(T(r).Sacado.Logradouro + (T(r).Sacado.Numero.empty() ? "" : ", " + T(r).Sacado.Numero))),
    QK_R_TEXT("bairro do pagador", 114, 15, T(r).Sacado.Bairro),
    QK_R_NUMBER("CEP do pagador", 129, 5, Cep8(T(r)).substr(0, 5)),
    QK_R_NUMBER("sufixo do CEP", 134, 3, Cep8(T(r)).substr(5)),
    QK_R_TEXT("cidade do pagador", 137, 15, T(r).Sacado.Cidade),
    QK_R_TEXT("UF do pagador", 152, 2, PadLeft(T(r).Sacado.UF, 2, ' ')),
    QK_R_TEXT("nome do avalista", 170, 40, T(r).Sacado.SacadoAvalista.NomeAvalista),
    QK_R_BLANKS(213, 28),
});

// The constructor asks for this segment on every title, so its rows must also cope with a title
// that has neither fine nor extra discounts: dates are emptied unless the amount is positive, and
// a percentage of zero or less becomes a zero amount.
constexpr auto kSicrediSegmentRRows = std::to_array<RemessaField>({
    QK_R_DATE8("data do desconto 2", 19, DateIf(Positive(T(r).ValorDesconto2), T(r).DataDesconto2)),
    QK_R_DATE8("data do desconto 3", 43, DateIf(Positive(T(r).ValorDesconto3), T(r).DataDesconto3)),
    // the fine always a percentage
    Propria(QK_R_CONST("codigo da multa", 66, 1, "2")),
    QK_R_AMOUNT("multa", 75, 15, T(r).PercentualMulta > 0 ? Money::FromDouble(T(r).PercentualMulta) : Money()),
    QK_R_BLANKS(90, 10),
    QK_R_MENSAGENS2(100, 40),
    QK_R_BLANKS(180, 20),
});

// The 2 added to the count stands for the lot's own header and trailer, so 6 detail records are
// declared as 8. r.lote must be set by the time this row is read. The zeros are four groups of 6 +
// 17, and 4 * 23 makes the 92 positions.
constexpr auto kSicrediLotTrailer240Rows = std::to_array<RemessaField>({
    QK_R_NUMBER("registros do lote", 18, 6, std::to_string(r.lote->registros + 2)),
    QK_R_CONST("zeros", 24, 92,
             "000000" "00000000000000000" "000000" "00000000000000000" "000000" "00000000000000000" "000000"
             "00000000000000000"),
});


// Number, district and complement are written in the guarantor record but not demanded here, so
// they may be empty.
bool AvalistaCompleto(const TQkSacadoAvalista& a) {
    // Text made only of spaces counts as missing, and one missing item is enough to suppress the
    // record. The type A tail of the 400 detail does not ask this and still carries the
    // guarantor's name and document.
    for (const std::string* s : {&a.NomeAvalista, &a.CNPJCPF, &a.Logradouro, &a.CEP, &a.UF, &a.Cidade})
        if (Trim(*s).empty()) return false;
    return true;
}

} // namespace

namespace {
// What the bank takes beyond branch and account, as its contract names it.
constexpr NecessidadeBanco kNecessidadesSicredi[] = {
    {.campo = CampoBanco::CodigoCedente, .rotulo = "Código do Beneficiário", .minimo = 5},
    {.campo = CampoBanco::Posto, .rotulo = "Posto", .minimo = 1},
};
} // namespace

// Segment P's nosso número, zero-filled on the right to twenty; the other layouts' as every bank's.
NossoNumeroDigito TQkBancoSicredi::NossoNumeroRemessa(const TQkTitulo& t) {
    // The layout is read at each call, so it has to be chosen before the nosso número is asked
    // for.
    if (LayoutArquivo() != TQkLayoutRemessa::c240) return TQkBancoClass::NossoNumeroRemessa(t);
    // Nine digits are followed by eleven zeros. The separate digit is returned empty because the
    // check digit is already the ninth of those digits, and giving it again would write it twice.
    return {layout::detail::Fit("segmento P", "nosso numero", layout::Kind::NumberRight, 20, DigitosNossoNumero(t)), ""};
}

// The CNAB 240 records of the class, laid over the base ones for the slots it overrides.
constexpr layout::Registros240 TQkBancoSicredi::kRegistros240{
    .headerArquivo = {layout::cnab240::kFileHeader, kSicrediFileHeader240Rows, {}, true},
    .headerLote = {layout::cnab240::kLotHeader, kSicrediLotHeader240Rows, {}, true},
    .p = {layout::cnab240::kSegmentP, kSicrediSegmentPRows, {}, true},
    .q = {layout::cnab240::kSegmentQ, kSicrediSegmentQRows, {}, true},
    .r = {layout::cnab240::kSegmentR, kSicrediSegmentRRows, {}, true},
    .trailerLote = {layout::cnab240::kLotTrailer, kSicrediLotTrailer240Rows},
};

// The detail, then the message, informative, guarantor and second discount records the title has.
constexpr layout::Registro400 kSicrediTitulo[] = {
    {.registro = {.campos = kSicrediDetail}},
    {.registro = {.campos = kSicrediMensagem, .nome = "mensagem"},
     .quando = [](const Remessa& r) {
         // For this occurrence the message record stays out even when the title has a message. The
         // optional records below have no such condition and depend only on their own data.
         return !T(r).Mensagem.empty() && T(r).OcorrenciaOriginal.Tipo != OccurrenceKind::RemessaBaixar;
     }},
    {.registro = {.campos = kInformativo, .nome = "informativo"}, .quando = [](const Remessa& r) { return !T(r).Informativo.empty(); }},
    {.registro = {.campos = kInformativo, .nome = "informativo"},
     .quando = [](const Remessa& r) { return T(r).Informativo.size() >= 5; }, .linha = 1},
    {.registro = {.campos = kAvalista, .nome = "sacador avalista"},
     .quando = [](const Remessa& r) { return AvalistaCompleto(T(r).Sacado.SacadoAvalista); }},
    {.registro = {.campos = kDesconto2, .nome = "segundo desconto"},
     .quando = [](const Remessa& r) { return Positive(T(r).ValorDesconto2) && !T(r).DataDesconto2.IsEmpty(); }},
};
constexpr layout::Registros400 TQkBancoSicredi::kRegistros400{
    .header = {.campos = kSicrediHeader}, .titulo = kSicrediTitulo, .trailer = {.campos = kSicrediTrailer}};

// The key before its check digit: the modality, "1", the nosso número's digits, the agency, the posto,
// the beneficiary code and "10".
constexpr auto kSicrediChave = std::to_array<layout::RemessaField>({
    QK_L_EXATO("modalidade", 1, 1,
               Trim(layout::C(r).Modalidade).empty() ? std::string("1") : Trim(layout::C(r).Modalidade).substr(0, largura)),
    QK_R_CONST("constante", 2, 1, "1"),
    QK_L_EXATO("nosso numero", 3, 9, static_cast<TQkBancoSicredi&>(r.banco).DigitosNossoNumero(layout::T(r))),
    QK_L_AGENCIA(12, 4),
    QK_L_DO_CEDENTE(Posto, "posto", 16, 2, r.banco.PostoInteiro(largura, "no código de barras")),
    QK_L_DO_CEDENTE(CodigoCedente, "codigo do beneficiario", 18, 5, r.banco.CodigoCedenteInteiro(largura, "no código de barras")),
    QK_R_CONST("constante", 23, 2, "10"),
});
// The build fails if a row leaves a gap or overlaps another: 1 + 1 + 9 + 4 + 2 + 5 + 2 must come
// to 24. The twenty-fifth position of the free field is the digit added by CampoLivre.
static_assert(layout::Tiles(kSicrediChave, 24));
constexpr layout::CampoLivre TQkBancoSicredi::kCampoLivre{kSicrediChave};
// The posto and the code as the key carries them, the nosso número's digit and the printed boleto too.
constexpr size_t kPostoSicredi = static_cast<size_t>(layout::LarguraDe(kSicrediChave, layout::DoCedente::Posto));
// Read from the table, where the posto has 2 positions and the code 5, so a width changed there
// reaches the check digit and the printed text without a second edit.
constexpr size_t kCodigoSicredi = static_cast<size_t>(layout::LarguraDe(kSicrediChave, layout::DoCedente::CodigoCedente));

// The factory's row: the files the bank writes and reads, and what its beneficiary needs.
extern constexpr BancoRow kBancoSicredi{
    .tipo = TQkTipoCobranca::cobSicred, .numero = 748, .make = &Fabrica<TQkBancoSicredi>, .remessa400 = true,
    .remessa240 = true, .retorno400 = true, .retorno240 = true,
    .nomeNaTela = "Sicredi",
    .necessidades = kNecessidadesSicredi, .especies400 = kSicrediEspecies400, .especies240 = kSicrediEspecies240,
    .tamanhoConta = 5, .tamanhoCarteira = 1, .codigosGeracao = "23456789"};

// Sets the switches and limits that the base class consults while it writes and reads files; the
// values here have to stay in step with the tables above.
TQkBancoSicredi::TQkBancoSicredi(const OrigemDoLayout& origem) : TQkBancoClass(origem) {
    DigitoAgenciaContaDaConta240 = false;
    // Segment R goes out even when it has nothing to say about fines or discounts.
    EscreveSegmentoR240 = QuandoSegmentoR::Sempre;
    DensidadeGravacao = "01600";
    Digito = 10;
    Nome = "Sicredi";
    // The same five digits that Ultimos keeps when the nosso número is assembled.
    TamanhoMaximoNossoNum = 5;
    DigitoAgenciaContaEmBranco = true;
    // Both letters and digits are accepted on the title; Mora400 narrows them to "A" or "B" for
    // the 400 detail.
    CodigosMoraAceitos = "AB012";
    LayoutVersaoArquivo = 81;
    LayoutVersaoLote = 40;
    Codigos = sicredi::Codigos();
}

// Type A is the fallback: an empty Modalidade, one that is not a number, and 1 all give true. Any
// other number means type C, zero included, since a successful parse leaves 0 in m and the last
// comparison fails. The order matters, because m only has meaning after TryParseInt has succeeded.
bool TQkBancoSicredi::CobrancaTipoA() const {
    int64_t m = 0;
    const std::string s = Trim(Cedente().Modalidade);
    return s.empty() || !TryParseInt(s, m) || m == 1;
}

std::string TQkBancoSicredi::LocalPagamento() const {
    return "Pagável preferencialmente nas cooperativas de crédito do " + Nome;
}

std::string TQkBancoSicredi::TextoDataDesconto(const DateFieldArgs& a) const {
    const TQkTitulo& t = a.titulo;
    // Amount, date and kind must all be present, and only kinds 1 and 2 count; a date without an
    // amount is not sent.
    if (Positive(t.ValorDesconto) && !t.DataDesconto.IsEmpty() && (t.TipoDesconto == 1 || t.TipoDesconto == 2))
        return FormatDateTime(a.formato, t.DataDesconto);
    // The zeros follow the length of the requested format, so "ddmmyyyy" gives eight of them and
    // the field keeps its width.
    return std::string(a.formato.size(), '0');
}

// Serves both the nosso número and the free field, with weights from 2 to 9; a change here alters
// the two digits at once.
int TQkBancoSicredi::DigitoModulo11(std::string_view texto) {
    return WeightedModulus(texto, 2, 9, kMod11).digit;
}

namespace {
// A document dated 2025 gives "25". Since the year is part of the nosso número, moving the
// document date to another year after the boleto was issued yields a different number for the same
// title.
std::string Ano(const TQkTitulo& t) { return FormatDateTime("yy", t.DataDocumento); }
} // namespace

// The order of the pieces is part of the calculation, as each digit's weight depends on its place:
// agency, posto, beneficiary code, year, generation code and number. Agency and posto enter the
// sum although TextoNossoNumero does not show them.
std::string TQkBancoSicredi::CalcularDigitoNossoNumero(const TQkTitulo& t) {
    const TQkCedente& c = Cedente();
    if (t.DataDocumento.IsEmpty())
        throw std::runtime_error(NomeDoTitulo(t) +
                                 ": informe a data do documento; o ano dela compõe o nosso número do Sicredi");
    // appended in place: each title's records ask it
    std::string base = c.Agencia();
    // With agency 0100, posto 02, code 12345, year 25, generation code 2 and number 00001, the
    // text is "0100021234525200001", 19 characters, which fits without a new allocation.
    base.reserve(24);
    base += PostoInteiro(kPostoSicredi, "no nosso número");
    base += CodigoCedenteInteiro(kCodigoSicredi, "no nosso número");
    base += Ano(t);
    base += t.CodigoGeracao();
    // Only the last five digits count, the same cut as in TextoNossoNumero; the two must match or
    // the digit would belong to another number.
    base += Ultimos(t.NossoNumero(), 5);
    return std::to_string(DigitoModulo11(base));
}

std::string TQkBancoSicredi::TextoNossoNumero(const TQkTitulo& t) {
    const std::string nn = Trim(t.NossoNumero());
    // When the bank issues the boleto, a blank or all-zero number means it has yet to assign one,
    // and the result is empty. This comes before the check digit is computed, so such a title
    // needs no document date.
    if (Cedente().ResponEmissao == TQkResponEmissao::tbBancoEmite && (nn.empty() || nn == "00000")) return {};
    return Ano(t) + "/" + t.CodigoGeracao() + Ultimos(t.NossoNumero(), 5) + "-" + CalcularDigitoNossoNumero(t);
}

// Strips the slash and the hyphen: "25/200001-2" becomes "252000012". An empty text stays empty.
std::string TQkBancoSicredi::DigitosNossoNumero(const TQkTitulo& t) { return OnlyDigits(TextoNossoNumero(t)); }

// For agency 0100, posto 02 and code 12345 this prints "0100.02.12345", with the same widths the
// bar code uses.
std::string TQkBancoSicredi::TextoAgenciaCodigoCedente(const TQkTitulo&) const {
    const TQkCedente& c = Cedente();
    return c.Agencia() + "." + PostoInteiro(kPostoSicredi, "no boleto") + "." +
           CodigoCedenteInteiro(kCodigoSicredi, "no boleto");
}

// The digit covers all 24 positions of the key, the nosso número's own check digit among them, so
// it has to be computed last. The result has the 25 positions of the free field.
std::string TQkBancoSicredi::CampoLivre(const TQkTitulo& t) {
    const std::string livre = EscreveCampoLivre(kSicrediChave, t);
    return livre + std::to_string(DigitoModulo11(livre));
}

// Reasons are looked up as text, so the number 3 is turned into "03" first.
std::string TQkBancoSicredi::CodigoMotivoRejeicaoDescricao(OccurrenceKind tipo, int motivo) const {
    return DescricaoMotivoTexto(tipo, TwoDigits(motivo));
}

// The lookup depends on the layout in force, which must match the return file being read for the
// description to be the right one.
std::string TQkBancoSicredi::DescricaoMotivoTexto(OccurrenceKind tipo, const std::string& motivo) const {
    return sicredi::Motivo(LayoutArquivo(), tipo, motivo);
}

// Description and code come from the same entry for a given value; the code is what the 400 detail
// writes at position 71.
std::string TQkBancoSicredi::TextoExtra1(int valor) const { return std::string(sicredi::OutroDado(valor).descricao); }
std::string TQkBancoSicredi::TextoExtra2(int valor) const { return std::string(sicredi::OutroDado(valor).codigo); }

std::string TQkBancoSicredi::TextoCodigoMora(const TQkTitulo& t) const { return CodigoMoraInformado(t); }

std::string TQkBancoSicredi::TextoCodigoDesconto(const TQkTitulo& t) const {
    return TipoDescontoToCodigo(t.TipoDesconto);
}

std::string TQkBancoSicredi::TextoDataMulta(const DateFieldArgs& a) const {
    return DataNoFormato(a, a.titulo.DataMulta);
}

// Passes "0" as the alternative code where the payer's row in segment Q passes "9".
std::string TQkBancoSicredi::CodigoTipoAvalista(const TQkTitulo& t) const {
    return CodigoPessoa(t.Sacado.SacadoAvalista.Pessoa, "0");
}

std::string TQkBancoSicredi::TextoDataMoraJuros(const DateFieldArgs& a) const {
    return DataNoFormato(a, a.titulo.DataMoraJuros);
}

std::string TQkBancoSicredi::NomeArquivoRemessa() {
    TQkBoleto& b = Boleto();
    // A name given by the caller is used as it stands, with no look at whether the file is already
    // there.
    if (!b.NomeArqRemessa.empty()) return (b.DirArqRemessa / b.NomeArqRemessa).string();
    const std::string& codigo = Cedente().CodigoCedente;
    // Long codes are cut to five characters and short ones are not padded: "1234567" gives "12345"
    // before the day's code.
    const std::string stem = (Utf8Length(codigo) > 5 ? Utf8Copy(codigo, 1, 5) : codigo) + DayCode(b.Agora());
    // The order of the extensions is the order of the day's files: with .crm and .rm2 in the
    // folder the answer is .rm3, and .rm0 is the tenth and last. Nothing is created here, so a
    // second call before the file is written returns the same name.
    for (const char* ext : {".crm", ".rm2", ".rm3", ".rm4", ".rm5", ".rm6", ".rm7", ".rm8", ".rm9", ".rm0"}) {
        const auto path = b.DirArqRemessa / (stem + ext);
        if (!std::filesystem::exists(path)) return path.string();
    }
    throw std::runtime_error("Número máximo de 10 arquivos de remessa alcançado");
}

// Both return layouts go through the same base reader; what sets them apart is the table handed
// over.
void TQkBancoSicredi::LerRetorno400(const layout::ArquivoRetorno& arquivo) {
    LerArquivoRetorno(arquivo, sicredi::Retorno400());
}

void TQkBancoSicredi::LerRetorno240(const layout::ArquivoRetorno& arquivo) {
    LerArquivoRetorno(arquivo, sicredi::Retorno240());
}

std::string TQkBancoSicredi::CodigoProtesto240(const TQkTitulo& t) const { return SicrediProtesto(*this, t).codigo; }

// Both by the second discount's kind, with or without an amount.
std::string TQkBancoSicredi::CodigoDesconto2R240(const TQkTitulo& t) const { return TipoDescontoToCodigo(t.TipoDesconto2); }
std::string TQkBancoSicredi::CodigoDesconto3R240(const TQkTitulo& t) const { return TipoDescontoToCodigo(t.TipoDesconto2); }

// Kinds 2, 5 and 6 give "B". All the rest give "A", even a title with no discount, whose amount
// field then holds zero.
std::string TQkBancoSicredi::CodigoDesconto400(int tipo) { return tipo == 2 || tipo == 5 || tipo == 6 ? "B" : "A"; }

} // namespace qk::boleto
