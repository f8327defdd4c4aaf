/*
 * Gives the return texts and the class for the boletos of bank 399. Each table row pairs an
 * occurrence kind and a reason code with the text to show, so one code can read differently under
 * another kind: "15" is a payment by cheque under RetornoLiquidado and an incompatible
 * characteristic under a refused change. The tables are inline constexpr, so every source that
 * includes them shares one definition and can join rows of its own to them at compile time. When a
 * return file is read, the class picks a layout, turns each code into a kind, and then looks up
 * the reason by kind and code together.
 */
#pragma once
#include "boleto/BancoClass.h"

#include <array>

namespace qk::boleto {

// The reasons HSBC and Unicred word alike in their CNAB 400 returns: of a refused
// entry, change or write-off, a settlement and a write-off by file.
inline constexpr std::array<MotivoRow, 39> kMotivosHSBCUnicred400{{
    {{OccurrenceKind::RetornoAlteracaoOutrosDadosRejeitada, "01"}, "01-Código do Banco inválido"},
    {{OccurrenceKind::RetornoAlteracaoOutrosDadosRejeitada, "04"}, "04-Código de ocorrência não permitido para a carteira"},
    {{OccurrenceKind::RetornoAlteracaoOutrosDadosRejeitada, "05"}, "05-Código da ocorrência não numérico"},
    {{OccurrenceKind::RetornoAlteracaoOutrosDadosRejeitada, "08"}, "08-Nosso número inválido"},
    {{OccurrenceKind::RetornoAlteracaoOutrosDadosRejeitada, "15"}, "15-Característica da cobrança incompatível"},
    {{OccurrenceKind::RetornoAlteracaoOutrosDadosRejeitada, "16"}, "16-Data de vencimento inválido"},
    {{OccurrenceKind::RetornoAlteracaoOutrosDadosRejeitada, "17"}, "17-Data de vencimento anterior a data de emissão"},
    {{OccurrenceKind::RetornoAlteracaoOutrosDadosRejeitada, "18"}, "18-Vencimento fora do prazo de operação"},
    {{OccurrenceKind::RetornoAlteracaoOutrosDadosRejeitada, "24"}, "24-Data de emissão Inválida"},
    {{OccurrenceKind::RetornoAlteracaoOutrosDadosRejeitada, "29"}, "29-Valor do desconto maior/igual ao valor do Título"},
    {{OccurrenceKind::RetornoAlteracaoOutrosDadosRejeitada, "30"}, "30-Desconto a conceder não confere"},
    {{OccurrenceKind::RetornoAlteracaoOutrosDadosRejeitada, "31"}, "31-Concessão de desconto já existente ( Desconto anterior )"},
    {{OccurrenceKind::RetornoAlteracaoOutrosDadosRejeitada, "33"}, "33-Valor do abatimento inválido"},
    {{OccurrenceKind::RetornoAlteracaoOutrosDadosRejeitada, "34"}, "34-Valor do abatimento maior/igual ao valor do Título"},
    {{OccurrenceKind::RetornoAlteracaoOutrosDadosRejeitada, "38"}, "38-Prazo para protesto inválido"},
    {{OccurrenceKind::RetornoAlteracaoOutrosDadosRejeitada, "39"}, "39-Pedido de protesto não permitido para o Título"},
    {{OccurrenceKind::RetornoAlteracaoOutrosDadosRejeitada, "40"}, "40-Título com ordem de protesto emitido"},
    {{OccurrenceKind::RetornoAlteracaoOutrosDadosRejeitada, "42"}, "42-Código para baixa/devolução inválido"},
    {{OccurrenceKind::RetornoAlteracaoOutrosDadosRejeitada, "60"}, "60-Movimento para Título não cadastrado"},
    {{OccurrenceKind::RetornoAlteracaoOutrosDadosRejeitada, "85"}, "85-Título com Pagamento Vinculado."},
    {{OccurrenceKind::RetornoBaixadoViaArquivo, "00"}, "00-Ocorrencia aceita"},
    {{OccurrenceKind::RetornoBaixadoViaArquivo, "10"}, "10=Baixa comandada pelo cliente"},
    {{OccurrenceKind::RetornoBaixaRejeitada, "04"}, "04-Codigo de ocorrencia nao permitido para a carteira"},
    {{OccurrenceKind::RetornoBaixaRejeitada, "07"}, "07-Agencia\\Conta\\Digito invalidos"},
    {{OccurrenceKind::RetornoBaixaRejeitada, "08"}, "08-Nosso numero invalido"},
    {{OccurrenceKind::RetornoBaixaRejeitada, "10"}, "10-Carteira invalida"},
    {{OccurrenceKind::RetornoBaixaRejeitada, "15"}, "15-Carteira\\Agencia\\Conta\\NossoNumero invalidos"},
    {{OccurrenceKind::RetornoBaixaRejeitada, "40"}, "40-Titulo com ordem de protesto emitido"},
    {{OccurrenceKind::RetornoBaixaRejeitada, "60"}, "60-Movimento para titulo nao cadastrado"},
    {{OccurrenceKind::RetornoBaixaRejeitada, "85"}, "85-Titulo com pagamento vinculado"},
    {{OccurrenceKind::RetornoLiquidado, "00"}, "00-Titulo pago com dinheiro"},
    {{OccurrenceKind::RetornoLiquidado, "15"}, "15-Titulo pago com cheque"},
    {{OccurrenceKind::RetornoLiquidado, "42"}, "42-Rateio nao efetuado"},
    {{OccurrenceKind::RetornoLiquidadoEmCartorio, "00"}, "00-Pago com dinheiro"},
    {{OccurrenceKind::RetornoLiquidadoEmCartorio, "15"}, "15-Pago com cheque"},
    {{OccurrenceKind::RetornoRegistroRecusado, "02"}, "02-Codigo do registro detalhe invalido"},
    {{OccurrenceKind::RetornoRegistroRecusado, "03"}, "03-Codigo da Ocorrencia Invalida"},
    {{OccurrenceKind::RetornoRegistroRecusado, "04"}, "04-Codigo da Ocorrencia nao permitida para a carteira"},
    {{OccurrenceKind::RetornoRegistroRecusado, "05"}, "05-Codigo de Ocorrencia nao numerico"},
}};

// The reasons of a confirmed entry (a debit scheduled or not, the data found
// wrong) as HSBC words them; Banco Alfa words them alike.
inline constexpr std::array<MotivoRow, 25> kMotivosEntradaConfirmadaHSBC{{
    {{OccurrenceKind::RetornoRegistroConfirmado, "00"}, "00-Ocorrencia aceita"},
    {{OccurrenceKind::RetornoRegistroConfirmado, "01"}, "01-Codigo de banco inválido"},
    {{OccurrenceKind::RetornoRegistroConfirmado, "04"}, "04-Cod. movimentacao nao permitido p/ a carteira"},
    {{OccurrenceKind::RetornoRegistroConfirmado, "15"}, "15-Caracteristicas de Cobranca Imcompativeis"},
    {{OccurrenceKind::RetornoRegistroConfirmado, "17"}, "17-Data de vencimento anterior a data de emissão"},
    {{OccurrenceKind::RetornoRegistroConfirmado, "21"}, "21-Espécie do Título inválido"},
    {{OccurrenceKind::RetornoRegistroConfirmado, "24"}, "24-Data da emissão inválida"},
    {{OccurrenceKind::RetornoRegistroConfirmado, "38"}, "38-Prazo para protesto inválido"},
    {{OccurrenceKind::RetornoRegistroConfirmado, "39"}, "39-Pedido para protesto não permitido para título"},
    {{OccurrenceKind::RetornoRegistroConfirmado, "43"}, "43-Prazo para baixa e devolução inválido"},
    {{OccurrenceKind::RetornoRegistroConfirmado, "45"}, "45-Nome do Sacado inválido"},
    {{OccurrenceKind::RetornoRegistroConfirmado, "46"}, "46-Tipo/num. de inscrição do Sacado inválidos"},
    {{OccurrenceKind::RetornoRegistroConfirmado, "47"}, "47-Endereço do Sacado não informado"},
    {{OccurrenceKind::RetornoRegistroConfirmado, "48"}, "48-CEP invalido"},
    {{OccurrenceKind::RetornoRegistroConfirmado, "50"}, "50-CEP referente a Banco correspondente"},
    {{OccurrenceKind::RetornoRegistroConfirmado, "53"}, "53-Nº de inscrição do Sacador/avalista inválidos (CPF/CNPJ)"},
    {{OccurrenceKind::RetornoRegistroConfirmado, "54"}, "54-Sacador/avalista não informado"},
    {{OccurrenceKind::RetornoRegistroConfirmado, "67"}, "67-Débito automático agendado"},
    {{OccurrenceKind::RetornoRegistroConfirmado, "68"}, "68-Débito não agendado - erro nos dados de remessa"},
    {{OccurrenceKind::RetornoRegistroConfirmado, "69"}, "69-Débito não agendado - Sacado não consta no cadastro de autorizante"},
    {{OccurrenceKind::RetornoRegistroConfirmado, "70"}, "70-Débito não agendado - Cedente não autorizado pelo Sacado"},
    {{OccurrenceKind::RetornoRegistroConfirmado, "71"}, "71-Débito não agendado - Cedente não participa da modalidade de débito automático"},
    {{OccurrenceKind::RetornoRegistroConfirmado, "72"}, "72-Débito não agendado - Código de moeda diferente de R$"},
    {{OccurrenceKind::RetornoRegistroConfirmado, "73"}, "73-Débito não agendado - Data de vencimento inválida"},
    {{OccurrenceKind::RetornoRegistroConfirmado, "75"}, "75-Débito não agendado - Tipo do número de inscrição do sacado debitado inválido"},
}};

// HSBC, bank 399: two products told apart by the carteira, "CSB" and "CNR".
class TQkBancoHSBC : public TQkBancoClass {
public:
    // Explicit, so that a layout origin is not turned into a bank object by an implicit
    // conversion, for instance when one is passed to a function that takes a bank.
    explicit TQkBancoHSBC(const OrigemDoLayout& origem);
    // its barcode's free field, of carteira CSB and of CNR, and the nosso número that carries the
    // convênio (banks/Fabrica.h)
    static const layout::CampoLivre kCampoLivre;

