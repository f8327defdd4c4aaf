#pragma once
#include "boleto/BancoClass.h"

namespace qk::boleto {

// Banese, bank 047: boletos and CNAB 400 and 240 remittances.
class TQkBancoBanese : public TQkBancoClass {
public:
    explicit TQkBancoBanese(const OrigemDoLayout& origem);
    // its CNAB 240 records (banks/Fabrica.h)
    static const layout::Registros240 kRegistros240;
    NossoNumeroDigito NossoNumeroRemessa(const TQkTitulo& t) override;
    std::string TextoValorMoraJuros(int tamanho, const TQkTitulo& t) const override;

    std::string BaseDigitoNossoNumero(const TQkTitulo& t) override;
    std::string CodigoTipoAvalista(const TQkTitulo& t) const override;
    std::string TextoDataMulta(const DateFieldArgs& a) const override;
    std::string TextoCodigoMulta(const TQkTitulo& t) const override;
    std::string TextoCodigoDesconto(const TQkTitulo& t) const override;
    std::string TextoCodigoMora(const TQkTitulo& t) const override;
    std::string CampoLivre(const TQkTitulo& t) override;
    std::string CodigosInstrucao(const TQkTitulo& t) const override;
    std::string TextoNossoNumero(const TQkTitulo& t) override;
    std::string TextoAgenciaCodigoCedente(const TQkTitulo& t) const override;
    void GerarRegistroHeader400(int numeroRemessa, LineList& linhas) override;
    void GerarRegistroDetalhe400(const TQkTitulo& t, LineList& linhas) override;
    std::string GerarRegistroHeader240(int numeroRemessa) override;
    void LerRetorno400(const layout::ArquivoRetorno& arquivo) override;
    void LerRetorno240(const layout::ArquivoRetorno& arquivo) override;
    std::string CodigoMotivoRejeicaoDescricao(OccurrenceKind tipo, int motivo) const override;
    std::string CodigoProtesto240(const TQkTitulo& t) const override;

    // The channel of a CNAB 240 settlement, for the codes 2 to 8; any other leaves the text as it was.
    static OcorrenciaTable TabelaRetorno();
    static void CanalLiquidacaoToDescricao(int canal, std::string& descricao);

    // The 25-digit bank key of the free field: branch, account, printed nosso número,
    // "047" and the two control digits.
    std::string MontarChaveBanese(const TQkTitulo& t);
};

} // namespace qk::boleto
