#pragma once
#include "boleto/BancoClass.h"

#include <array>

namespace qk::boleto {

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
    explicit TQkBancoHSBC(TQkBanco& owner);

    std::string CalcularDigitoNossoNumero(const TQkTitulo& t) override;
    int TamanhoMaximoNossoNumero(const std::string& carteira, const std::string& nossoNumero,
                                 const std::string& convenio) override;
    std::string CampoLivre(const TQkTitulo& t) override;
    std::string TextoNossoNumero(const TQkTitulo& t) override;
    std::string TextoAgenciaCodigoCedente(const TQkTitulo& t) const override;
    void GerarRegistroHeader400(int numeroRemessa, LineList& linhas) override;
    void GerarRegistroDetalhe400(const TQkTitulo& t, LineList& linhas) override;
    OccurrenceKind CodOcorrenciaToTipo(int codigo) const override;
    std::string CodigoMotivoRejeicaoDescricao(OccurrenceKind tipo, int motivo) const override;
    void LerRetorno400(const layout::ArquivoRetorno& arquivo) override;
    void LerRetorno240(const layout::ArquivoRetorno& arquivo) override;

    // The code and text of each returned kind (codes read through CodOcorrenciaToTipo), and their reasons,
    // which Banco do Nordeste and both Uniprimes read too.
    static OcorrenciaTable TabelaRetorno();
    static std::span<const MotivoRow> MotivosRetorno();

    // The due date as the CNR barcode gives it: the day of the year and the year's last digit.
    static std::string DataJuliana(DateTime data);
    // The 13 characters after the amount in a detail: an abatement, a fine or zeros.
    static std::string Complemento(const TQkTitulo& t, const std::string& ocorrencia);
};

} // namespace qk::boleto
