/*
 * Keeps one bank's occurrence and reason codes for the CNAB 400 and CNAB 240 layouts, with their
 * texts. Codigos hands the remittance and return tables over in one CodeTables. Motivo pads a
 * reason code and then picks one of two searches by layout, each with its own answer for a code
 * its tables lack. OutroDado reads a small table by position instead of by code. The tables are
 * constants and the functions keep no state, so calls may come in any order.
 */
#include "boleto/banks/BancoSicrediCodigos.h"

#include <algorithm>
#include <array>

namespace qk::boleto::sicredi {

namespace {

using K = OccurrenceKind;

// Remittance rows leave the third member empty, where the return rows keep their text. The code
// depends on the layout: cancelling a protest instruction is "19" here and "11" in the CNAB 240
// table.
constexpr auto kSicrediCodigosRemessa400 = std::to_array<OcorrenciaRow>({
    {K::RemessaCancelarInstrucaoProtestoBaixa, "18", {}},
    {K::RemessaCancelarInstrucaoProtesto, "19", {}},
    {K::RemessaOutrasOcorrencias, "31", {}},
    {K::RemessaNegativacaoSerasa, "45", {}},
    {K::RemessaExcluirNegativacaoSerasa, "75", {}},
    {K::RemessaExcluirNegativacaoSerasaEBaixar, "76", {}},
});

constexpr auto kSicrediCodigosRemessa240 = std::to_array<OcorrenciaRow>({
    {K::RemessaConcederDesconto, "07", {}},
    {K::RemessaCancelarDesconto, "08", {}},
    {K::RemessaCancelarInstrucaoProtestoBaixa, "10", {}},
    {K::RemessaCancelarInstrucaoProtesto, "11", {}},
    {K::RemessaAlterarJurosEMora, "12", {}},
    {K::RemessaDispensarJuros, "13", {}},
    {K::RemessaAlterarValorDataDeDesconto, "16", {}},
    {K::RemessaNaoConcederDesconto, "17", {}},
    {K::RemessaOutrasOcorrencias, "31", {}},
    {K::RemessaNegativacaoSerasa, "45", {}},
    {K::RemessaExcluirNegativacaoSerasa, "75", {}},
    {K::RemessaExcluirNegativacaoSerasaEBaixar, "76", {}},
});

// Kept apart from the shared rows because the same digits can mean something else in CNAB 240:
// "24" is an entry refused for its CEP here and a title withdrawn from the notary's office there.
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

// A kind may sit under another code than in CNAB 400: RetornoBaixaRejeitada is "36" here and "27"
// there, while "27" here is RetornoAlteracaoUsoCedente. None of these codes is also in the shared
// table.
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

// Rows that both layouts share. "10" is the one code here that a layout table also holds: the CNAB
// 400 row carries its text, and the row here leaves the text empty.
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

// CNAB 240: the rejection reasons, one list for the kinds that refuse or confirm an entry or a change.
constexpr auto kSicrediCodigosRejeicao240 = std::to_array<std::pair<std::string_view, std::string_view>>({
    {"01", "01 - Código do banco inválido"},
    {"02", "02 - Código do registro detalhe inválido"},
    {"03", "03 - Código do segmento inválido"},
    {"04", "04 - Código de movimento não permitido para carteira"},
    {"05", "05 - Código de movimento inválido"},
    {"06", "06 - Tipo/número de inscrição do cedente inválidos"},
    {"07", "07 - Agência/conta/DV inválido"},
    {"08", "08 - Nosso número inválido"},
    {"09", "09 - Nosso número duplicado"},
    {"10", "10 - Carteira inválida"},
    {"11", "11 - Forma de cadastramento do título inválido"},
    {"12", "12 - Tipo de documento inválido"},
    {"13", "13 - Identificação da emissão do bloqueto inválida"},
    {"14", "14 - Identificação da distribuição do bloqueto inválida"},
    {"15", "15 - Características da cobrança incompatíveis"},
    {"16", "16 - Data de vencimento inválida"},
    {"17", "17 - Data de vencimento anterior à data de emissão"},
    {"18", "18 - Vencimento fora do prazo de operação"},
    {"19", "19 - Título a cargo de bancos correspondentes com vencimento inferior a XX dias"},
    {"20", "20 - Valor do título inválido"},
    {"21", "21 - Espécie do título inválida"},
    {"22", "22 - Espécie não permitida para a carteira"},
    {"23", "23 - Aceite inválido"},
    {"24", "24 - Data da emissão inválida"},
    {"25", "25 - Data da emissão posterior à data de entrada"},
    {"26", "26 - Código de juros de mora inválido"},
    {"27", "27 - Valor/taxa de juros de mora inválido"},
    {"28", "28 - Código do desconto inválido"},
    {"29", "29 - Valor do desconto maior ou igual ao valor do título"},
    {"30", "30 - Desconto a conceder não confere"},
    {"31", "31 - Concessão de desconto - já existe desconto anterior"},
    {"32", "32 - Valor do IOF inválido"},
    {"33", "33 - Valor do abatimento inválido"},
    {"34", "34 - Valor do abatimento maior ou igual ao valor do título"},
    {"35", "35 - Valor a conceder não confere"},
    {"36", "36 - Concessão de abatimento - já existe abatimento anterior"},
    {"37", "37 - Código para protesto inválido"},
    {"38", "38 - Prazo para protesto inválido"},
    {"39", "39 - Pedido de protesto não permitido para o título"},
    {"40", "40 - Título com ordem de protesto emitida"},
    {"41", "41 - Pedido de cancelamento/sustação para títulos sem instrução de protesto"},
    {"42", "42 - Código para baixa/devolução inválido"},
    {"43", "43 - Prazo para baixa/devolução inválido"},
    {"44", "44 - Código da moeda inválido"},
    {"45", "45 - Nome do sacado não informado"},
    {"46", "46 - Tipo/número de inscrição do sacado inválidos"},
    {"47", "47 - Endereço do sacado não informado"},
    {"48", "48 - CEP inválido"},
    {"49", "49 - CEP sem praça de cobrança (não localizado)"},
    {"50", "50 - CEP referente a um banco correspondente"},
    {"51", "51 - CEP incompatível com a unidade da federação"},
    {"52", "52 - Unidade da federação inválida"},
    {"53", "53 - Tipo/número de inscrição do sacador/avalista inválidos"},
    {"54", "54 - Sacador/avalista não informado"},
    {"55", "55 - Nosso número no banco correspondente não informado"},
    {"56", "56 - Código do banco correspondente não informado"},
    {"57", "57 - Código da multa inválido"},
    {"58", "58 - Data da multa inválida"},
    {"59", "59 - Valor/percentual da multa inválido"},
    {"60", "60 - Movimento para título não cadastrado"},
    {"61", "61 - Alteração da agência cobradora/DV inválida"},
    {"62", "62 - Tipo de impressão inválido"},
    {"63", "63 - Entrada para título já cadastrado"},
    {"64", "64 - Número da linha inválido"},
    {"99", "99 - Rejeição da alteração do número do título dado pelo cedente"},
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
// No code here is also in the settlement list above (01 to 08, 30 and 31), so a write-off can
// search this list first and that one second without hiding a row. A code added to both would show
// only this text for RetornoBaixado.
constexpr auto kSicrediCodigosBaixa240 = std::to_array<std::pair<std::string_view, std::string_view>>({
    {"09", "09 - Comandada banco"},
    {"10", "10 - Comandada cliente arquivo"},
    {"11", "11 - Comandada cliente on-line"},
    {"12", "12 - Decurso prazo - cliente"},
    {"13", "13 - Decurso prazo - banco"},
    {"14", "14 - Protestado"},
    {"15", "15 - Título excluído"},
});
// "04" is a protest fee here, an electronic clearing among the settlements and a movement not
// allowed for the carteira among the rejections. That is why the lists stay separate and the kind
// picks one.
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

// Position is the key: OutroDado uses its argument as the index, so 0 is "A" and 6 is "G". A row
// inserted or moved changes what the values after it mean, so new rows belong at the end.
constexpr auto kOutrosDados = std::to_array<OutroDadoRow>({
    {"A", "Desconto"},
    {"B", "Juros por dia"},
    {"C", "Desconto por dia de antecipação "},
    {"D", "Data limite para concessão de desconto"},
    {"E", "Cancelamento de protesto automático "},
    {"F", "Carteira de cobrança"},
    {"G", "Cancelamento de negativação automática"},
});

// Searches a list of code and text pairs from the top and returns the first match, so a repeated
// code would show only its first row. The comparison is exact: "7" does not find "07", which is
// why Motivo pads the code first.
template <class Rows>
std::string_view Find(const Rows& rows, std::string_view code) {
    for (const auto& [c, text] : rows)
        if (c == code) return text;
    // An empty view means not found, and the callers test for just that, so a row with an empty
    // text would count as missing.
    return {};
}

bool Digits(std::string_view s) {
    // The emptiness test is needed because all_of is true for an empty range. Without it Motivo
    // would pad an empty code to "00", which for RetornoLiquidado in CNAB 400 reads as an accepted
    // settlement.
    return !s.empty() && std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// Picks the list by kind, since codes repeat between lists, and expects a code already padded by
// Motivo. Only the kinds that use the rejection list can get an empty string back; the others get
// at least the fallback text.
std::string SicrediCodigosMotivo240(OccurrenceKind tipo, const std::string& code) {
    const std::string outros = code + " - Outros motivos";
    switch (tipo) {
    case K::RetornoAlteracaoDadosRejeitados:
    case K::RetornoInstrucaoRejeitada:
    case K::RetornoRegistroConfirmado:
    case K::RetornoRegistroRecusado: {
        const std::string_view t = Find(kSicrediCodigosRejeicao240, code);
        if (!t.empty()) return std::string(t);
        // An unknown code splits here: digits such as "65" give "65 - Outros motivos", but an
        // empty code or one with a letter, such as "B2", gives an empty string. "A1" and "A4" are
        // in the list and are answered above.
        return Digits(code) ? outros : std::string();
    }
    case K::RetornoBaixado:
        // For a write-off, "14" is found here as a protested title, while "08" is not and goes on
        // to the settlement list, where it reads "08 - Em cartório".
        if (const std::string_view t = Find(kSicrediCodigosBaixa240, code); !t.empty()) return std::string(t);
        // A break here, or another case put between these two, would cut write-offs off from the
        // settlement list.
        [[fallthrough]];
    case K::RetornoLiquidado:
    case K::RetornoLiquidadoAposBaixaOuNaoRegistro: {
        // Settlements come here directly, write-offs after their own list; "99" is in neither and
        // becomes "99 - Outros motivos".
        const std::string_view t = Find(kSicrediCodigosLiquidacao240, code);
        return t.empty() ? outros : std::string(t);
    }
    case K::RetornoDebitoTarifas: {
        const std::string_view t = Find(kSicrediCodigosTarifas240, code);
        // Letters make no difference here, unlike in the rejections: an unlisted "S6" gives "S6 -
        // Outros motivos", not an empty string.
        return t.empty() ? outros : std::string(t);
    }
    // Kinds without a list of their own still echo the code; an empty code leaves just " - Outros
    // motivos".
    default: return outros;
    }
}

// Kind and code form one key here, so "I9" has one text for RetornoInstrucaoRejeitada and another
// for RetornoRegistroRecusado. The result is never empty, since an unmatched code still gets a
// suffix.
std::string SicrediCodigosMotivo400(OccurrenceKind tipo, const std::string& code) {
    const std::string_view t = codes::Column(MotivoKey{tipo, code}, kSicrediCodigosMotivos400, &MotivoRow::description);
    if (!t.empty()) return std::string(t);
    // Membership in kKinds400 decides the suffix, not whether the kind has rows:
    // RetornoEntradaEmCartorio has none, yet "05" gives "05 - Outros Motivos". RetornoAceiteSacado
    // is not listed, so the same code gives "05 - Motivos não identificados".
    const bool listed = std::find(kKinds400.begin(), kKinds400.end(), tipo) != kKinds400.end();
    return code + (listed ? " - Outros Motivos" : " - Motivos não identificados");
}

} // namespace

// The braces fill the members by position, CNAB 400 first, CNAB 240 second and the shared rows
// third; swapping the first two would give each layout the other's codes.
CodeTables Codigos() {
    CodeTables t;
    // The third place is empty because the remittance has no shared table here. A code common to
    // both layouts, such as "45", is written in each table and has to be changed in both.
    t.remessa = {kSicrediCodigosRemessa400, kSicrediCodigosRemessa240, {}, kRemessaPadrao, kRemessaPadrao};
    t.retorno = {kSicrediCodigosRetorno400, kSicrediCodigosRetorno240, kSicrediCodigosRetornoComum};
    return t;
}

// Normalises the code once, ahead of both searches, so neither has to handle a missing zero. A
// layout other than c240 takes the CNAB 400 search.
std::string Motivo(TQkLayoutRemessa layout, OccurrenceKind tipo, std::string_view codigo) {
    // a digit code compares as a number: "7" is "07"
    std::string code(codigo);
    // Letters stay as they are, so "A" still matches its CNAB 400 row, and the size test keeps the
    // unsigned 2 - code.size() from wrapping. "7" gets one zero, while "123" passes unchanged.
    if (Digits(code) && code.size() < 2) code.insert(0, 2 - code.size(), '0');
    return layout == TQkLayoutRemessa::c240 ? SicrediCodigosMotivo240(tipo, code) : SicrediCodigosMotivo400(tipo, code);
}

OutroDadoRow OutroDado(int valor) {
    // Out of range, as with -1 or 7, the code is a single blank and the text is empty. The
    // negative test has to come before the cast to size_t, which would turn -1 into a huge index.
    if (valor < 0 || valor >= static_cast<int>(kOutrosDados.size())) return {" ", {}};
    return kOutrosDados[static_cast<size_t>(valor)];
}

} // namespace qk::boleto::sicredi
