#pragma once
#include "boleto/BancoClass.h"

namespace qk::boleto {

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
    std::string CodigoEspecieDoc(const TQkTitulo& t) const override;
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
