#pragma once
#include "boleto/BancoClass.h"

namespace qk::boleto {

// Banco Rendimento, bank 633.
class TQkBancoRendimento : public TQkBancoClass {
public:
    explicit TQkBancoRendimento(const OrigemDoLayout& origem);

    std::string CalcularDigitoNossoNumero(const TQkTitulo& t) override;
    std::string CampoLivre(const TQkTitulo& t) override;
    std::string TextoNossoNumero(const TQkTitulo& t) override;
    std::string RegistroMensagem400(const TQkTitulo& t, int sequencia) override;
    void GerarRegistroHeader400(int numeroRemessa, LineList& linhas) override;
    void GerarRegistroDetalhe400(const TQkTitulo& t, LineList& linhas) override;
    OccurrenceKind CodOcorrenciaRemessaToTipo(int codigo) const override;
    std::string CodigoMotivoRejeicaoDescricao(OccurrenceKind tipo, int motivo) const override;
    void LerRetorno400(const layout::ArquivoRetorno& arquivo) override;
};

} // namespace qk::boleto
