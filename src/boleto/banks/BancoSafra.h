#pragma once
#include "boleto/BancoClass.h"

namespace qk::boleto {

// Banco Safra, bank 422.
class TQkBancoSafra : public TQkBancoClass {
public:
    explicit TQkBancoSafra(const OrigemDoLayout& origem);
    // its CNAB 240 records (banks/Fabrica.h)
    static const layout::Registros240 kRegistros240;

    std::string BaseDigitoNossoNumero(const TQkTitulo& t) override;
    std::string CodigoTipoAvalista(const TQkTitulo& t) const override;
    std::string TextoDigitoNossoNumero() override;
    std::string CampoLivre(const TQkTitulo& t) override;
    std::string CodigoEspecieDoc(const TQkTitulo& t) const override;
    std::string CodigoTipoSacado(const TQkTitulo& t) const override;
    std::string CodigosInstrucao(const TQkTitulo& t) const override;
    std::string TextoCodigoMora(const TQkTitulo& t) const override;
    std::string TextoCodigoMulta(const TQkTitulo& t) const override;
    std::string TextoDataMulta(const DateFieldArgs& a) const override;
    std::string TextoCodigoDesconto(const TQkTitulo& t) const override;
    int PosicaoNossoNumeroRetorno() const override;
    int PosicaoCarteiraRetorno() const override;
    std::string CodigoMotivoRejeicaoDescricao(OccurrenceKind tipo, int motivo) const override;
    OccurrenceKind CodOcorrenciaRemessaToTipo(int codigo) const override;
    std::string TextoNossoNumero(const TQkTitulo& t) override;
    std::string TextoAgenciaCodigoCedente(const TQkTitulo& t) const override;
    void GerarRegistroHeader400(int numeroRemessa, LineList& linhas) override;
    std::string GerarRegistroHeader240(int numeroRemessa) override;
    void GerarRegistroDetalhe400(const TQkTitulo& t, LineList& linhas) override;
    void GerarRegistroTrailler400(LineList& linhas) override;
    bool TemSegmentoQ240(const TQkTitulo& t) const override;
    bool TemSegmentoR240(const TQkTitulo& t) const override;
    void LerRetorno400(const layout::ArquivoRetorno& arquivo) override;
    void LerRetorno240(const layout::ArquivoRetorno& arquivo) override;
    std::string CodigoProtesto240(const TQkTitulo& t) const override;
    NossoNumeroDigito NossoNumeroRemessa(const TQkTitulo& t) override;
    std::string CodigoResponEmissao(const TQkTitulo& t) const override;
    std::string CodigoCaracTitulo(const TQkTitulo& t) const override;
    std::string TextoValorMoraJuros(int tamanho, const TQkTitulo& t) const override;

    // The remittance number the last header was written with; the CNAB 400 details and trailer repeat it.
    int NumeroRemessa = 0;
    // Branch of five (its last five), account of eight and the account's digit ("0" when none).
    std::string Agencia5() const;
    std::string Conta8() const;
    std::string DigitoConta1() const;
    // The beneficiary's collection kind as the segments and the batch totals take it.
    std::string TipoCobranca() const;

private:
    static CodeTables Tabelas();
};

} // namespace qk::boleto
