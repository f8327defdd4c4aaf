#pragma once
#include "boleto/BancoClass.h"

namespace qk::boleto {

// BRB, Banco de Brasília, bank 070.
class TQkBancoBRB : public TQkBancoClass {
public:
    explicit TQkBancoBRB(const OrigemDoLayout& origem);

    std::string CampoLivre(const TQkTitulo& t) override;
    std::string TextoNossoNumero(const TQkTitulo& t) override;
    std::string TextoAgenciaCodigoCedente(const TQkTitulo& t) const override;
    void GerarRegistroHeader400(int numeroRemessa, LineList& linhas) override;
    void GerarRegistroDetalhe400(const TQkTitulo& t, LineList& linhas) override;
    OccurrenceKind CodOcorrenciaToTipo(int codigo) const override;
    void LerRetorno400(const layout::ArquivoRetorno& arquivo) override;

    // The 25-digit key: branch, account, modality, nosso número and its two check digits.
    std::string MontarChave(const TQkTitulo& t) const;
};

} // namespace qk::boleto
