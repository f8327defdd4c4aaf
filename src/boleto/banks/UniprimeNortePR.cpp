/*
 * Builds the CNAB 400 remessa lines of a title for this bank and sets the codes, sizes and digit
 * rules the base class works with. Two tables of fields describe the lines: a detail record
 * holding the title, its payer and the first message line, and a second record for the message
 * lines after it. GerarRegistroDetalhe400 writes the detail first and then asks
 * RegistroMensagem400 for the second, numbering it from the count of lines already in the list.
 * The constructor must fill Codigos before any reason is looked up, since the lookup reads that
 * table and not the function that makes it.
 */
#include "boleto/banks/UniprimeNortePR.h"

#include "boleto/Banco.h"
#include "boleto/Boleto.h"
#include "boleto/banks/BancoBradesco.h"
#include "boleto/banks/BancoHSBC.h"
#include "boleto/banks/Uniprime.h"
#include "boleto/layout/RemessaCampos.h"
#include "platform/text/Strings.h"

#include <array>
#include <vector>

namespace qk::boleto {

namespace {

using K = OccurrenceKind;
using layout::Remessa;
using layout::RemessaField;
using layout::RemessaRecord;

// Where its reasons read otherwise than HSBC's, which it reads for every other
// reason; a code a kind does not list reads "NN - Outros Motivos".
constexpr auto kUniprimeNPRMotivos = std::to_array<MotivoRow>({
    {{K::RetornoRegistroConfirmado, "27"}, "27-Valor/taxa de juros mora inválido"},
    {{K::RetornoRegistroRecusado, "45"}, "Nome do pagador nao informado"},
    {{K::RetornoBaixaRejeitada, "77"}, "70-Transferencia para desconto nao permitido para a carteira"},
    {{K::RetornoDebitoTarifas, "13"}, "13-Tarifa titulo pago no banco cedente"},
});


// Each row gives a start column and a width, so a row must begin where the one before it ends:
// carteira at 22 with width 3 puts agencia at 25. Values that depend on the bank go through
// r.banco, which lets the class's own overrides decide them. The fine's code is "2" only for a
// percentage above zero, and a discount date before 2000 is passed on as an empty DateTime.
constexpr auto kUniprimeNPRDetalhe = std::to_array<RemessaField>({
    QK_R_CONST("identificacao", 1, 1, "1"),
    QK_R_BLANKS(2, 19),
    QK_R_CONST("zero", 21, 1, "0"),
    QK_R_NUMBER("carteira", 22, 3, Trim(T(r).Carteira())),
    QK_R_NUMBER("agencia", 25, 5, OnlyDigits(C(r).Agencia())),
    QK_R_NUMBER("conta", 30, 7, OnlyDigits(C(r).Conta())),
    QK_R_TEXT("digito da conta", 37, 1, C(r).ContaDigito),
    QK_R_TEXT("seu numero", 38, 25, T(r).SeuNumero),
    QK_R_NUMBER("numero do banco", 63, 3, std::to_string(r.banco.Numero)),
    QK_R_TEXT("codigo da multa", 66, 1, T(r).PercentualMulta > 0 ? "2" : "0"),
    QK_R_AMOUNT("percentual da multa", 67, 4, Money::FromDouble(T(r).PercentualMulta)),
    QK_R_NUMBER("nosso numero", 71, 11, r.banco.NossoNumeroRemessa(T(r)).numero),
    QK_R_TEXT("digito do nosso numero", 82, 1, r.banco.NossoNumeroRemessa(T(r)).digito),
    QK_R_BLANKS(83, 10),
    QK_R_TEXT("emissao", 93, 1, r.banco.CodigoEmissao(T(r))),
    QK_R_BLANKS(94, 15),
    QK_R_NUMBER("ocorrencia", 109, 2, r.banco.TipoOcorrenciaToCodRemessa(T(r).OcorrenciaOriginal.Tipo)),
    QK_R_TEXT("numero do documento", 111, 10, T(r).NumeroDocumento),
    QK_R_DATE6("vencimento", 121, T(r).Vencimento()),
    QK_R_AMOUNT("valor do titulo", 127, 13, T(r).ValorDocumento()),
    QK_R_BLANKS(140, 8),
    QK_R_TEXT("especie", 148, 2, r.banco.CodigoEspecieDoc(T(r))),
    QK_R_CONST("aceite", 150, 1, "N"),
    QK_R_DATE6("data do documento", 151, T(r).DataDocumento),
    QK_R_CONST("instrucoes", 157, 4, "0000"),
    QK_R_AMOUNT("juros de mora", 161, 13, T(r).ValorMoraJuros),
    QK_R_DATE6("data do desconto",
               174, T(r).DataDesconto < DateTime::FromDate(2000, 1, 1) ? DateTime() : T(r).DataDesconto),
    QK_R_AMOUNT("valor do desconto", 180, 13, T(r).ValorDesconto),
    QK_R_BLANKS(193, 13),
    QK_R_AMOUNT("abatimento", 206, 13, T(r).ValorAbatimento),
    QK_R_TEXT("tipo do sacado", 219, 2, r.banco.CodigoTipoSacado(T(r))),
    QK_R_NUMBER("CNPJ/CPF do sacado", 221, 14, OnlyDigits(T(r).Sacado.CNPJCPF)),
    QK_R_TEXT("nome do sacado", 235, 40, T(r).Sacado.NomeSacado),
    QK_R_TEXT("endereco do sacado", 275, 40, LogradouroNumeroComplemento(T(r).Sacado)),
    // the first message line, the one the program sends, goes where the bank reads its first message
    QK_R_TEXT("primeira mensagem", 315, 12, LinhaDe(T(r).Mensagem, 0)),
    // the CEP's digits: a hyphen would push out its last digit
    QK_R_TEXT("CEP do sacado", 327, 8, OnlyDigits(T(r).Sacado.CEP)),
    QK_R_TEXT("bairro do sacado", 335, 20, T(r).Sacado.Bairro),
    QK_R_TEXT("cidade do sacado", 355, 38, T(r).Sacado.Cidade),
    QK_R_TEXT("UF do sacado", 393, 2, T(r).Sacado.UF),
    QK_R_SEQ,
});
const RemessaRecord kUniprimeNPRDetalheRecord{"detalhe", 400, kUniprimeNPRDetalhe};
// Stops the build when the fields no longer fill the 400 columns. UF ends at 394, which leaves 395
// to 400 for the sequence number, so widening one field means moving all that follow.
static_assert(layout::Tiles(kUniprimeNPRDetalhe, 400));

// Lines 2 to 5 of the message, as written; the title's carteira, account and nosso número.
constexpr auto kUniprimeNPRMensagem = std::to_array<RemessaField>({
    QK_R_CONST("identificacao", 1, 1, "2"),
    QK_R_TEXT("mensagem 2", 2, 80, LinhaDe(T(r).Mensagem, 1)),
    QK_R_TEXT("mensagem 3", 82, 80, LinhaDe(T(r).Mensagem, 2)),
    QK_R_TEXT("mensagem 4", 162, 80, LinhaDe(T(r).Mensagem, 3)),
    QK_R_TEXT("mensagem 5", 242, 80, LinhaDe(T(r).Mensagem, 4)),
    QK_R_BLANKS(322, 45),
    QK_R_NUMBER("carteira", 367, 3, Trim(T(r).Carteira())),
    QK_R_NUMBER("agencia", 370, 5, OnlyDigits(C(r).Agencia())),
    QK_R_NUMBER("conta", 375, 7, OnlyDigits(C(r).Conta())),
    QK_R_TEXT("digito da conta", 382, 1, C(r).ContaDigito),
    QK_R_NUMBER("nosso numero", 383, 11, r.banco.NossoNumeroRemessa(T(r)).numero),
    QK_R_TEXT("digito do nosso numero", 394, 1, r.banco.NossoNumeroRemessa(T(r)).digito),
    QK_R_SEQ,
});
const RemessaRecord kUniprimeNPRMensagemRecord{"mensagem", 400, kUniprimeNPRMensagem};
// The same check for the message record: four lines of 80 run from 2 to 321, and the 45 blanks
// after them end at 366, just before carteira.
static_assert(layout::Tiles(kUniprimeNPRMensagem, 400));

} // namespace

std::span<const MotivoRow> MotivosUniprimeNortePR() {
    // The merged rows are built on the first call and kept in a static vector, because the span
    // returned below only points at them.
    static const std::vector<MotivoRow> kRows = MotivosSobre(TQkBancoHSBC::MotivosRetorno(), kUniprimeNPRMotivos);
    return kRows;
}

// The factory's row: the files the bank writes and reads, and what its beneficiary needs.
extern constexpr BancoRow kBancoUniprimeNortePR{
    .tipo = TQkTipoCobranca::cobUniprimeNortePR, .numero = 84, .make = &Fabrica<TQkUniprimeNortePR>,
    .remessa400 = true, .retorno400 = true, .retorno240 = true, .nome = "Uniprime Norte do Paraná", .feminino = true};

TQkUniprimeNortePR::TQkUniprimeNortePR(TQkBanco& owner) : TQkBancoClass(owner) {
    Numero = 84;
    Digito = 1;
    Nome = "Uniprime";
    // Eleven is also the width of the nosso número in both records, at 71 and at 383.
    TamanhoMaximoNossoNum = 11;
    TamanhoAgencia = 4;
    TamanhoConta = 7;
    TamanhoCarteira = 2;
    MultiplicadorFinalNN = 7;
    IdentificacaoSistema = "MX";
    // The slots are filled by position, so their order matters; the first two are left empty.
    Codigos.remessa = {{}, {}, RemessaBradesco400(), kRemessaPadrao, kRemessaPadrao};
    Codigos.retorno = RetornoBradesco();
    Codigos.motivos = MotivosUniprimeNortePR();
}

// Works on the remainder held in CalcDigito, so the digit must have been calculated for the same
// title beforehand.
std::string TQkUniprimeNortePR::TextoDigitoNossoNumero() { return DigitoNossoNumeroBradesco(CalcDigito.Remainder); }

std::string TQkUniprimeNortePR::CampoLivre(const TQkTitulo& t) {
    // The agency is reduced to digits and made exactly four long: "123" becomes "0123", and
    // "12345" keeps "1234".
    return CampoLivreBradesco(t, PadLeft(OnlyDigits(Cedente().Agencia()), TamanhoAgencia, '0').substr(0, 4),
                              Cedente().Conta());
}

NossoNumeroDigito TQkUniprimeNortePR::NossoNumeroRemessa(const TQkTitulo& t) { return NossoNumeroRemessaZerado(*this, t); }

std::string TQkUniprimeNortePR::RegistroMensagem400(const TQkTitulo& t, int sequencia) {
    // The first line already went into the detail record, so a message of one line or none needs
    // no second record, and the empty text tells the caller so.
    if (t.Mensagem.size() < 2) return {};
    // sequencia is the number of the line before this one, hence the plus one.
    return layout::WriteRemessa(kUniprimeNPRMensagemRecord, {*this, Boleto(), &t, 0, sequencia + 1});
}

std::string TQkUniprimeNortePR::CodigoEspecieDoc(const TQkTitulo& t) const { return EspecieUniprime(t); }

std::string TQkUniprimeNortePR::CodigoMotivoRejeicaoDescricao(OccurrenceKind tipo, int motivo) const {
    return MotivoTextOuOutros(Codigos.motivos, tipo, motivo);
}

OccurrenceKind TQkUniprimeNortePR::CodOcorrenciaRemessaToTipo(int codigo) const {
    // The code is looked up as two digits, 1 as "01", in the column of the layout the boleto uses;
    // RemessaRegistrar is handed over as the kind for a code that is not found.
    return KindOfCode(RemessaLidaBradesco(), Boleto().LayoutRemessa, TwoDigits(codigo), K::RemessaRegistrar);
}

std::string TQkUniprimeNortePR::TextoNossoNumero(const TQkTitulo& t) { return TextoNossoNumeroBradesco(*this, t); }

void TQkUniprimeNortePR::GerarRegistroDetalhe400(const TQkTitulo& t, LineList& linhas) {
    AddRegistro400(kUniprimeNPRDetalheRecord, linhas, &t);
    // The size is taken after the detail was added. With only a header before it, the list now
    // holds two lines, and the message record gets number 3.
    const std::string mensagem = RegistroMensagem400(t, static_cast<int>(linhas.size()));
    if (!mensagem.empty()) linhas.push_back(mensagem);
}

} // namespace qk::boleto
