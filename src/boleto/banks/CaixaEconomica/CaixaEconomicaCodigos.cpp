/*
 * Turns the numeric codes in Caixa's CNAB 240 and 400 files into occurrence kinds and Portuguese
 * texts. Codigos hands out the occurrence tables, one per layout and direction. Reason codes take
 * another path: Motivo picks the layout, then the occurrence kind picks the list, because the same
 * number means different things under different kinds. Settlement channels sit in one table that
 * serves the reason texts of both layouts and CanalLiquidacao. The tables are constant and the
 * lookups change no state, so the lookups can run in any order.
 */
#include "boleto/banks/CaixaEconomica/CaixaEconomicaCodigos.h"

#include "boleto/banks/MotivosConvenio.h"

#include <algorithm>
#include <array>

namespace qk::boleto::caixa {

namespace {

using K = OccurrenceKind;

// Codes are two-character texts with their leading zero. They hold for CNAB 400 alone: changing a
// title's value is "13" here and "47" in the CNAB 240 table, so the layout being written decides
// which table applies.
constexpr auto kCaixaEconomicaCodigosRemessa400 = std::to_array<OcorrenciaRow>({
    {K::RemessaBaixar, "02", {}},
    {K::RemessaConcederAbatimento, "03", {}},
    {K::RemessaCancelarAbatimento, "04", {}},
    {K::RemessaAlterarVencimento, "05", {}},
    {K::RemessaAlterarUsoEmpresa, "06", {}},
    {K::RemessaAlterarPrazoProtesto, "07", {}},
    {K::RemessaAlterarPrazoDevolucao, "08", {}},
    {K::RemessaAlterarOutrosDados, "09", {}},
    {K::RemessaAlterarDadosEmissaoBloqueto, "10", {}},
    {K::RemessaAlterarProtestoDevolucao, "11", {}},
    {K::RemessaAlterarDevolucaoProtesto, "12", {}},
    {K::RemessaAlterarValorTitulo, "13", {}},
});

// The shared CNAB 240 instructions are joined with Caixa's eleven rows. The size is written out
// and has to grow with a new row: one initializer too many does not compile, while a size larger
// than the list leaves blank rows at the end.
constexpr auto kCaixaEconomicaCodigosRemessa240 = JuntarLinhas(kRemessaInstrucoes240, std::array<OcorrenciaRow, 11>{{
    {K::RemessaAlterarValorPercentualMulta, "14", {}},
    {K::RemessaDispensarCobrancaDeMulta, "15", {}},
    {K::RemessaAlterarValorDataDeDesconto, "16", {}},
    {K::RemessaNaoConcederDesconto, "17", {}},
    {K::RemessaAlterarValorDeAbatimento, "18", {}},
    {K::RemessaAlterarNomeEnderecoSacado, "31", {}},
    {K::RemessaAlterarDadosRateioDeCredito, "33", {}},
    {K::RemessaPedidoDeCancelamentoDadosDoRateioDeCredito, "34", {}},
    {K::RemessaAlterarDadosPagador, "37", {}},
    {K::RemessaAlterarValorTitulo, "47", {}},
    {K::RemessaAlterarValorMinimo, "48", {}},
}});

// A number read from a file means nothing without its layout: "06" is a settlement here, but a
// change to the company's own-use data in the CNAB 400 table, where a settlement is "21". Code
// "17" has a kind but no text.
constexpr auto kCaixaEconomicaCodigosRetorno240 = std::to_array<OcorrenciaRow>({
    {K::RetornoSolicitacaoImpressaoTituloConfirmada, "01", "01-Solicitação de Impressão de Títulos Confirmada"},
    {K::RetornoRegistroConfirmado, "02", "02-Entrada Confirmada"},
    {K::RetornoRegistroRecusado, "03", "03-Entrada Rejeitada"},
    {K::RetornoTransferenciaCarteiraEntrada, "04", "04-Transferência de Carteira/Entrada"},
    {K::RetornoTransferenciaCarteiraBaixa, "05", "05-Transferência de Carteira/Baixa"},
    {K::RetornoLiquidado, "06", "06-Liquidação"},
    {K::RetornoRecebimentoInstrucaoConcederDesconto, "07", "07-Confirmação do Recebimento da Instrução de Desconto"},
    {K::RetornoRecebimentoInstrucaoCancelarDesconto, "08", "08-Confirmação do Recebimento do Cancelamento do Desconto"},
    {K::RetornoBaixado, "09", "09-Baixa"},
    {K::RetornoRecebimentoInstrucaoConcederAbatimento, "12", "12-Confirmação Recebimento Instrução de Abatimento"},
    {K::RetornoRecebimentoInstrucaoCancelarAbatimento, "13", "13-Confirmação Recebimento Instrução de Cancelamento Abatimento"},
    {K::RetornoRecebimentoInstrucaoAlterarVencimento, "14", "14-Confirmação Recebimento Instrução Alteração de Vencimento"},
    {K::RetornoLiquidadoAposBaixaOuNaoRegistro, "17", {}},
    {K::RetornoRecebimentoInstrucaoProtestar, "19", "19-Confirmação Recebimento Instrução de Protesto"},
    {K::RetornoRecebimentoInstrucaoSustarProtesto, "20", "20-Confirmação Recebimento Instrução de Sustação/Cancelamento de Protesto"},
    {K::RetornoEncaminhadoACartorio, "23", "23-Remessa a Cartório"},
    {K::RetornoRetiradoDeCartorio, "24", "24-Retirada de Cartório"},
    {K::RetornoBaixaPorProtesto, "25", "25-Protestado e Baixado (Baixa por ter sido protestado)"},
    {K::RetornoInstrucaoRejeitada, "26", "26-Instrução Rejeitada"},
    {K::RetornoAlteracaoUsoCedente, "27", "27-Confirmação do Pedido de Alteração de Outros Dados"},
    {K::RetornoDebitoTarifas, "28", "28-Débito de Tarifas/Custas"},
    {K::RetornoAlteracaoOutrosDadosRejeitada, "30", "30-Alteração de Dados Rejeitada"},
    {K::RetornoConfirmacaoInclusaoBancoSacado, "35", "35-Confirmação de Inclusão Banco de Sacado"},
    {K::RetornoConfirmacaoAlteracaoBancoSacado, "36", "36-Confirmação de Alteração Banco de Sacado"},
    {K::RetornoConfirmacaoExclusaoBancoSacado, "37", "37-Confirmação de Exclusão Banco de Sacado"},
    {K::RetornoEmissaoBloquetoBancoSacado, "38", "38-Emissão de Bloquetos de Banco de Sacado"},
    {K::RetornoManutencaoSacadoRejeitada, "39", "39-Manutenção de Sacado Rejeitada"},
    {K::RetornoEntradaTituloBancoSacadoRejeitada, "40", "40-Entrada de Título via Banco de Sacado Rejeitada"},
    {K::RetornoManutencaoBancoSacadoRejeitada, "41", "41-Manutenção de Banco de Sacado Rejeitada"},
    {K::RetornoBaixaOuLiquidacaoEstornada, "44", "44-Estorno de Baixa / Liquidação"},
    {K::RetornoRecebimentoInstrucaoAlterarDados, "45", "45-Alteração de Dados"},
    {K::RetornoLiquidadoOnLine, "46", "46-Liquidação On-line"},
    {K::RetornoEstornoLiquidacaoOnLine, "47", "47-Estorno de Liquidação On-line"},
    {K::RetornoTituloDDAReconhecidoPagador, "51", "51-Título DDA Reconhecido pelo Sacado"},
    {K::RetornoTituloDDANaoReconhecidoPagador, "52", "52-Título DDA Não Reconhecido pelo Sacado"},
    {K::RetornoTituloDDARecusadoCIP, "53", "53-Título DDA Recusado pela CIP"},
    {K::RetornoConfirmacaoAlteracaoValorNominal, "61", "61-Confirmação de Alteração do Valor Nominal do Título"},
    {K::RetornoConfirmacaoAlteracaoValorPercentualMinimoMaximo, "62", "62-Confirmação de Alteração do Valor/Percentual Mínimo/Máximo"},
});

// Many kinds sit in both return tables under different codes, which lets later code branch on the
// kind instead of the number: RetornoRegistroRecusado is "03" in CNAB 240 and "99" here.
constexpr auto kCaixaEconomicaCodigosRetorno400 = std::to_array<OcorrenciaRow>({
    {K::RetornoRegistroConfirmado, "01", "01-Entrada Confirmada"},
    {K::RetornoBaixaManualConfirmada, "02", "02-Baixa Manual Confirmada"},
    {K::RetornoAbatimentoConcedido, "03", "03-Abatimento Concedido"},
    {K::RetornoAbatimentoCancelado, "04", "04-Abatimento Cancelado"},
    {K::RetornoVencimentoAlterado, "05", "05-Vencimento Alterado"},
    {K::RetornoAlteracaoUsoCedente, "06", "06-Uso da Empresa Alterado"},
    {K::RetornoPrazoProtestoAlterado, "07", "07-Prazo de Protesto Alterado"},
    {K::RetornoPrazoDevolucaoAlterado, "08", "08-Prazo de Devolução Alterado"},
    {K::RetornoDadosAlterados, "09", "09-Alteração Confirmada"},
    {K::RetornoAlteracaoReemissaoBloquetoConfirmada, "10", "10-Alteração com Reemissão de Bloqueto Confirmada"},
    {K::RetornoAlteracaoOpcaoProtestoParaDevolucaoConfirmada, "11", "11-Alteração da Opção de Protesto para Devolução Confirmada"},
    {K::RetornoAlteracaoOpcaoDevolucaoParaProtestoConfirmada, "12", "12-Alteração da Opção de Devolução para Protesto Confirmada"},
    {K::RetornoTituloEmSer, "20", "20-Em Ser"},
    {K::RetornoLiquidado, "21", "21-Liquidação"},
    {K::RetornoLiquidadoEmCartorio, "22", "22-Liquidação em Cartório"},
    {K::RetornoBaixadoPorDevolucao, "23", "23-Baixa por Devolução"},
    {K::RetornoBaixaPorProtesto, "25", "25-Baixa por Protesto"},
    {K::RetornoEncaminhadoACartorio, "26", "26-Título Enviado para Cartório"},
    {K::RetornoProtestoSustado, "27", "27-Sustação de Protesto"},
    {K::RetornoEstornoProtesto, "28", "28-Estorno de Protesto"},
    {K::RetornoProtestoOuSustacaoEstornado, "29", "29-Estorno de Sustação de Protesto"},
    {K::RetornoRecebimentoInstrucaoAlterarDados, "30", "30-Alteração de Título"},
    {K::RetornoTarifaDeManutencaoDeTitulosVencidos, "31", "31-Tarifa sobre Título Vencido"},
    {K::RetornoOutrasTarifasAlteracao, "32", "32-Outras Tarifas de Alteração"},
    {K::RetornoEstornoBaixaLiquidacao, "33", "33-Estorno de Baixa / Liquidação"},
    {K::RetornoDebitoTarifas, "34", "34-Tarifas Diversas"},
    {K::RetornoRegistroRecusado, "99", "99-Rejeição do Título"},
});

// Group A: answers to entries and instructions (CNAB 240): the standard ones,
// "01-Código do Banco Inválido" ..., and the bank's own.
constexpr auto kCaixaRejeicaoPropria240 = std::to_array<MotivoTexto>({
    {4, "04-Código de Movimento Não Permitido para Carteira"},
    {5, "05-Código do Movimento Inválido"},
    {7, "07-Agencia/Conta/DV Inválidos"},
    {8, "08-Nosso Número Inválido"},
    {19, "19-Título a Cargo de Bco Correspondentes c/ Vencto Inferior a XX Dias"},
    {22, "22-Espécie do Título Não Permitida para a Carteira"},
    {25, "25-Data da Emissão Posterior a Data de Entrada"},
    {35, "35-Valor a Conceder Não Confere"},
    {49, "49-CEP Sem Praça de Cobrança (Não Localizado)"},
    {51, "51-CEP incompatível com a Unidade da Federação"},
    {55, "55-Nosso número no Banco Correspondente Não Informado"},
    {60, "60-Movimento para Título Não Cadastrado. Erro genérico para as situações:\r\n"
         "\"Cedente não cadastrado\" ou\r\n\"Agência Cedente não cadastrada ou desativada\""},
    {65, {}}, // not the bank's
    {66, {}}, // not the bank's
    {67, {}}, // not the bank's
    {81, "81-Literal REMESSA-TESTE - Válido só p/ fase testes"},
    {82, "82-Literal REMESSA-TESTE - Obrigatório p/ fase testes"},
    {88, {}}, // not the bank's
    {91, "91-Erro seq de segmento do registro detalhe"},
    {92, "92-Cod movto divergente entre grupo de segm"},
    {99, "99-Código de DDD inválido"},
});
// The shared refusal wording is given a dash after the code, as the rows above already have, and
// combined with them. Callers read the result through Linhas(). The own rows marked as not the
// bank's name a code with an empty text.
const MotivosNoEstilo kCaixaRejeicao240(kPalavrasRecusa240, {.aposCodigo = "-", .titulo = true},
                                        kCaixaRejeicaoPropria240);

// How a title was settled or written off: the reason texts of each layout and the channel alone.
struct Canal {
    int codigo;
    // The first two texts begin with the code; the third leaves it out, because CanalLiquidacao
    // fills a description that is stored beside its code. An empty c400 marks a channel without
    // CNAB 400 wording. The views point at string literals, which live as long as the program.
    std::string_view c240, c400, canal;
};
// Keep one row per code, because FindCanal stops at the first match. The layouts can word a
// channel differently: 7 is "07-Correspondente Bancário" in CNAB 240 and "07-Correspondente
// CAIXAqui" in CNAB 400.
constexpr auto kCanais = std::to_array<Canal>({
    {2, "02-Casa Lotérica", "02-Unidade Lotérica", "Casa Lotérica"},
    {3, "03-Agências CAIXA", "03-Agências CAIXA", "Agências CAIXA"},
    {4, "04-Compensação Eletrônica", "04-Compensação Eletrônica", "Compensação Eletrônica"},
    {5, "05-Compensação Convencional", {}, "Compensação Convencional"},
    {6, "06-Internet Banking", "06-Internet Banking", "Internet Banking"},
    {7, "07-Correspondente Bancário", "07-Correspondente CAIXAqui", "Correspondente Bancário"},
    {8, "08-Em Cartório", "08-Em Cartório", "Em Cartório"},
    {9, "09-Comandada Banco", "09-Comandada Banco", "Comandada Banco"},
    {10, "10-Comandada Cliente via Arquivo", "10-Comandada Cliente via Arquivo", "Comandada Cliente via Arquivo"},
    {11, "11-Comandada Cliente On-line", "11-Comandada Cliente On-line", "Comandada Cliente On-line"},
    {12, "12-Decurso Prazo - Cliente", {}, "Decurso Prazo - Cliente"},
    {13, "13-Decurso Prazo - Banco", {}, "Decurso Prazo - Banco"},
    {14, "14-Protestado", {}, "Protestado"},
});

// Group C: tariffs (CNAB 240): the standard ones, "01-Tarifa de Extrato de Posição" ..., and the bank's own.
constexpr auto kCaixaTarifasProprias240 = std::to_array<MotivoTexto>({
    {12, "12-Redisponibilização de Arquivo Retorno Eletrônico"},
    {15, "15-Banco de Sacados"},
    {17, "17-Entrega Aviso Disp Bloqueto via e-amail ao sacado (s/ emissão Bloqueto)"},
    {18, "18-Emissão de Bloqueto Pré-impresso CAIXA matricial"},
    {19, "19-Emissão de Bloqueto Pré-impresso CAIXA A4"},
    {20, "20-Emissão de Bloqueto Padrão CAIXA"},
    {21, "21-Emissão de Bloqueto/Carnê"},
    {31, "31-Emissão de Aviso de Vencido"},
    {42, "42-Alteração cadastral de dados do título - sem emissão de aviso"},
    {45, "45-Emissão de 2ª via de Bloqueto Cobrança Registrada"},
});
// Kept apart from the refusal list because the numbers overlap: 19 is a charge for printing a slip
// here and a refusal over the due date there.
const MotivosNoEstilo kCaixaTarifas240(kPalavrasTarifas240, {.aposCodigo = "-"}, kCaixaTarifasProprias240);

// Group D: what the tariff on an overdue title was charged for (CNAB 400).
constexpr auto kManutencao400 = std::to_array<MotivoTexto>({
    {1, "01-Entrada de Título"},
    {2, "02-Pedido de Baixa"},
    {3, "03-Concessão de Abatimento"},
    {4, "04-Cancelamento de Abatimento"},
    {5, "05-Alteração de Vencimento"},
    {6, "06-Alteração do uso da Empresa"},
    {7, "07-Alteração do Prazo de Protesto"},
    {8, "08-Alteração do Prazo de Devolução"},
    {9, "09-Alteração de outros dados"},
    {10, "10-Alt de dados c/ emissão / emissão de bloqueto"},
    {11, "11-Alteração da opção de Protesto para Devolução"},
    {12, "12-Alteração da opção de Devolução para Protesto"},
});

// Group E: why an entry was refused (CNAB 400); the bank's texts carry no code.
constexpr auto kRejeicao400 = std::to_array<MotivoTexto>({
    {1, "Remessa sem registro tipo 0"},
    {2, "Identificação inválida da Empresa na CAIXA"},
    {16, "Identificação da empresa no Registro tipo 0 difere da identificação no Registro Tipo 1"},
    {17, "Identificação na CAIXA inválida (Nosso Número)"},
    {22, "Literal REM.TST válida somente para a fase de Testes"},
    {24, "Nosso Número inválido para Cobrança Registrada emissão Beneficiário (14)"},
    {25, "Dígito do Nosso Número não confere"},
    {53, "“USO DA EMPRESA” obrigatório"},
    {54, "Remessa sem registro tipo 9"},
    {55, "Solicitacao nao permitida para titulo incluido somente para protesto"},
    {56, "Identificacao inválida da empresa na CAIXA"},
    {57, "Identificacao inválida da empresa na CAIXA"},
    {58, "Identificacao inválida da empresa na CAIXA"},
    {59, "Identificacao inválida da empresa na CAIXA"},
    {66, "E-mail inválido"},
    {71, "Reenvio de SMS diferente de SMS ou SMS e postagem inválido"},
});

// Returns a pointer into the constant table, so the caller owns nothing and the pointer stays
// valid. Null means the code is not listed, and the three callers test for it before reading a
// text.
const Canal* FindCanal(int codigo) {
    // The loop variable must stay a reference: with a copy, the address returned would point to a
    // local that is gone.
    for (const auto& c : kCanais)
        if (c.codigo == codigo) return &c;
    return nullptr;
}


// The kind chooses the list before the number is looked up. Number 8 shows why: under
// RetornoRegistroRecusado it is "08-Nosso Número Inválido", under RetornoLiquidado it is "08-Em
// Cartório".
std::string CaixaEconomicaCodigosMotivo240(OccurrenceKind tipo, int motivo) {
    switch (tipo) {
    // A confirmed entry shares the list of the refusals because the segment T step can read a
    // reason for it too. That step asks under these same four kinds, by their codes "30", "26",
    // "02" and "03".
    case K::RetornoAlteracaoOutrosDadosRejeitada:
    case K::RetornoInstrucaoRejeitada:
    case K::RetornoRegistroConfirmado:
    case K::RetornoRegistroRecusado: return MotivoOuOutros(codes::Column(motivo, kCaixaRejeicao240.Linhas(), &MotivoTexto::text), motivo);
    case K::RetornoBaixado:
    case K::RetornoLiquidado: {
        const Canal* c = FindCanal(motivo);
        // An unlisted channel becomes an empty view, and the number goes along with it so that
        // MotivoOuOutros has both.
        return MotivoOuOutros(c ? c->c240 : std::string_view(), motivo);
    }
    case K::RetornoDebitoTarifas: return MotivoOuOutros(codes::Column(motivo, kCaixaTarifas240.Linhas(), &MotivoTexto::text), motivo);
    // Kinds outside the cases give an empty string, among them
    // RetornoLiquidadoAposBaixaOuNaoRegistro, code "17"; the segment T step describes that one
    // through CanalLiquidacao.
    default: return {};
    }
}

// The CNAB 400 counterpart, with its own lists. Reason 2 gives "02-Unidade Lotérica" for a
// settlement, "Identificação inválida da Empresa na CAIXA" for a refusal and "02-Pedido de Baixa"
// for the overdue-title tariff.
std::string CaixaEconomicaCodigosMotivo400(OccurrenceKind tipo, int motivo) {
    switch (tipo) {
    case K::RetornoBaixado:
    case K::RetornoLiquidado: {
        const Canal* c = FindCanal(motivo);
        // For codes 5, 12, 13 and 14 the row exists but c400 is empty, so they arrive here just
        // like a code that is not in the table.
        return MotivoOuOutros(c ? c->c400 : std::string_view(), motivo);
    }
    // The text carries no number; the return step keeps the code beside it in CodigosMotivo.
    case K::RetornoRegistroRecusado: return std::string(codes::Column(motivo, kRejeicao400, &MotivoTexto::text));
    case K::RetornoTarifaDeManutencaoDeTitulosVencidos: return std::string(codes::Column(motivo, kManutencao400, &MotivoTexto::text));
    default: return {};
    }
}

} // namespace

// The slots are filled by position, CNAB 400 first and CNAB 240 second. Both tables hold the same
// kind of row, so swapping them would pair codes with the wrong layout.
CodeTables Codigos() {
    CodeTables t;
    // The empty braces leave slots without rows; they have to stay so that kRemessaPadrao keeps
    // its place as the fifth entry.
    t.remessa = {kCaixaEconomicaCodigosRemessa400, kCaixaEconomicaCodigosRemessa240, {}, {}, kRemessaPadrao};
    t.retorno = {kCaixaEconomicaCodigosRetorno400, kCaixaEconomicaCodigosRetorno240, {}};
    return t;
}

// Any layout other than c240 is answered from the CNAB 400 lists, so a further layout would need
// its own branch here.
std::string Motivo(TQkLayoutRemessa layout, OccurrenceKind tipo, int motivo) {
    return layout == TQkLayoutRemessa::c240 ? CaixaEconomicaCodigosMotivo240(tipo, motivo) : CaixaEconomicaCodigosMotivo400(tipo, motivo);
}

// Gives the bare name: 6 gives "Internet Banking", where the reason text says "06-Internet
// Banking". The table starts at 2, so 0, which is what an unreadable code becomes in the return
// step, gives an empty string.
std::string CanalLiquidacao(int codigo) {
    const Canal* c = FindCanal(codigo);
    return c ? std::string(c->canal) : std::string();
}

} // namespace qk::boleto::caixa
