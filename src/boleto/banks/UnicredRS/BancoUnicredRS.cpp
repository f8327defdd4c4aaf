/*
 * Writes and reads bank 091's collection slips as data more than as code: constant tables give the
 * positions of the CNAB 400 detail, the occurrence codes and the reason texts, and short overrides
 * answer what varies by title. The factory row creates the class, whose constructor installs the
 * code tables. The rows are evaluated per title and call back into the bank for the nosso número,
 * its digit and the instructions. One check digit, calculated over carteira and number, serves the
 * barcode and the printed number. Unicred ES inherits these answers and replaces some, so a change
 * here can reach its files too.
 */
#include "boleto/banks/UnicredRS/BancoUnicredRS.h"
#include "boleto/banks/UnicredRS/BancoUnicredRS240.h"

#include "boleto/Banco.h"
#include "boleto/banks/Fabrica.h"
#include "boleto/Boleto.h"
#include "boleto/banks/Bradesco/BancoBradesco.h"
#include "boleto/banks/HSBC/BancoHSBC.h"
#include "boleto/cnab/Cnab240.h"
#include "boleto/cnab/Cnab400.h"
#include "boleto/cnab/RemessaCampos.h"
#include "boleto/layout/RemessaNomes.h"
#include "boleto/TipoCobranca.h"
#include "platform/text/Format.h"
#include "platform/text/Strings.h"

#include <array>

