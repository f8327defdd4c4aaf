#pragma once
#include "boleto/BancoClass.h"

namespace qk::boleto {

// Banco Inter, bank 077: it names its remittance files by the remittance's number.
class TQkBancoInter : public TQkBancoClass {
public:
    explicit TQkBancoInter(const OrigemDoLayout& origem);

    std::string CampoLivre(const TQkTitulo& t) override;
    std::string TextoNossoNumero(const TQkTitulo& t) override;
    std::string TextoAgenciaCodigoCedente(const TQkTitulo& t) const override;
    std::string NomeArquivoRemessa() override;
    void GerarRegistroHeader400(int numeroRemessa, LineList& linhas) override;
    void GerarRegistroDetalhe400(const TQkTitulo& t, LineList& linhas) override;
    void GerarRegistroTrailler400(LineList& linhas) override;
    std::string CodigoMotivoRejeicaoDescricao(OccurrenceKind tipo, int motivo) const override;
    std::string DescricaoMotivoTexto(OccurrenceKind tipo, const std::string& motivo) const override;
    void LerRetorno400(const layout::ArquivoRetorno& arquivo) override;

    // The number of the remittance being written, which names its file.
    int NumeroRemessa = 0;
};

} // namespace qk::boleto
