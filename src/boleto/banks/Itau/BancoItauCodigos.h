/*
 * Supplies compile-time data that several banks' return readers share: the remittance commands a
 * return can echo, a list of reason texts, and a mapping that lets one occurrence kind borrow
 * another's reasons. A reason is found by the pair of kind and code, so the same code can carry
 * different texts under different kinds: "05" is one thing for a rejected write-off and another
 * for a refused entry. A bank joins the reason rows to its own and passes the kind through
 * ListaDeMotivosItau before it searches them. Codes are texts with their leading zeros, of two or
 * four digits. A text edited here changes for each bank that joins the rows.
 */
#pragma once
// Itaú's code rows that other banks take word for word.

#include "boleto/CodeRows.h"

#include <array>

namespace qk::boleto {

// The kind whose reasons a kind reads: a refused carnê entry reads the refused entry's.
constexpr OccurrenceKind ListaDeMotivosItau(OccurrenceKind tipo) {
    // The refused carnê entry has no reason rows of its own, here or in Itaú's own list, so a
    // search under its own kind would find nothing. With the mapping, return code 60 with reason
    // 15 is searched as the refused entry's "15" and gives the duplicated nosso número text. Any
    // other kind comes back unchanged, so callers can apply the mapping without testing the kind
    // first. A reason that should differ between the two kinds cannot be told apart once this has
    // run.
    return tipo == OccurrenceKind::RetornoEntradaRejeitadaCarne ? OccurrenceKind::RetornoRegistroRecusado : tipo;
}

// The remittance commands as a return reads them back (Itaú, Daycoval, Inter and BS2).
inline constexpr auto kRemessaLidaItau = std::to_array<OcorrenciaRow>({
    {OccurrenceKind::RemessaBaixar, "02", {}},
    {OccurrenceKind::RemessaConcederAbatimento, "04", {}},
    {OccurrenceKind::RemessaCancelarAbatimento, "05", {}},
    {OccurrenceKind::RemessaAlterarVencimento, "06", {}},
    {OccurrenceKind::RemessaAlterarUsoEmpresa, "07", {}},
    {OccurrenceKind::RemessaAlterarSeuNumero, "08", {}},
    {OccurrenceKind::RemessaProtestar, "09", {}},
    {OccurrenceKind::RemessaCancelarInstrucaoProtesto, "10", {}},
    {OccurrenceKind::RemessaProtestoFinsFalimentares, "11", {}},
    {OccurrenceKind::RemessaCancelarInstrucaoProtestoBaixa, "18", {}},
    {OccurrenceKind::RemessaExcluirSacadorAvalista, "30", {}},
    {OccurrenceKind::RemessaOutrasAlteracoes, "31", {}},
    {OccurrenceKind::RemessaBaixaPorPagtoDiretoCedente, "34", {}},
    {OccurrenceKind::RemessaCancelarInstrucao, "35", {}},
    {OccurrenceKind::RemessaAlterarVencSustarProtesto, "37", {}},
    {OccurrenceKind::RemessaCedenteDiscordaSacado, "38", {}},
    {OccurrenceKind::RemessaCedenteSolicitaDispensaJuros, "47", {}},
});

// The reason texts Inter and BS2 word as Itaú does; each bank joins its own rows to them.
inline constexpr auto kMotivosPadraoItau = std::to_array<MotivoRow>({
    {{OccurrenceKind::RetornoAlteracaoDadosRejeitados, "02"}, "AGÊNCIA COBRADORA INVÁLIDA OU COM O MESMO CONTEÚDO"},
    {{OccurrenceKind::RetornoBaixaRejeitada, "05"}, "SOLICITAÇÃO DE BAIXA PARA TÍTULO JÁ BAIXADO OU LIQUIDADO"},
    {{OccurrenceKind::RetornoChequeDevolvido, "11"}, "CHEQUE SEM FUNDOS - PRIMEIRA APRESENTAÇÃO - PASSÍVEL DE REAPRESENTAÇÃO: SIM"},
    {{OccurrenceKind::RetornoChequeDevolvido, "12"}, "CHEQUE SEM FUNDOS - SEGUNDA APRESENTAÇÃO - PASSÍVEL DE REAPRESENTAÇÃO: NÃO "},
    {{OccurrenceKind::RetornoRegistroRecusado, "03"}, "AG. COBRADORA -NÃO FOI POSSÍVEL ATRIBUIR A AGÊNCIA PELO CEP OU CEP INVÁLIDO"},
    {{OccurrenceKind::RetornoRegistroRecusado, "04"}, "ESTADO -SIGLA DO ESTADO INVÁLIDA"},
    {{OccurrenceKind::RetornoRegistroRecusado, "05"}, "DATA VENCIMENTO -PRAZO DA OPERAÇÃO MENOR QUE PRAZO MÍNIMO OU MAIOR QUE O MÁXIMO"},
    {{OccurrenceKind::RetornoRegistroRecusado, "07"}, "VALOR DO TÍTULO -VALOR DO TÍTULO MAIOR QUE 10.000.000,00"},
    {{OccurrenceKind::RetornoRegistroRecusado, "09"}, "AGENCIA/CONTA -AGÊNCIA ENCERRADA"},
    {{OccurrenceKind::RetornoRegistroRecusado, "10"}, "LOGRADOURO -NÃO INFORMADO OU DESLOCADO"},
    {{OccurrenceKind::RetornoRegistroRecusado, "12"}, "SACADOR / AVALISTA -NOME NÃO INFORMADO OU DESLOCADO (BANCOS CORRESPONDENTES)"},
    {{OccurrenceKind::RetornoRegistroRecusado, "13"}, "ESTADO/CEP -CEP INCOMPATÍVEL COM A SIGLA DO ESTADO"},
    {{OccurrenceKind::RetornoRegistroRecusado, "14"}, "NOSSO NÚMERO -NOSSO NÚMERO JÁ REGISTRADO NO CADASTRO DO BANCO OU FORA DA FAIXA"},
    {{OccurrenceKind::RetornoRegistroRecusado, "15"}, "NOSSO NÚMERO -NOSSO NÚMERO EM DUPLICIDADE NO MESMO MOVIMENTO"},
    {{OccurrenceKind::RetornoRegistroRecusado, "18"}, "DATA DE ENTRADA -DATA DE ENTRADA INVÁLIDA PARA OPERAR COM ESTA CARTEIRA"},
    {{OccurrenceKind::RetornoRegistroRecusado, "19"}, "OCORRÊNCIA -OCORRÊNCIA INVÁLIDA"},
    {{OccurrenceKind::RetornoRegistroRecusado, "22"}, "CARTEIRA -CARTEIRA NÃO PERMITIDA (NECESSÁRIO CADASTRAR FAIXA LIVRE)"},
    {{OccurrenceKind::RetornoRegistroRecusado, "35"}, "VALOR DO IOF -IOF MAIOR QUE 5%"},
    {{OccurrenceKind::RetornoRegistroRecusado, "36"}, "QTDADE DE MOEDA -QUANTIDADE DE MOEDA INCOMPATÍVEL COM VALOR DO TÍTULO"},
    {{OccurrenceKind::RetornoRegistroRecusado, "42"}, "NOSSO NÚMERO -NOSSO NÚMERO FORA DE FAIXA"},
    {{OccurrenceKind::RetornoRegistroRecusado, "52"}, "AG. COBRADORA -EMPRESA NÃO ACEITA BANCO CORRESPONDENTE"},
    {{OccurrenceKind::RetornoRegistroRecusado, "53"}, "AG. COBRADORA -EMPRESA NÃO ACEITA BANCO CORRESPONDENTE - COBRANÇA MENSAGEM"},
    {{OccurrenceKind::RetornoRegistroRecusado, "54"}, "DATA DE VENCTO -BANCO CORRESPONDENTE - TÍTULO COM VENCIMENTO INFERIOR A 15 DIAS"},
    {{OccurrenceKind::RetornoRegistroRecusado, "55"}, "DEP/BCO CORRESP -CEP NÃO PERTENCE À DEPOSITÁRIA INFORMADA"},
    {{OccurrenceKind::RetornoRegistroRecusado, "56"}, "DT VENCTO/BCO CORRESP -VENCTO SUPERIOR A 180 DIAS DA DATA DE ENTRADA"},
    {{OccurrenceKind::RetornoRegistroRecusado, "57"}, "DATA DE VENCTO -CEP SÓ DEPOSITÁRIA BCO DO BRASIL COM VENCTO INFERIOR A 8 DIAS"},
    {{OccurrenceKind::RetornoRegistroRecusado, "60"}, "ABATIMENTO -VALOR DO ABATIMENTO INVÁLIDO"},
    {{OccurrenceKind::RetornoRegistroRecusado, "61"}, "JUROS DE MORA -JUROS DE MORA MAIOR QUE O PERMITIDO"},
    {{OccurrenceKind::RetornoRegistroRecusado, "63"}, "DESCONTO DE ANTECIPAÇÃO -VALOR DA IMPORTÂNCIA POR DIA DE DESCONTO (IDD) NÃO PERMITIDO"},
    {{OccurrenceKind::RetornoRegistroRecusado, "64"}, "DATA DE EMISSÃO -DATA DE EMISSÃO DO TÍTULO INVÁLIDA"},
    {{OccurrenceKind::RetornoRegistroRecusado, "65"}, "TAXA FINANCTO -TAXA INVÁLIDA (VENDOR)"},
    {{OccurrenceKind::RetornoRegistroRecusado, "66"}, "DATA DE VENCTO -INVALIDA/FORA DE PRAZO DE OPERAÇÃO (MÍNIMO OU MÁXIMO)"},
    {{OccurrenceKind::RetornoRegistroRecusado, "67"}, "VALOR/QTIDADE -VALOR DO TÍTULO/QUANTIDADE DE MOEDA INVÁLIDO"},
    {{OccurrenceKind::RetornoRegistroRecusado, "92"}, "DAC -DAC AGÊNCIA/CONTA/CARTEIRA/NOSSO NÚMERO INVÁLIDO"},
    {{OccurrenceKind::RetornoInstrucaoCancelada, "1156"}, "NÃO PROTESTAR"},
    {{OccurrenceKind::RetornoInstrucaoCancelada, "2261"}, "DISPENSAR JUROS/COMISSÃO DE PERMANÊNCIA"},
    {{OccurrenceKind::RetornoInstrucaoRejeitada, "01"}, "INSTRUÇÃO/OCORRÊNCIA NÃO EXISTENTE"},
    {{OccurrenceKind::RetornoRegistroConfirmado, "01"}, "CEP SEM ATENDIMENTO DE PROTESTO NO MOMENTO"},
});

} // namespace qk::boleto
