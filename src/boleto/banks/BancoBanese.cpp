/*
 * Builds Banese's CNAB 400 header and detail records and the 25-digit key used as the barcode's
 * free field. The field tables turn a title into columns and call back into the bank for the nosso
 * número, the acceptance and the instructions. TextoNossoNumero feeds both the key and the detail,
 * so a number it refuses stops either one. Values that would not fit, such as a long nosso número
 * or too many protest days, raise an error.
 */
#include "boleto/banks/BancoBanese.h"

#include "boleto/Boleto.h"
#include "boleto/layout/Cnab400.h"
#include "boleto/layout/RemessaCampos.h"
#include "platform/text/Format.h"
#include "platform/text/Strings.h"

#include <array>
#include <stdexcept>

namespace qk::boleto {

namespace {

using K = OccurrenceKind;
using layout::Remessa;
using layout::RemessaField;
using layout::RemessaRecord;

// The cast is unchecked: a record that uses it may only be written with a TQkBancoBanese as its
// bank.
TQkBancoBanese& Banese(const Remessa& r) { return static_cast<TQkBancoBanese&>(r.banco); }
// Needs a title in the record, so the header table, written with a null one, must not use it.
const TQkTitulo& T(const Remessa& r) { return *r.titulo; }
const TQkCedente& C(const Remessa& r) { return r.boleto.Cedente(); }

// The digits of a text read as a number, without the zeros in front.
std::string BaneseNumero(std::string_view s) {
    // "00.123-4" becomes "1234". Text without digits and a number of zeros both become empty,
    // which callers have to handle.
    const std::string d = OnlyDigits(Trim(s));
    const size_t nz = d.find_first_not_of('0');
    return nz == std::string::npos ? std::string() : d.substr(nz);
}
// The account as the bank prints and keys it: the number in eight digits and its digit.
std::string BaneseConta(const TQkCedente& c) {
    // Account 12345 with digit 6 becomes "000123456". Without a digit the result is one character
    // short.
    return ZerosAEsquerda(PadLeft(BaneseNumero(c.Conta()), 8, '0'), 8) + Trim(c.ContaDigito);
}
// Unlike BaneseConta, this keeps the stored leading zeros, leaves out the account digit and cuts
// after eleven digits.
std::string BaneseConta11(const TQkCedente& c) { return OnlyDigits(Trim(c.Conta())).substr(0, 11); }

// 31/12/1999 becomes an empty date and 01/01/2000 is kept.
DateTime BaneseDesde2000(DateTime d) { return !d.IsEmpty() && d >= DateTime::FromDate(2000, 1, 1) ? d : DateTime(); }

std::string BanesePagador(TQkPessoa p) {
    return p == TQkPessoa::pFisica ? "01" : p == TQkPessoa::pJuridica ? "02" : "99";
}
// Without a document there is no guarantor, whatever the person type says, so this test comes
// first.
std::string BaneseAvalista(const TQkSacadoAvalista& a) {
    if (a.CNPJCPF.empty()) return "0";
    return a.Pessoa == TQkPessoa::pFisica ? "1" : a.Pessoa == TQkPessoa::pJuridica ? "2" : "9";
}
// Both modes count as issued by the client and select "0050101" in columns 143 to 149 of the
// detail.
bool BaneseClienteEmite(TQkResponEmissao e) {
    return e == TQkResponEmissao::tbCliEmite || e == TQkResponEmissao::tbBancoNaoReemite;
}
// The carteira's first digit; a carteira that is no number is 0.
std::string BaneseCarteira1(const TQkTitulo& t) {
    // Leading zeros go first, so carteira "021" gives "2", not "0".
    const std::string n = BaneseNumero(t.Carteira());
    return n.empty() ? "0" : n.substr(0, 1);
}

// The sequence number is fixed at 000001, so this record must be the first line of the file. No
// column holds the remittance number.
constexpr auto kBaneseHeader400 = std::to_array<RemessaField>({
    QK_R_CONST("identificacao", 1, 11, "01REMESSA01"),
    QK_R_CONST("servico", 12, 15, "COBRANCA"),
    QK_R_NUMBER("conta", 27, 11, BaneseConta11(C(r))),
    QK_R_BLANKS(38, 9),
    QK_R_TEXT("nome do beneficiario", 47, 30, C(r).Nome),
    QK_R_NUMBER("banco", 77, 3, std::to_string(r.banco.Numero)),
    QK_R_TEXT("nome do banco", 80, 8, r.banco.Nome),
    QK_R_BLANKS(88, 7),
    QK_R_DATE6("data de gravacao", 95, r.boleto.Agora().Date()),
    QK_R_BLANKS(101, 294),
    QK_R_CONST("sequencial", 395, 6, "000001"),
});

// The nosso número fills its ten columns from 63 with eight digits, the check digit and a fixed
// "0". The title's value has only ten columns, after three fixed zeros. Column 161 is "0" when
// there is daily interest and "9" when there is none, so it must agree with the amount that
// follows it. The four columns from 157 take the result of CodigosInstrucao whole.
constexpr auto kBaneseDetalhe400 = std::to_array<RemessaField>({
    QK_R_CONST("identificacao", 1, 1, "1"),
    QK_R_TEXT("tipo de inscricao", 2, 2, C(r).TipoInscricao() == TQkPessoaCedente::pFisica ? "01" : "02"),
    QK_R_NUMBER("CNPJ/CPF do beneficiario", 4, 14, OnlyDigits(C(r).CNPJCPF())),
    QK_R_NUMBER("conta", 18, 11, BaneseConta11(C(r))),
    QK_R_BLANKS(29, 9),
    QK_R_TEXT("seu numero", 38, 25, T(r).SeuNumero),
    QK_R_NUMBER("nosso numero", 63, 10, Banese(r).TextoNossoNumero(T(r)) + "0"),
    QK_R_TEXT("multa", 73, 1, T(r).PercentualMulta > 0 ? "1" : "0"),
    QK_R_NUMBER("percentual de multa", 74, 9, T(r).PercentualMulta > 0 ? CentesimosMulta(T(r)) : ""),
    QK_R_BLANKS(83, 6),
    QK_R_CONST("zeros", 89, 4, "0000"),
    QK_R_TEXT("tipo de avalista", 93, 1, BaneseAvalista(T(r).Sacado.SacadoAvalista)),
    QK_R_NUMBER("CNPJ/CPF do avalista", 94, 14, OnlyDigits(T(r).Sacado.SacadoAvalista.CNPJCPF)),
    QK_R_TEXT("carteira", 108, 1, BaneseCarteira1(T(r))),
    QK_R_NUMBER("ocorrencia", 109, 2, r.banco.TipoOcorrenciaToCodRemessa(T(r).OcorrenciaOriginal.Tipo)),
    QK_R_TEXT("numero do documento", 111, 10, T(r).NumeroDocumento),
    QK_R_DATE6("vencimento", 121, T(r).Vencimento()),
    QK_R_CONST("zeros", 127, 3, "000"),
    QK_R_AMOUNT("valor do titulo", 130, 10, T(r).ValorDocumento()),
    QK_R_NUMBER("banco", 140, 3, std::to_string(r.banco.Numero)),
    QK_R_TEXT("emissao", 143, 7, BaneseClienteEmite(C(r).ResponEmissao) ? "0050101" : "0000021"),
    QK_R_TEXT("aceite", 150, 1, r.banco.CodigoAceiteAN(T(r))),
    QK_R_DATE6("data do documento", 151, T(r).DataDocumento),
    QK_R_TEXT("instrucoes", 157, 4, r.banco.CodigosInstrucao(T(r))),
    QK_R_TEXT("juros", 161, 1, T(r).ValorMoraJuros > Money() ? "0" : "9"),
    QK_R_AMOUNT("valor dos juros", 162, 12, T(r).ValorMoraJuros),
    QK_R_DATE6("data do desconto", 174, BaneseDesde2000(T(r).DataDesconto)),
    QK_R_AMOUNT("desconto", 180, 13, T(r).ValorDesconto),
    QK_R_AMOUNT("IOF", 193, 13, T(r).ValorIOF),
    QK_R_AMOUNT("abatimento", 206, 13, T(r).ValorAbatimento),
    QK_R_TEXT("tipo de pagador", 219, 2, BanesePagador(T(r).Sacado.Pessoa)),
    QK_R_NUMBER("CNPJ/CPF do pagador", 221, 14, OnlyDigits(T(r).Sacado.CNPJCPF)),
    QK_R_TEXT("nome do pagador", 235, 40, T(r).Sacado.NomeSacado),
    QK_R_TEXT("endereco do pagador", 275, 40, T(r).Sacado.Logradouro + T(r).Sacado.Numero),
    QK_R_TEXT("bairro do pagador", 315, 12, T(r).Sacado.Bairro),
    QK_R_TEXT("CEP do pagador", 327, 8, T(r).Sacado.CEP),
    QK_R_TEXT("cidade do pagador", 335, 15, T(r).Sacado.Cidade),
    QK_R_TEXT("UF do pagador", 350, 2, T(r).Sacado.UF),
    QK_R_TEXT("mensagem", 352, 40, LinhaDe(T(r).Mensagem, 0)),
    QK_R_CONST("zeros", 392, 3, "000"),
    QK_R_SEQ,
});

const RemessaRecord kBaneseHeader400Record{"header", 400, kBaneseHeader400};
static_assert(layout::Tiles(kBaneseHeader400, 400));
const RemessaRecord kBaneseDetalhe400Record{"detalhe", 400, kBaneseDetalhe400};
// A field whose start or width no longer fits the 400 columns stops the build. Here 352 plus 40
// gives 392, and plus 3 gives 395, where the six-digit sequence number starts.
static_assert(layout::Tiles(kBaneseDetalhe400, 400));

// Codes for four kinds of occurrence, installed by the constructor next to the standard table.
constexpr auto kBaneseRemessa = std::to_array<OcorrenciaRow>({
    {K::RemessaAlterarNumeroControle, "08", {}},
    {K::RemessaCancelarInstrucaoProtesto, "18", {}},
    {K::RemessaCancelarInstrucaoProtestoBaixa, "20", {}},
    {K::RemessaOutrasOcorrencias, "31", {}},
});

} // namespace

// MontarChaveBanese reads TamanhoConta: its 9 is the eight digits of the account and the check
// digit, so another value changes the key. The nosso número may have nine places, but
// TextoNossoNumero accepts only eight significant digits.
TQkBancoBanese::TQkBancoBanese(TQkBanco& owner) : TQkBancoClass(owner) {
    Numero = 47;
    Digito = 7;
    Nome = "Banese";
    TamanhoMaximoNossoNum = 9;
    TamanhoAgencia = 2;
    TamanhoCarteira = 2;
    TamanhoConta = 9;
    Codigos.remessa = {kBaneseRemessa, {}, {}, kRemessaPadrao, {}};
}

// Agency 12 and number 000012345 give "012" and "00012345", eleven digits in all. The agency takes
// three digits here but two in the key.
std::string TQkBancoBanese::BaseDigitoNossoNumero(const TQkTitulo& t) {
    return ZerosAEsquerda(PadLeft(Cedente().Agencia(), 3, '0'), 3) + Ultimos(t.NossoNumero(), 8);
}

// The last eight digits and the check digit; a number of nine significant digits would lose one: refused.
std::string TQkBancoBanese::TextoNossoNumero(const TQkTitulo& t) {
    // Zeros in front do not count towards the limit: "012345678" passes as eight digits,
    // "123456789" is refused.
    const std::string nn = BaneseNumero(t.NossoNumero());
    if (nn.size() > 8)
        throw std::runtime_error("Título " + t.NumeroDocumento + ": o nosso número do Banese tem no máximo 8 dígitos: " + nn);
    return PadLeft(nn, 8, '0') + CalcularDigitoNossoNumero(t);
}

std::string TQkBancoBanese::MontarChaveBanese(const TQkTitulo& t) {
    const TQkCedente& c = Cedente();
    // Agency 12, account 12345-6 and number 12345 give 12, 000123456, 00012345 with its digit, and
    // 047: 2 + 9 + 9 + 3 = 23 digits.
    const std::string base = Trim(c.Agencia()) + BaneseConta(c).substr(0, static_cast<size_t>(TamanhoConta)) +
                             TextoNossoNumero(t) + "047";
    // Tested before the length, so a stray letter or hyphen is reported as such and not as a wrong
    // size.
    if (!IsDigits(base))
        throw std::runtime_error("Título " + t.NumeroDocumento + ": a chave Banese aceita só dígitos (agência, conta e dígito da conta): " + base);
    if (base.size() != 23)
        throw std::runtime_error("Título " + t.NumeroDocumento +
                                 ": a chave Banese precisa de agência de 2 dígitos e dígito da conta de 1: " + base);
    // The two check digits are computed over all 23 digits and bring the key to 25.
    return base + DigitosMod10Mod11(base, "chave Banese");
}

std::string TQkBancoBanese::CampoLivre(const TQkTitulo& t) { return MontarChaveBanese(t); }

std::string TQkBancoBanese::TextoAgenciaCodigoCedente(const TQkTitulo&) const {
    // Agency 12 and account 12345-6 print as "12/000123456".
    return Cedente().Agencia() + "/" + BaneseConta(Cedente());
}

// "P6" and the protest days, or the two instructions; over 99 days is refused, never cut.
std::string TQkBancoBanese::CodigosInstrucao(const TQkTitulo& t) const {
    // Protest days are used only when both dates are set and the protest falls after the due date;
    // on the same day the two instructions are written instead. Due on the 10th with protest on
    // the 15th gives "P605".
    if (!t.DataProtesto().IsEmpty() && !t.Vencimento().IsEmpty() && t.DataProtesto() > t.Vencimento()) {
        const std::string dias = PadLeft(std::to_string(DaysBetween(t.Vencimento(), t.DataProtesto())), 2, '0');
        // PadLeft fills but does not shorten, so 100 days would take a fifth column.
        if (dias.size() > 2) throw layout::FieldTooLong("detalhe", "dias de protesto", 2, dias);
        return "P6" + dias;
    }
    // Each instruction takes two columns: "1" and an empty one give "0100".
    return PadLeft(Trim(t.Instrucao1), 2, '0') + PadLeft(Trim(t.Instrucao2), 2, '0');
}

// The null pointer stands for the title, which the header does not have.
void TQkBancoBanese::GerarRegistroHeader400(int numeroRemessa, LineList& linhas) {
    AddRegistro400(kBaneseHeader400Record, linhas, nullptr, numeroRemessa);
}

// The title's address is only passed on for writing this record, and the table reads its fields
// through it.
void TQkBancoBanese::GerarRegistroDetalhe400(const TQkTitulo& t, LineList& linhas) {
    AddRegistro400(kBaneseDetalhe400Record, linhas, &t);
}

} // namespace qk::boleto
