/*
 * Supplies Banco ABC Brasil's check digit, barcode free field, printed nosso número and CNAB 400
 * remittance. The header and trailer records come from the Santander code, while the detail and
 * message records are laid out here as field tables and handed to a shared Santander routine.
 * While a detail is written, its table calls back into the bank object for the check digit, the
 * occurrence code, the document kind and the payer type. The same digit method serves the free
 * field, the printed number and the remittance, so a change to it reaches all three.
 */
#include "boleto/banks/BancoABCBrasil.h"

#include "boleto/Boleto.h"
#include "boleto/banks/BancoSantander.h"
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

// Remittance codes beyond the shared ones; any other kind writes "01".
constexpr std::array<OcorrenciaRow, 4> kABCRemessa{{
    {K::RemessaAlterarControleParticipante, "07", {}},
    {K::RemessaAlterarNumeroControle, "08", {}},
    {K::RemessaCancelarInstrucaoProtesto, "18", {}},
    {K::RemessaNaoProtestar, "98", {}},
}};

// Document kinds by their short name. A name outside these rows gets no code from the table, and
// CodigoEspecieDoc then falls back to the title's own text.
constexpr std::array<EspecieRow, 6> kABCEspecies{{
    {"DM", "01"}, {"NP", "02"}, {"NS", "03"}, {"RC", "05"}, {"DS", "06"}, {"LC", "07"},
}};

// Dereferences the title unchecked, so a field that uses T may only stand in a record written for
// a title. The header passes a null one.
const TQkTitulo& T(const Remessa& r) { return *r.titulo; }
const TQkCedente& C(const Remessa& r) { return r.boleto.Cedente(); }

// The carteira's one-digit code: 101, 201 and 102 are 5, 6 and 4; a code of more digits does not fit.
std::string ABCCarteira(const TQkTitulo& t) {
    // n goes back to 0 when the carteira is blank or no number, so such a title gets "0" instead
    // of an error. A carteira already given as one digit passes through the default unchanged: "5"
    // stays "5".
    int64_t n = 0;
    if (!TryParseInt(Trim(t.Carteira()), n)) n = 0;
    switch (n) {
    case 101: return "5";
    case 201: return "6";
    case 102: return "4";
    default: return std::to_string(n);
    }
}
// Only a title whose code is "5", from carteira 101 or a plain 5, names the collecting branch: the
// agency's digits followed by its check digit. For the others the value is empty.
std::string ABCAgenciaCobradora(const Remessa& r) {
    return ABCCarteira(T(r)) == "5" ? OnlyDigits(C(r).Agencia()) + C(r).AgenciaDigito : std::string();
}

