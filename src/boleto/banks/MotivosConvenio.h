#pragma once
// The reason texts the banks that number titles by convênio share: a refused
// command, a settlement, a change of collection type, a CNAB 240 write-off, a
// tariff and a confirmed entry, by reason number; their CNAB 240 commands and CNAB 400 return codes.

#include "boleto/CodeRows.h"

#include <array>
#include <deque>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace qk::boleto {

struct MotivoTexto {
    int value; // the reason number
    std::string_view text;
};

// The standard CNAB 240 reasons of a refused entry or command, in their
// words without the code; each bank writes them in its style (MotivosNoEstilo).
inline constexpr std::array<MotivoTexto, 69> kPalavrasRecusa240{{
    {1, "Código do banco inválido"},
    {2, "Código do registro detalhe inválido"},
    {3, "Código do segmento inválido"},
    {4, "Código do movimento não permitido para a carteira"},
    {5, "Código de movimento inválido"},
    {6, "Tipo/número de inscrição do cedente inválidos"},
    {7, "Agência/conta/DV inválido"},
    {8, "Nosso numero invalido"},
    {9, "Nosso número duplicado"},
    {10, "Carteira inválida"},
    {11, "Forma de cadastramento do título inválido"},
    {12, "Tipo de documento inválido"},
    {13, "Identificação da emissão do bloqueto inválida"},
    {14, "Identificação da distribuição do bloqueto inválida"},
    {15, "Características da cobrança incompatíveis"},
    {16, "Data de vencimento inválida"},
    {17, "Data de vencimento anterior a data de emissão"},
    {18, "Vencimento fora do prazo de operação"},
    {19, "Título a cargo de bancos correspondentes com vencimento inferior a XX dias"},
    {20, "Valor do título inválido"},
    {21, "Espécie do título inválida"},
    {22, "Espécie não permitida para a carteira"},
    {23, "Aceite inválido"},
    {24, "Data da emissão inválida"},
    {25, "Data da emissão posterior a data"},
    {26, "Código de juros de mora inválido"},
    {27, "Valor/taxa de juros de mora inválido"},
    {28, "Código do desconto inválido"},
    {29, "Valor do desconto maior ou igual ao valor do título"},
    {30, "Desconto a conceder não confere"},
    {31, "Concessão de desconto - já existe desconto anterior"},
    {32, "Valor do IOF inválido"},
    {33, "Valor do abatimento inválido"},
    {34, "Valor do abatimento maior ou igual ao valor do título"},
    {35, "Abatimento a conceder não confere"},
    {36, "Concessão de abatimento - já existe abatimento anterior"},
    {37, "Código para protesto inválido"},
    {38, "Prazo para protesto inválido"},
    {39, "Pedido de protesto não permitido para o título"},
    {40, "Título com ordem de protesto emitida"},
    {41, "Pedido de cancelamento/sustação para títulos sem instrução de protesto"},
    {42, "Código para baixa/devolução inválido"},
    {43, "Prazo para baixa/devolução inválido"},
    {44, "Código da moeda inválido"},
    {45, "Nome do sacado não informado"},
    {46, "Tipo/número de inscrição do sacado inválidos"},
    {47, "Endereço do sacado não informado"},
    {48, "CEP inválido"},
    {49, "CEP sem praça de cobrança (não localizado)"},
    {50, "CEP referente a um banco correspondente"},
    {51, "CEP incompatível com a unidade da federação"},
    {52, "Unidade da federação inválida"},
    {53, "Tipo/número de inscrição do sacador/avalista inválidos"},
    {54, "Sacador/avalista não informado"},
    {55, "Nosso número no banco correspondente não informado"},
    {56, "Código do banco correspondente não informado"},
    {57, "Código da multa inválido"},
    {58, "Data da multa inválida"},
    {59, "Valor/percentual da multa inválido"},
    {60, "Movimento para título não cadastrado"},
    {61, "Alteração da agência cobradora/DV inválida"},
    {62, "Tipo de impressão inválido"},
    {63, "Entrada para título já cadastrado"},
    {64, "Número da linha inválido"},
    {65, "Código do banco para débito inválido"},
    {66, "Agência/conta/DV para débito inválido"},
    {67, "Dados para débito incompatível com a identificação da emissão do bloqueto"},
    {88, "Arquivo em duplicidade"},
    {99, "Contrato inexistente"},
}};

