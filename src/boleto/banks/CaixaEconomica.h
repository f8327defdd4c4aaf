#pragma once
#include "boleto/BancoClass.h"

namespace qk::boleto {

// Caixa Econômica Federal, bank 104.
class TQkCaixaEconomica : public TQkBancoClass {
public:
    explicit TQkCaixaEconomica(const OrigemDoLayout& origem);
    // its CNAB 240 records (banks/Fabrica.h)
    static const layout::Registros240 kRegistros240;

    std::string CodigoTipoAvalista(const TQkTitulo& t) const override;
    std::string TextoCodigoMulta(const TQkTitulo& t) const override;
    std::string TextoCodigoMora(const TQkTitulo& t) const override;
    std::string CalcularDigitoNossoNumero(const TQkTitulo& t) override;
    std::string TextoNossoNumero(const TQkTitulo& t) override;
    std::string TextoAgenciaCodigoCedente(const TQkTitulo& t) const override;
    std::string CodigoAceiteSN(const TQkTitulo& t) const override;
    std::string CampoLivre(const TQkTitulo& t) override;
    std::string CodigoMotivoRejeicaoDescricao(OccurrenceKind tipo, int motivo) const override;
    void GerarRegistroHeader400(int numeroRemessa, LineList& linhas) override;
    std::string GerarRegistroHeader240(int numeroRemessa) override;
    void GerarRegistroDetalhe400(const TQkTitulo& t, LineList& linhas) override;
    void LerRetorno400(const layout::ArquivoRetorno& arquivo) override;
    void LerRetorno240(const layout::ArquivoRetorno& arquivo) override;

    int SegmentoS240DoTitulo(const TQkTitulo& t) const override;
    std::string CodigoProtesto240(const TQkTitulo& t) const override;
    std::string CodigoTipoInscricao() const override;

    // The beneficiary code: seven digits with the 7-digit layout versions, else six.
    std::string CodigoBeneficiario() const;
    std::string DigitoCodigoBeneficiario() const;
    // "11", "14", "21" or "24": the carteira's digit and who issues the boleto.
    std::string CodigoCarteiraEmissao(const TQkTitulo& t) const;
    // The carteira-and-issuer code followed by the 15-digit nosso número.
    std::string NossoNumeroCompleto(const TQkTitulo& t) const;
    bool CodigoDeSeteDigitos() const;
    int LarguraCodigoCedente() const override { return CodigoDeSeteDigitos() ? 7 : 0; }

    // Caixa's digit rule: weights 9 down to 2 from the right, the remainder, 10 giving 0.
    static int DigitoModulo11(std::string_view texto);
};

} // namespace qk::boleto
