/*
 * Declares how Banco ABC Brasil departs from the shared bank base, for both CNAB layouts and the
 * barcode. The text methods supply single codes or fields, while the Gerar methods write whole
 * records.
 */
#pragma once
#include "boleto/BancoClass.h"

namespace qk::boleto {

// Banco ABC Brasil, bank 246: its CNAB 400 remittance is written in Santander's records, its CNAB 240 in its own.
class TQkBancoABCBrasil : public TQkBancoClass {
public:
    explicit TQkBancoABCBrasil(const OrigemDoLayout& origem);
    // its CNAB 240 records (banks/Fabrica.h)
    static const layout::Registros240 kRegistros240;

    std::string CodigoTipoAvalista(const TQkTitulo& t) const override;
    std::string CodigoCaracTitulo(const TQkTitulo& t) const override;
    std::string TextoDataMulta(const DateFieldArgs& a) const override;
    std::string TextoCodigoDesconto(const TQkTitulo& t) const override;
    std::string TextoCodigoMora(const TQkTitulo& t) const override;
    // The digits that CalcularDigitoNossoNumero weighs. A change here also alters the free field,
    // the printed number and the CNAB 400 detail.
    std::string BaseDigitoNossoNumero(const TQkTitulo& t) override;
    std::string CalcularDigitoNossoNumero(const TQkTitulo& t) override;
    std::string CampoLivre(const TQkTitulo& t) override;
    std::string TextoNossoNumero(const TQkTitulo& t) override;
    // The three CNAB 400 writers append to the caller's list, so they must be called in file
    // order: header, details, trailer.
    void GerarRegistroHeader400(int numeroRemessa, LineList& linhas) override;
    void GerarRegistroDetalhe400(const TQkTitulo& t, LineList& linhas) override;
    void GerarRegistroTrailler400(LineList& linhas) override;
    // Unlike its CNAB 400 counterpart, it returns the text and leaves adding it to the caller.
    std::string GerarRegistroHeader240(int numeroRemessa) override;
    int SegmentoS240DoTitulo(const TQkTitulo& t) const override;
    std::string DescricaoMotivoTexto(OccurrenceKind tipo, const std::string& motivo) const override;
    void LerRetorno240(const layout::ArquivoRetorno& arquivo) override;
    std::string CodigoProtesto240(const TQkTitulo& t) const override;
    std::string CodigoAceiteAN(const TQkTitulo& t) const override;

    static OcorrenciaTable TabelaRetorno();
};

} // namespace qk::boleto
