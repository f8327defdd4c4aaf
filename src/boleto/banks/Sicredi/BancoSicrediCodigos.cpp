/*
 * Translates between the program's occurrence kinds and the two-character codes of Sicredi's CNAB
 * 400 and CNAB 240 files, and gives each returned reason code its text. Codigos() hands the kind
 * tables over as one CodeTables. Motivo() first brings a code to two digits, then passes it to the
 * lookup of the layout in force, where the occurrence kind decides which reasons apply. In the
 * reason tables an empty text means the same as no row, and the lookup then falls back. The tables
 * are constants, so the functions share no changing state and need no order of calls.
 */
#include "boleto/banks/Sicredi/BancoSicrediCodigos.h"

#include "boleto/banks/MotivosConvenio.h"

#include <algorithm>
#include <array>

namespace qk::boleto::sicredi {

namespace {

using K = OccurrenceKind;

// The third column stays empty because these rows are for writing: the code goes into the file and
// no text is read back. Codigos() passes kRemessaPadrao beside this table, so the kinds of the
// shared list are not repeated here.
constexpr auto kSicrediCodigosRemessa400 = std::to_array<OcorrenciaRow>({
    {K::RemessaCancelarInstrucaoProtestoBaixa, "18", {}},
    {K::RemessaCancelarInstrucaoProtesto, "19", {}},
    {K::RemessaOutrasOcorrencias, "31", {}},
    {K::RemessaNegativacaoSerasa, "45", {}},
    {K::RemessaExcluirNegativacaoSerasa, "75", {}},
    {K::RemessaExcluirNegativacaoSerasaEBaixar, "76", {}},
});

// The bank's own rows are joined to the shared CNAB 240 instructions. The size 6 is written by
// hand and must follow the rows: a seventh row without raising it does not compile, and a removed
// row without lowering it leaves a default-valued row at the end.
constexpr auto kSicrediCodigosRemessa240 = JuntarLinhas(kRemessaInstrucoes240, std::array<OcorrenciaRow, 6>{{
    {K::RemessaAlterarValorDataDeDesconto, "16", {}},
    {K::RemessaNaoConcederDesconto, "17", {}},
    {K::RemessaOutrasOcorrencias, "31", {}},
    {K::RemessaNegativacaoSerasa, "45", {}},
    {K::RemessaExcluirNegativacaoSerasa, "75", {}},
    {K::RemessaExcluirNegativacaoSerasaEBaixar, "76", {}},
}});

// These codes cannot move to the common table, because CNAB 240 gives the same numbers to other
// kinds: 24 is an entry refused for its CEP here and a withdrawal from the notary's office there,
// and 27 is a refused write-off here and a confirmed change there.
constexpr auto kSicrediCodigosRetorno400 = std::to_array<OcorrenciaRow>({
    {K::RetornoIntencaoDePagamento, "07", "07-Intenção de pagamento"},
    {K::RetornoBaixadoInstAgencia, "10", "10-Baixado Conforme Instruções da Cooperativa de Crédito"},
    {K::RetornoLiquidadoEmCartorio, "15", "15-Liquidação em Cartório"},
    {K::RetornoEntradaRejeitaCEPIrregular, "24", "24-Entrada Rejeitada Por Cep Irregular"},
    {K::RetornoBaixaRejeitada, "27", "27-Baixa Rejeitada"},
    {K::RetornoRejeicaoSacado, "29", "29-Rejeição do Pagador"},
    {K::RetornoInstrucaoRejeitada, "32", "32-Instrução Rejeitada"},
    {K::RetornoAlteracaoDadosNovaEntrada, "33", "33-Confirmação de Pedido de Alteração de Outros Dados"},
    {K::RetornoRetiradoDeCartorio, "34", "34-Retirado de Cartório e Manutenção em Carteira"},
    {K::RetornoAceiteSacado, "35", "35-Aceite do Pagador"},
});

// Some kinds exist in both layouts under different numbers, so a change to one table does not
// carry over to the other: a refused instruction is 26 here and 32 in CNAB 400, a refused
// write-off 36 here and 27 there.
constexpr auto kSicrediCodigosRetorno240 = std::to_array<OcorrenciaRow>({
    {K::RetornoRecebimentoInstrucaoConcederDesconto, "07", "07-Confirmação do Recebimento da Instrução de desconto"},
    {K::RetornoRecebimentoInstrucaoCancelarDesconto, "08",
     "08-Confirmação do Recebimento do Cancelamento do desconto"},
    {K::RetornoRetiradoDeCartorio, "24", "24-Retirada de Cartório e Manutenção em Carteira"},
    {K::RetornoBaixaPorProtesto, "25", "25-Protestado e Baixado"},
    {K::RetornoInstrucaoRejeitada, "26", "26-Instrução Rejeitada"},
    {K::RetornoAlteracaoUsoCedente, "27", "27-Confirmação do Pedido de Alteração de Outros Dados"},
    {K::RetornoBaixaRejeitada, "36", "36-Baixa Rejeitada"},
    {K::RetornoTituloDDAReconhecidoPagador, "51", "51-Título Dda Reconhecido Pelo Pagador"},
    {K::RetornoTituloDDANaoReconhecidoPagador, "52", "52-Título Dda não Reconhecido Pelo Pagador"},
    {K::RetornoIntencaoDePagamento, "91", "07-Intenção de pagamento"},
});

// Holds the rows whose code and kind agree in both layouts. Code 10 has no text here; the CNAB 400
// table has its own row for the same kind with the text. Order matters where a code repeats, as 09
// does, because the first row is the one read.
constexpr auto kSicrediCodigosRetornoComum = std::to_array<OcorrenciaRow>({
    {K::RetornoRegistroConfirmado, "02", "02-Entrada Confirmada"},
    {K::RetornoRegistroRecusado, "03", "03-Entrada Rejeitada"},
    {K::RetornoLiquidado, "06", "06-Liquidação"},
    {K::RetornoBaixadoViaArquivo, "09", "09-Baixa"},
    {K::RetornoBaixado, "09", "09-Baixa"}, // written, never read: 09 reads the row above
    {K::RetornoBaixadoInstAgencia, "10", {}},
    {K::RetornoRecebimentoInstrucaoConcederAbatimento, "12", "12-Confirmação do Recebimento Instrução de Abatimento"},
    {K::RetornoRecebimentoInstrucaoCancelarAbatimento, "13",
     "13-Confirmação do Recebimento Instrução de Cancelamento Abatimento"},
    {K::RetornoRecebimentoInstrucaoAlterarVencimento, "14",
     "14-Confirmação do Recebimento Instrução Alteração de Vencimento"},
    {K::RetornoLiquidadoAposBaixaOuNaoRegistro, "17", "17-Liquidação após Baixa ou Liquidação Título não Registrado"},
    {K::RetornoRecebimentoInstrucaoProtestar, "19", "19-Confirmação do Recebimento Instrução de Protesto"},
    {K::RetornoRecebimentoInstrucaoSustarProtesto, "20",
     "20-Confirmação do Recebimento Instrução de Sustação/Cancelamento de Protesto"},
    {K::RetornoEntradaEmCartorio, "23", "23-Entrada de Título em Cartório"},
    {K::RetornoDebitoTarifas, "28", "28-Débito de Tarifas Custas"},
    {K::RetornoAlteracaoDadosRejeitados, "30", "30-Alteração Rejeitada"},
    {K::RetornoConfirmacaoRecebimentoPedidoNegativacao, "78", "78-Confirmação de Recebimento de Pedido de Negativação"},
    {K::RetornoConfirmacaoRecebimentoPedidoExclusaoNegativacao, "79",
     "79-Confirmação de Recebimento de Pedido Exclusão de Negativação"},
    {K::RetornoConfirmacaoEntradaNegativacao, "80", "80-Confirmação de Entrada de Negativação"},
    {K::RetornoEntradaDeNegativacaoRejeitada, "81", "81-Entrada de Negativação Rejeitada"},
    {K::RetornoConfirmacaoExclusaoNegativacao, "82", "82-Confirmação de Exclusão de Negativação"},
    {K::RetornoExlusaoDeNegativacaoRejeitada, "83", "83-Exclusão de Negativação Rejeitada"},
    {K::RetornoExclusaoENegativacaoPorOutrosMotivos, "84", "84-Exclusão de Negativação por Outros Motivos"},
    {K::RetornoOcorrenciaInformacionalPorOutrosMotivos, "85", "85-Ocorrência Informacional por Outros Motivos"},
});

// CNAB 240: the rejection reasons, one list for the kinds that refuse or confirm an entry or a change:
// the standard ones as "01 - Código do banco inválido", the bank's own, and those of a letter.
constexpr auto kSicrediRejeicaoPropria240 = std::to_array<MotivoTexto>({
    {4, "04 - Código de movimento não permitido para carteira"},
    {8, "08 - Nosso número inválido"},
    {17, "17 - Data de vencimento anterior à data de emissão"},
    {25, "25 - Data da emissão posterior à data de entrada"},
    {35, "35 - Valor a conceder não confere"},
    {65, {}}, // not the bank's
    {66, {}}, // not the bank's
    {67, {}}, // not the bank's
    {88, {}}, // not the bank's
    {99, "99 - Rejeição da alteração do número do título dado pelo cedente"},
});
// Built from the shared refusal wording, with " - " between number and text, plus the bank's own
// rows above. It is const and not constexpr, so it may be constructed at start-up; code that runs
// in another file's static initialisers should not count on it being ready.
const MotivosNoEstilo kSicrediRejeicao240(kPalavrasRecusa240, {.aposCodigo = " - "}, kSicrediRejeicaoPropria240);
// Kept apart from the numbered reasons because those are keyed by an integer, and "A1" has no
// integer value to look up.
constexpr auto kSicrediRejeicaoLetras240 = std::to_array<std::pair<std::string_view, std::string_view>>({
    {"A1", "A1 - Rejeição da alteração do número controle do participante"},
    {"A4", "A4 - Sacado DDA"},
});

// CNAB 240: how a title was settled, and why it was written off.
constexpr auto kSicrediCodigosLiquidacao240 = std::to_array<std::pair<std::string_view, std::string_view>>({
    {"01", "01 - Por saldo"},
    {"02", "02 - Por conta"},
    {"03", "03 - Liquidação no guichê de caixa em dinheiro"},
    {"04", "04 - Compensação eletrônica"},
    {"05", "05 - Compensação convencional"},
    {"06", "06 - Por meio eletrônico"},
    {"07", "07 - Após feriado local"},
    {"08", "08 - Em cartório"},
    {"30", "30 - Liquidação no guichê de caixa em cheque"},
    {"31", "31 - Liquidação em banco correspondente"},
});
// No code here also appears in the settlement list above (01 to 08, 30, 31).
// SicrediCodigosMotivo240 relies on that when it tries both lists for one kind: a code added to
// both would read as the write-off reason.
constexpr auto kSicrediCodigosBaixa240 = std::to_array<std::pair<std::string_view, std::string_view>>({
    {"09", "09 - Comandada banco"},
    {"10", "10 - Comandada cliente arquivo"},
    {"11", "11 - Comandada cliente on-line"},
    {"12", "12 - Decurso prazo - cliente"},
    {"13", "13 - Decurso prazo - banco"},
    {"14", "14 - Protestado"},
    {"15", "15 - Título excluído"},
});
// The same code can mean something else in another list: 04 is the protest fee here and electronic
// clearing among the settlements. The kind must therefore pick the list before the code is looked
// up.
constexpr auto kSicrediCodigosTarifas240 = std::to_array<std::pair<std::string_view, std::string_view>>({
    {"04", "04 - Tarifa de protesto"},
    {"20", "20 - Tarifa sobre emissão de bloqueto pré-emitido pelo banco"},
    {"S4", "S4 - Tarifa de Inclusão Negativação"},
    {"S5", "S5 - Tarifa de Exclusão Negativação"},
});

// CNAB 400: reasons keyed by kind and code.
constexpr auto kSicrediCodigosMotivos400 = std::to_array<MotivoRow>({
    {{K::RetornoAbatimentoCancelado, "00"}, "00-Ocorrência aceita, abatimento cancelado"},
    {{K::RetornoAbatimentoConcedido, "00"}, "00-Ocorrência aceita, abatimento concedido"},
    {{K::RetornoBaixadoViaArquivo, "00"}, "00-Ocorrência aceita, baixado automaticamente via arquivo"},
    {{K::RetornoLiquidadoEmCartorio, "00"}, "00-Ocorrência aceita, liquidação em cartório"},
    {{K::RetornoRecebimentoInstrucaoSustarProtesto, "00"}, "00-Ocorrência aceita, sustação de protesto"},
    {{K::RetornoRegistroConfirmado, "00"}, "00-Ocorrência aceita, entrada confirmada"},
    {{K::RetornoVencimentoAlterado, "00"}, "00-Ocorrência aceita, vencimento alterado"},
    {{K::RetornoBaixadoInstAgencia, "00"}, "00-Ocorrência aceita, baixado cfe. instruções na agência"},
    {{K::RetornoBaixadoInstAgencia, "14"}, "14-Titulo protestado"},
    {{K::RetornoEntradaRejeitaCEPIrregular, "48"}, "48-CEP irregular"},
    {{K::RetornoInstrucaoRejeitada, "I9"}, "I9-Não previsto no manual"},
    {{K::RetornoInstrucaoRejeitada, "C6"}, "C6-Título já liquidado"},
    {{K::RetornoBaixaRejeitada, "C6"}, "C6-Título já liquidado"},
    {{K::RetornoAlteracaoDadosRejeitados, "C6"}, "C6-Título já liquidado"},
    {{K::RetornoRegistroRecusado, "C6"}, "C6-Título já liquidado"},
    {{K::RetornoLiquidadoAposBaixaOuNaoRegistro, "C6"}, "C6-Título já liquidado"},
    {{K::RetornoRegistroRecusado, "I9"}, "I9-Confirmar se são 2 emitentes. Se sim, indicar os dados dos 2"},
    {{K::RetornoLiquidado, "00"}, "00-Ocorrência aceita, liquidação normal"},
    {{K::RetornoLiquidado, "C6"}, "C6-Título já Liquidado"},
    {{K::RetornoLiquidado, "H5"}, "H5-Recebimento de liquidação fora da rede Sicredi - VLB Inferior - Via compensação"},
    {{K::RetornoLiquidado, "XB"}, "XB-Pago com cheque - bloqueado 144 horas"},
    {{K::RetornoLiquidadoAposBaixaOuNaoRegistro, "00"}, "00-Ocorrência aceita, liquidação após baixa"},
    {{K::RetornoLiquidadoAposBaixaOuNaoRegistro, "H5"},
     "H5-Recebimento de liquidação fora da rede Sicredi - VLB Inferior - Via compensação"},
    {{K::RetornoDebitoTarifas, "F5"}, "F5-Tarifa de entrada na rede SICREDI"},
    {{K::RetornoOcorrenciasDoSacado, "M2"}, "M2-Não reconhecimento da dívida pelo sacado"},
    {{K::RetornoRecebimentoInstrucaoProtestar, "A"}, "A-Aceito"},
    {{K::RetornoRecebimentoInstrucaoProtestar, "D"}, "D-Desprezado"},
    {{K::RetornoEntradaDeNegativacaoRejeitada, "S1"}, "S1 – Rejeitado pela empresa de negativação parceira."},
    {{K::RetornoExlusaoDeNegativacaoRejeitada, "S1"}, "S1 – Rejeitado pela empresa de negativação parceira."},
    {{K::RetornoExclusaoENegativacaoPorOutrosMotivos, "N1"}, "N1-Decurso de Prazo"},
    {{K::RetornoExclusaoENegativacaoPorOutrosMotivos, "N2"}, "N2-Determinação Judicial"},
    {{K::RetornoExclusaoENegativacaoPorOutrosMotivos, "N3"}, "N3-Solicitação de Empresa Conveniada"},
    {{K::RetornoExclusaoENegativacaoPorOutrosMotivos, "N4"}, "N4-Devolução de Comunicado pelos Correios"},
    {{K::RetornoExclusaoENegativacaoPorOutrosMotivos, "N5"}, "N5-Diversos"},
    {{K::RetornoOcorrenciaInformacionalPorOutrosMotivos, "N4"}, "N4-Devolução de Comunicado pelos Correios"},
    {{K::RetornoOcorrenciaInformacionalPorOutrosMotivos, "N5"}, "N5-Diversos"},
});

// The kinds whose CNAB 400 reasons the bank lists; another kind's reason is "not identified".
constexpr auto kKinds400 = std::to_array<OccurrenceKind>({
    K::RetornoAbatimentoCancelado, K::RetornoAbatimentoConcedido, K::RetornoBaixadoViaArquivo,
    K::RetornoLiquidadoEmCartorio, K::RetornoRecebimentoInstrucaoSustarProtesto, K::RetornoRegistroConfirmado,
    K::RetornoVencimentoAlterado, K::RetornoBaixadoInstAgencia, K::RetornoAlteracaoDadosRejeitados,
    K::RetornoBaixaRejeitada, K::RetornoDebitoTarifas, K::RetornoEntradaEmCartorio,
    K::RetornoEntradaRejeitaCEPIrregular, K::RetornoInstrucaoRejeitada, K::RetornoLiquidado,
    K::RetornoLiquidadoAposBaixaOuNaoRegistro, K::RetornoOcorrenciasDoSacado, K::RetornoRecebimentoInstrucaoProtestar,
    K::RetornoRegistroRecusado, K::RetornoExclusaoENegativacaoPorOutrosMotivos,
    K::RetornoOcorrenciaInformacionalPorOutrosMotivos,
});

// The position is the key: OutroDado(0) gives "A" and OutroDado(6) gives "G". Inserting or
// reordering rows changes what a stored number means, so a new row belongs at the end.
constexpr auto kOutrosDados = std::to_array<OutroDadoRow>({
    {"A", "Desconto"},
    {"B", "Juros por dia"},
    {"C", "Desconto por dia de antecipação "},
    {"D", "Data limite para concessão de desconto"},
    {"E", "Cancelamento de protesto automático "},
    {"F", "Carteira de cobrança"},
    {"G", "Cancelamento de negativação automática"},
});

// Works for any table whose rows split into a code and a text. The view it returns points at the
// table's own text, not at a copy, and stays valid because the tables here are constants of the
// program.
template <class Rows>
std::string_view Find(const Rows& rows, std::string_view code) {
    for (const auto& [c, text] : rows)
        if (c == code) return text;
    // Callers test for this empty view to choose their fallback, so a row with an empty text would
    // be taken as missing.
    return {};
}

// An empty text counts as not numeric, which keeps an empty code from being padded to "00" in
// Motivo. The plain range comparison also works for accented bytes, where a negative char would be
// an invalid argument to isdigit.
bool Digits(std::string_view s) {
    return !s.empty() && std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// Picks the list by occurrence kind, since one number has different meanings in different lists.
// Expects a code already padded by Motivo: a bare "7" would miss both the numbered reasons and the
// "07" rows.
std::string SicrediCodigosMotivo240(OccurrenceKind tipo, const std::string& code) {
    const std::string outros = code + " - Outros motivos";
    switch (tipo) {
    case K::RetornoAlteracaoDadosRejeitados:
    case K::RetornoInstrucaoRejeitada:
    case K::RetornoRegistroConfirmado:
    case K::RetornoRegistroRecusado: {
        // The test for exactly two digits comes before std::stoi, which would throw on "A1". Every
        // other code goes to the letter list; a three-digit code finds nothing there and ends in
        // the generic text below.
        const std::string_view t =
            code.size() == 2 && Digits(code)
                ? codes::Column(std::stoi(code), kSicrediRejeicao240.Linhas(), &MotivoTexto::text)
                : Find(kSicrediRejeicaoLetras240, code);
        if (!t.empty()) return std::string(t);
        // An unlisted number still gets a text, such as "77 - Outros motivos" if 77 has none,
        // while an unlisted code with a letter, such as "ZZ", gives an empty string. Callers of
        // these four kinds must accept an empty result.
        return Digits(code) ? outros : std::string();
    }
    // A written-off title may carry a write-off or a settlement reason, so a miss here falls
    // through to the settlement list. "10" stops at "10 - Comandada cliente arquivo", and "03"
    // goes on to the cash payment at the counter. The fall-through does not work the other way: a
    // settled title with "10" gets the generic text.
    case K::RetornoBaixado:
        if (const std::string_view t = Find(kSicrediCodigosBaixa240, code); !t.empty()) return std::string(t);
        [[fallthrough]];
    case K::RetornoLiquidado:
    case K::RetornoLiquidadoAposBaixaOuNaoRegistro: {
        const std::string_view t = Find(kSicrediCodigosLiquidacao240, code);
        return t.empty() ? outros : std::string(t);
    }
    case K::RetornoDebitoTarifas: {
        const std::string_view t = Find(kSicrediCodigosTarifas240, code);
        return t.empty() ? outros : std::string(t);
    }
    default: return outros;
    }
}

// The key is kind and code together, so a reason such as C6 needs one row for each kind that can
// carry it. The lookup is exact, and letters must match in case.
std::string SicrediCodigosMotivo400(OccurrenceKind tipo, const std::string& code) {
    const std::string_view t = codes::Column(MotivoKey{tipo, code}, kSicrediCodigosMotivos400, &MotivoRow::description);
    if (!t.empty()) return std::string(t);
    // Separates a kind with a known list but an unknown code from a kind without one. kKinds400 is
    // independent of the reason rows: RetornoEntradaEmCartorio is listed without any row, and a
    // kind given its first row must also be added there if its unknown codes are to read "Outros
    // Motivos".
    const bool listed = std::find(kKinds400.begin(), kKinds400.end(), tipo) != kKinds400.end();
    return code + (listed ? " - Outros Motivos" : " - Motivos não identificados");
}

} // namespace

// The slots are filled by position: CNAB 400 first, CNAB 240 second, then the rows common to both,
// which remessa leaves empty. Swapping the first two would give each layout the other's codes.
CodeTables Codigos() {
    CodeTables t;
    t.remessa = {kSicrediCodigosRemessa400, kSicrediCodigosRemessa240, {}, kRemessaPadrao, kRemessaPadrao};
    t.retorno = {kSicrediCodigosRetorno400, kSicrediCodigosRetorno240, kSicrediCodigosRetornoComum};
    return t;
}

std::string Motivo(TQkLayoutRemessa layout, OccurrenceKind tipo, std::string_view codigo) {
    // a digit code compares as a number: "7" is "07"
    std::string code(codigo);
    // Only a single digit is padded: "7" becomes "07", while "A", "S1", "123" and an empty code
    // pass unchanged. The size test also keeps the unsigned 2 - size from wrapping round to a huge
    // count.
    if (Digits(code) && code.size() < 2) code.insert(0, 2 - code.size(), '0');
    // Any layout other than c240 is read with the CNAB 400 reasons.
    return layout == TQkLayoutRemessa::c240 ? SicrediCodigosMotivo240(tipo, code) : SicrediCodigosMotivo400(tipo, code);
}

OutroDadoRow OutroDado(int valor) {
    // Out of range, negative included, gives a blank and no description. The blank is one
    // character wide like the letters, so the code keeps its width.
    if (valor < 0 || valor >= static_cast<int>(kOutrosDados.size())) return {" ", {}};
    return kOutrosDados[static_cast<size_t>(valor)];
}

} // namespace qk::boleto::sicredi
