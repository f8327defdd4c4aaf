#pragma once
#include "boleto/BancoClass.h"

namespace qk::boleto {

// Banco Daycoval, bank 707.
class TQkBancoDaycoval : public TQkBancoClass {
public:
    explicit TQkBancoDaycoval(const OrigemDoLayout& origem);

    std::string BaseDigitoNossoNumero(const TQkTitulo& t) override;
    std::string CalcularDigitoNossoNumero(const TQkTitulo& t) override;
    std::string CampoLivre(const TQkTitulo& t) override;
    OccurrenceKind CodOcorrenciaRemessaToTipo(int codigo) const override;
    std::string TextoNossoNumero(const TQkTitulo& t) override;
    void GerarRegistroHeader400(int numeroRemessa, LineList& linhas) override;
    void GerarRegistroDetalhe400(const TQkTitulo& t, LineList& linhas) override;
    void LerRetorno400(const layout::ArquivoRetorno& arquivo) override;
    std::string NomeArquivoRemessa() override;
};

} // namespace qk::boleto
