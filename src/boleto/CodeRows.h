#pragma once
// A bank's code tables, declared once as rows and read both ways here: the
// occurrence codes of its remittances and of its returns (rows of the layout
// in force first, then rows common to both layouts, then the standard rows the
// bank takes for that layout), and the text of each reason code of a returned kind.

#include "boleto/Occurrence.h"
#include "dfe/runtime/CodeTable.h"

#include <array>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace qk::boleto {

enum class TQkLayoutRemessa { c400, c240 };

// A kind, its two-digit code and the bank's text for it ("02-Entrada Confirmada").
using OcorrenciaRow = codes::DescribedCode<OccurrenceKind>;

struct OcorrenciaTable {
    std::span<const OcorrenciaRow> c400 = {}, c240 = {}, comum = {};
    // the standard rows (below) a bank takes for each layout, looked up after its own
    std::span<const OcorrenciaRow> padrao400 = {}, padrao240 = {};
};

// The remittance codes the banks share in both layouts: write-off, rebate
// granted and cancelled, new due date, protest.
inline constexpr std::array<OcorrenciaRow, 5> kRemessaPadrao{{
    {OccurrenceKind::RemessaBaixar, "02", {}},
    {OccurrenceKind::RemessaConcederAbatimento, "04", {}},
    {OccurrenceKind::RemessaCancelarAbatimento, "05", {}},
    {OccurrenceKind::RemessaAlterarVencimento, "06", {}},
    {OccurrenceKind::RemessaProtestar, "09", {}},
}};

// The CNAB 240 instructions Sicredi, Caixa and Sicoob write alike, before
// their own: discount granted and cancelled, protest instruction cancelled
// with and without write-off, interest altered and waived.
inline constexpr std::array<OcorrenciaRow, 6> kRemessaInstrucoes240{{
    {OccurrenceKind::RemessaConcederDesconto, "07", {}},
    {OccurrenceKind::RemessaCancelarDesconto, "08", {}},
    {OccurrenceKind::RemessaCancelarInstrucaoProtestoBaixa, "10", {}},
    {OccurrenceKind::RemessaCancelarInstrucaoProtesto, "11", {}},
    {OccurrenceKind::RemessaAlterarJurosEMora, "12", {}},
    {OccurrenceKind::RemessaDispensarJuros, "13", {}},
}};

// The remittance codes HSBC, Nordeste and Mercantil give beyond the standard
// ones, alike in both layouts: control number, protest instruction cancelled
// with and without write-off, other occurrences.
inline constexpr std::array<OcorrenciaRow, 4> kRemessaControleSustacao{{
    {OccurrenceKind::RemessaAlterarNumeroControle, "08", {}},
    {OccurrenceKind::RemessaCancelarInstrucaoProtestoBaixa, "18", {}},
    {OccurrenceKind::RemessaCancelarInstrucaoProtesto, "19", {}},
    {OccurrenceKind::RemessaOutrasOcorrencias, "31", {}},
}};

// The standard CNAB 240 return codes, in their standard words.
inline constexpr std::array<OcorrenciaRow, 24> kRetornoPadrao240{{
    {OccurrenceKind::RetornoRegistroConfirmado, "02", "02 – Entrada confirmada"},
    {OccurrenceKind::RetornoRegistroRecusado, "03", "03 – Entrada Rejeitada"},
    {OccurrenceKind::RetornoTransferenciaCarteiraEntrada, "04", "04 – Transferência de Carteira/Entrada"},
    {OccurrenceKind::RetornoTransferenciaCarteiraBaixa, "05", "05 – Transferência de Carteira/Baixa"},
    {OccurrenceKind::RetornoLiquidado, "06", "06 – Liquidação"},
    {OccurrenceKind::RetornoBaixaAutomatica, "09", "09 – Baixa"},
    {OccurrenceKind::RetornoTituloEmSer, "11", "11 – Títulos em Carteira (em ser)"},
    {OccurrenceKind::RetornoAbatimentoConcedido, "12", "12 – Confirmação Recebimento Instrução de Abatimento"},
    {OccurrenceKind::RetornoAbatimentoCancelado, "13",
     "13 – Confirmação Recebimento Instrução de Cancelamento Abatimento"},
    {OccurrenceKind::RetornoVencimentoAlterado, "14",
     "14 – Confirmação Recebimento Instrução Alteração de Vencimento"},
    {OccurrenceKind::RetornoBaixadoFrancoPagamento, "15", "15 – Franco de Pagamento"},
    {OccurrenceKind::RetornoLiquidadoSemRegistro, "17",
     "17 – Liquidação Após Baixa ou Liquidação Título Não Registrado"},
    {OccurrenceKind::RetornoRecebimentoInstrucaoProtestar, "19", "19 – Confirmação Recebimento Instrução de Protesto"},
    {OccurrenceKind::RetornoRecebimentoInstrucaoSustarProtesto, "20",
     "20 – Confirmação Recebimento Instrução de Sustação/Cancelamento de Protesto"},
    {OccurrenceKind::RetornoEntradaEmCartorio, "23", "23 – Remessa a Cartório"},
    {OccurrenceKind::RetornoRetiradoDeCartorio, "24", "24 – Retirada de Cartório e Manutenção em Carteira"},
    {OccurrenceKind::RetornoBaixaPorProtesto, "25", "25 – Protestado e Baixado"},
    {OccurrenceKind::RetornoInstrucaoRejeitada, "26", "26 – Instrução Rejeitada"},
    {OccurrenceKind::RetornoAlteracaoUsoCedente, "27", "27 – Confirmação do Pedido de Alteração de Outros Dados"},
    {OccurrenceKind::RetornoDebitoTarifas, "28", "28 – Débito de Tarifas/Custas"},
    {OccurrenceKind::RetornoOcorrenciasDoSacado, "29", "29 – Ocorrências do Sacado"},
    {OccurrenceKind::RetornoAlteracaoDadosRejeitados, "30", "30 – Alteração de Dados Rejeitada"},
    {OccurrenceKind::RetornoChequeDevolvido, "44", "44 – Título pago com cheque devolvido"},
    {OccurrenceKind::RetornoChequePendenteCompensacao, "50", "50 – Título pago com cheque pendente de compensação"},
}};

