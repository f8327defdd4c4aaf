#pragma once
#include "boleto/BancoClass.h"

namespace qk::boleto {

// Banco Pine, bank 643.
class TQkBancoPine : public TQkBancoClass {
public:
    explicit TQkBancoPine(const OrigemDoLayout& origem);
    // its barcode's free field (banks/Fabrica.h)
    static const layout::CampoLivre kCampoLivre;

    QK_SOBREPOE(LocalPagamento, CalcularDigitoNossoNumero, CampoLivre, TextoNossoNumero, TextoAgenciaCodigoCedente,
                CodigoMotivoRejeicaoDescricao, LerRetorno400)
    static const layout::Registros400 kRegistros400;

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
