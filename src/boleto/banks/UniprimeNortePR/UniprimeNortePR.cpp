#include "boleto/banks/UniprimeNortePR/UniprimeNortePR.h"

#include "boleto/Banco.h"
#include "boleto/banks/Fabrica.h"
#include "boleto/Boleto.h"
#include "boleto/banks/Bradesco/BancoBradesco.h"
#include "boleto/banks/FamiliaBradesco400.h"
#include "boleto/banks/HSBC/BancoHSBC.h"
#include "boleto/banks/Uniprime/Uniprime.h"
#include "boleto/cnab/RemessaCampos.h"
#include "boleto/layout/RemessaNomes.h"
#include "boleto/TipoCobranca.h"
#include "platform/text/Strings.h"

#include <array>
#include <vector>

namespace qk::boleto {

namespace {

using namespace layout::nomes_remessa;

// Where its reasons read otherwise than HSBC's, which it reads for every other
// reason; a code a kind does not list reads "NN - Outros Motivos".
constexpr auto kUniprimeNPRMotivos = std::to_array<MotivoRow>({
    {{K::RetornoRegistroConfirmado, "27"}, "27-Valor/taxa de juros mora inválido"},
    {{K::RetornoRegistroRecusado, "45"}, "Nome do pagador nao informado"},
    {{K::RetornoBaixaRejeitada, "77"}, "70-Transferencia para desconto nao permitido para a carteira"},
    {{K::RetornoDebitoTarifas, "13"}, "13-Tarifa titulo pago no banco cedente"},
});


// Bradesco's detail with the bank's number, the first message line and the payer's district, city and UF.
constexpr auto kUniprimeNPRDetalheRows = std::to_array<RemessaField>({
    QK_R_BLANKS(2, 19),
    QK_R_CONST("zero", 21, 1, "0"),
    QK_R_DIGITO_CONTA(Text, "digito da conta", 37, 1, C(r).ContaDigito),
    QK_R_NUMBER("numero do banco", 63, 3, std::to_string(r.banco.Numero)),
    QK_R_AMOUNT("percentual da multa", 67, 4, Money::FromDouble(T(r).PercentualMulta)),
    QK_R_BLANKS(83, 10),
    QK_R_BLANKS(94, 15),
    QK_R_BLANKS(140, 8),
    QK_R_CONST("instrucoes", 157, 4, "0000"),
    QK_R_BLANKS(193, 13),
    // the first message line, the one the program sends, goes where the bank reads its first message
    QK_R_TEXT("primeira mensagem", 315, 12, LinhaDe(T(r).Mensagem, 0)),
    QK_R_TEXT("bairro do sacado", 335, 20, T(r).Sacado.Bairro),
    QK_R_TEXT("cidade do sacado", 355, 38, T(r).Sacado.Cidade),
    QK_R_TEXT("UF do sacado", 393, 2, T(r).Sacado.UF),
});

// Lines 2 to 5 of the message, as written; the title's carteira, account and nosso número.
constexpr auto kUniprimeNPRMensagem = std::to_array<RemessaField>({
    QK_R_CONST("identificacao", 1, 1, "2"),
    QK_R_TEXT("mensagem 2", 2, 80, LinhaDe(T(r).Mensagem, 1)),
    QK_R_TEXT("mensagem 3", 82, 80, LinhaDe(T(r).Mensagem, 2)),
    QK_R_TEXT("mensagem 4", 162, 80, LinhaDe(T(r).Mensagem, 3)),
    QK_R_TEXT("mensagem 5", 242, 80, LinhaDe(T(r).Mensagem, 4)),
    QK_R_BLANKS(322, 45),
    QK_R_NUMBER("carteira", 367, 3, Trim(T(r).Carteira())),
    QK_R_AGENCIA("agencia", 370, 5, "na remessa CNAB 400"),
    QK_R_CONTA("conta", 375, 7, "na remessa CNAB 400"),
    QK_R_DIGITO_CONTA(Text, "digito da conta", 382, 1, C(r).ContaDigito),
    QK_R_NUMBER("nosso numero", 383, 11, r.banco.NossoNumeroRemessa(T(r)).numero),
    QK_R_TEXT("digito do nosso numero", 394, 1, r.banco.NossoNumeroRemessa(T(r)).digito),
    QK_R_SEQ,
});

} // namespace

std::span<const MotivoRow> MotivosUniprimeNortePR() {
    static const std::vector<MotivoRow> kRows = MotivosSobre(TQkBancoHSBC::MotivosRetorno(), kUniprimeNPRMotivos);
    return kRows;
}

constexpr layout::Registro400 kUniprimeNPRTitulo[] = {
    {.registro = {.base = bradesco400::kDetalhe, .campos = kUniprimeNPRDetalheRows}},
    {.registro = {.campos = kUniprimeNPRMensagem, .nome = "mensagem"}, .quando = layout::kMensagemDoTitulo400.quando},
};
constexpr layout::Registros400 TQkUniprimeNortePR::kRegistros400{.titulo = kUniprimeNPRTitulo};

// The factory's row: the files the bank writes and reads, and what its beneficiary needs.
extern constexpr BancoRow kBancoUniprimeNortePR{
    .tipo = TQkTipoCobranca::cobUniprimeNortePR, .numero = 84, .make = &Fabrica<TQkUniprimeNortePR>,
    .remessa400 = true, .retorno400 = true, .retorno240 = true,
  .nomeNaTela = "Uniprime Norte do Paraná", .feminino = true,
    .necessidades = kSoCodigoEmpresa400,
    .especies400 = kUniprimeEspecies, .tamanhoConta = 7, .tamanhoCarteira = 2};

TQkUniprimeNortePR::TQkUniprimeNortePR(const OrigemDoLayout& origem) : TQkLayoutUniprime(origem) {
    Digito = 1;
    Nome = "Uniprime";
    TamanhoMaximoNossoNum = 11;
    MultiplicadorFinalNN = 7;
    IdentificacaoSistema = "MX";
    Codigos.remessa = {{}, {}, RemessaBradesco400(), kRemessaPadrao, kRemessaPadrao};
    Codigos.retorno = RetornoBradesco();
    Codigos.motivos = MotivosUniprimeNortePR();
}

std::string TQkUniprimeNortePR::CodigoMotivoRejeicaoDescricao(OccurrenceKind tipo, int motivo) const {
    return MotivoTextOuOutros(Codigos.motivos, tipo, motivo);
}

OccurrenceKind TQkUniprimeNortePR::CodOcorrenciaRemessaToTipo(int codigo) const {
    return KindOfCode(RemessaLidaBradesco(), LayoutArquivo(), TwoDigits(codigo), K::RemessaRegistrar);
}

std::string TQkUniprimeNortePR::TextoNossoNumero(const TQkTitulo& t) { return TextoNossoNumeroBradesco(*this, t); }

} // namespace qk::boleto