// Each row gives a label, a first column, a width and a value worked out from the record r. The
// inscription type follows the length of the document: a CNPJ has 14 digits and gives "02", a CPF
// has 11 and gives "01". The nosso número takes seven columns from 63, but the digit in column 70
// is computed over the agency, the modality and the whole number. Both instructions and the
// protest days at 392 come from InstrucoesSantander400, so they must be changed together.
constexpr auto kABCDetalhe = std::to_array<RemessaField>({
    QK_R_CONST("identificacao", 1, 1, "1"),
    QK_R_TEXT("tipo de inscricao", 2, 2, OnlyDigits(C(r).CNPJCPF()).size() > 12 ? "02" : "01"),
    QK_R_NUMBER("CNPJ/CPF do beneficiario", 4, 14, OnlyDigits(C(r).CNPJCPF())),
    QK_R_NUMBER_RIGHT("codigo de transmissao", 18, 20, Trim(C(r).CodigoTransmissao)),
    QK_R_TEXT("seu numero", 38, 25, T(r).SeuNumero),
    QK_R_NUMBER("nosso numero", 63, 7, NossoNumeroSantander7(T(r))),
    QK_R_TEXT("digito do nosso numero", 70, 1, r.banco.CalcularDigitoNossoNumero(T(r))),
    QK_R_DATE6("data do abatimento", 71, DataDesde2000(T(r).DataAbatimento)),
    QK_R_BLANKS(77, 1),
    QK_R_TEXT("codigo da multa", 78, 1, T(r).PercentualMulta > 0 ? "4" : "0"),
    QK_R_AMOUNT("percentual de multa", 79, 4, Money::FromDouble(T(r).PercentualMulta)),
    QK_R_CONST("moeda", 83, 2, "00"),
    QK_R_ZEROS(85, 13),
    QK_R_BLANKS(98, 4),
    QK_R_DATE6("data dos juros", 102, DataDesde2000(T(r).DataMoraJuros)),
    QK_R_NUMBER("carteira", 108, 1, ABCCarteira(T(r))),
    QK_R_NUMBER("ocorrencia", 109, 2, r.banco.TipoOcorrenciaToCodRemessa(T(r).OcorrenciaOriginal.Tipo)),
    QK_R_TEXT("numero do documento", 111, 10, T(r).NumeroDocumento),
    QK_R_DATE6("vencimento", 121, T(r).Vencimento()),
    QK_R_AMOUNT("valor do titulo", 127, 13, T(r).ValorDocumento()),
    QK_R_CONST("banco", 140, 3, "033"),
    QK_R_NUMBER("agencia cobradora", 143, 5, ABCAgenciaCobradora(r)),
    QK_R_TEXT("especie", 148, 2, r.banco.CodigoEspecieDoc(T(r))),
    QK_R_CONST("aceite", 150, 1, "N"),
    QK_R_DATE6("data do documento", 151, T(r).DataDocumento),
    // the codes are numbers: "6" is written "06", never "60"
    QK_R_NUMBER("instrucao 1", 157, 2, InstrucoesSantander400(T(r)).i1),
    QK_R_NUMBER("instrucao 2", 159, 2, InstrucoesSantander400(T(r)).i2),
    QK_R_AMOUNT("juros", 161, 13, T(r).ValorMoraJuros),
    QK_R_DATE6("data do desconto", 174, DataDesde2000(T(r).DataDesconto)),
    QK_R_AMOUNT("desconto", 180, 13, T(r).ValorDesconto),
    QK_R_AMOUNT("IOF", 193, 13, T(r).ValorIOF),
    QK_R_AMOUNT("abatimento", 206, 13, T(r).ValorAbatimento),
    QK_R_TEXT("tipo de pagador", 219, 2, r.banco.CodigoTipoSacado(T(r))),
    QK_R_NUMBER("CNPJ/CPF do pagador", 221, 14, OnlyDigits(T(r).Sacado.CNPJCPF)),
    QK_R_TEXT("nome do pagador", 235, 40, T(r).Sacado.NomeSacado),
    QK_R_TEXT("endereco do pagador", 275, 40, T(r).Sacado.Logradouro + " " + T(r).Sacado.Numero),
    QK_R_TEXT("bairro do pagador", 315, 12, T(r).Sacado.Bairro),
    QK_R_TEXT("CEP do pagador", 327, 8, OnlyDigits(T(r).Sacado.CEP)),
    QK_R_TEXT("cidade do pagador", 335, 15, T(r).Sacado.Cidade),
    QK_R_TEXT("UF do pagador", 350, 2, T(r).Sacado.UF),
    // a company beneficiary names no guarantor
    QK_R_TEXT("avalista", 352, 30,
              C(r).TipoInscricao() == TQkPessoaCedente::pJuridica ? std::string() : T(r).Sacado.SacadoAvalista.NomeAvalista),
    QK_R_CONST("identificador", 382, 2, " I"),
    QK_R_TEXT("conta", 384, 1, Ultimos(C(r).Conta(), 1)),
    QK_R_TEXT("digito da conta", 385, 1, C(r).ContaDigito.substr(0, 1)),
    QK_R_BLANKS(386, 6),
    QK_R_TEXT("dias de protesto", 392, 2, InstrucoesSantander400(T(r)).dias),
    QK_R_BLANKS(394, 1),
    QK_R_SEQ,
});
const RemessaRecord kABCDetalheRecord{"detalhe", 400, kABCDetalhe};
// Checked at compile time against the 400 columns, so widening a field means moving its neighbours
// too. At the end of the line, 386 plus 6 gives 392, plus 2 gives 394, plus 1 gives 395, where the
// last six columns begin.
static_assert(layout::Tiles(kABCDetalhe, 400));

// A message line: the transmission code zero-filled on the right, as the detail writes it.
constexpr auto kABCMensagem = std::to_array<RemessaField>({
    QK_R_CONST("identificacao", 1, 1, "2"),
    QK_R_BLANKS(2, 16),
    QK_R_NUMBER_RIGHT("codigo de transmissao", 18, 20, Trim(C(r).CodigoTransmissao)),
    QK_R_BLANKS(38, 10),
    QK_R_CONST("linha", 48, 2, "01"),
    QK_R_TEXT("mensagem", 50, 50, T(r).Mensagem[r.linha]),
    QK_R_BLANKS(100, 283),
    QK_R_CONST("identificador", 383, 1, "I"),
    QK_R_TEXT("conta", 384, 1, Ultimos(C(r).Conta(), 1)),
    QK_R_TEXT("digito da conta", 385, 1, C(r).ContaDigito.substr(0, 1)),
    QK_R_BLANKS(386, 9),
    QK_R_SEQ,
});
// The text comes from Mensagem[r.linha], so whoever writes this record must set linha to an
// existing message first. The account columns 384 and 385 repeat those of the detail.
const RemessaRecord kABCMensagemRecord{"mensagem", 400, kABCMensagem};
static_assert(layout::Tiles(kABCMensagem, 400));

} // namespace

