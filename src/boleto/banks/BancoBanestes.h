/*
 * Adapts the shared bank class to one bank by overriding its hooks for dates, codes, free field,
 * CNAB 400 records and both return readers; any hook not named here keeps the base's behaviour.
 */
#pragma once
#include "boleto/BancoClass.h"

namespace qk::boleto {

// Banestes, bank 021.
class TQkBancoBanestes : public TQkBancoClass {
public:
    explicit TQkBancoBanestes(const OrigemDoLayout& origem);
    // its CNAB 240 records (banks/Fabrica.h)
    static const layout::Registros240 kRegistros240;
    std::string TextoDataDesconto(const DateFieldArgs& a) const override;

    // Only names are listed, so each must match a virtual method of the base class, which holds
    // the signatures.
    QK_SOBREPOE(CalcularDigitoNossoNumero, TextoDataMoraJuros, CodigoCaracTitulo, TextoDataMulta, TextoCodigoMulta,
                TextoCodigoDesconto, TextoCodigoMora, CampoLivre, TextoNossoNumero, TextoAgenciaCodigoCedente,
                GerarRegistroHeader400, GerarRegistroDetalhe400, CodigoMotivoRejeicaoDescricao, LerRetorno400,
                LerRetorno240, CodigoProtesto240, CodigoDesconto2R240,
                CodigoResponEmissao, CodigoTipoAvalista)

    // The returned codes, one table for both layouts.
    static std::span<const OcorrenciaRow> Retornos();
};

} // namespace qk::boleto