// CNAB 400 return codes in the words several banks share (HSBC, Banco do
// Nordeste); a bank lists before them the codes it adds or reads otherwise.
inline constexpr std::array<OcorrenciaRow, 25> kRetornoPadrao400{{
    {OccurrenceKind::RetornoRegistroConfirmado, "02", "02-Entrada Confirmada"},
    {OccurrenceKind::RetornoLiquidado, "06", "06-Liquidação normal"},
    {OccurrenceKind::RetornoBaixadoViaArquivo, "09", "09-Baixado Automaticamente via Arquivo"},
    {OccurrenceKind::RetornoBaixadoInstAgencia, "10", "10-Baixado conforme instruções da Agência"},
    {OccurrenceKind::RetornoTituloEmSer, "11", "11-Em Ser - Arquivo de Títulos pendentes"},
    {OccurrenceKind::RetornoAbatimentoConcedido, "12", "12-Abatimento Concedido"},
    {OccurrenceKind::RetornoAbatimentoCancelado, "13", "13-Abatimento Cancelado"},
    {OccurrenceKind::RetornoVencimentoAlterado, "14", "14-Vencimento Alterado"},
    {OccurrenceKind::RetornoLiquidadoEmCartorio, "15", "15-Liquidação em Cartório"},
    {OccurrenceKind::RetornoTituloPagoEmCheque, "16", "16-Titulo Pago em Cheque - Vinculado"},
    {OccurrenceKind::RetornoLiquidadoAposBaixaOuNaoRegistro, "17", "17-Liquidação após baixa ou Título não registrado"},
    {OccurrenceKind::RetornoAcertoDepositaria, "18", "18-Acerto de Depositária"},
    {OccurrenceKind::RetornoRecebimentoInstrucaoProtestar, "19", "19-Confirmação Recebimento Instrução de Protesto"},
    {OccurrenceKind::RetornoRecebimentoInstrucaoSustarProtesto, "20",
     "20-Confirmação Recebimento Instrução Sustação de Protesto"},
    {OccurrenceKind::RetornoAcertoControleParticipante, "21", "21-Acerto do Controle do Participante"},
    {OccurrenceKind::RetornoRecebimentoInstrucaoAlterarDados, "22", "22-Titulo com Pagamento Cancelado"},
    {OccurrenceKind::RetornoEncaminhadoACartorio, "23", "23-Entrada do Título em Cartório"},
    {OccurrenceKind::RetornoEntradaRejeitaCEPIrregular, "24", "24-Entrada rejeitada por CEP Irregular"},
    {OccurrenceKind::RetornoBaixaRejeitada, "27", "27-Baixa Rejeitada"},
    {OccurrenceKind::RetornoDebitoTarifas, "28", "28-Débito de tarifas/custas"},
    {OccurrenceKind::RetornoOcorrenciasDoSacado, "29", "29-Ocorrências do Sacado"},
    {OccurrenceKind::RetornoAlteracaoOutrosDadosRejeitada, "30", "30-Alteração de Outros Dados Rejeitados"},
    {OccurrenceKind::RetornoComandoRecusado, "32", "32-Instrução Rejeitada"},
    {OccurrenceKind::RetornoRetiradoDeCartorio, "34", "34-Retirado de Cartório e Manutenção Carteira"},
    {OccurrenceKind::RetornoDesagendamentoDebitoAutomatico, "35", "35-Desagendamento do débito automático"},
}};

