#pragma once
#include "boleto/BancoClass.h"

namespace qk::boleto {

// CrediSIS, bank 097: the cooperative system's boletos, CNAB 400 and 240 remittances and returns.
class TQkBancoCredisis : public TQkBancoClass {
public:
    explicit TQkBancoCredisis(const OrigemDoLayout& origem);
    // its CNAB 240 records (banks/Fabrica.h)
    static const layout::Registros240 kRegistros240;
    std::string TextoDataMulta(const DateFieldArgs& a) const override;
    std::string TextoValorMoraJuros(int tamanho, const TQkTitulo& t) const override;

    // The nosso número, and so the free field, carries the convênio in six digits.
    static constexpr int kConvenioCodigoBarras = 6;

    std::string CalcularDigitoNossoNumero(const TQkTitulo& t) override;
    std::string TextoCodigoMulta(const TQkTitulo& t) const override;
    std::string TextoCodigoDesconto(const TQkTitulo& t) const override;
    std::string TextoCodigoMora(const TQkTitulo& t) const override;
    std::string CampoLivre(const TQkTitulo& t) override;
    std::string TextoNossoNumero(const TQkTitulo& t) override;
    std::string TextoAgenciaCodigoCedente(const TQkTitulo& t) const override;
    std::string TextoCarteira(const TQkTitulo& t) const override;
    void GerarRegistroHeader400(int numeroRemessa, LineList& linhas) override;
    void GerarRegistroDetalhe400(const TQkTitulo& t, LineList& linhas) override;
    std::string GerarRegistroHeader240(int numeroRemessa) override;
    std::string CodigoMotivoRejeicaoDescricao(OccurrenceKind tipo, int motivo) const override;
    void LerRetorno400(const layout::ArquivoRetorno& arquivo) override;
    void LerRetorno240(const layout::ArquivoRetorno& arquivo) override;
    std::string CodigoProtesto240(const TQkTitulo& t) const override;
    std::string CodigoDesconto2R240(const TQkTitulo& t) const override;
    NossoNumeroDigito NossoNumeroRemessa(const TQkTitulo& t) override;

    static OcorrenciaTable TabelaRetorno();

    // More than six characters of convênio: the header's second variant and the detail of type "7".
    bool ConvenioLongo() const;
    // The nosso número of the CNAB 400 detail, by the convênio's length.
    std::string MontarNossoNumeroRemessa(const TQkTitulo& t);
    // The detail's nosso número and digit: zeros and a blank for the carteiras the bank numbers.
    NossoNumeroDigito NossoNumero400(const TQkTitulo& t);
    // Positions 157-160 and 392-393 of the detail, worked out from the title and never stored in it.
    struct Instrucoes {
        std::string codigos, diasProtesto;
    };
    Instrucoes InstrucoesRemessa(const TQkTitulo& t) const;
};

} // namespace qk::boleto
