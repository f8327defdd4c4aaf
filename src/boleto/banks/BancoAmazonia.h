#pragma once
#include "boleto/BancoClass.h"

namespace qk::boleto {

// Banco da Amazônia, bank 003: CNAB 240 remittances only.
class TQkBancoAmazonia : public TQkBancoClass {
public:
    explicit TQkBancoAmazonia(const OrigemDoLayout& origem);
    // its CNAB 240 records (banks/Fabrica.h)
    static const layout::Registros240 kRegistros240;

    int TamanhoMaximoNossoNumero(const std::string& carteira, const std::string& nossoNumero,
                                 const std::string& convenio) override;
    std::string CodigoCaracTitulo(const TQkTitulo& t) const override;
    std::string TextoCodigoDesconto(const TQkTitulo& t) const override;
    std::string TextoCodigoMora(const TQkTitulo& t) const override;
    std::string CalcularDigitoNossoNumero(const TQkTitulo& t) override;
    std::string CampoLivre(const TQkTitulo& t) override;
    std::string TextoNossoNumero(const TQkTitulo& t) override;
    std::string TextoAgenciaCodigoCedente(const TQkTitulo& t) const override;
    std::string CodigoMotivoRejeicaoDescricao(OccurrenceKind tipo, int motivo) const override;
    void GerarRegistroHeader400(int numeroRemessa, LineList& linhas) override;
    void GerarRegistroDetalhe400(const TQkTitulo& t, LineList& linhas) override;
    void GerarRegistroTrailler400(LineList& linhas) override;
    std::string GerarRegistroHeader240(int numeroRemessa) override;
    std::string NomeArquivoRemessa() override;
    void LerRetorno400(const layout::ArquivoRetorno& arquivo) override;
    void LerRetorno240(const layout::ArquivoRetorno& arquivo) override;
    std::string CodigoProtesto240(const TQkTitulo& t) const override;
    NossoNumeroDigito NossoNumeroRemessa(const TQkTitulo& t) override;

    // The nosso número brought to its length: blanks on the right in carteira 001, zeros on the left in any other.
    std::string FormatarNossoNumero(const TQkTitulo& t);
    // Segment P, 38-57: the number without its leading zeros and its digit.
    std::string NossoNumero240(const TQkTitulo& t);
    static bool Carteira001(const TQkTitulo& t) { return t.Carteira() == "001"; }
    // Outside carteira 001 the free field carries the convênio in four digits.
    static constexpr int kConvenioCodigoBarras = 4;
};

} // namespace qk::boleto
