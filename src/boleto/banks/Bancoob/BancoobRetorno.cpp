// Sicoob's return codes and texts, and its CNAB 400 and CNAB 240 return files.

#include "boleto/banks/Bancoob/Bancoob.h"

#include "boleto/Boleto.h"
#include "boleto/banks/MotivosConvenio.h"
#include "boleto/layout/Retorno.h"
#include "boleto/cnab/Retorno240.h"
#include "boleto/cnab/Retorno400.h"
#include "boleto/cnab/RetornoConvenio.h"
#include "boleto/layout/RetornoNomes.h"
#include "platform/text/Strings.h"

#include <array>
#include <stdexcept>

namespace qk::boleto {

namespace {

using namespace layout::nomes_retorno;

// The kind each returned code reads as; the codes a kind writes back are below, and the two differ.
constexpr auto kBancoobCodigosLidos = std::to_array<OcorrenciaRow>({
    {K::RetornoRegistroConfirmado, "02", {}},
    {K::RetornoRegistroRecusado, "03", {}},
    {K::RetornoTransferenciaCarteiraEntrada, "04", {}},
    {K::RetornoTransferenciaCarteiraBaixa, "05", {}},
    {K::RetornoLiquidado, "06", {}},
    {K::RetornoRecebimentoInstrucaoConcederDesconto, "07", {}},
    {K::RetornoRecebimentoInstrucaoCancelarDesconto, "08", {}},
    {K::RetornoBaixaSimples, "09", {}},
    {K::RetornoBaixaSolicitada, "10", {}},
    {K::RetornoTituloEmSer, "11", {}},
    {K::RetornoAbatimentoConcedido, "12", {}},
    {K::RetornoAbatimentoCancelado, "13", {}},
    {K::RetornoVencimentoAlterado, "14", {}},
    {K::RetornoLiquidadoEmCartorio, "15", {}},
    {K::RetornoLiquidadoAposBaixaOuNaoRegistro, "17", {}},
    {K::RetornoRecebimentoInstrucaoProtestar, "19", {}},
    {K::RetornoRecebimentoInstrucaoSustarProtesto, "20", {}},
    {K::RetornoRecebimentoInstrucaoProtestar, "21", {}},
    {K::RetornoEncaminhadoACartorio, "23", {}},
    {K::RetornoInstrucaoProtestoRejeitadaSustadaOuPendente, "24", {}},
    {K::RetornoBaixaPorProtesto, "25", {}},
    {K::RetornoInstrucaoRejeitada, "26", {}},
    {K::RetornoDadosAlterados, "27", {}},
    {K::RetornoDebitoTarifas, "28", {}},
    {K::RetornoAlteracaoDadosRejeitados, "30", {}},
    {K::RetornoRecebimentoInstrucaoAlterarTipoCobranca, "40", {}},
    {K::RetornoRecebimentoInstrucaoAlterarTipoCobranca, "42", {}},
    {K::RetornoRecebimentoInstrucaoAlterarTipoCobranca, "43", {}},
    {K::RetornoConfInstrucaoTransferenciaCarteiraModalidadeCobranca, "48", {}},
    {K::RetornoTarifaMensalRefEntradasBancosCorrespCarteira, "51", {}},
    {K::RetornoTarifaMensalBaixasCarteira, "52", {}},
    {K::RetornoTarifaMensalBaixasBancosCorrespCarteira, "53", {}},
    {K::RetornoProtestado, "98", {}},
    {K::RetornoRegistroRecusado, "99", {}},
});
// Reading needs its own table because several codes lead to one kind: "19" and "21" both read as
// RetornoRecebimentoInstrucaoProtestar, and "03" and "99" both as RetornoRegistroRecusado. A table
// from kind to code could hold just one of each. The two even differ on a code: "98" reads as
// RetornoProtestado here, but in kBancoobRetorno it belongs to RetornoDebitoCustasAntecipadas.
constexpr OcorrenciaTable kBancoobLidos{.comum = kBancoobCodigosLidos};

// The code and text of each kind.
constexpr auto kBancoobRetorno = std::to_array<OcorrenciaRow>({
    {K::RetornoRegistroConfirmado, "02", "02-CONFIRMAÇÃO ENTRADA TÍTULO"},
    {K::RetornoRegistroRecusado, "03", "03-COMANDO RECUSADO"},
    {K::RetornoTransferenciaCarteiraEntrada, "04", "04-TRANSFERENCIA DE CARTEIRA - ENTRADA"},
    {K::RetornoTransferenciaCarteiraBaixa, "05", "05-LIQUIDAÇÃO SEM REGISTRO"},
    {K::RetornoLiquidado, "06", "06-LIQUIDAÇÃO NORMAL"},
    {K::RetornoBaixaTransferenciaParaDesconto, "07", {}},
    {K::RetornoBaixaSimples, "09", "09-BAIXA DE TÍTULO"},
    {K::RetornoBaixaSolicitada, "10", "10-BAIXA SOLICITADA"},
    {K::RetornoTituloEmSer, "11", "11-TÍTULOS EM SER"},
    {K::RetornoAbatimentoConcedido, "12", "12-ABATIMENTO CONCEDIDO"},
    {K::RetornoAbatimentoCancelado, "13", "13-ABATIMENTO CANCELADO"},
    {K::RetornoVencimentoAlterado, "14", "14-ALTERAÇÃO DE VENCIMENTO"},
    {K::RetornoLiquidadoEmCartorio, "15", "15-LIQUIDAÇÃO EM CARTÓRIO"},
    {K::RetornoRecebimentoInstrucaoProtestar, "19", "19-CONFIRMAÇÃO INSTRUÇÃO PROTESTO"},
    {K::RetornoDebitoEmConta, "20", "20-DÉBITO EM CONTA"},
    {K::RetornoNomeSacadoAlterado, "21", "21-ALTERAÇÃO DE NOME DO SACADO"},
    {K::RetornoEnderecoSacadoAlterado, "22", "22-ALTERAÇÃO DE ENDEREÇO SACADO"},
    {K::RetornoEncaminhadoACartorio, "23", "23-ENCAMINHADO A PROTESTO"},
    {K::RetornoInstrucaoProtestoRejeitadaSustadaOuPendente, "24", "24-SUSTAR PROTESTO"},
    {K::RetornoBaixaPorProtesto, "25", "25-BAIXADO E PROTESTADO"},
    {K::RetornoInstrucaoRejeitada, "26", "26-INSTRUÇÃO REJEITADA"},
    {K::RetornoDadosAlterados, "27", "27-CONFIRMAÇÃO ALTERAÇÃO DADOS"},
    {K::RetornoDebitoTarifas, "28", "28-DÉBITO DE TARIFAS/CUSTAS"},
    {K::RetornoAlteracaoDadosRejeitados, "30", "30-ALTERAÇÃO DADOS REJEITADA"},
    {K::RetornoConfInstrucaoTransferenciaCarteiraModalidadeCobranca, "48",
     "48-CONFIRMAÇÃO INSTR. TRANSFERENCIA DE CARTEIRA"},
    {K::RetornoDespesasProtesto, "96", "96-DESPESAS DE PROTESTO"},
    {K::RetornoDespesasSustacaoProtesto, "97", "97-DESPESAS DE SUSTAÇÃO DE PROTESTO"},
    {K::RetornoDebitoCustasAntecipadas, "98", "98-DESPESAS DE CUSTAS ANTECIPADAS"},
});

// Reasons of a refusal or rejection (group A), of a settlement or write-off (B), of a tariff (C).
// Group A: the standard refusals, "Código do Banco Inválido" ..., and the bank's own.
constexpr auto kBancoobRecusaPropria = std::to_array<MotivoTexto>({
    {0, "Outros Motivos"},
    {4, "Código de Movimento Não Permitido para Carteira"},
    {6, "Tipo/Número de Inscrição do Beneficiário Inválidos"},
    {8, "Nosso Número Inválido"},
    {13, "Identificação da Emissão do Boleto de Pagamento Inválida"},
    {14, "Identificação da Distribuição do Boleto de Pagamento Inválida"},
    {22, "Espécie do Título Não Permitida para a Carteira"},
    {25, "Data da Emissão Posterior a Data de Entrada"},
    {35, "Valor a Conceder Não Confere"},
    {37, "ódigo para Protesto Inválido"},
    {45, "Nome do Pagador Não Informado"},
    {46, "Tipo/Número de Inscrição do Pagador Inválidos"},
    {47, "Endereço do Pagador Não Informado"},
    {49, "CEP Sem Praça de Cobrança (Não Localizado)"},
    {51, "CEP incompatível com a Unidade da Federação"},
    {55, "Nosso número no Banco Correspondente Não Informado"},
    {67, "Dados para Débito incompatível com a Identificação da Emissão do Boleto de Pagamento"},
    {68, "Débito Automático Agendado"},
    {69, "Débito Não Agendado - Erro nos Dados da Remessa"},
    {70, "Débito Não Agendado - Pagador Não Consta do Cadastro de Autorizante"},
    {71, "Débito Não Agendado - Beneficiário Não Autorizado pelo Pagador"},
    {72, "Débito Não Agendado - Beneficiário Não Participa da Modalidade Débito Automático"},
    {73, "Débito Não Agendado - Código de Moeda Diferente de Real (R$)"},
    {74, "Débito Não Agendado - Data Vencimento Inválida"},
    {75, "Débito Não Agendado, Conforme seu Pedido, Título Não Registrado"},
    {76, "Débito Não Agendado, Tipo/Num. Inscrição do Debitado, Inválido"},
    {77, "Transferência para Desconto Não Permitida para a Carteira do Título"},
    {78, "Data Inferior ou Igual ao Vencimento para Débito Automático"},
    {79, "Data Juros de Mora Inválido"},
    {80, "Data do Desconto Inválida"},
    {81, "Tentativas de Débito Esgotadas - Baixado"},
    {82, "Tentativas de Débito Esgotadas - Pendente"},
    {83, "Limite Excedido"},
    {84, "Número Autorização Inexistente"},
    {85, "Título com Pagamento Vinculado"},
    {86, "Seu Número Inválido"},
    {87, "e-mail/SMS enviado"},
    {88, "e-mail Lido"},
    {89, "e-mail/SMS devolvido - endereço de e-mail ou número do celular incorreto ‘90’= e-mail devolvido - caixa postal cheia"},
    {91, "e-mail/número do celular do Pagador não informado"},
    {92, "Pagador optante por Boleto de Pagamento Eletrônico - e-mail não enviado"},
    {93, "Código para emissão de Boleto de Pagamento não permite envio de e-mail"},
    {94, "Código da Carteira inválido para envio e-mail."},
    {95, "Contrato não permite o envio de e-mail"},
    {96, "Número de contrato inválido"},
    {97, "Rejeição da alteração do prazo limite de recebimento (a data deve ser informada no campo 28.3.p)"},
    {98, "Rejeição de dispensa de prazo limite de recebimento"},
    {99, "Rejeição da alteração do número do título dado pelo Beneficiário"},
    {101, "Rejeição da alteração do número controle do participante"},
    {102, "Rejeição da alteração dos dados do Pagador"},
    {103, "Rejeição da alteração dos dados do Sacador/avalista"},
    {104, "Pagador DDA"},
    {105, "Registro Rejeitado – Título já Liquidado"},
    {106, "Código do Convenente Inválido ou Encerrado"},
    {107, "Título já se encontra na situação Pretendida"},
    {108, "Valor do Abatimento inválido para cancelamento"},
    {109, "Não autoriza pagamento parcial"},
    {201, "Autoriza recebimento parcial"},
    {202, "Valor Nominal do Título Conflitante"},
    {203, "Tipo de Pagamento Inválido"},
    {204, "Valor Máximo/Percentual Inválido"},
    {205, "Valor Mínimo/Percentual Inválido"},
});
// Combines the shared refusal wording with the bank's rows above. It lives at namespace scope
// because BancoobGrupoDeMotivos hands out a view of it, which must stay valid after that function
// returns.
const MotivosNoEstilo kBancoobMotivosA(kPalavrasRecusa240, {.titulo = true}, kBancoobRecusaPropria);
// A reason number means something only within its group: 14 is "Protestado" here, while in group A
// it concerns how the slip is distributed. This list stands alone, with no shared wording under
// it, and its numbers jump from 15 to 30.
constexpr auto kBancoobMotivosB = std::to_array<MotivoTexto>({
    {1, "Por Saldo"},
    {2, "Por Conta"},
    {3, "Liquidação no Guichê de Caixa em Dinheiro"},
    {4, "Compensação Eletrônica"},
    {5, "Compensação Convencional"},
    {6, "Por Meio Eletrônico"},
    {7, "Após Feriado Local"},
    {8, "Em Cartório"},
    {9, "Comandada Banco"},
    {10, "Comandada Cliente Arquivo"},
    {11, "Comandada Cliente On-line"},
    {12, "Decurso Prazo - Cliente"},
    {13, "Decurso Prazo - Banco"},
    {14, "Protestado"},
    {15, "Título Excluído"},
    {30, "Liquidação no Guichê de Caixa em Cheque"},
    {31, "Liquidação em banco correspondente"},
    {32, "Liquidação Terminal de Auto-Atendimento"},
    {33, "Liquidação na Internet (Home banking)"},
    {34, "Liquidado Office Banking"},
    {35, "Liquidado Correspondente em Dinheiro"},
    {36, "Liquidado Correspondente em Cheque"},
    {37, "Liquidado por meio de Central de Atendimento (Telefone)"},
});
// The standard tariffs, two in the bank's words.
constexpr auto kBancoobTarifasProprias = std::to_array<MotivoTexto>({
    {7, "Tarifa de Envio de Duplicata ao Pagador"},
    {20, "Tarifa Sobre Emissão de Boleto de Pagamento Pré-Emitido pelo Banco"},
});
// Built like group A, over the shared tariff wording; reasons 7 and 20 are the ones put in the
// bank's words.
const MotivosNoEstilo kBancoobMotivosC(kPalavrasTarifas240, {}, kBancoobTarifasProprias);

// Picks the reason texts by the kind of occurrence, since the file gives just a number. Returned
// code "26" reads as RetornoInstrucaoRejeitada and so leads to group A, "06" reads as
// RetornoLiquidado and leads to group B, and "28" leads to group C. The result is a view of a
// table, so nothing is copied.
std::span<const MotivoTexto> BancoobGrupoDeMotivos(OccurrenceKind k) {
    switch (k) {
    case K::RetornoAlteracaoDadosRejeitados:
    case K::RetornoInstrucaoRejeitada:
    case K::RetornoRegistroConfirmado:
    case K::RetornoRegistroRecusado: return kBancoobMotivosA;
    case K::RetornoBaixaPorProtesto:
    case K::RetornoBaixaSimples:
    case K::RetornoLiquidado:
    case K::RetornoLiquidadoAposBaixaOuNaoRegistro:
    case K::RetornoTransferenciaCarteira: return kBancoobMotivosB;
    case K::RetornoDebitoTarifas: return kBancoobMotivosC;
    // A kind outside the three groups, such as RetornoTituloEmSer, gets an empty view, which
    // CodigoMotivoRejeicaoDescricao turns into an empty text.
    default: return {};
    }
}

// Text that can't be read as a number counts as 0, so callers can't tell it from a real zero;
// where that matters they test the text first, as BancoobPassoW does.
int64_t BancoobNumber(const std::string& s) { return detail::NumberOr(s, 0); }

// ---- CNAB 400 ----

constexpr auto kBancoobHeader400 = std::to_array<HF>({
    QK_RETORNO_HEADER_TEXT("nome do beneficiario", 47, 30, nomeEmpresa),
    QK_RETORNO_HEADER_TEXT("numero do banco", 77, 3, banco),
    QK_RETORNO_HEADER_DATE("data do arquivo", 95, Kind::Date6, dataArquivo),
    QK_RETORNO_HEADER_TEXT("numero do arquivo", 101, 7, numeroArquivo),
});
// The first detail names the beneficiary and, by its occurrence date, the file's credit.
constexpr auto kBancoobPrimeiroDetalhe400 = std::to_array<HF>({
    QK_RETORNO_HEADER_TEXT("tipo de inscricao", 2, 2, tipoInscricao),
    QK_RETORNO_HEADER_TEXT("inscricao", 4, 14, inscricao),
    QK_RETORNO_HEADER_TEXT("agencia", 18, 4, agencia),
    QK_RETORNO_HEADER_TEXT("digito da agencia", 22, 1, agenciaDigito),
    QK_RETORNO_HEADER_TEXT("conta", 23, 8, conta),
    QK_RETORNO_HEADER_TEXT("digito da conta", 31, 1, contaDigito),
    QK_RETORNO_HEADER_DATE("data da ocorrencia", 111, Kind::Date6, dataCredito),
});

// Only these two amounts differ from the shared CNAB 400 detail. They lie side by side: the tariff
// ends at 188 and the other expenses begin at 189.
constexpr auto kBancoobDetalhe400Rows = std::to_array<DF>({
    QK_RETORNO_AMOUNT("tarifa", 182, 7, ValorDespesaCobranca = v),
    QK_RETORNO_AMOUNT("outras despesas", 189, 13, ValorOutrasDespesas = v),
});
// The merge is made from constants, so the step below can count on the shared fields, the
// occurrence among them, as well as on these two.
constexpr auto kBancoobDetalhe400 = layout::Overlay<layout::retorno400::kDetalhe, kBancoobDetalhe400Rows>();

// Completes a title with what a plain field row can't express. It needs d.ocorrencia already read
// from the same line, and takes the remaining values straight from the text by position.
void BancoobPasso400(TQkBancoClass& banco, RetornoDetalhe& d, std::string_view linha) {
    TQkTitulo& t = *d.titulo;
    banco.LerOcorrenciaRetorno(t.OcorrenciaOriginal, static_cast<int>(BancoobNumber(d.ocorrencia)));
    // Reads eleven places and keeps the last seven: "00000001234" becomes "0001234". The
    // remittance detail puts the check digit in the twelfth place, 74, which is not read here.
    t.SetNossoNumero(Ultimos(detail::CutText(linha, 63, 11), static_cast<size_t>(banco.TamanhoMaximoNossoNum)));
    t.SetCarteira(detail::CutText(linha, 86, 3));
    // Zeros or blanks mean there is no credit date. The title then keeps the date it had, and the
    // empty field does not reach the date parser.
    if (BancoobNumber(detail::CutText(linha, 176, 6)) != 0)
        t.DataCredito = detail::ParseDate(Kind::Date6, detail::Cut(linha, 176, 6));
}

// The first detail's branch, account and inscription are checked against ours, or taken when asked.
void BancoobCedente400(TQkBancoClass& banco, const RetornoHeader& h, std::string_view linha2, TQkCedente& novo) {
    // A second line that is not a title detail carries no beneficiary data, so a file without
    // titles ends here with nothing compared or copied.
    if (detail::Cut(linha2, 1, 1) != "1") return;
    // This call comes before the test of LeCedenteRetorno, so it happens in both modes; the
    // inscription is passed as digits alone.
    banco.ConferirDadosRetorno({h.agencia, h.conta, false, OnlyDigits(h.inscricao)});
    // Unless the file is to supply the beneficiary, `novo` is left as it came.
    if (!banco.Boleto().LeCedenteRetorno) return;
    // only 11 is a person
    novo.SetTipoInscricao(BancoobNumber(h.tipoInscricao) == 11 ? TQkPessoaCedente::pFisica
                                                                : TQkPessoaCedente::pJuridica);
    // `h` was filled from two lines: the name comes from the file header, and the agency, account
    // and inscription come from the first detail.
    novo.Nome = h.nomeEmpresa;
    novo.SetCNPJCPF(h.inscricao);
    novo.SetAgencia(h.agencia);
    novo.AgenciaDigito = h.agenciaDigito;
    novo.SetConta(h.conta);
    novo.ContaDigito = h.contaDigito;
}

// The file header and the first detail both fill one RetornoHeader. Their rows name different
// members of it, so the second reading does not overwrite the first.
const layout::Record<RetornoHeader> kBancoobHeader400Record{"header de retorno", 400, kBancoobHeader400, false};
// Reads beneficiary data from a line that is also a title, which is why its error label is that of
// a detail.
const layout::Record<RetornoHeader> kBancoobPrimeiroDetalhe400Record{"detalhe de retorno", 400,
                                                                     kBancoobPrimeiroDetalhe400, false};
const layout::Record<RetornoDetalhe> kBancoobDetalhe400Record{"detalhe de retorno", 400, kBancoobDetalhe400, false,
                                                              true};
// Lines are matched by the mark "1" in the first place. The record's rows fill the title and the
// step then finishes it.
const std::array<layout::RetornoRegistro, 1> kBancoobRegistros400{{
    {.pos = 1, .marca = "1", .record = &kBancoobDetalhe400Record, .passo = &BancoobPasso400},
}};

// ---- CNAB 240 ----

constexpr auto kBancoobSegmentoTRows = std::to_array<DF>({
    QK_RETORNO_TEXT("ocorrencia", 16, 2, d.ocorrencia = v),
    QK_RETORNO_SKIP(58, 1),
    QK_RETORNO_TEXT("numero do documento", 59, 15, d.titulo->NumeroDocumento = v),
    QK_RETORNO_TEXT("seu numero", 106, 25, d.titulo->SeuNumero = Trim(v)),
    QK_RETORNO_TEXT("nome do pagador", 149, 40, d.titulo->Sacado.NomeSacado = Trim(v)),
});
// Lays the rows above over the shared segment T. The carteira's place, 58, is skipped there
// because BancoobPassoT reads it itself.
constexpr auto kBancoobSegmentoT = layout::Overlay<layout::retorno240::kSegmentoT, kBancoobSegmentoTRows>();

// Finishes the title that this segment opens: its occurrence, its number and carteira, the
// settlement code and the payer's document.
void BancoobPassoT(TQkBancoClass& banco, RetornoDetalhe& d, std::string_view linha) {
    TQkTitulo& t = *d.titulo;
    layout::OcorrenciaSegmentoT(banco, d, layout::MotivosSegmentoT::semZero);
    // The seven places from 40 are the number without its check digit, the same length the bank
    // object allows.
    t.SetNossoNumero(detail::CutText(linha, 40, 7));
    t.SetCarteira(detail::CutText(linha, 58, 1));
    // For these three codes the first reason tells how the title was settled or written off; all
    // three read as kinds of group B. The comparison is on text, so the leading zero counts.
    if (d.ocorrencia == "06" || d.ocorrencia == "09" || d.ocorrencia == "17") t.CodigoLiquidacao = layout::CodigoEm(d.motivos, 0);
    // The payer's document is right-aligned and ends at place 148 for both types, so the type
    // decides where to start: 138 for the 11 digits of a person, 135 for the 14 of a company.
    // Reading a person's from 135 would bring in three filler digits.
    const std::string tipo = detail::CutText(linha, 133, 1);
    if (tipo == "1") {
        t.Sacado.Pessoa = TQkPessoa::pFisica;
        t.Sacado.CNPJCPF = detail::CutText(linha, 138, 11);
    } else if (tipo == "2") {
        t.Sacado.Pessoa = TQkPessoa::pJuridica;
        t.Sacado.CNPJCPF = detail::CutText(linha, 135, 14);
    } else {
        // With another type the document is not read, and the title keeps what it had.
        t.Sacado.Pessoa = TQkPessoa::pOutras;
    }
}

// A reason of its own, described by the W line's own code.
void BancoobPassoW(TQkBancoClass& banco, RetornoDetalhe& d, std::string_view linha) {
    // The title is the one opened by an earlier segment T, as this line opens none of its own.
    TQkTitulo& t = *d.titulo;
    const std::string motivo = detail::CutText(linha, 29, 2);
    if (Trim(motivo).empty()) return; // blanks are no reason
    // Letters are refused because BancoobNumber would turn them into 0, which group A describes as
    // "Outros Motivos", and a damaged line would pass for a real reason.
    if (!IsDigits(Trim(motivo)))
        throw std::runtime_error("motivo do segmento W inválido: \"" + motivo + "\"");
    // One entry goes to the codes and one to the descriptions, so this line's reason keeps the
    // same pairing in both lists; a reason without a text still adds an empty description.
    t.CodigosMotivo.push_back(motivo);
    // The line's own occurrence selects the group: "26" with reason "08" is looked up in group A
    // and found as "Nosso Número Inválido". The title's occurrence from segment T is not
    // consulted.
    const int codigo = static_cast<int>(BancoobNumber(detail::CutText(linha, 16, 2)));
    t.DescricoesMotivo.push_back(
        banco.CodigoMotivoRejeicaoDescricao(banco.CodOcorrenciaToTipo(codigo), static_cast<int>(BancoobNumber(motivo))));
}

// Each document, branch and account is checked against ours unless the file is to give them.
void BancoobCedente240(TQkBancoClass& banco, const RetornoHeader& h, std::string_view, TQkCedente& novo) {
    // Works in one of two ways. When the file is to supply the beneficiary, its data is copied
    // into `novo`; otherwise `novo` is not written, and a difference in document, agency or
    // account throws, which stops the reading.
    const TQkBoleto& boleto = banco.Boleto();
    const bool le = boleto.LeCedenteRetorno;
    // In CNAB 240 the value 1 marks a person, where the CNAB 400 reader looks for 11. This has to
    // come before the inscription is taken, because the type set here decides its length.
    if (le) novo.SetTipoInscricao(BancoobNumber(h.tipoInscricao) == 1 ? TQkPessoaCedente::pFisica
                                                                       : TQkPessoaCedente::pJuridica);
    // A company keeps the last 14 characters. A person's number starts four places into the field,
    // so the field must hold at least four characters, as substr throws beyond the end. When
    // nothing is to be read, the type is the one `novo` already had.
    const std::string inscricao = novo.TipoInscricao() == TQkPessoaCedente::pJuridica
                                      ? Ultimos(Trim(h.inscricao), 14)
                                      : Ultimos(Trim(h.inscricao.substr(4)), 11); // 23-33
    if (!le) {
        const TQkCedente& c = banco.Cedente();
        // Our document is reduced to digits first, so one stored with dots and dashes still
        // matches; the comparison is then exact, character by character.
        if (inscricao != OnlyDigits(c.CNPJCPF())) throw std::runtime_error("CNPJ\\CPF do arquivo inválido");
        // a branch that is not a number is another branch, named as it stands
        const int64_t agencia = detail::NumberOr(h.agencia, -1);
        // Comparing numbers lets "00123" match "123". The two fallbacks differ, -1 and -2, so that
        // two unreadable agencies are not taken for equal.
        if (agencia < 0 || agencia != detail::NumberOr(OnlyDigits(c.Agencia()), -2))
            throw std::runtime_error("Agencia do arquivo " + h.agencia + " inválida, config " + OnlyDigits(c.Agencia()));
        // The digit is joined to the account on both sides before comparing, so a wrong digit
        // alone is enough to refuse the file.
        const std::string nossa = OnlyDigits(c.Conta()) + c.ContaDigito;
        // Padding differs between the file and our data: "000000012345" with digit "6" has to
        // match "12345" with "6". When every character is zero, find_first_not_of gives npos, and
        // min brings it back to the size, so the result is empty instead of an exception.
        auto semZeros = [](const std::string& s) { return s.substr(std::min(s.find_first_not_of('0'), s.size())); };
        if (semZeros(h.conta + h.contaDigito) != semZeros(nossa))
            throw std::runtime_error("Conta do arquivo " + h.conta + " inválida, config " + nossa);
        return;
    }
    // Reached only when the file is to supply the beneficiary; the inscription passed on is the
    // one already cut to its type's length.
    layout::CopiaCedenteConta240(h, novo.TipoInscricao() == TQkPessoaCedente::pFisica, inscricao, novo);
}

// As in CNAB 400, two lines fill one RetornoHeader: this file header and the batch header below.
// BancoobCedente240 needs both to have been read.
const layout::Record<RetornoHeader> kBancoobHeader240Record{"header de arquivo", 240,
                                                            layout::retorno240::kHeaderArquivoContaDigito, false};
const layout::Record<RetornoHeader> kBancoobLote240Record{"header de lote", 240,
                                                         layout::retorno240::kHeaderLoteInscricaoCredito, false};
const layout::Record<RetornoDetalhe> kBancoobSegmentoTRecord{"segmento T", 240, kBancoobSegmentoT, false, true};
// Segment W has no field rows, because BancoobPassoW cuts what it needs from the raw line. The
// empty list is still required, as a registered line needs a record.
const std::array<DF, 0> kBancoobSemCampos{};
const layout::Record<RetornoDetalhe> kBancoobSegmentoWRecord{"segmento W", 240, kBancoobSemCampos, false};
// A line is matched by "3" in place 8 and by its segment letter in place 14. T opens a title,
// while U and W are marked as opening none and add to the current one, so in the file they have to
// come after their T. U needs no step, since its shared record fills everything it brings.
const std::array<layout::RetornoRegistro, 3> kBancoobRegistros240{{
    {.pos = 8, .marca = "3", .pos2 = 14, .marca2 = "T", .record = &kBancoobSegmentoTRecord, .passo = &BancoobPassoT},
    {.pos = 8, .marca = "3", .pos2 = 14, .marca2 = "U", .abreTitulo = false,
     .record = &layout::SegmentoUPagoELiquido()},
    {.pos = 8, .marca = "3", .pos2 = 14, .marca2 = "W", .abreTitulo = false, .record = &kBancoobSegmentoWRecord,
     .passo = &BancoobPassoW},
}};

// The second header here is the first title detail and not a header line of its own.
// BancoobCedente400 receives that line's text and checks its mark before trusting the values in
// `h`.
const layout::RetornoLayout kBancoobLayout400{.length = 400,
                                              .header = &kBancoobHeader400Record,
                                              .header2 = &kBancoobPrimeiroDetalhe400Record,
                                              .detalhes = kBancoobRegistros400,
                                              .cedente = &BancoobCedente400,
                                              .outroBanco = &layout::OutroBancoComEspaco};
// Here the second header is a true batch header. The trailer is looked for in place 8, the same
// place that marks the detail lines with "3".
const layout::RetornoLayout kBancoobLayout240{.length = 240,
                                              .header = &kBancoobHeader240Record,
                                              .header2 = &kBancoobLote240Record,
                                              .posRetorno = 143,
                                              .posTrailer = 8,
                                              .detalhes = kBancoobRegistros240,
                                              .cedente = &BancoobCedente240,
                                              .outroBanco = &layout::OutroBancoComEspaco};

} // namespace

// Both layouts share one list of codes and texts, so only the common part of the table is filled.
OcorrenciaTable TQkBancoob::TabelaRetorno() { return {.comum = kBancoobRetorno}; }

OccurrenceKind TQkBancoob::CodOcorrenciaToTipo(int codigo) const {
    // The number is written back with two digits because the table holds text: 6 is searched as
    // "06". A code not listed, such as 16, reads as RetornoOutrasOcorrencias, so an unknown
    // occurrence does not stop the file.
    return KindOfCode(kBancoobLidos, LayoutArquivo(), TwoDigits(codigo), K::RetornoOutrasOcorrencias);
}

std::string TQkBancoob::CodigoMotivoRejeicaoDescricao(OccurrenceKind tipo, int motivo) const {
    const std::span<const MotivoTexto> grupo = BancoobGrupoDeMotivos(tipo);
    // Leaves before the fallback wording below, so a kind without a reason group gets no text at
    // all instead of a generic one.
    if (grupo.empty()) return {};
    // Within the group the number is looked up directly: reason 3 of a RetornoLiquidado gives
    // "Liquidação no Guichê de Caixa em Dinheiro". A number the group lacks is left to
    // MotivoOuOutros.
    const std::string_view texto = codes::Column(motivo, grupo, &MotivoTexto::text);
    return MotivoOuOutros(texto, motivo);
}

// The inherited reader does the walking. The layout passed in supplies the records, the per-line
// steps and the beneficiary check, so a change to this format is made in those tables and not
// here.
void TQkBancoob::LerRetorno400(const layout::ArquivoRetorno& arquivo) { LerArquivoRetorno(arquivo, kBancoobLayout400); }
void TQkBancoob::LerRetorno240(const layout::ArquivoRetorno& arquivo) { LerArquivoRetorno(arquivo, kBancoobLayout240); }

} // namespace qk::boleto
