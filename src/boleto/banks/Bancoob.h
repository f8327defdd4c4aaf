#pragma once
#include "boleto/BancoClass.h"

namespace qk::boleto {

// Bancoob/Sicoob, bank 756.
class TQkBancoob : public TQkBancoClass {
public:
    explicit TQkBancoob(const OrigemDoLayout& origem);
    // its CNAB 240 records (banks/Fabrica.h)
    static const layout::Registros240 kRegistros240;
    std::string TextoValorMoraJuros(int tamanho, const TQkTitulo& t) const override;

    std::string CalcularDigitoNossoNumero(const TQkTitulo& t) override;
    std::string CodigoTipoAvalista(const TQkTitulo& t) const override;
    std::string CodigoCaracTitulo(const TQkTitulo& t) const override;
    std::string TextoDataMulta(const DateFieldArgs& a) const override;
    std::string TextoCodigoMulta(const TQkTitulo& t) const override;
    std::string TextoCodigoDesconto(const TQkTitulo& t) const override;
    std::string TextoCodigoMora(const TQkTitulo& t) const override;
    std::string CampoLivre(const TQkTitulo& t) override;
    std::string TextoNossoNumero(const TQkTitulo& t) override;
    std::string TextoAgenciaCodigoCedente(const TQkTitulo& t) const override;
    void GerarRegistroHeader400(int numeroRemessa, LineList& linhas) override;
    void GerarRegistroDetalhe400(const TQkTitulo& t, LineList& linhas) override;
    std::string GerarRegistroHeader240(int numeroRemessa) override;
    OccurrenceKind CodOcorrenciaToTipo(int codigo) const override;
    std::string CodigoMotivoRejeicaoDescricao(OccurrenceKind tipo, int motivo) const override;
    void LerRetorno400(const layout::ArquivoRetorno& arquivo) override;
    void LerRetorno240(const layout::ArquivoRetorno& arquivo) override;
    std::string CodigoProtesto240(const TQkTitulo& t) const override;
    std::string CodigoDesconto2R240(const TQkTitulo& t) const override;
    std::string CodigoResponEmissao(const TQkTitulo& t) const override;

    // The code and text of each returned kind; codes read through CodOcorrenciaToTipo.
    static OcorrenciaTable TabelaRetorno();

private:
    // The CNAB 240 species code, matched as written; any other is "99".
};

// The species the CNAB 240 segment P codes, which the bank's row offers.
extern const EspecieRow kBancoobEspecies240[25];

} // namespace qk::boleto