// The standard CNAB 240 tariffs, in their words without the code.
inline constexpr std::array<MotivoTexto, 20> kPalavrasTarifas240{{
    {1, "Tarifa de Extrato de Posição"},
    {2, "Tarifa de Manutenção de Título Vencido"},
    {3, "Tarifa de Sustação"},
    {4, "Tarifa de Protesto"},
    {5, "Tarifa de Outras Instruções"},
    {6, "Tarifa de Outras Ocorrências"},
    {7, "Tarifa de Envio de Duplicata ao Sacado"},
    {8, "Custas de Protesto"},
    {9, "Custas de Sustação de Protesto"},
    {10, "Custas de Cartório Distribuidor"},
    {11, "Custas de Edital"},
    {12, "Tarifa Sobre Devolução de Título Vencido"},
    {13, "Tarifa Sobre Registro Cobrada na Baixa/Liquidação"},
    {14, "Tarifa Sobre Reapresentação Automática"},
    {15, "Tarifa Sobre Rateio de Crédito"},
    {16, "Tarifa Sobre Informações Via Fax"},
    {17, "Tarifa Sobre Prorrogação de Vencimento"},
    {18, "Tarifa Sobre Alteração de Abatimento/Desconto"},
    {19, "Tarifa Sobre Arquivo mensal (Em Ser)"},
    {20, "Tarifa Sobre Emissão de Bloqueto Pré-Emitido pelo Banco"},
}};

// How a CNAB 240 title was settled or written off (the channel), in its words without the code.
inline constexpr std::array<MotivoTexto, 15> kPalavrasLiquidacao240{{
    {1, "Por saldo"},
    {2, "Por conta"},
    {3, "Liquidação no guichê de caixa em dinheiro"},
    {4, "Compensação eletrônica"},
    {5, "Compensação convencional"},
    {6, "Por meio eletrônico"},
    {7, "Após feriado local"},
    {8, "Em cartório"},
    {9, "Comandada banco"},
    {10, "Comandada cliente arquivo"},
    {11, "Comandada cliente on-line"},
    {12, "Decurso prazo - cliente"},
    {13, "Decurso prazo - banco"},
    {30, "Liquidação no guichê de caixa em cheque"},
    {99, "Liquidado por agendamento"},
}};

// How a bank writes words several banks share: the code's two digits and then
// `aposCodigo` before them (none where it is empty), in capitals, without
// accents, or each word with a capital but those that join words ("de", "para", "já" ...).
struct EstiloMotivos {
    std::string_view aposCodigo = {};
    bool maiusculas = false;
    bool semAcentos = false;
    bool titulo = false;
};

// Shared words in a bank's style, then the bank's own rows: a later row answers
// for its code (an empty one leaves the code unlisted). Built once; the texts
// live as long as the rows.
class MotivosNoEstilo {
public:
    MotivosNoEstilo(std::span<const MotivoTexto> palavras, EstiloMotivos estilo,
                    std::span<const MotivoTexto> proprios = {});
    MotivosNoEstilo(const MotivosNoEstilo&) = delete;
    MotivosNoEstilo& operator=(const MotivosNoEstilo&) = delete;
    std::span<const MotivoTexto> Linhas() const { return linhas_; }
    operator std::span<const MotivoTexto>() const { return linhas_; }

private:
    std::deque<std::string> textos_;
    std::vector<MotivoTexto> linhas_;
};

// The standard refusals in plain letters, as the banks that write them so read them.
std::span<const MotivoTexto> MotivosRecusaPadrao240();

std::span<const MotivoTexto> MotivosRecusa();
std::span<const MotivoTexto> MotivosLiquidacao();
std::span<const MotivoTexto> MotivosTipoCobranca();
std::span<const MotivoTexto> MotivosBaixa400(); // a write-off of a CNAB 400 return
std::span<const MotivoTexto> MotivosBaixa240();
std::span<const MotivoTexto> MotivosTarifas();
std::span<const MotivoTexto> MotivosEntrada();
std::span<const OcorrenciaRow> RemessaConvenio240();
std::span<const OcorrenciaRow> RetornoConvenio400();
// The same but 03 and 09, which a bank reads its own way.
std::span<const OcorrenciaRow> RetornoConvenio400Comum();

} // namespace qk::boleto