    // Receives the whole título and not just its number, so the carteira and the other fields are
    // at hand for the calculation. The result is text, which can keep a leading zero that a number
    // would lose.
    std::string CalcularDigitoNossoNumero(const TQkTitulo& t) override;
    // The limit is asked for with the carteira, the number and the convênio together, so a caller
    // should not keep one length for the whole bank. Returned files show why: a CSB detail of CNAB
    // 400 gives 11 characters of nosso número, while a CNR detail and segment T of CNAB 240 give
    // 13.
    int TamanhoMaximoNossoNumero(const std::string& carteira, const std::string& nossoNumero,
                                 const std::string& convenio) override;
    // Names the base class methods that this bank replaces. The two LerRetorno methods choose a
    // layout and hand the file to the shared reader. While that reader works, the functions of the
    // layout get the bank object back as an argument, so the code and reason overrides have to be
    // usable at any point of the reading; both are const. A method added for the return files has
    // to be named here as well as defined.
    QK_SOBREPOE(CampoLivre, TextoNossoNumero, TextoAgenciaCodigoCedente, CodOcorrenciaToTipo,
                CodigoMotivoRejeicaoDescricao, LerRetorno400, LerRetorno240)
    static const layout::Registros400 kRegistros400;

    // The code and text of each returned kind (codes read through CodOcorrenciaToTipo), and their reasons,
    // which Banco do Nordeste and both Uniprimes read too.
    static OcorrenciaTable TabelaRetorno();
    // Static, so another bank can take the rows without an HSBC object. The span is a view of an
    // array that lives as long as the program, so a caller may keep it, and a row changed for HSBC
    // changes for every reader of the span.
    static std::span<const MotivoRow> MotivosRetorno();

    // The due date as the CNR barcode gives it: the day of the year and the year's last digit.
    static std::string DataJuliana(DateTime data);
    // The 13 characters after the amount in a detail: an abatement, a fine or zeros.
    static std::string Complemento(const TQkTitulo& t, const std::string& ocorrencia);
};

} // namespace qk::boleto