struct MotivoKey {
    OccurrenceKind kind;
    std::string_view code; // two digits, or the bank's text code
    constexpr bool operator==(const MotivoKey&) const = default;
};
struct MotivoRow {
    MotivoKey value;
    std::string_view description;
};

// One table from rows banks share and a bank's own: the lookups take the last
// row of a key, so rows given second answer before the shared ones.
template <class Row, size_t N, size_t M>
constexpr std::array<Row, N + M> JuntarLinhas(const std::array<Row, N>& comuns, const std::array<Row, M>& proprias) {
    std::array<Row, N + M> rows{};
    for (size_t i = 0; i < N; ++i) rows[i] = comuns[i];
    for (size_t i = 0; i < M; ++i) rows[N + i] = proprias[i];
    return rows;
}

// The same codes as they are read: 33 too reads the kind of 22, and 99 a
// refusal (neither is the code those kinds write back).
inline constexpr auto kRetornoPadrao400Lido = JuntarLinhas(kRetornoPadrao400, std::array<OcorrenciaRow, 2>{{
    {OccurrenceKind::RetornoRecebimentoInstrucaoAlterarDados, "33", {}},
    {OccurrenceKind::RetornoRegistroRecusado, "99", {}},
}});

struct CodeTables {
    OcorrenciaTable remessa;
    OcorrenciaTable retorno;
    std::span<const MotivoRow> motivos;
};

// A species of document and the code a bank writes for it ("DM", "02").
struct EspecieRow {
    std::string_view especie, codigo;
};
// The species the base CNAB 400 detail (148-149) codes and their codes.
inline constexpr EspecieRow kEspeciesCnab400[] = {{"DM", "01"}, {"NP", "02"}, {"NS", "03"}, {"CS", "04"}, {"REC", "05"},
                                                  {"LC", "10"}, {"ND", "11"}, {"DS", "12"}, {"OU", "99"}};
// The species of the FEBRABAN CNAB 240 segment P (60-61) and their codes.
inline constexpr EspecieRow kEspeciesCnab240[] = {
    {"CH", "01"},  {"DM", "02"},  {"DMI", "03"}, {"DS", "04"},  {"DSI", "05"}, {"DR", "06"},  {"LC", "07"},
    {"NCC", "08"}, {"NCE", "09"}, {"NCI", "10"}, {"NCR", "11"}, {"NP", "12"},  {"NPR", "13"}, {"TM", "14"},
    {"TS", "15"},  {"NS", "16"},  {"RC", "17"},  {"FAT", "18"}, {"ND", "19"},  {"AP", "20"},  {"ME", "21"},
    {"PC", "22"},  {"NF", "23"},  {"DD", "24"},  {"CPR", "25"}};
// The code of the species in the rows, compared exactly, or in any case of
// the letters a to z; empty when no row holds it.
std::string_view CodigoDaEspecie(std::span<const EspecieRow> rows, std::string_view especie, bool qualquerCaixa = false);

// The kind of a code; `unlisted` when no row of the layout, the common or the standard rows holds it.
OccurrenceKind KindOfCode(const OcorrenciaTable& t, TQkLayoutRemessa layout, std::string_view code,
                          OccurrenceKind unlisted, bool* listed = nullptr);
// The code of a kind, looked up the same way; `missing` when no row holds it.
std::string CodeOfKind(const OcorrenciaTable& t, TQkLayoutRemessa layout, OccurrenceKind kind,
                       std::string_view missing);
// The bank's text of a kind; empty when no row holds one.
std::string TextOfKind(const OcorrenciaTable& t, TQkLayoutRemessa layout, OccurrenceKind kind);
// The reason rows a bank shares with others, then its own: a key both hold
// reads the bank's own text, as lookups take the last row of a key.
std::vector<MotivoRow> MotivosSobre(std::span<const MotivoRow> comuns, std::span<const MotivoRow> proprios);
// The text of a reason code of a kind; empty when the bank lists none.
std::string MotivoText(std::span<const MotivoRow> rows, OccurrenceKind kind, std::string_view code);
// The same for a numeric code; a code the bank does not list reads "NN - Outros Motivos" (123 keeps its three digits).
std::string MotivoTextOuOutros(std::span<const MotivoRow> rows, OccurrenceKind kind, int code);

// MotivoTextOuOutros under the name several banks call it by.
std::string MotivoOuOutros(std::span<const MotivoRow> rows, OccurrenceKind kind, int motivo);

// A numeric code as the tables write it: at least two digits.
std::string TwoDigits(int code);
// The text of a reason the bank does not list: its whole code, at least
// `digitos` digits (100 never reads as 10), then " - Outros Motivos".
std::string OutrosMotivos(int motivo, int digitos = 2);
// The bank's text of a reason, or OutrosMotivos where it has none.
std::string MotivoOuOutros(std::string_view texto, int motivo, int digitos = 2);

} // namespace qk::boleto
