/*
 * Declares what Banco Alfa replaces in the shared bank base: the nosso número and its digit's
 * base, the free field, the CNAB 400 detail and message, and the reading of CNAB 400 returns.
 */
#pragma once
#include "boleto/BancoClass.h"

namespace qk::boleto {

// Banco Alfa, bank 025.
class TQkBancoAlfa : public TQkBancoClass {
public:
    explicit TQkBancoAlfa(const OrigemDoLayout& origem);

    std::string BaseDigitoNossoNumero(const TQkTitulo& t) override;
    std::string CampoLivre(const TQkTitulo& t) override;
    NossoNumeroDigito NossoNumeroRemessa(const TQkTitulo& t) override;
    // Returns the record under the caller's sequence number, while GerarRegistroDetalhe400 appends
    // to linhas.
    std::string RegistroMensagem400(const TQkTitulo& t, int sequencia) override;
    std::string TextoNossoNumero(const TQkTitulo& t) override;
    std::string TextoAgenciaCodigoCedente(const TQkTitulo& t) const override;
    void GerarRegistroDetalhe400(const TQkTitulo& t, LineList& linhas) override;
    std::string CodigoMotivoRejeicaoDescricao(OccurrenceKind tipo, int motivo) const override;
    void LerRetorno400(const layout::ArquivoRetorno& arquivo) override;
};

} // namespace qk::boleto
