#pragma once
#include "boleto/BancoClass.h"

namespace qk::boleto {

// Banco do Nordeste, bank 004.
class TQkBancoNordeste : public TQkBancoClass {
public:
    explicit TQkBancoNordeste(const OrigemDoLayout& origem);

    std::string CalcularDigitoNossoNumero(const TQkTitulo& t) override;
    std::string CampoLivre(const TQkTitulo& t) override;
    std::string TextoNossoNumero(const TQkTitulo& t) override;
    std::string TextoAgenciaCodigoCedente(const TQkTitulo& t) const override;
    std::string TextoCarteira(const TQkTitulo& t) const override;
    void GerarRegistroHeader400(int numeroRemessa, LineList& linhas) override;
    void GerarRegistroDetalhe400(const TQkTitulo& t, LineList& linhas) override;
    OccurrenceKind CodOcorrenciaToTipo(int codigo) const override;
    std::string CodigoMotivoRejeicaoDescricao(OccurrenceKind tipo, int motivo) const override;
    void LerRetorno400(const layout::ArquivoRetorno& arquivo) override;

    // The code and text of each returned kind; codes read through CodOcorrenciaToTipo.
    static OcorrenciaTable TabelaRetorno();

    // The two characters the barcode and the boleto give a carteira ("01" is "21").
    static std::string CodigoCarteira(const std::string& carteira);
};

} // namespace qk::boleto
