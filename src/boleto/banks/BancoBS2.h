/*
 * Declares Banco BS2's own rules over the shared bank base, covering the nosso número, the
 * barcode's free field, CNAB 400 remittances and their returns.
 */
#pragma once
#include "boleto/BancoClass.h"

namespace qk::boleto {

// Banco BS2, bank 218: it names its remittance files when the application names none.
class TQkBancoBS2 : public TQkBancoClass {
public:
    explicit TQkBancoBS2(const OrigemDoLayout& origem);

    std::string CalcularDigitoNossoNumero(const TQkTitulo& t) override;
    std::string CampoLivre(const TQkTitulo& t) override;
    std::string TextoNossoNumero(const TQkTitulo& t) override;
    std::string TextoAgenciaCodigoCedente(const TQkTitulo& t) const override;
    std::string NomeArquivoRemessa() override;
    // Header, details and trailer append to the same list, so the order of the calls is the order
    // of the file.
    void GerarRegistroHeader400(int numeroRemessa, LineList& linhas) override;
    void GerarRegistroDetalhe400(const TQkTitulo& t, LineList& linhas) override;
    void GerarRegistroTrailler400(LineList& linhas) override;
    std::string CodigoMotivoRejeicaoDescricao(OccurrenceKind tipo, int motivo) const override;
    // Taking the reason as text keeps letters and leading zeros, which the int form above cannot
    // hold.
    std::string DescricaoMotivoTexto(OccurrenceKind tipo, const std::string& motivo) const override;
    void LerRetorno400(const layout::ArquivoRetorno& arquivo) override;
};

} // namespace qk::boleto
