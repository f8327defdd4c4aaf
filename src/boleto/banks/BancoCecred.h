#pragma once
#include "boleto/BancoClass.h"

namespace qk::boleto {

// Banco Cecred, bank 085.
class TQkBancoCecred : public TQkBancoClass {
public:
    explicit TQkBancoCecred(const OrigemDoLayout& origem);
    // its CNAB 240 records (banks/Fabrica.h)
    static const layout::Registros240 kRegistros240;
    std::string TextoValorMoraJuros(int tamanho, const TQkTitulo& t) const override;

    // The free field and the nosso número carry the account with its digit in eight digits.
    static constexpr int kContaEDigito = 8;

    std::string BaseDigitoNossoNumero(const TQkTitulo& t) override;
    std::string CodigoCaracTitulo(const TQkTitulo& t) const override;
    std::string TextoDataMulta(const DateFieldArgs& a) const override;
    std::string TextoDigitoNossoNumero() override;
    std::string CampoLivre(const TQkTitulo& t) override;
    std::string TextoCodigoNegativacao(const TQkTitulo& t) const override;
    std::string TextoCodigoMora(const TQkTitulo& t) const override;
    std::string TextoCodigoDesconto(const TQkTitulo& t) const override;
    std::string TextoCodigoMulta(const TQkTitulo& t) const override;
    int TamanhoMaximoNossoNumero(const std::string& carteira, const std::string& nossoNumero,
                                 const std::string& convenio) override;
    OccurrenceKind CodOcorrenciaRemessaToTipo(int codigo) const override;
    std::string TextoNossoNumero(const TQkTitulo& t) override;
    std::string TextoAgenciaCodigoCedente(const TQkTitulo& t) const override;
    void GerarRegistroHeader400(int numeroRemessa, LineList& linhas) override;
    std::string GerarRegistroHeader240(int numeroRemessa) override;
    void GerarRegistroDetalhe400(const TQkTitulo& t, LineList& linhas) override;
    bool TemSegmentoR240(const TQkTitulo& t) const override;
    void LerRetorno400(const layout::ArquivoRetorno& arquivo) override;
    void LerRetorno240(const layout::ArquivoRetorno& arquivo) override;
    std::string CodigoProtesto240(const TQkTitulo& t) const override;
    NossoNumeroDigito NossoNumeroRemessa(const TQkTitulo& t) override;

    // The 17 digits the bank knows a title by: the account with its digit (8), then the
    // nosso número (9); a nosso número of more than nine digits is refused, never cut.
    std::string FormatarNossoNumero(const TQkTitulo& t) const;
    // The protest or negativation date and days of the title's instruction ("1" protest,
    // "2" negativation); none for any other.
    struct ProtestoNegativacao {
        DateTime data;
        std::string dias;
    };
    ProtestoNegativacao DefinirProtestoNegativacao(const TQkTitulo& t) const;

private:
    static CodeTables Tabelas();
};

} // namespace qk::boleto
