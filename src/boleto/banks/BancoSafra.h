#pragma once
#include "boleto/BancoClass.h"

namespace qk::boleto {

// Banco Safra, bank 422.
class TQkBancoSafra : public TQkBancoClass {
public:
    explicit TQkBancoSafra(const OrigemDoLayout& origem);
    // its CNAB 240 records (banks/Fabrica.h)
    static const layout::Registros240 kRegistros240;

    QK_SOBREPOE(BaseDigitoNossoNumero, CodigoTipoAvalista, TextoDigitoNossoNumero, CampoLivre, CodigoEspecieDoc,
                CodigoTipoSacado, CodigosInstrucao, TextoCodigoMora, TextoCodigoMulta, TextoDataMulta,
                TextoCodigoDesconto, PosicaoNossoNumeroRetorno, PosicaoCarteiraRetorno,
                CodigoMotivoRejeicaoDescricao, CodOcorrenciaRemessaToTipo, TextoNossoNumero,
                TextoAgenciaCodigoCedente, GerarRegistroHeader400, GerarRegistroHeader240, GerarRegistroDetalhe400,
                GerarRegistroTrailler400, TemSegmentoQ240, TemSegmentoR240, LerRetorno400, LerRetorno240,
                CodigoProtesto240, NossoNumeroRemessa, CodigoResponEmissao, CodigoCaracTitulo, TextoValorMoraJuros)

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
