#pragma once
#include "boleto/BancoClass.h"

namespace qk::boleto {

// Banco Pine, bank 643.
class TQkBancoPine : public TQkBancoClass {
public:
    explicit TQkBancoPine(const OrigemDoLayout& origem);

    std::string LocalPagamento() const override;
    std::string CalcularDigitoNossoNumero(const TQkTitulo& t) override;
    std::string CampoLivre(const TQkTitulo& t) override;
    std::string TextoNossoNumero(const TQkTitulo& t) override;
    std::string TextoAgenciaCodigoCedente(const TQkTitulo& t) const override;
    void GerarRegistroHeader400(int numeroRemessa, LineList& linhas) override;
    void GerarRegistroDetalhe400(const TQkTitulo& t, LineList& linhas) override;
    std::string CodigoMotivoRejeicaoDescricao(OccurrenceKind tipo, int motivo) const override;
    void LerRetorno400(const layout::ArquivoRetorno& arquivo) override;

    // The 27 characters of the detail's nosso número: the number and its digit
    // when the beneficiary numbers its titles, else eleven zeros; blanks follow.
    virtual std::string NossoNumeroRemessa27(const TQkTitulo& t);
    // The detail's carteira code: "D" when the beneficiary issues, else "1".
    virtual std::string CodigoCarteiraRemessa(const TQkTitulo& t) const;
    using TQkBancoClass::LerNossoNumeroRetorno;
    // Sets the title's nosso número from a return line.
    virtual void LerNossoNumeroRetorno(std::string_view linha, TQkTitulo& t) const;

    // The species text of a returned species code.
    static std::string CodigoToEspecieDoc(int codigo);

    // A correspondent bank collects the titles: its payment place, no guarantor record.
    bool ViaCorrespondente = false;
};

} // namespace qk::boleto