namespace qk::boleto {

namespace {

using namespace layout::nomes_remessa;

// Branch of five and account of seven, as the detail's fields and its 13-digit block take them.
std::string UnicredCarteira3(const Remessa& r) { return PadLeft(DigitosSemZeros(T(r).Carteira()), 3, '0'); }
using unicredrs240::UnicredGuarantorKind;

// Each row gives a start and a width, and each starts where the one before ends: the account at 8,
// twelve wide, is followed by its digit at 20. Widening a field therefore means moving all that
// follow. The payer macro stands for 219 to 274, between the abatement (206 + 13 = 219) and the
// address at 275. Agency, account and digit are written twice, at 2 to 20 and at 25 to 37, so a
// change to one block usually concerns the other.
constexpr auto kUnicredDetalhe400 = std::to_array<RemessaField>({
    QK_R_CONST("identificacao", 1, 1, "1"),
    QK_R_AGENCIA("agencia", 2, 5, "na remessa CNAB 400"),
    QK_R_DIGITO_AGENCIA(Number, "digito da agencia", 7, 1, C(r).AgenciaDigito),
    // twelve wide here; the account in seven at 30 and its digit at 37, as a return carries them
    QK_R_CONTA("conta", 8, 12, "na remessa CNAB 400"),
    QK_R_DIGITO_CONTA(Number, "digito da conta", 20, 1, C(r).ContaDigito),
    QK_R_CONST("zero", 21, 1, "0"),
    QK_R_NUMBER("carteira", 22, 3, UnicredCarteira3(r)),
    QK_R_AGENCIA("agencia", 25, 5, "na remessa CNAB 400"),
    QK_R_CONTA("conta", 30, 7, "na remessa CNAB 400"),
    QK_R_DIGITO_CONTA(Number, "digito da conta", 37, 1, C(r).ContaDigito),
    QK_R_TEXT("seu numero", 38, 25, T(r).SeuNumero),
    QK_R_NUMBER("banco", 63, 3, std::to_string(r.banco.Numero)),
    QK_R_CONST("zeros", 66, 2, "00"),
    QK_R_NUMBER("nosso numero e digito", 68, 15, layout::cnab240::NossoNumeroEDigito(r)),
    QK_R_AMOUNT("desconto por dia", 83, 10, T(r).DescontoPorDia),
    QK_R_CONST("zero", 93, 1, "0"),
    QK_R_BLANKS(94, 12),
    QK_R_CONST("zero", 106, 1, "0"),
    QK_R_BLANKS(107, 2),
    QK_R_NUMBER("ocorrencia", 109, 2, r.banco.TipoOcorrenciaToCodRemessa(T(r).OcorrenciaOriginal.Tipo)),
    QK_R_TEXT("numero do documento", 111, 10, T(r).NumeroDocumento),
    QK_R_DATE6("vencimento", 121, T(r).Vencimento()),
    QK_R_AMOUNT("valor do titulo", 127, 13, T(r).ValorDocumento()),
    QK_R_CONST("zeros", 140, 11, "00000000000"),
    QK_R_DATE6("data do documento", 151, T(r).DataDocumento),
    // a protest or write-off over 99 days does not fit its two digits: refused, never cut
    QK_R_NUMBER("instrucoes", 157, 4, r.banco.CodigosInstrucao(T(r))),
    QK_R_AMOUNT("juros", 161, 13, T(r).ValorMoraJuros),
    QK_R_DATE6("data do desconto", 174, T(r).DataDesconto),
    QK_R_AMOUNT("desconto", 180, 13, T(r).ValorDesconto),
    QK_R_NUMBER("nosso numero", 193, 10, r.banco.NossoNumeroRemessa(T(r)).numero),
    QK_R_NUMBER("digito do nosso numero", 203, 1, r.banco.NossoNumeroRemessa(T(r)).digito),
    QK_R_CONST("zeros", 204, 2, "00"),
    QK_R_AMOUNT("abatimento", 206, 13, T(r).ValorAbatimento),
    QK_R_PAGADOR400,
    QK_R_TEXT("endereco do pagador", 275, 40, LogradouroNumero(T(r).Sacado)),
    QK_R_TEXT("bairro do pagador", 315, 12, T(r).Sacado.Bairro),
    QK_R_TEXT("CEP do pagador", 327, 8, OnlyDigits(T(r).Sacado.CEP)),
    QK_R_TEXT("cidade do pagador", 335, 20, T(r).Sacado.Cidade),
    QK_R_TEXT("UF do pagador", 355, 2, T(r).Sacado.UF),
    QK_R_BLANKS(357, 38),
    QK_R_SEQ,
});



// The remittance codes where the layouts differ; the standard ones are taken after these,
// any other kind is "01".
constexpr auto kUnicredRemessa400 = std::to_array<OcorrenciaRow>({
    {K::RemessaCancelarInstrucaoProtestoBaixa, "18", {}},
    {K::RemessaCancelarInstrucaoProtesto, "19", {}},
    {K::RemessaAlterarNumeroControle, "08", {}},
    {K::RemessaOutrasOcorrencias, "31", {}},
    {K::RemessaNaoProtestar, "10", {}},
    {K::RemessaPedidoDeNegativacao, "45", {}},
    {K::RemessaExcluirNegativacaoEBaixar, "46", {}},
    {K::RemessaExcluirNegativacaoEManterEmCarteira, "47", {}},
});
// The same kind can have another code than in CNAB 400: cancelling a protest instruction is "11"
// here and "19" there, so a row must not be copied from one table to the other. Unicred ES gets at
// this table through RemessaUnicred240.
constexpr auto kUnicredRemessa240 = std::to_array<OcorrenciaRow>({
    {K::RemessaCancelarInstrucaoProtestoBaixa, "25", {}},
    {K::RemessaCancelarInstrucaoProtesto, "11", {}},
    {K::RemessaAlterarControleParticipante, "22", {}},
    {K::RemessaAlterarDadosPagador, "23", {}},
});

// The return codes, alike in both layouts.
constexpr auto kUnicredRetorno = std::to_array<OcorrenciaRow>({
    {K::RetornoRegistroConfirmado, "02", "02-Entrada Confirmada"},
    {K::RetornoRegistroRecusado, "03", "03-Entrada Rejeitada"},
    {K::RetornoLiquidado, "06", "06-Liquidação Normal"},
    {K::RetornoBaixadoViaArquivo, "09", "09-Baixado Automaticamente via Arquivo"},
    {K::RetornoBaixadoInstAgencia, "10", "10-Baixado conforme instruções da Agência"},
    {K::RetornoAbatimentoConcedido, "12", "12-Abatimento Concedido"},
    {K::RetornoAbatimentoCancelado, "13", "13-Abatimento Cancelado"},
    {K::RetornoVencimentoAlterado, "14", "14-Vencimento Alterado"},
    {K::RetornoLiquidadoEmCartorio, "15", "15-Liquidação em Cartório"},
    {K::RetornoRecebimentoInstrucaoProtestar, "19", "19-Confirmação Recebimento Instrução de Protesto"},
    {K::RetornoRecebimentoInstrucaoSustarProtesto, "20", "20-Confirmação Recebimento Instrução Sustação de Protesto"},
    {K::RetornoAcertoControleParticipante, "21", "21-Confirma Recebimento de Instrução de Não Protestar"},
    {K::RetornoEntradaRejeitaCEPIrregular, "24", "24-Entrada rejeitada por CEP Irregular"},
    {K::RetornoBaixaRejeitada, "27", "27-Baixa Rejeitada"},
    {K::RetornoAlteracaoOutrosDadosRejeitada, "30", "30-Alteração de Outros Dados Rejeitados"},
    {K::RetornoInstrucaoRejeitada, "32", "32-Instrução Rejeitada"},
    {K::RetornoRecebimentoInstrucaoAlterarDados, "33", "33-Confirmação Pedido Alteração Outros Dados"},
});

// The reason texts of each layout: CNAB 240 lists only the entries confirmed and refused.
constexpr auto kUnicredMotivos240 = std::to_array<MotivoRow>({
    {{K::RetornoRegistroConfirmado, "00"}, "00-Ocorrencia aceita"},
    {{K::RetornoRegistroRecusado, "01"}, "01 - Código do Banco Inválido"},
    {{K::RetornoRegistroRecusado, "04"}, "04-Código de Movimento não permitido para a carteira"},
    {{K::RetornoRegistroRecusado, "05"}, "05-Código de Movimento Inválido"},
    {{K::RetornoRegistroRecusado, "06"}, "06-Número de Inscrição do Beneficiário Inválido"},
    {{K::RetornoRegistroRecusado, "07"}, "07-Agência - Conta Inválida"},
    {{K::RetornoRegistroRecusado, "08"}, "08-Nosso Número Inválido"},
    {{K::RetornoRegistroRecusado, "09"}, "09-Nosso Número Duplicado"},
    {{K::RetornoRegistroRecusado, "10"}, "10-Carteira inválida"},
    {{K::RetornoRegistroRecusado, "12"}, "12-Tipo de Documento Inválido"},
    {{K::RetornoRegistroRecusado, "15"}, "15-Data de Vencimento inferior a 5 dias uteis para remessa gráfica"},
    {{K::RetornoRegistroRecusado, "16"}, "16-Data de Vencimento Inválida"},
    {{K::RetornoRegistroRecusado, "17"}, "17-Data de Vencimento Anterior à Data de Emissão"},
    {{K::RetornoRegistroRecusado, "18"}, "18-Vencimento fora do Prazo de Operação"},
    {{K::RetornoRegistroRecusado, "20"}, "20-Valor do Título Inválido"},
    {{K::RetornoRegistroRecusado, "24"}, "24-Data de Emissão Inválida"},
    {{K::RetornoRegistroRecusado, "25"}, "25-Data de Emissão Posterior à data de Entrega"},
    {{K::RetornoRegistroRecusado, "26"}, "26-Código de juros inválido"},
    {{K::RetornoRegistroRecusado, "27"}, "27–Valor de juros inválido"},
    {{K::RetornoRegistroRecusado, "28"}, "28–Código de Desconto inválido"},
    {{K::RetornoRegistroRecusado, "29"}, "29–Valor de Desconto inválido"},
    {{K::RetornoRegistroRecusado, "30"}, "30-Alteração de Dados Rejeitada"},
    {{K::RetornoRegistroRecusado, "33"}, "33-Valor de Abatimento Inválido"},
    {{K::RetornoRegistroRecusado, "34"}, "34-Valor do Abatimento Maior ou Igual ao Valor do título"},
    {{K::RetornoRegistroRecusado, "37"}, "37-Código para Protesto Inválido"},
    {{K::RetornoRegistroRecusado, "38"}, "38-Prazo para Protesto Inválido"},
    {{K::RetornoRegistroRecusado, "39"}, "39-Pedido de Protesto Não Permitido para o Título"},
    {{K::RetornoRegistroRecusado, "40"}, "40-Título com Ordem de Protesto Emitida"},
    {{K::RetornoRegistroRecusado, "41"}, "41-Pedido de Cancelamento/Sustação para Títulos sem Instrução de Protesto"},
    {{K::RetornoRegistroRecusado, "45"}, "45-Nome Sacado nao informado"},
    {{K::RetornoRegistroRecusado, "46"}, "46-Número de Inscrição do Pagador Inválido"},
    {{K::RetornoRegistroRecusado, "47"}, "47-Endereço do Pagador Não Informado"},
    {{K::RetornoRegistroRecusado, "48"}, "48-CEP Inválido"},
    {{K::RetornoRegistroRecusado, "52"}, "52-Unidade Federativa Inválida"},
    {{K::RetornoRegistroRecusado, "57"}, "57–Código de Multa inválido"},
    {{K::RetornoRegistroRecusado, "58"}, "58–Data de Multa inválido"},
    {{K::RetornoRegistroRecusado, "59"}, "59–Valor / percentual de Multa inválido"},
    {{K::RetornoRegistroRecusado, "60"}, "60-Movimento para Título não Cadastrado"},
    {{K::RetornoRegistroRecusado, "63"}, "63-Entrada para Título já cadastrado"},
    {{K::RetornoRegistroRecusado, "79"}, "79–Data de Juros inválida"},
    {{K::RetornoRegistroRecusado, "80"}, "80–Data de Desconto inválida"},
    {{K::RetornoRegistroRecusado, "86"}, "86-Seu Número Inválido"},
});
// The key is the pair of occurrence and reason, not the reason alone: "00" reads "00-CEP invalido"
// under an entry refused for its CEP and "00-Ocorrencia aceita" under a confirmed one. A new
// reason has to be added under each occurrence that can bring it. The rows below are joined to
// those shared with HSBC.
constexpr auto kUnicredMotivos400 = JuntarLinhas(kMotivosHSBCUnicred400, std::to_array<MotivoRow>({
    {{K::RetornoBaixadoInstAgencia, "00"}, "00-Baixado comandada"},
    // the bank lists this text under reason 77
    {{K::RetornoBaixaRejeitada, "77"}, "70-Transferencia para desconto nao permitido para a carteira"},
    {{K::RetornoEntradaRejeitaCEPIrregular, "00"}, "00-CEP invalido"},
    {{K::RetornoInstrucaoRejeitada, "01"}, "01-Código do Banco inválido"},
    {{K::RetornoInstrucaoRejeitada, "02"}, "02-Código do registro detalhe inválido"},
    {{K::RetornoInstrucaoRejeitada, "04"}, "04-Código de ocorrência não permitido para a carteira"},
    {{K::RetornoInstrucaoRejeitada, "05"}, "05-Código de ocorrência não numérico"},
    {{K::RetornoInstrucaoRejeitada, "07"}, "07-Agência/Conta/dígito inválidos"},
    {{K::RetornoInstrucaoRejeitada, "08"}, "08-Nosso número inválido"},
    {{K::RetornoInstrucaoRejeitada, "10"}, "10-Carteira inválida"},
    {{K::RetornoInstrucaoRejeitada, "15"}, "15-Características da cobrança incompatíveis"},
    {{K::RetornoInstrucaoRejeitada, "16"}, "16-Data de vencimento inválida"},
    {{K::RetornoInstrucaoRejeitada, "17"}, "17-Data de vencimento anterior a data de emissão"},
    {{K::RetornoInstrucaoRejeitada, "18"}, "18-Vencimento fora do prazo de operação"},
    {{K::RetornoInstrucaoRejeitada, "20"}, "20-Valor do título inválido"},
    {{K::RetornoInstrucaoRejeitada, "21"}, "21-Espécie do Título inválida"},
    {{K::RetornoInstrucaoRejeitada, "22"}, "22-Espécie não permitida para a carteira"},
    {{K::RetornoInstrucaoRejeitada, "24"}, "24-Data de emissão inválida"},
    {{K::RetornoInstrucaoRejeitada, "28"}, "28-Código de desconto inválido"},
    {{K::RetornoInstrucaoRejeitada, "29"}, "29-Valor do desconto maior/igual ao valor do Título"},
    {{K::RetornoInstrucaoRejeitada, "30"}, "30-Desconto a conceder não confere"},
    {{K::RetornoInstrucaoRejeitada, "31"}, "31-Concessão de desconto - Já existe desconto anterior"},
    {{K::RetornoInstrucaoRejeitada, "33"}, "33-Valor do abatimento inválido"},
    {{K::RetornoInstrucaoRejeitada, "34"}, "34-Valor do abatimento maior/igual ao valor do Título"},
    {{K::RetornoInstrucaoRejeitada, "36"}, "36-Concessão abatimento - Já existe abatimento anterior"},
    {{K::RetornoInstrucaoRejeitada, "38"}, "38-Prazo para protesto inválido"},
    {{K::RetornoInstrucaoRejeitada, "39"}, "39-Pedido de protesto não permitido para o Título"},
    {{K::RetornoInstrucaoRejeitada, "40"}, "40-Título com ordem de protesto emitido"},
    {{K::RetornoInstrucaoRejeitada, "41"}, "41-Pedido cancelamento/sustação para Título sem instrução de protesto"},
    {{K::RetornoInstrucaoRejeitada, "42"}, "42-Código para baixa/devolução inválido"},
    {{K::RetornoInstrucaoRejeitada, "45"}, "45-Nome do Sacado não informado"},
    {{K::RetornoInstrucaoRejeitada, "46"}, "46-Tipo/número de inscrição do Sacado inválidos"},
    {{K::RetornoInstrucaoRejeitada, "47"}, "47-Endereço do Sacado não informado"},
    {{K::RetornoInstrucaoRejeitada, "48"}, "48-CEP Inválido"},
    {{K::RetornoInstrucaoRejeitada, "60"}, "60-Movimento para Título não cadastrado"},
    {{K::RetornoInstrucaoRejeitada, "85"}, "85-Título com pagamento vinculado"},
    {{K::RetornoInstrucaoRejeitada, "86"}, "86-Seu número inválido"},
    {{K::RetornoRegistroConfirmado, "00"}, "00-Ocorrencia aceita"},
    {{K::RetornoRegistroRecusado, "07"}, "07-Agencia\\Conta\\Digito invalido"},
    {{K::RetornoRegistroRecusado, "08"}, "08-Nosso numero invalido"},
    {{K::RetornoRegistroRecusado, "09"}, "09-Nosso numero duplicado"},
    {{K::RetornoRegistroRecusado, "10"}, "10-Carteira invalida"},
    {{K::RetornoRegistroRecusado, "16"}, "16-Data de vencimento invalida"},
    {{K::RetornoRegistroRecusado, "18"}, "18-Vencimento fora do prazo de operacao"},
    {{K::RetornoRegistroRecusado, "20"}, "20-Valor do titulo invalido"},
    {{K::RetornoRegistroRecusado, "21"}, "21-Especie do titulo invalida"},
    {{K::RetornoRegistroRecusado, "22"}, "22-Especie nao permitida para a carteira"},
    {{K::RetornoRegistroRecusado, "24"}, "24-Data de emissao invalida"},
    {{K::RetornoRegistroRecusado, "38"}, "38-Prazo para protesto invalido"},
    {{K::RetornoRegistroRecusado, "44"}, "44-Agencia cedente nao prevista"},
    {{K::RetornoRegistroRecusado, "45"}, "45-Nome Sacado nao informado"},
    {{K::RetornoRegistroRecusado, "46"}, "46-Tipo/numero inscricao sacado invalido"},
    {{K::RetornoRegistroRecusado, "47"}, "47-Endereco sacado nao informado"},
    {{K::RetornoRegistroRecusado, "48"}, "48-CEP invalido"},
    {{K::RetornoRegistroRecusado, "63"}, "63-Entrada para titulo ja cadastrado"},
}));

// The beneficiary code is asked for but not required, because the CNAB 240 headers write the
// account block when it is empty.
constexpr NecessidadeBanco kNecessidadesUnicredRS[] = {kConvenioCabecalhos240, kCodigoCedenteUnicred};
} // namespace


// The order here is the order in the file: the detail, which has no condition, then the message
// record. The message borrows both its fields and its condition from the shared layout, so a
// change there changes this bank's files as well.
constexpr layout::Registro400 kUnicredRSTitulo[] = {
    {.registro = {.campos = kUnicredDetalhe400}},
    // lines 2 to 5 of the message, upper-cased as the detail
    {.registro = {.base = layout::cnab400::kMensagem, .nome = "mensagem"}, .quando = layout::kMensagemDoTitulo400.quando},
};
// The header only declares this member; being constexpr, it is ready before any code runs and can
// be used by other static data. Its CNAB 240 counterpart is defined inline in BancoUnicredRS240.h.
constexpr layout::Registros400 TQkBancoUnicredRS::kRegistros400{.titulo = kUnicredRSTitulo};

// The factory's row: the files the bank writes and reads, and what its beneficiary needs.
extern constexpr BancoRow kBancoUnicredRS{
    .tipo = TQkTipoCobranca::cobUnicredRS, .numero = 91, .make = &Fabrica<TQkBancoUnicredRS>, .remessa400 = true,
    .remessa240 = true, .retorno400 = true, .retorno240 = true,
    .nomeNaTela = "Unicred RS", .feminino = true, .necessidades = kNecessidadesUnicredRS,
    .tamanhoConta = 7, .tamanhoCarteira = 3};

// A derived bank's constructor body runs after this one, so whatever Unicred ES assigns there
// replaces these values.
TQkBancoUnicredRS::TQkBancoUnicredRS(const OrigemDoLayout& origem) : TQkBancoClass(origem) {
    Digito = 4;
    Nome = "UNICRED";
    // Ten is also the width of the number in the CNAB 400 detail (193 to 202) and in the barcode's
    // free field (15 to 24); the three must change together.
    TamanhoMaximoNossoNum = 10;
    IdentificacaoSistema = "113";
    CodigoNaConta240 = true;
    // Takes part in the digit calculation, so another value would change the check digit of the
    // titles, printed number and barcode included.
    MultiplicadorFinalNN = 7;
    // Replaces the whole set of tables, so any single table has to be adjusted after this line,
    // not before.
    Codigos = Tabelas();
}

// The table has internal linkage, so other sources reach it through this function. The span points
// at static data and stays valid for the whole run.
std::span<const OcorrenciaRow> RemessaUnicred240() { return kUnicredRemessa240; }

// The reasons are left empty here because CodigoMotivoRejeicaoDescricao picks their table itself,
// by layout.
CodeTables TQkBancoUnicredRS::Tabelas() {
    CodeTables t;
    // The slots go by position: the bank's own CNAB 400 and CNAB 240 codes first, the standard
    // ones last. Swapping the first two would send "19" instead of "11" for a cancelled protest
    // instruction in CNAB 240.
    t.remessa = {kUnicredRemessa400, kUnicredRemessa240, {}, kRemessaPadrao, kRemessaPadrao};
    // A single table in the third slot serves both layouts, since the return codes do not differ
    // between them.
    t.retorno = {{}, {}, kUnicredRetorno};
    return t;
}

// "9" becomes "009" and gives "09", "21" becomes "021" and gives "21", "123" gives "23", and an
// empty carteira gives "00". The result is two characters wide in each case, as the check digit
// and segment P's field at 57 need.
std::string TQkBancoUnicredRS::Carteira2(const TQkTitulo& t) {
    // its last two characters once three, a letter never split
    const std::string c = Trim(t.Carteira());
    // The length is counted in characters, not bytes. Without the lower bound of 0, a carteira
    // longer than three would give a negative count, which the cast to size_t turns into a huge
    // one. Utf8Copy counts from 1, so it starts at the second character.
    return Utf8Copy(std::string(static_cast<size_t>(std::max(0, 3 - Utf8Length(c))), '0') + c, 2, 2);
}

// Carteira "9" and number "1234567890" give "091234567890". The carteira thus enters the check
// digit: a title moved to another carteira gets another digit even though its number stays the
// same.
std::string TQkBancoUnicredRS::BaseDigitoNossoNumero(const TQkTitulo& t) { return Carteira2(t) + t.NossoNumero(); }

// Uses the remainder left in CalcDigito by the latest calculation, so it has a meaning only right
// after that calculation for the same title.
std::string TQkBancoUnicredRS::TextoDigitoNossoNumero() {
    // Remainders 0 and 1 would give 11 and 10, which do not fit in one digit, so both become "0".
    // Remainder 2 gives "9" and remainder 10 gives "1".
    return CalcDigito.Remainder <= 1 ? "0" : std::to_string(11 - CalcDigito.Remainder);
}

// Uses the same rows as kCampoLivre: agency 4, account with digit 10, number 10 and check digit 1,
// 25 in all, checked at compile time. The carteira is not written there and shows only through the
// check digit.
std::string TQkBancoUnicredRS::CampoLivre(const TQkTitulo& t) {
    return EscreveCampoLivre(kUnicredCampoLivre, t);
}

// Only 0, 1 and 4 have a code of their own; any other value, 2 and 3 included, is sent as "5".
std::string TQkBancoUnicredRS::TextoCodigoMora(const TQkTitulo& t) const {
    switch (t.CodigoMoraJuros) {
    case 0: return "1";
    case 1: return "2";
    case 4: return "4";
    default: return "5";
    }
}

// The record tells only whether there is a discount, so every indicator that is set comes out as
// "1".
std::string TQkBancoUnicredRS::TextoCodigoDesconto(const TQkTitulo& t) const { return t.IndicadorDesconto ? "1" : "0"; }

// ValorMulta hands this code on to have the fine's value written, so a change here affects the
// value in segment R as well as the code.
std::string TQkBancoUnicredRS::TextoCodigoMulta(const TQkTitulo& t) const {
    switch (t.CodigoMulta) {
    case 0: return "1";
    case 1: return "2";
    default: return "3";
    }
}

// The tables are keyed by two-digit text, so reason 7 is looked up as "07". The layout decides the
// wording: for a refused entry that is "07-Agência - Conta Inválida" in CNAB 240 and
// "07-Agencia\Conta\Digito invalido" in CNAB 400.
std::string TQkBancoUnicredRS::CodigoMotivoRejeicaoDescricao(OccurrenceKind tipo, int motivo) const {
    // CNAB 240 returns the looked-up text as it is; only CNAB 400 goes on through MotivoOuOutros,
    // which also gets the number.
    if (LayoutArquivo() == TQkLayoutRemessa::c240) return MotivoText(kUnicredMotivos240, tipo, TwoDigits(motivo));
    return MotivoOuOutros(MotivoText(kUnicredMotivos400, tipo, TwoDigits(motivo)), motivo);
}

// Looks the code up in Bradesco's table for reading remittances, not in those set by Tabelas, so a
// row added to kUnicredRemessa400 or kUnicredRemessa240 changes what is written but not what is
// read here.
OccurrenceKind TQkBancoUnicredRS::CodOcorrenciaRemessaToTipo(int codigo) const {
    return KindOfCode(RemessaLidaBradesco(), LayoutArquivo(), TwoDigits(codigo), K::RemessaRegistrar);
}

// Carteira "9" and number "1234567890" read "09/1234567890-" and then the digit. The digit is
// calculated anew, over the same two-character carteira shown before the slash.
std::string TQkBancoUnicredRS::TextoNossoNumero(const TQkTitulo& t) {
    return Carteira2(t) + "/" + t.NossoNumero() + "-" + CalcularDigitoNossoNumero(t);
}

// In this bank's segment R the fine is the only content of the rows, the rest being blanks, so a
// title without a percentage gets no such segment, whatever its fine code.
bool TQkBancoUnicredRS::TemSegmentoR240(const TQkTitulo& t) const { return t.PercentualMulta > 0; }

// Zero and negative amounts leave an empty text, which the padding turns into zeros only. An
// amount of 1.50 in fifteen positions is written in cents, as "000000000000150".
std::string TQkBancoUnicredRS::TextoValorMoraJuros(int tamanho, const TQkTitulo& t) const {
    return PadLeft(t.ValorMoraJuros > Money() ? CentsText(t.ValorMoraJuros) : std::string(), tamanho, '0');
}

// Segment P calls this through the virtual, not Carteira2 directly, so that Unicred ES can write
// another carteira without its own copy of the rows.
std::string TQkBancoUnicredRS::Carteira240(const TQkTitulo& t) const { return Carteira2(t); }
// Segment P compares this answer with "3" and then leaves the protest days empty; any other code
// writes the title's days.
std::string TQkBancoUnicredRS::CodigoProtesto240(const TQkTitulo& t) const { return CodigoTipoDiasProtesto(t); }
// The code comes from TextoCodigoMulta rather than from the title's raw value, which keeps the
// value in step with the code when a derived bank overrides that method.
std::string TQkBancoUnicredRS::ValorMulta(const TQkTitulo& t) const { return ValorMultaDoCodigo(t, TextoCodigoMulta(t)); }

// The kind of person is tested first: a company gives "2" even without a document number. Anyone
// else gives "1" with a number and "0" without one, which stands for no guarantor.
std::string TQkBancoUnicredRS::CodigoTipoAvalista(const TQkTitulo& t) const {
    return UnicredGuarantorKind(t.Sacado.SacadoAvalista);
}

} // namespace qk::boleto
