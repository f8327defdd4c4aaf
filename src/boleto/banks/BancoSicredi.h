#pragma once
#include "boleto/BancoClass.h"

namespace qk::boleto {

// Sicredi, bank 748.
class TQkBancoSicredi : public TQkBancoClass {
public:
    explicit TQkBancoSicredi(const OrigemDoLayout& origem);
    // its CNAB 240 records (banks/Fabrica.h)
    static const layout::Registros240 kRegistros240;
    NossoNumeroDigito NossoNumeroRemessa(const TQkTitulo& t) override;

    std::string LocalPagamento() const override;
    std::string TextoDataMoraJuros(const DateFieldArgs& a) const override;
    std::string CodigoTipoAvalista(const TQkTitulo& t) const override;
    std::string TextoDataMulta(const DateFieldArgs& a) const override;
    std::string TextoCodigoDesconto(const TQkTitulo& t) const override;
    std::string TextoCodigoMora(const TQkTitulo& t) const override;
    std::string TextoDataDesconto(const DateFieldArgs& a) const override;
    std::string CalcularDigitoNossoNumero(const TQkTitulo& t) override;
    std::string CodigoMotivoRejeicaoDescricao(OccurrenceKind tipo, int motivo) const override;
    std::string DescricaoMotivoTexto(OccurrenceKind tipo, const std::string& motivo) const override;
    std::string TextoExtra1(int valor) const override;
    std::string TextoExtra2(int valor) const override;
    std::string CampoLivre(const TQkTitulo& t) override;
    std::string TextoNossoNumero(const TQkTitulo& t) override;
    std::string TextoAgenciaCodigoCedente(const TQkTitulo& t) const override;
    void GerarRegistroHeader400(int numeroRemessa, LineList& linhas) override;
    std::string GerarRegistroHeader240(int numeroRemessa) override;
    void GerarRegistroDetalhe400(const TQkTitulo& t, LineList& linhas) override;
    void GerarRegistroTrailler400(LineList& linhas) override;
    void LerRetorno400(const layout::ArquivoRetorno& arquivo) override;
    void LerRetorno240(const layout::ArquivoRetorno& arquivo) override;
    std::string NomeArquivoRemessa() override;

    std::string CodigoProtesto240(const TQkTitulo& t) const override;
    std::string CodigoDesconto2R240(const TQkTitulo& t) const override;
    std::string CodigoDesconto3R240(const TQkTitulo& t) const override;
    // The CNAB 400 detail's letter for a discount kind; CNAB 240 codes the kinds as every bank does.
    static std::string CodigoDesconto400(int tipo);

    // The collection type of the 400 detail: "A" for modality 1 (or none), else "C".
    bool CobrancaTipoA() const;
    // The digits of the printed nosso número: year, generation code, number, digit.
    std::string DigitosNossoNumero(const TQkTitulo& t);

private:
    // Sicredi's digit rule over a text: weights 2 to 9 from the right, 11 - r, 0 for r 0 or 1.
    static int DigitoModulo11(std::string_view texto);
};

} // namespace qk::boleto
