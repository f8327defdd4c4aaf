#pragma once
#include "boleto/BancoClass.h"

namespace qk::boleto {

// The espécies the CNAB 400 detail (148-149) codes, and their codes.
extern const EspecieRow kUniprimeEspecies[9];

// What both Uniprime banks take of Bradesco's pattern: the free field, the
// nosso número's digit and the number a CNAB 400 record writes (zeros and "0"
// for a bank-numbered title without one).
class TQkLayoutUniprime : public TQkBancoClass {
public:
    using TQkBancoClass::TQkBancoClass;

    std::string TextoDigitoNossoNumero() override;
    std::string CampoLivre(const TQkTitulo& t) override;
    NossoNumeroDigito NossoNumeroRemessa(const TQkTitulo& t) override;
};

// Uniprime, bank 099.
class TQkUniprime : public TQkLayoutUniprime {
public:
    explicit TQkUniprime(const OrigemDoLayout& origem);

    std::string CodigosInstrucao(const TQkTitulo& t) const override;
    OccurrenceKind CodOcorrenciaRemessaToTipo(int codigo) const override;
    std::string TextoNossoNumero(const TQkTitulo& t) override;
    void GerarRegistroDetalhe400(const TQkTitulo& t, LineList& linhas) override;
    std::string CodigoMotivoRejeicaoDescricao(OccurrenceKind tipo, int motivo) const override;
    int PosicaoNossoNumeroRetorno() const override;
    void LerRetorno400(const layout::ArquivoRetorno& arquivo) override;
    void LerRetorno240(const layout::ArquivoRetorno& arquivo) override;

private:
    static std::span<const MotivoRow> Motivos();
};

} // namespace qk::boleto
