#pragma once
#include "boleto/BancoClass.h"

namespace qk::boleto {

// Banco da Amazônia, bank 003: CNAB 240 remittances only.
class TQkBancoAmazonia : public TQkBancoClass {
public:
    explicit TQkBancoAmazonia(const OrigemDoLayout& origem);
    // its CNAB 240 records (banks/Fabrica.h)
    static const layout::Registros240 kRegistros240;
    // its barcode's free field outside carteira 001 (banks/Fabrica.h)
    static const layout::CampoLivre kCampoLivre;

    int TamanhoMaximoNossoNumero(const std::string& carteira, const std::string& nossoNumero,
                                 const std::string& convenio) override;
    QK_SOBREPOE(CodigoCaracTitulo, TextoCodigoDesconto, TextoCodigoMora, CalcularDigitoNossoNumero, CampoLivre,
                TextoNossoNumero, TextoAgenciaCodigoCedente, CodigoMotivoRejeicaoDescricao, GerarRegistroHeader400,
                GerarRegistroDetalhe400, GerarRegistroTrailler400, NomeArquivoRemessa,
                LerRetorno400, LerRetorno240, CodigoProtesto240, NossoNumeroRemessa)

    // The nosso número brought to its length: blanks on the right in carteira 001, zeros on the left in any other.
    std::string FormatarNossoNumero(const TQkTitulo& t);
    // Segment P, 38-57: the number without its leading zeros and its digit.
    std::string NossoNumero240(const TQkTitulo& t);
    static bool Carteira001(const TQkTitulo& t) { return t.Carteira() == "001"; }
};

} // namespace qk::boleto