// The sizes describe the fields CampoLivre joins: 4 digits of agency and 10 of nosso número. The
// occurrence tables are told apart by position in the list, so kABCRemessa has to keep its place,
// with empty entries before it.
TQkBancoABCBrasil::TQkBancoABCBrasil(TQkBanco& owner) : TQkBancoClass(owner) {
    Numero = 246;
    Digito = 2;
    Nome = "ABC Brasil";
    TamanhoMaximoNossoNum = 10;
    TamanhoAgencia = 4;
    TamanhoConta = 8;
    TamanhoCarteira = 3;
    Codigos.remessa = {{}, {}, kABCRemessa, kRemessaPadrao, kRemessaPadrao};
}

std::string TQkBancoABCBrasil::LocalPagamento() const {
    return "Pagável preferencialmente na Rede Bradesco ou Bradesco Expresso";
}

// The parts are joined as stored, without padding. Weights run from the right, so zeros missing in
// front of the agency change nothing, but a zero missing from the modality or the nosso número
// shifts the weights of all that stands before it.
std::string TQkBancoABCBrasil::BaseDigitoNossoNumero(const TQkTitulo& t) {
    return Cedente().Agencia() + Cedente().Modalidade + t.NossoNumero();
}

// Modulus 10 with weights 2 and 1 from the right, a product above 9 as the sum of its digits.
std::string TQkBancoABCBrasil::CalcularDigitoNossoNumero(const TQkTitulo& t) {
    // Agency 0001, modality 110 and number 0000000001 give 2 for the last digit, 1 and 2 for the
    // modality's ones and 1 for the agency's, a sum of 6. A digit 8 under weight 2 gives 16, which
    // counts as 1 + 6 = 7.
    static constexpr int kPesos[] = {2, 1};
    return std::to_string(WeightedModulus(BaseDigitoNossoNumero(t), kPesos, kMod10ProductDigits).digit);
}

// Agency, modality and operation (ten digits between them), nosso número and its digit.
std::string TQkBancoABCBrasil::CampoLivre(const TQkTitulo& t) {
    // Only the joined length counts: a modality of 3 digits needs an operation of 7. Anything else
    // is refused, because it would move the digits that follow it in the barcode.
    const std::string modalidadeOperacao = Cedente().Modalidade + Cedente().Operacao;
    if (modalidadeOperacao.size() != 10 || !IsDigits(modalidadeOperacao))
        throw std::runtime_error("Título " + t.NumeroDocumento +
                                 ": a modalidade e a operação do cedente devem ter 10 dígitos juntas: \"" +
                                 modalidadeOperacao + "\"");
    // The 25 digits are 4 of agency, 10 of modality and operation, 10 of nosso número and 1 check
    // digit. The nosso número is added as stored, so it must already have its ten digits.
    return PadLeft(OnlyDigits(Cedente().Agencia()), 4, '0') + modalidadeOperacao + t.NossoNumero() +
           CalcularDigitoNossoNumero(t);
}

std::string TQkBancoABCBrasil::CodigoEspecieDoc(const TQkTitulo& t) const {
    // The lookup ignores blanks around the name: " DM " gives "01". An unknown kind is returned as
    // it came, which lets a title carry the bank's code directly.
    const std::string_view codigo = CodigoDaEspecie(kABCEspecies, Trim(t.EspecieDoc));
    return codigo.empty() ? t.EspecieDoc : std::string(codigo);
}

// Modality 110 and number 0000000001 print as "110/0000000001-" and the digit. The agency is not
// shown, yet it counts in the digit.
std::string TQkBancoABCBrasil::TextoNossoNumero(const TQkTitulo& t) {
    return Cedente().Modalidade + "/" + t.NossoNumero() + "-" + CalcularDigitoNossoNumero(t);
}

// No title goes with the header, hence the null pointer.
void TQkBancoABCBrasil::GerarRegistroHeader400(int numeroRemessa, LineList& linhas) {
    AddRegistro400(SantanderHeader400(), linhas, nullptr, numeroRemessa);
}

// Passing this bank along with its two records keeps the shared routine on ABC's own columns and
// digit rule.
void TQkBancoABCBrasil::GerarRegistroDetalhe400(const TQkTitulo& t, LineList& linhas) {
    DetalheEMensagensSantander400(*this, kABCDetalheRecord, kABCMensagemRecord, t, linhas);
}

void TQkBancoABCBrasil::GerarRegistroTrailler400(LineList& linhas) { AddRegistro400(SantanderTrailer400(), linhas); }

} // namespace qk::boleto
