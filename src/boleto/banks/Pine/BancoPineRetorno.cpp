// Pine's return codes and texts, and its CNAB 400 return file.

#include "boleto/banks/Pine/BancoPine.h"

#include "boleto/Boleto.h"
#include "boleto/layout/Retorno.h"
#include "boleto/cnab/Retorno400.h"
#include "boleto/layout/RetornoNomes.h"
#include "platform/text/Strings.h"

#include <array>
#include <cstdint>
#include <string>
#include <utility>

namespace qk::boleto {

namespace {

using namespace layout::nomes_retorno;

// Codes 01 and 02 both confirm an entry; the kind writes back 02.
constexpr auto kPineRetorno = std::to_array<OcorrenciaRow>({
    {K::RetornoRegistroConfirmado, "01", {}},
    {K::RetornoRegistroConfirmado, "02", "Entrada Confirmada"},
    {K::RetornoRegistroRecusado, "03", "Entrada Rejeitada"},
    {K::RetornoLiquidado, "06", "Liquidação Normal"},
    {K::RetornoLiquidadoEmCartorio, "08", "Liquidação em Cartório"},
    {K::RetornoBaixaAutomatica, "09", "Baixa Automática"},
    {K::RetornoBaixaPorTerSidoLiquidado, "10", "Baixa por ter sido liquidado"},
    {K::RetornoAbatimentoConcedido, "12", "Confirma Abatimento"},
    {K::RetornoAbatimentoCancelado, "13", "Abatimento Cancelado"},
    {K::RetornoVencimentoAlterado, "14", "Vencimento Alterado"},
    {K::RetornoBaixaRejeitada, "15", "Baixa Rejeitada"},
    {K::RetornoInstrucaoRejeitada, "16", "Instrução Rejeitada"},
    {K::RetornoRecebimentoInstrucaoProtestar, "19", "Confirma Recebimento de Ordem de Protesto"},
    {K::RetornoRecebimentoInstrucaoSustarProtesto, "20", "Confirma Recebimento de Ordem de Sustação"},
    {K::RetornoAlteracaoSeuNumero, "22", "Seu número alterado"},
    {K::RetornoEncaminhadoACartorio, "23", "Título enviado para cartório"},
    {K::RetornoRecebimentoInstrucaoNaoProtestar, "24", "Confirma recebimento de ordem de não protestar"},
    {K::RetornoTarifaMensalLiquidacoesBancosCorrespCarteira, "28", "Débito de Tarifas/Custas – Correspondentes"},
    {K::RetornoTarifaDeRelacaoDasLiquidacoes, "40", "Tarifa de Entrada (debitada na Liquidação)"},
    {K::RetornoBaixaPorProtesto, "43", "Baixado por ter sido protestado"},
    {K::RetornoTarifaInstrucao, "96", "Tarifa Sobre Instruções – Mês anterior"},
    {K::RetornoTarifaMensalBaixasCarteira, "97", "Tarifa Sobre Baixas – Mês Anterior"},
});

// Reasons are looked up by kind and code together, because one code means different things per
// kind: 20 is "Campo livre não informado" on a refused instruction but "Valor de IOF não numérico"
// on a refused entry. The rows cover three kinds, matching the three occurrence codes that
// PinePassoDetalhe lets through to its reason loop, so reasons for a fourth kind need a change
// there too. Codes are kept as text with their leading zero, since letter codes such as AA share
// the table.
constexpr auto kPineMotivos = std::to_array<MotivoRow>({
    {{K::RetornoBaixaRejeitada, "05"}, "05-Solicitação de baixa para título já baixado ou liquidado"},
    {{K::RetornoBaixaRejeitada, "06"}, "06-Solicitação de baixa para título não registrado no sistema"},
    {{K::RetornoBaixaRejeitada, "08"}, "08-Solicitação de baixa para título em float"},
    {{K::RetornoInstrucaoRejeitada, "04"}, "04-Data de vencimento não numérica ou inválida"},
    {{K::RetornoInstrucaoRejeitada, "05"}, "05-Data de Vencimento inválida ou fora do prazo mínimo s"},
    {{K::RetornoInstrucaoRejeitada, "14"}, "14-Registro em duplicidade"},
    {{K::RetornoInstrucaoRejeitada, "19"}, "19-Data de desconto inválida ou maior que a data de vencimento"},
    {{K::RetornoInstrucaoRejeitada, "20"}, "20-Campo livre não informado"},
    {{K::RetornoInstrucaoRejeitada, "21"}, "21-Título não registrado no sistema"},
    {{K::RetornoInstrucaoRejeitada, "22"}, "22-Título baixado ou liquidado"},
    {{K::RetornoInstrucaoRejeitada, "26"}, "26-Espécie de documento inválida "},
    {{K::RetornoInstrucaoRejeitada, "27"}, "27-Instrução não aceita, por não ter sido emitida ordem de protesto ao cartório"},
    {{K::RetornoInstrucaoRejeitada, "28"}, "28-Título tem instrução de cartório ativa"},
    {{K::RetornoInstrucaoRejeitada, "29"}, "29-Título não tem instrução de carteira ativa"},
    {{K::RetornoInstrucaoRejeitada, "36"}, "36-Valor de permanência (mora) não numérico"},
    {{K::RetornoInstrucaoRejeitada, "37"}, "37-Título Descontado – Instrução não permitida para a carteira"},
    {{K::RetornoInstrucaoRejeitada, "38"}, "38-Valor do abatimento não numérico ou maior que a soma do valor do título + permanência + multa"},
    {{K::RetornoInstrucaoRejeitada, "39"}, "39-Título em cartório"},
    {{K::RetornoInstrucaoRejeitada, "40"}, "40-Instrução recusada – Reprovado no Represamento para Análise"},
    {{K::RetornoInstrucaoRejeitada, "44"}, "44-Título zerado ou em branco; ou não numérico na remessa"},
    {{K::RetornoInstrucaoRejeitada, "51"}, "51-Tipo/Número de Inscrição Sacador/Avalista Inválido"},
    {{K::RetornoInstrucaoRejeitada, "53"}, "53-Prazo de vencimento do título excede ao da contratação"},
    {{K::RetornoInstrucaoRejeitada, "57"}, "57-Remessa contendo duas instruções incompatíveis – não protestar e dias de protesto ou prazo para protesto inválido."},
    {{K::RetornoInstrucaoRejeitada, "99"}, "99-Ocorrência desconhecida na remessa."},
    {{K::RetornoInstrucaoRejeitada, "AA"}, "AA-Serviço de cobrança inválido"},
    {{K::RetornoInstrucaoRejeitada, "AE"}, "AE-Título não possui abatimento "},
    {{K::RetornoInstrucaoRejeitada, "AG"}, "AG-Movimento não permitido – Título à vista ou contra apresentação"},
    {{K::RetornoInstrucaoRejeitada, "AH"}, "AH-Cancelamento de valores inválidos"},
    {{K::RetornoInstrucaoRejeitada, "AI"}, "AI-Nossa carteira inválida"},
    {{K::RetornoInstrucaoRejeitada, "AK"}, "AK-Título pertence a outro cliente"},
    {{K::RetornoInstrucaoRejeitada, "AU"}, "AU-Data da ocorrência inválida"},
    {{K::RetornoInstrucaoRejeitada, "AY"}, "AY-Título deve estar em aberto e vencido para acatar protesto"},
    {{K::RetornoInstrucaoRejeitada, "BA"}, "BA-Banco Correspondente Recebedor não é o Cobrador Atual"},
    {{K::RetornoInstrucaoRejeitada, "BB"}, "BB-Título deve estar em cartório para baixar"},
    {{K::RetornoInstrucaoRejeitada, "CB"}, "CB-Título possui protesto efetivado/a efetivar hoje"},
    {{K::RetornoInstrucaoRejeitada, "CT"}, "CT-Título já baixado"},
    {{K::RetornoInstrucaoRejeitada, "CW"}, "CW-Título já transferido"},
    {{K::RetornoInstrucaoRejeitada, "DO"}, "DO-Título em Prejuízo"},
    {{K::RetornoInstrucaoRejeitada, "IX"}, "IX-Título de Cartão de Crédito não aceita instruções"},
    {{K::RetornoInstrucaoRejeitada, "JK"}, "JK-Produto não permite alteração de valor de título"},
    {{K::RetornoInstrucaoRejeitada, "JQ"}, "JQ-Título em Correspondente – Não alterar Valor"},
    {{K::RetornoInstrucaoRejeitada, "JS"}, "JS-Título possui Descontos/Abto/Mora/Multa"},
    {{K::RetornoInstrucaoRejeitada, "JT"}, "JT-Título possui Agenda de Protesto/Devolução"},
    {{K::RetornoRegistroRecusado, "03"}, "03-CEP inválido – Não temos cobrador – Cobrador não Localizado "},
    {{K::RetornoRegistroRecusado, "04"}, "04-Sigla do Estado inválida "},
    {{K::RetornoRegistroRecusado, "05"}, "05-Data de Vencimento inválida ou fora do prazo mínimo s"},
    {{K::RetornoRegistroRecusado, "06"}, "06-Código do Banco inválido "},
    {{K::RetornoRegistroRecusado, "08"}, "08-Nome do sacado não informado "},
    {{K::RetornoRegistroRecusado, "10"}, "10-Logradouro não informado"},
    {{K::RetornoRegistroRecusado, "14"}, "14-Registro em duplicidade"},
    {{K::RetornoRegistroRecusado, "19"}, "19-Data de desconto inválida ou maior que a data de vencimento"},
    {{K::RetornoRegistroRecusado, "20"}, "20-Valor de IOF não numérico"},
    {{K::RetornoRegistroRecusado, "21"}, "21-Movimento para título não cadastrado no sistema "},
    {{K::RetornoRegistroRecusado, "22"}, "22-Valor de desconto + abatimento maior que o valor do título "},
    {{K::RetornoRegistroRecusado, "25"}, "25-CNPJ ou CPF do sacado inválido (aceito com restrições) "},
    {{K::RetornoRegistroRecusado, "26"}, "26-Espécie de documento inválida "},
    {{K::RetornoRegistroRecusado, "27"}, "27-Data de emissão do título inválida"},
    {{K::RetornoRegistroRecusado, "28"}, "28-Seu número não informado"},
    {{K::RetornoRegistroRecusado, "29"}, "29-CEP é igual a espaço ou zeros; ou não numérico"},
    {{K::RetornoRegistroRecusado, "30"}, "30-Valor do título não numérico ou inválido "},
    {{K::RetornoRegistroRecusado, "36"}, "36-Valor de permanência (mora) não numérico"},
    {{K::RetornoRegistroRecusado, "37"}, "37-Valor de permanência inconsistente, pois, dentro de um mês, será maior que o valor do título "},
    {{K::RetornoRegistroRecusado, "38"}, "38-Valor de desconto/abatimento não numérico ou inválido"},
    {{K::RetornoRegistroRecusado, "39"}, "39-Valor de abatimento não numérico"},
    {{K::RetornoRegistroRecusado, "42"}, "42-Título já existente em nossos registros. Nosso número não aceito "},
    {{K::RetornoRegistroRecusado, "43"}, "43-Título enviado em duplicidade nesse movimento "},
    {{K::RetornoRegistroRecusado, "44"}, "44-Título zerado ou em branco; ou não numérico na remessa "},
    {{K::RetornoRegistroRecusado, "46"}, "46-Título enviado fora da faixa de Nosso Número, estipulada para o cliente"},
    {{K::RetornoRegistroRecusado, "51"}, "51-Tipo/Número de Inscrição Sacador/Avalista Inválido "},
    {{K::RetornoRegistroRecusado, "52"}, "52-Sacador/Avalista não informado"},
    {{K::RetornoRegistroRecusado, "53"}, "53-Prazo de vencimento do título excede ao da contratação"},
    {{K::RetornoRegistroRecusado, "54"}, "54-Banco informado não é nosso correspondente 140-142"},
    {{K::RetornoRegistroRecusado, "55"}, "55-Banco correspondente informado não cobra este CEP ou não possui faixas de CEP cadastradas"},
    {{K::RetornoRegistroRecusado, "56"}, "56-Nosso número no correspondente não foi informado"},
    {{K::RetornoRegistroRecusado, "57"}, "57-Remessa contendo duas instruções incompatíveis – não protestar e dias de protesto ou prazo para protesto inválido"},
    {{K::RetornoRegistroRecusado, "58"}, "58-Entradas Rejeitadas – Reprovado no Represamento para Análise"},
    {{K::RetornoRegistroRecusado, "60"}, "60-CNPJ/CPF do sacado inválido – título recusado"},
    {{K::RetornoRegistroRecusado, "87"}, "87-Excede Prazo máximo entre emissão e vencimento"},
    // Letter codes. The bank's list also gives HJ a second text, "HJ-Sacado desconhece
    // compra e Nota Fiscal ", which the first one always answers, and a text without a
    // code, "Análise gerencial - apontamento no Serasa", that no code reaches.
    {{K::RetornoRegistroRecusado, "AA"}, "AA-Serviço de cobrança inválido"},
    {{K::RetornoRegistroRecusado, "AB"}, "AB-Serviço de \"0\" ou \"5\" e banco cobrador <> zero"},
    {{K::RetornoRegistroRecusado, "AE"}, "AE-Título não possui abatimento "},
    {{K::RetornoRegistroRecusado, "AI"}, "AI-Nossa carteira inválida "},
    {{K::RetornoRegistroRecusado, "AJ"}, "AJ-Modalidade com bancos correspondentes inválida "},
    {{K::RetornoRegistroRecusado, "AL"}, "AL-Sacado impedido de entrar nesta cobrança "},
    {{K::RetornoRegistroRecusado, "AU"}, "AU-Data da ocorrência inválida "},
    {{K::RetornoRegistroRecusado, "AV"}, "AV-Valor da tarifa de cobrança inválida "},
    {{K::RetornoRegistroRecusado, "AX"}, "AX-Título em pagamento parcial"},
    {{K::RetornoRegistroRecusado, "BC"}, "BC-Análise gerencial-sacado inválido p/operação crédito "},
    {{K::RetornoRegistroRecusado, "BD"}, "BD-Análise gerencial-sacado inadimplente "},
    {{K::RetornoRegistroRecusado, "BE"}, "BE-Análise gerencial-sacado difere do exigido"},
    {{K::RetornoRegistroRecusado, "BF"}, "BF-Análise gerencial-vencto excede vencto da operação de crédito "},
    {{K::RetornoRegistroRecusado, "BG"}, "BG-Análise gerencial-sacado com baixa liquidez "},
    {{K::RetornoRegistroRecusado, "BH"}, "BH-Análise gerencial-sacado excede concentração "},
    {{K::RetornoRegistroRecusado, "CC"}, "CC-Valor de iof incompatível com a espécie documento"},
    {{K::RetornoRegistroRecusado, "CD"}, "CD-Efetivação de protesto sem agenda válida"},
    {{K::RetornoRegistroRecusado, "CE"}, "CE-Título não aceito - pessoa física"},
    {{K::RetornoRegistroRecusado, "CF"}, "CF-Excede prazo máximo da entrada ao vencimento"},
    {{K::RetornoRegistroRecusado, "CG"}, "CG-Título não aceito – por análise gerencial"},
    {{K::RetornoRegistroRecusado, "CH"}, "CH-Título em espera – em análise pelo banco"},
    {{K::RetornoRegistroRecusado, "CJ"}, "CJ-Análise gerencial-vencto do titulo abaixo przcurto"},
    {{K::RetornoRegistroRecusado, "CK"}, "CK-Análise gerencial-vencto do titulo abaixo przlongo "},
    {{K::RetornoRegistroRecusado, "CS"}, "CS-Título rejeitado pela checagem de duplicatas"},
    {{K::RetornoRegistroRecusado, "DA"}, "DA-Análise gerencial – Entrada de Título Descontado com limite cancelado"},
    {{K::RetornoRegistroRecusado, "DB"}, "DB-Análise gerencial – Entrada de Título Descontado com limite vencido"},
    {{K::RetornoRegistroRecusado, "DC"}, "DC-Análise gerencial - cedente com limite cancelado"},
    {{K::RetornoRegistroRecusado, "DD"}, "DD-Análise gerencial – cedente é sacado e teve seu limite cancelado"},
    {{K::RetornoRegistroRecusado, "DG"}, "DG-Endereço sacador/avalista não informado"},
    {{K::RetornoRegistroRecusado, "DH"}, "DH-Cep do sacador/avalista não informado "},
    {{K::RetornoRegistroRecusado, "DI"}, "DI-Cidade do sacador/avalista não informado "},
    {{K::RetornoRegistroRecusado, "DJ"}, "DJ-Estado do sacador/avalista inválido ou n informado "},
    {{K::RetornoRegistroRecusado, "DM"}, "DM-Cliente sem Código de Flash cadastrado no cobrador "},
    {{K::RetornoRegistroRecusado, "DN"}, "DN-Título Descontado com Prazo ZERO – Recusado "},
    {{K::RetornoRegistroRecusado, "DP"}, "DP-Data de Referência menor que a Data de Emissão do Título "},
    {{K::RetornoRegistroRecusado, "DT"}, "DT-Nosso Número do Correspondente não deve ser informado "},
    {{K::RetornoRegistroRecusado, "EB"}, "EB-HSBC não aceita endereço de sacado com mais de 38 caracteres "},
    {{K::RetornoRegistroRecusado, "G1"}, "G1-Endereço do sacador incompleto ( lei 12.039)"},
    {{K::RetornoRegistroRecusado, "G2"}, "G2-Sacador impedido de movimentar"},
    {{K::RetornoRegistroRecusado, "G3"}, "G3-Concentração de cep não permitida"},
    {{K::RetornoRegistroRecusado, "G4"}, "G4-Valor do título não permitido"},
    {{K::RetornoRegistroRecusado, "HA"}, "HA-Serviço e Modalidade Incompatíveis"},
    {{K::RetornoRegistroRecusado, "HB"}, "HB-Inconsistências entre Registros Título e Sacador"},
    {{K::RetornoRegistroRecusado, "HC"}, "HC-Ocorrência não disponível"},
    {{K::RetornoRegistroRecusado, "HD"}, "HD-Título com Aceite"},
    {{K::RetornoRegistroRecusado, "HJ"}, "HJ-Baixa Liquidez do Sacado "},
    {{K::RetornoRegistroRecusado, "HG"}, "HG-Sacado Informou que não paga Boletos "},
    {{K::RetornoRegistroRecusado, "HH"}, "HH-Sacado não confirmou a Nota Fiscal "},
    {{K::RetornoRegistroRecusado, "HI"}, "HI-Checagem Prévia não Efetuada"},
    {{K::RetornoRegistroRecusado, "HK"}, "HK-Compra e Nota Fiscal canceladas pelo sacado"},
    {{K::RetornoRegistroRecusado, "HL"}, "HL-Concentração além do permitido pela área de Crédito "},
    {{K::RetornoRegistroRecusado, "HM"}, "HM-Vencimento acima do permitido pelo área de Crédito"},
    {{K::RetornoRegistroRecusado, "HN"}, "HN-Excede o prazo limite da operação"},
    {{K::RetornoRegistroRecusado, "IX"}, "IX-Título de Cartão de Crédito não aceita instruções"},
    {{K::RetornoRegistroRecusado, "JB"}, "JB-Título de Cartão de Crédito inválido para o Produto"},
    {{K::RetornoRegistroRecusado, "JC"}, "JC-Produto somente para Cartão de Crédito"},
    {{K::RetornoRegistroRecusado, "JH"}, "JH-CB Direta com operação de Desconto Automático"},
    {{K::RetornoRegistroRecusado, "JI"}, "JI-Espécie de Documento incompatível para produto de Cartão de Crédito"},
    {{K::RetornoRegistroRecusado, "JK"}, "JK-Produto não permite alterar Valor e Vencimento"},
    {{K::RetornoRegistroRecusado, "JQ"}, "JQ-Título em Correspondente – Alteração não permitida "},
    {{K::RetornoRegistroRecusado, "JS"}, "JS-Título possui Desc/Abatim/Mora/Multa "},
    {{K::RetornoRegistroRecusado, "JT"}, "JT-Título possui Agenda "},
    {{K::RetornoRegistroRecusado, "KC"}, "KC-Título já Sustado"},
    {{K::RetornoRegistroRecusado, "KD"}, "KD-Serviço de Cobrança não permitido para carteira"},
    {{K::RetornoRegistroRecusado, "KE"}, "KE-Título possui caracteres não permitidos"},
    {{K::RetornoRegistroRecusado, "ZQ"}, "ZQ-Sem informação da Nota Fiscal Eletrônica "},
    {{K::RetornoRegistroRecusado, "ZR"}, "ZR-Chave de Acesso NF Rejeitada "},
    {{K::RetornoRegistroRecusado, "ZS"}, "ZS-Chave de Acesso NF Duplicada "},
    {{K::RetornoRegistroRecusado, "ZT"}, "ZT-Quantidade NF excede a quantidade permitida (30) "},
    {{K::RetornoRegistroRecusado, "ZU"}, "ZU-Chave de Acesso NF inválida"},
});

// Positions count from 1, so the company code fills 27 to 46 and the name follows directly at 47.
// Both go on to PineCedente, which compares the code with the beneficiary's and may copy the two.
// The file date is written out as a Field with its own reader, a lambda without captures that
// stores the value in dataArquivo.
constexpr auto kPineRetornoHeader = std::to_array<layout::Field<RetornoHeader>>({
    QK_RETORNO_HEADER_TEXT("codigo da empresa", 27, 20, codigoEmpresa),
    QK_RETORNO_HEADER_TEXT("nome da empresa", 47, 30, nomeEmpresa),
    QK_RETORNO_HEADER("numero do banco", 77, 3, Kind::Text, banco),
    layout::Field<RetornoHeader>{.name = "data do arquivo", .pos = 95, .size = 6, .kind = Kind::Date6,
                                 .readDate = [](RetornoHeader& h, DateTime v) { h.dataArquivo = v; }},
    QK_RETORNO_HEADER("numero do arquivo", 109, 5, Kind::Text, numeroArquivo),
});

// These rows hold what Pine's detail sets for itself. NumeroDocumento comes from the 25 characters
// at 38 and SeuNumero from the ten at 117, so the two must not be swapped. The reasons stay one
// run of text in d.motivos, which PinePassoDetalhe later cuts into pairs. Carteira, species and
// nosso número have no row because that step cuts them from the line itself.
constexpr auto kPineRetornoDetalheRows = std::to_array<layout::RetornoField>({
    QK_RETORNO_TEXT("numero do documento", 38, 25, d.titulo->NumeroDocumento = v),
    QK_RETORNO_TEXT("seu numero", 117, 10, d.titulo->SeuNumero = v),
    QK_RETORNO_SKIP(176, 13),
    QK_RETORNO_SKIP(215, 13),
    QK_RETORNO_AMOUNT("valor pago", 254, 13, ValorPago = v),
    QK_RETORNO_SKIP(280, 13),
    QK_RETORNO_CODES("motivos", 378, 10, d.motivos = v),
    QK_RETORNO_DATE("data do credito", 386, Kind::Date6, DataCredito = v),
});
// The two tables are joined at compile time, so an edit to the shared CNAB 400 detail can reach
// Pine as well. PinePassoDetalhe also uses d.ocorrencia and ValorMoraJuros, for which Pine's own
// rows have no entry.
constexpr auto kPineRetornoDetalhe = layout::Overlay<layout::retorno400::kDetalhe, kPineRetornoDetalheRows>();

// A code field read as a number, 0 when it is not one.
int PineNumero(std::string_view s) { return static_cast<int>(detail::NumberOr(s, 0)); }

// Finishes a title after its fields have been read: it needs d.ocorrencia, d.motivos and the
// title's amounts already filled, and takes from the raw line what the table leaves out. The order
// inside matters in one place: the occurrence must be resolved before the reasons, because its
// kind selects their texts.
void PinePassoDetalhe(TQkBancoClass& banco, RetornoDetalhe& d, std::string_view linha) {
    // The cast is not checked at run time. It holds because kPineLayout is local to this file and
    // is used by TQkBancoPine::LerRetorno400 alone, so the bank arriving here is a Pine or a class
    // derived from it. Another bank must not borrow this step.
    const auto& pine = static_cast<const TQkBancoPine&>(banco);
    TQkTitulo& t = *d.titulo;
    // The carteira takes positions 83 to 85; trimming lets a shorter code padded with blanks come
    // out bare.
    t.SetCarteira(Trim(detail::TextOf(detail::Cut(linha, 83, 3))));
    // The species is two digits at 174. A field that is not a number goes in as 0, so
    // CodigoToEspecieDoc has to have an answer for 0 as well as for the bank's codes.
    t.EspecieDoc = TQkBancoPine::CodigoToEspecieDoc(PineNumero(detail::Cut(linha, 174, 2)));
    // The call is virtual, so a class derived from Pine can take the number from another place in
    // the line without replacing this whole step.
    pine.LerNossoNumeroRetorno(linha, t);
    // The index counts from 0 while the field tables count from 1, so 107 is position 108. The
    // line must have at least 108 characters here, which the layout's record length of 400 covers.
    switch (linha[107]) {
    case '1': t.CaracTitulo = TQkCaracTitulo::tcSimples; break;
    case '2': t.CaracTitulo = TQkCaracTitulo::tcVinculada; break;
    case '3': t.CaracTitulo = TQkCaracTitulo::tcCaucionada; break;
    // A blank or any character other than 1, 2 and 3 ends up as direct collection; an unknown
    // carteira kind does not stop the reading.
    default: t.CaracTitulo = TQkCaracTitulo::tcDireta; break;
    }
    // The total is worked out from two amounts already in the title, so this has to come after the
    // fields are read. With 2.50 of interest and 100.00 paid the title receives 102.50, replacing
    // any earlier ValorRecebido.
    t.ValorRecebido = t.ValorMoraJuros + t.ValorPago;
    // The code is compared as a number, so "03" becomes 3. Text that is not a number becomes 0,
    // which is none of the codes tested below and therefore brings no reasons.
    const int codigo = PineNumero(d.ocorrencia);
    // Fills the title's original occurrence from the code. The Tipo read inside the loop below
    // comes from here, so moving this call after the loop would look the reasons up under the
    // wrong kind.
    banco.LerOcorrenciaRetorno(t.OcorrenciaOriginal, codigo);
    // Codes 3, 15 and 16 are the refused entry, the refused write-off and the refused instruction,
    // the kinds that kPineMotivos has rows for. On any other occurrence the title's reason lists
    // are left as they were, whatever the reason field holds.
    if (codigo != 3 && codigo != 15 && codigo != 16) return;
    // A number names its reason or reads "Outros Motivos"; letters count only
    // where the bank lists them for the kind, so blanks, 00 and codes it never
    // sends are no reasons.
    for (size_t m = 0; m + 2 <= d.motivos.size(); m += 2) {
        // The loop condition guarantees two characters from m onwards. A field of "0308" yields
        // "03" at 0 and "08" at 2, while a single character left over at the end is not read.
        const std::string campo = layout::CodigoEm(d.motivos, m);
        // The fallback of -1 keeps letter codes apart from a literal zero: "05" gives 5, "00"
        // gives 0 and "AA" gives -1. Falling back to 0 would make the next line drop the letter
        // codes.
        const int64_t motivo = detail::NumberOr(campo, -1);
        // An empty slot is passed over without ending the loop, so a reason that follows a 00 is
        // still found.
        if (motivo == 0) continue;
        const OccurrenceKind tipo = t.OcorrenciaOriginal.Tipo;
        // The sign chooses the lookup. For a refused entry, "05" goes as 5 to the numeric lookup,
        // and "AA" goes as text to DescricaoMotivoTexto and finds "AA-Serviço de cobrança
        // inválido". The numeric one takes an int and so could not carry letters.
        std::string texto = motivo > 0 ? banco.CodigoMotivoRejeicaoDescricao(tipo, static_cast<int>(motivo))
                                       : banco.DescricaoMotivoTexto(tipo, campo);
        // Leaving before both pushes means that a code without a text adds nothing to either list.
        if (texto.empty()) continue;
        // The code is stored as cut from the file, not as the parsed number. Code and text are
        // pushed as a pair, so a reason added here has both parts; keep the two pushes together.
        t.CodigosMotivo.push_back(campo);
        // The text can be moved because it is local to this turn of the loop and is not used
        // again.
        t.DescricoesMotivo.push_back(std::move(texto));
    }
}

// The file's company, by its document and code; taken into the beneficiary when asked.
void PineCedente(TQkBancoClass& banco, const RetornoHeader& h, std::string_view linha2, TQkCedente& novo) {
    // A value of 01 means a natural person. Anything else, including a field that is not a number,
    // is treated as a company.
    const bool fisica = PineNumero(detail::Cut(linha2, 2, 2)) == 1;
    // The number field has 14 places, 4 to 17. A CPF has 11 digits and sits at its right end, 7 to
    // 17, so the cut skips the three filler places that would otherwise become part of the number.
    const std::string numero = Trim(detail::TextOf(fisica ? detail::Cut(linha2, 7, 11) : detail::Cut(linha2, 4, 14)));
    // The check gets the document number, with its other members left empty or false. It comes
    // before the first write to novo, so an exception from it would leave the beneficiary
    // unchanged by this function.
    banco.ConferirDadosRetorno({{}, {}, false, numero});
    // This switch decides whose data wins: when it is off the file has to match the configured
    // beneficiary, and when it is on the file's data replace the beneficiary's.
    const bool leCedente = banco.Boleto().LeCedenteRetorno;
    // The comparison is of exact text, so "0123" and "123" are different companies; blanks around
    // the configured code do not count. A mismatch throws before novo is touched, and the message
    // carries both codes.
    if (!leCedente && h.codigoEmpresa != Trim(novo.CodigoCedente))
        throw std::runtime_error("Código da Empresa do arquivo inválido " + h.codigoEmpresa + " c:" +
                                 novo.CodigoCedente);
    // The person type is taken from the file in both modes, even when the rest of the beneficiary
    // is left alone.
    novo.SetTipoInscricao(fisica ? TQkPessoaCedente::pFisica : TQkPessoaCedente::pJuridica);
    // From here on the beneficiary is overwritten, which is done just when the caller asked for
    // it.
    if (!leCedente) return;
    // The document number comes from the detail line, whereas the code and the name below come
    // from the file header.
    novo.SetCNPJCPF(numero);
    novo.CodigoCedente = h.codigoEmpresa;
    novo.Nome = h.nomeEmpresa;
}

// Builds the message for a file that belongs to another bank, starting with the text it is given.
// The bank parameter has no name because it is not needed, but the signature must stay as it is
// for the function to fit the layout's outroBanco.
std::string PineOutroBanco(const TQkBancoClass&, const std::string& arquivo) {
    return arquivo + " não é um arquivo de retorno do Banco Pine";
}

// The records are named constants because the layout below keeps their addresses. They must live
// as long as it does, which namespace scope ensures.
const layout::Record<RetornoHeader> kPineRetornoHeaderRecord{"header de retorno", 400, kPineRetornoHeader, false};
const layout::Record<RetornoDetalhe> kPineRetornoDetalheRecord{"detalhe de retorno", 400, kPineRetornoDetalhe, false};
// A line is a detail when position 1 holds "1", and that is the one kind of record given a reader
// and a step. Supporting another record means a new entry here and a larger array size.
const std::array<layout::RetornoRegistro, 1> kPineRegistros{{
    {.pos = 1, .marca = "1", .record = &kPineRetornoDetalheRecord, .passo = &PinePassoDetalhe},
}};
// Ties the header, the detail list and the two callbacks into what the shared reader needs. It
// holds pointers to the objects above, so those must not become temporaries or locals.
const layout::RetornoLayout kPineLayout{.length = 400,
                                        .header = &kPineRetornoHeaderRecord,
                                        .detalhes = kPineRegistros,
                                        .cedente = &PineCedente,
                                        .outroBanco = &PineOutroBanco};

} // namespace

// Defined outside the unnamed namespace, so other source files can link to it while the tables
// themselves stay private here. Of the three places given for the return codes, the last carries
// rows. The outgoing codes are not set by this function.
CodeTables PineTabelas() {
    CodeTables t;
    t.retorno = {{}, {}, kPineRetorno};
    t.motivos = kPineMotivos;
    return t;
}

// Takes the kind as well as the number because a number alone is ambiguous in kPineMotivos: 5 on a
// refused write-off and 5 on a refused entry have different texts. Letter codes cannot come this
// way and are looked up by text in PinePassoDetalhe.
std::string TQkBancoPine::CodigoMotivoRejeicaoDescricao(OccurrenceKind tipo, int motivo) const {
    return MotivoOuOutros(Codigos.motivos, tipo, motivo);
}

// Takes the ten characters from position 63 to 72 and stores them without surrounding blanks. The
// method is const for the bank: what changes is the title passed in, whose previous number is
// replaced.
void TQkBancoPine::LerNossoNumeroRetorno(std::string_view linha, TQkTitulo& t) const {
    t.SetNossoNumero(Trim(detail::TextOf(detail::Cut(linha, 63, 10))));
}

// Pine's differences from the shared reader are in the layout: its field tables, its detail step
// and its beneficiary check. Reading itself stays in LerArquivoRetorno, so a change of position or
// rule belongs in those tables and functions, not here.
void TQkBancoPine::LerRetorno400(const layout::ArquivoRetorno& arquivo) { LerArquivoRetorno(arquivo, kPineLayout); }

} // namespace qk::boleto
