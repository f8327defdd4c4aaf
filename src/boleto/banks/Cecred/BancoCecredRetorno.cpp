// Cecred's code tables and return files: CNAB 400 details "7" and CNAB 240
// segments T and U, read into scratch titles by the engine's one routine.

#include "boleto/banks/Cecred/BancoCecred.h"

#include "boleto/Boleto.h"
#include "boleto/layout/Retorno.h"
#include "boleto/cnab/Retorno240.h"
#include "boleto/cnab/Retorno400.h"
#include "boleto/layout/RetornoNomes.h"
#include "platform/text/Strings.h"

#include <array>
#include <stdexcept>

namespace qk::boleto {

namespace {

using namespace layout::nomes_retorno;

// CNAB 400 commands, and the CNAB 240 movements where they differ; any other kind is "01".
constexpr auto kCecredRemessa400 = std::to_array<OcorrenciaRow>({
    {K::RemessaAlterarControleParticipante, "07", {}},
    {K::RemessaAlterarNumeroControle, "08", {}},
    // code 10 reads back as the write-off's, the later row
    {K::RemessaCancelarInstrucaoProtesto, "10", {}},
    {K::RemessaCancelarInstrucaoProtestoBaixa, "10", {}},
    {K::RemessaDispensarJuros, "11", {}},
    {K::RemessaAlterarNomeEnderecoSacado, "12", {}},
    {K::RemessaOutrasOcorrencias, "31", {}},
    {K::RemessaCancelarDesconto, "32", {}},
});
// The same number can mean different commands in the two layouts, so these rows cannot be merged
// into the CNAB 400 ones. "07" grants a discount here but changes the participant's control number
// field there, and "31" changes the payer's name and address here but stands for other occurrences
// there. Cancelling a protest instruction is "11" here and "10" there.
constexpr auto kCecredRemessa240 = std::to_array<OcorrenciaRow>({
    {K::RemessaConcederDesconto, "07", {}},
    {K::RemessaCancelarDesconto, "08", {}},
    {K::RemessaCancelarInstrucaoProtestoBaixa, "10", {}},
    {K::RemessaCancelarInstrucaoProtesto, "11", {}},
    {K::RemessaAlterarNomeEnderecoSacado, "31", {}},
    {K::RemessaNegativacaoSerasa, "93", {}},
    {K::RemessaExcluirNegativacaoSerasa, "94", {}},
});
// Commands read back: the CNAB 400 ones, in either layout.
constexpr OcorrenciaTable kCecredRemessaLida{kCecredRemessa400, {}, {}, kRemessaPadrao, {}};

// CNAB 240 occurrences whose number is absent from the CNAB 400 table or has another kind there.
// For example "07" confirms a discount instruction here, while in CNAB 400 it is a settlement on
// account. A row moved to the common table would then apply to both layouts.
constexpr auto kCecredOcorrencias240 = std::to_array<OcorrenciaRow>({
    {K::RetornoRegistroRecusado, "03", "03-Entrada Rejeitada"},
    {K::RetornoTransferenciaCarteiraEntrada, "04", "04-Transferência de Carteira/Entrada"},
    {K::RetornoTransferenciaCarteiraBaixa, "05", "05-Transferência de Carteira/Baixa"},
    {K::RetornoRecebimentoInstrucaoConcederDesconto, "07", "07-Confirmação do Recebimento da Instrução de Desconto"},
    {K::RetornoRecebimentoInstrucaoCancelarDesconto, "08", "08-Confirmação do Recebimento do Cancelamento do Desconto"},
    {K::RetornoRecebimentoInstrucaoSustarProtesto, "20",
     "20-Confirmação Recebimento Instrução de Sustação/Cancelamento de Protesto"},
    {K::RetornoRetiradoDeCartorio, "24", "24-Retirada de Cartório e Manutenção em Carteira"},
    {K::RetornoBaixaPorProtesto, "25", "25-Protestado e Baixado"},
    {K::RetornoInstrucaoRejeitada, "26", "26-Instrução Rejeitada"},
    {K::RetornoAlteracaoUsoCedente, "27", "27-Confirmação do Pedido de Alteração de Outros Dados"},
    {K::RetornoDebitoTarifas, "28", "28-Débito de Tarifas/Custas"},
    {K::RetornoAlteracaoOutrosDadosRejeitada, "30", "30-Alteração de Dados Rejeitada"},
    {K::RetornoRecebimentoInstrucaoAlterarNomeSacado, "42", "42-Confirmação da Alteração dos dados do Sacado"},
    {K::RetornoProtestoOuSustacaoEstornado, "46", "46-Instrução para Cancelar Protesto Confirmada"},
});
// CNAB 400 counterpart of the table above. Codes 03, 07, 08, 24, 25, 26 and 28 appear in both with
// different kinds: "24" is a stopped protest here and a withdrawal from the registry office in
// CNAB 240.
constexpr auto kCecredOcorrencias400 = std::to_array<OcorrenciaRow>({
    {K::RetornoComandoRecusado, "03", "03-Comando Recusado"},
    {K::RetornoLiquidadoPorConta, "07", "07-Liquidação por Conta"},
    {K::RetornoLiquidadoSaldoRestante, "08", "08-Liquidação por Saldo"},
    {K::RetornoBaixaSolicitada, "10", "10-Baixa Solicitada"},
    {K::RetornoLiquidadoEmCartorio, "15", "15-Liquidação em Cartório"},
    {K::RetornoConfirmacaoAlteracaoJurosMora, "16", "16-Confirmação de Alteração de Juros de Mora"},
    {K::RetornoRecebimentoInstrucaoAlterarNomeSacado, "21", "21-Alteração do Nome do Sacado"},
    {K::RetornoRecebimentoInstrucaoAlterarEnderecoSacado, "22", "22-Alteração do Endereço do Sacado"},
    {K::RetornoProtestoSustado, "24", "24-Sustar Protesto"},
    {K::RetornoJurosDispensados, "25", "25-Dispensar Juros"},
    {K::RetornoAlteracaoSeuNumero, "26", "26-Alteração do Número do Título dado pelo Cedente"},
    {K::RetornoManutencaoTituloVencido, "28", "28-Manutenção de titulo Vencido"},
    {K::RetornoDescontoConcedido, "31", "31-Conceder Desconto"},
    {K::RetornoDespesasProtesto, "96", "96-Despesas de Protesto"},
    {K::RetornoDespesasSustacaoProtesto, "97", "97-Despesas de Sustação de Protesto"},
    {K::RetornoDebitoCustasAntecipadas, "98", "98-Débito de Custas Antecipadas"},
});
// Codes with one meaning in both layouts. None of these numbers is repeated in the two tables
// above, so a lookup cannot find two competing rows; keep it so when adding a code.
constexpr auto kCecredOcorrenciasComum = std::to_array<OcorrenciaRow>({
    {K::RetornoRegistroConfirmado, "02", "02-Confirmação de Entrada de Título"},
    {K::RetornoLiquidado, "06", "06-Liquidação Normal"},
    {K::RetornoBaixado, "09", "09-Baixa de Título"},
    {K::RetornoTituloEmSer, "11", "11-Titulos em Ser"},
    {K::RetornoAbatimentoConcedido, "12", "12-Abatimento Concedido"},
    {K::RetornoAbatimentoCancelado, "13", "13-Abatimento Cancelado"},
    {K::RetornoVencimentoAlterado, "14", "14-Alteração de Vencimento do Titulo"},
    {K::RetornoLiquidadoAposBaixaOuNaoRegistro, "17", "17–Liquidação após Baixa ou Liquidação de Título não Registrado"},
    {K::RetornoRecebimentoInstrucaoProtestar, "19", "19-Confirmação de Recebimento de Instruções para Protesto"},
    {K::RetornoEncaminhadoACartorio, "23", "23-Indicação de Encaminhamento a Cartório"},
});

// A reason is keyed by the occurrence kind together with the code, because the code alone is
// ambiguous: "01" is an invalid identification under a refused command and a normal settlement
// under a settled title. The two write-off kinds carry the same three reasons and the two
// settlement kinds the same two, so a reason added to one kind has to be repeated for its twin if
// both should know it.
constexpr auto kCecredMotivos = std::to_array<MotivoRow>({
    {{K::RetornoBaixado, "00"}, "00-Solicitada pelo cliente"},
    {{K::RetornoBaixado, "15"}, "15-Protestado"},
    {{K::RetornoBaixado, "90"}, "90-Baixa automática"},
    {{K::RetornoBaixaSolicitada, "00"}, "00-Solicitada pelo cliente"},
    {{K::RetornoBaixaSolicitada, "15"}, "15-Protestado"},
    {{K::RetornoBaixaSolicitada, "90"}, "90-Baixa automática"},
    {{K::RetornoComandoRecusado, "01"}, "01-Identificação inválida"},
    {{K::RetornoComandoRecusado, "04"}, "04-Valor do desconto inválido"},
    {{K::RetornoComandoRecusado, "05"}, "05-Espécie de título inválida para carteira"},
    {{K::RetornoComandoRecusado, "08"}, "08-Valor do título/apólice inválido"},
    {{K::RetornoComandoRecusado, "09"}, "09-Data de vencimento inválida"},
    {{K::RetornoComandoRecusado, "18"}, "18-Endereço do sacado não localizado ou incompleto"},
    {{K::RetornoComandoRecusado, "24"}, "24-Valor do abatimento inválido"},
    {{K::RetornoComandoRecusado, "27"}, "27-Nome do sacado/cedente inválido ou não informado"},
    {{K::RetornoComandoRecusado, "28"}, "28-Data do novo vencimento inválida"},
    {{K::RetornoComandoRecusado, "30"}, "30-Registro de título já liquidado"},
    {{K::RetornoComandoRecusado, "36"}, "36-Dias para fichamento de protesto inválido"},
    {{K::RetornoComandoRecusado, "37"}, "37-Data de emissão do título inválida"},
    {{K::RetornoComandoRecusado, "38"}, "38-Data do vencimento anterior a data da emissão do título"},
    {{K::RetornoComandoRecusado, "39"}, "39-Comando de alteração indevido para a carteira"},
    {{K::RetornoComandoRecusado, "41"}, "41-Abatimento não permitido"},
    {{K::RetornoComandoRecusado, "42"}, "42-CEP/UF inválido/não compatíveis (ECT)"},
    {{K::RetornoComandoRecusado, "52"}, "52-Abatimento igual ou maior que o valor do título"},
    {{K::RetornoComandoRecusado, "68"}, "68-Código/Data/Percentual de multa inválido"},
    {{K::RetornoComandoRecusado, "69"}, "69-Valor/Percentual de juros inválido"},
    {{K::RetornoComandoRecusado, "80"}, "80-Nosso número inválido"},
    {{K::RetornoComandoRecusado, "81"}, "81-Data para concessão do desconto inválida"},
    {{K::RetornoComandoRecusado, "82"}, "82-CEP do sacado inválido"},
    {{K::RetornoComandoRecusado, "84"}, "84-Título não localizado na existencia"},
    {{K::RetornoComandoRecusado, "99"}, "99-Outros motivos"},
    {{K::RetornoLiquidado, "01"}, "01-Liquidação normal"},
    {{K::RetornoLiquidado, "09"}, "09-Liquidação em cartório"},
    {{K::RetornoLiquidadoEmCartorio, "01"}, "01-Liquidação normal"},
    {{K::RetornoLiquidadoEmCartorio, "09"}, "09-Liquidação em cartório"},
    {{K::RetornoRegistroConfirmado, "00"}, "00-Por meio magnético"},
    {{K::RetornoRegistroConfirmado, "50"}, "50-Sacado DDA"},
});



// Positions count from 1 and are followed by the width. The fields run without a gap from 27 to
// 46: branch 27 to 30, its digit 31, account 32 to 39, its digit 40, then six columns from 41 that
// fill both codigoEmpresa and numeroArquivo.
constexpr auto kCecredHeaderRetorno400Rows = std::to_array<HF>({
    QK_RETORNO_HEADER_TEXT("agencia", 27, 4, agencia),
    QK_RETORNO_HEADER("digito da agencia", 31, 1, Kind::Text, agenciaDigito),
    QK_RETORNO_HEADER_TEXT("conta", 32, 8, conta),
    QK_RETORNO_HEADER("digito da conta", 40, 1, Kind::Text, contaDigito),
    QK_RETORNO_HEADER_TEXT("codigo do beneficiario", 41, 6, codigoEmpresa),
    QK_RETORNO_HEADER_TEXT("numero do arquivo", 41, 6, numeroArquivo),
});
// Fields not listed in the bank's rows come from the shared header. The beneficiary's name that
// CecredCedente400 reads, for instance, has no row above.
constexpr auto kCecredHeaderRetorno400 = layout::Overlay<layout::retorno400::kHeader, kCecredHeaderRetorno400Rows>();

// Text fields such as SeuNumero go straight into the title, while the reason and the occurrence
// are only parked in the detail, because CecredPassoDetalhe400 must interpret them together. The
// nosso número (64 to 80) and the carteira (107 and 108) have no row here either; that step cuts
// them from the line itself.
constexpr auto kCecredDetalheRetorno400Rows = std::to_array<layout::RetornoField>({
    QK_RETORNO_TEXT("seu numero", 39, 25, d.titulo->SeuNumero = v),
    QK_RETORNO_TEXT("motivo", 81, 2, d.motivos = v),
    QK_RETORNO_CODE("ocorrencia", 109, 2, ocorrencia),
    QK_RETORNO_DATE("data do credito", 176, Kind::Date6, DataCredito = v),
    QK_RETORNO_AMOUNT("despesas de cobranca", 182, 7, ValorDespesaCobranca = v),
    QK_RETORNO_AMOUNT("outras despesas", 189, 13, ValorOutrasDespesas = v),
    QK_RETORNO_SKIP(254, 13),
    QK_RETORNO_AMOUNT("valor recebido", 306, 13, ValorRecebido = v),
});
constexpr auto kCecredDetalheRetorno400 = layout::Overlay<layout::retorno400::kDetalhe, kCecredDetalheRetorno400Rows>();

// The account takes columns 60 to 70 and may hold more than digits; CecredCedente240 strips the
// rest before using it. No row here fills the branch, and that function sets none.
constexpr auto kCecredHeaderRetorno240Rows = std::to_array<HF>({
    QK_RETORNO_HEADER_SKIP(33, 26),
    QK_RETORNO_HEADER_TEXT("conta", 60, 11, conta),
    QK_RETORNO_HEADER_SKIP(71, 1),
});
constexpr auto kCecredHeaderRetorno240 =
    layout::Overlay<layout::retorno240::kHeaderArquivo, kCecredHeaderRetorno240Rows>();

// Column 58 is skipped here because it holds the carteira, which CecredPassoSegmentoT cuts from
// the line. The document number follows at once, in columns 59 to 73.
constexpr auto kCecredSegmentoTRows = std::to_array<layout::RetornoField>({
    QK_RETORNO_SKIP(58, 1),
    QK_RETORNO_TEXT("numero do documento", 59, 15, d.titulo->NumeroDocumento = v),
});
// The occurrence and the string of reasons used by CecredPassoSegmentoT have no row above, so they
// come from the shared segment T.
constexpr auto kCecredSegmentoT = layout::Overlay<layout::retorno240::kSegmentoT, kCecredSegmentoTRows>();

// Other credits fill columns 108 to 122, and the skipped field takes the fifteen right after them,
// 123 to 137.
constexpr auto kCecredSegmentoURows = std::to_array<layout::RetornoField>({
    QK_RETORNO_AMOUNT("outros creditos", 108, 15, ValorOutrosCreditos = v),
    QK_RETORNO_SKIP(123, 15),
});
constexpr auto kCecredSegmentoU = layout::Overlay<layout::retorno240::kSegmentoU, kCecredSegmentoURows>();

// The register and layout tables further down store the addresses of these records, so they have
// to stay objects that live as long as the program, not temporaries.
const layout::Record<RetornoHeader> kCecredHeaderRetorno400Record{"header de retorno", 400, kCecredHeaderRetorno400,
                                                                   false};
const layout::Record<RetornoDetalhe> kCecredDetalheRetorno400Record{"detalhe de retorno", 400,
                                                                    kCecredDetalheRetorno400, false, true};
const layout::Record<RetornoHeader> kCecredHeaderRetorno240Record{"header de retorno", 240, kCecredHeaderRetorno240,
                                                                   false};
const layout::Record<RetornoDetalhe> kCecredSegmentoTRecord{"segmento T", 240, kCecredSegmentoT, false, true};
// Segment U has no step function: its fields reach the title through the field table alone.
const layout::Record<RetornoDetalhe> kCecredSegmentoURecord{"segmento U", 240, kCecredSegmentoU, false, true};

// Adds one reason to the title. Code and description are pushed as a pair, so entry i of one list
// belongs to entry i of the other; anything that adds to one list alone breaks that match. The
// description depends on OcorrenciaOriginal.Tipo, so the occurrence must be read first, as both
// callers do.
void CecredMotivo(TQkBancoClass& banco, TQkTitulo& t, const std::string& codigo) {
    // The code is stored as the text read, leading zero included; only the lookup below uses its
    // number.
    t.CodigosMotivo.push_back(codigo);
    t.DescricoesMotivo.push_back(
        banco.CodigoMotivoRejeicaoDescricao(t.OcorrenciaOriginal.Tipo, layout::CodigoNumerico("motivo", codigo)));
}

// The occurrence, the settlement code, the reason of codes 2 to 10, the nosso número and the carteira.
void CecredPassoDetalhe400(TQkBancoClass& banco, RetornoDetalhe& d, std::string_view linha) {
    TQkTitulo& t = *d.titulo;
    // Compared as a number from here on, so "06" becomes 6; TwoDigits restores the two-character
    // form where text is needed.
    const int codigo = layout::CodigoNumerico("código de ocorrência", d.ocorrencia);
    // Has to precede the rest: the settlement description copies this occurrence's text, and
    // CecredMotivo looks the reason up by its kind.
    banco.LerOcorrenciaRetorno(t.OcorrenciaOriginal, codigo);
    // Settlement codes also fill the settlement fields. Code 6 gives CodigoLiquidacao "06" and the
    // description "06-Liquidação Normal"; a code outside the list, such as 2 or 9, leaves both
    // fields as they were.
    if (codigo == 5 || codigo == 6 || codigo == 7 || codigo == 8 || codigo == 15 || codigo == 46) {
        t.CodigoLiquidacao = TwoDigits(codigo);
        t.DescricaoLiquidacao = t.OcorrenciaOriginal.Descricao;
    }
    // This layout has room for a single two-character reason, unlike segment T with its five. Code
    // 2 with reason "50" yields "50-Sacado DDA"; for a code outside 2 to 10 the columns are not
    // taken as a reason.
    if (codigo >= 2 && codigo <= 10) CecredMotivo(banco, t, d.motivos);
    // Columns 64 to 80 hold the 17 digits the bank knows the title by, the account with its digit
    // and then the nosso número. The width must agree with tamanhoNossoNumero in
    // kCecredRetorno400.
    t.SetNossoNumero(layout::detail::CutText(linha, 64, 17));
    t.SetCarteira(layout::detail::CutText(linha, 107, 2));
}

// Up to five reasons, each pair that is not blank.
void CecredPassoSegmentoT(TQkBancoClass& banco, RetornoDetalhe& d, std::string_view linha) {
    TQkTitulo& t = *d.titulo;
    // One character here, against two in the CNAB 400 detail.
    t.SetCarteira(layout::detail::CutText(linha, 58, 1));
    // Columns 38 to 57, ending just before the carteira. The twenty matches tamanhoNossoNumero in
    // kCecredRetorno240.
    t.SetNossoNumero(layout::detail::CutText(linha, 38, 20));
    // Read before the loop, since each reason's description is looked up by the occurrence's kind.
    banco.LerOcorrenciaRetorno(t.OcorrenciaOriginal, layout::CodigoNumerico("código de ocorrência", d.ocorrencia));
    // Steps through the text two characters at a time and stops at ten, that is, five reasons.
    // Writing the test as i + 2 <= size keeps it right for short text: an empty string gives no
    // pass, three characters give one, and the unsigned size is never subtracted from.
    for (size_t i = 0; i + 2 <= d.motivos.size() && i < 10; i += 2) {
        const std::string codigo = layout::CodigoEm(d.motivos, i);
        // A blank pair is passed over without ending the loop, so a reason after a gap is still
        // read. "00" is not blank and is kept: for a written-off title it means "00-Solicitada
        // pelo cliente".
        if (!Trim(codigo).empty()) CecredMotivo(banco, t, codigo);
    }
}

// The beneficiary is taken from the file only when the boleto says so.
void CecredCedente400(TQkBancoClass& banco, const RetornoHeader& h, std::string_view, TQkCedente& novo) {
    // Runs before the LeCedenteRetorno test, so the file's branch and account are handed over for
    // checking even when the beneficiary is not taken from the file. This layout passes no
    // document, hence the empty last value.
    banco.ConferirDadosRetorno({h.agencia, h.conta, false, {}});
    // Leaving here keeps the beneficiary exactly as it was passed in.
    if (!banco.Boleto().LeCedenteRetorno) return;
    novo.Nome = h.nomeEmpresa;
    novo.SetAgencia(h.agencia);
    novo.AgenciaDigito = h.agenciaDigito;
    novo.SetConta(h.conta);
    novo.ContaDigito = h.contaDigito;
    novo.CodigoCedente = h.codigoEmpresa;
}

// CNAB 240 counterpart of CecredCedente400, with less to copy: name, document and account, but no
// branch, digits or beneficiary code, which stay as they arrived. Only kind "1" makes the
// beneficiary a natural person; any other value, a blank included, makes it a company.
void CecredCedente240(TQkBancoClass& banco, const RetornoHeader& h, std::string_view, TQkCedente& novo) {
    // Here the check goes by the document, reduced to its digits, and branch and account are
    // passed empty. As in CNAB 400, it comes before the early return.
    banco.ConferirDadosRetorno({{}, {}, false, OnlyDigits(h.inscricao)});
    if (!banco.Boleto().LeCedenteRetorno) return;
    novo.Nome = h.nomeEmpresa;
    // the document is judged by the file's kind, not by the one the beneficiary had
    novo.SetTipoInscricao(h.tipoInscricao == "1" ? TQkPessoaCedente::pFisica : TQkPessoaCedente::pJuridica);
    // Must stay after SetTipoInscricao, which fixes the kind this document is judged by.
    novo.SetCNPJCPF(h.inscricao);
    novo.SetConta(OnlyDigits(h.conta));
}

// Detail lines are recognised by "7" in column 1. The step relies on the occurrence and reason
// that the record's fields have already put in the detail, so the record and the step belong
// together.
const std::array<layout::RetornoRegistro, 1> kCecredRegistros400{{
    {.pos = 1, .marca = "7", .record = &kCecredDetalheRetorno400Record, .passo = &CecredPassoDetalhe400},
}};
// segment T opens a title; any other segment completes it
const std::array<layout::RetornoRegistro, 2> kCecredRegistros240{{
    {.pos = 8, .marca = "3", .pos2 = 14, .marca2 = "T", .record = &kCecredSegmentoTRecord,
     .passo = &CecredPassoSegmentoT},
    {.pos = 8, .marca = "3", .abreTitulo = false, .record = &kCecredSegmentoURecord},
}};

// Ties together what a CNAB 400 return needs: the header record, the detail register and the
// function that fills the beneficiary. A change of nosso número width has to be made both here and
// in CecredPassoDetalhe400.
const layout::RetornoLayout kCecredRetorno400{.length = 400,
                                              .header = &kCecredHeaderRetorno400Record,
                                              .detalhes = kCecredRegistros400,
                                              .cedente = &CecredCedente400,
                                              .tamanhoNossoNumero = 17,
                                              .outroBanco = &layout::OutroBancoComEspaco};
// segment T carries a nosso número of twenty
const layout::RetornoLayout kCecredRetorno240{.length = 240,
                                              .header = &kCecredHeaderRetorno240Record,
                                              .posRetorno = 143,
                                              .posTrailer = 8,
                                              .detalhes = kCecredRegistros240,
                                              .cedente = &CecredCedente240,
                                              .tamanhoNossoNumero = 20,
                                              .outroBanco = &layout::OutroBancoComEspaco};

} // namespace

// Gathers the bank's tables, with the CNAB 400 one first, the CNAB 240 one second and, for
// returns, the common one third. The order carries meaning: with the first two return tables
// swapped, a CNAB 400 "07" would be read as a discount confirmation instead of a settlement.
CodeTables TQkBancoCecred::Tabelas() {
    CodeTables t;
    t.remessa = {kCecredRemessa400, kCecredRemessa240, {}, kRemessaPadrao, kRemessaPadrao};
    t.retorno = {kCecredOcorrencias400, kCecredOcorrencias240, kCecredOcorrenciasComum};
    t.motivos = kCecredMotivos;
    return t;
}

// Turns a command number back into its kind, padding it first because the rows hold two-character
// codes: 7 becomes "07", which is RemessaAlterarControleParticipante. The layout passed is c400
// whatever the file, in line with the single table used, and RemessaRegistrar is the kind given
// for a code without a row.
OccurrenceKind TQkBancoCecred::CodOcorrenciaRemessaToTipo(int codigo) const {
    return KindOfCode(kCecredRemessaLida, TQkLayoutRemessa::c400, TwoDigits(codigo), K::RemessaRegistrar);
}

// The two readers share LerArquivoRetorno and differ only in the layout passed, so bank-specific
// behaviour belongs in the layout's records, steps and beneficiary function, not here.
void TQkBancoCecred::LerRetorno400(const layout::ArquivoRetorno& arquivo) { LerArquivoRetorno(arquivo, kCecredRetorno400); }
void TQkBancoCecred::LerRetorno240(const layout::ArquivoRetorno& arquivo) { LerArquivoRetorno(arquivo, kCecredRetorno240); }

} // namespace qk::boleto
