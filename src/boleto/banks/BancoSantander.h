#pragma once
#include "boleto/BancoClass.h"

namespace qk::boleto {

// Banco Santander, bank 033 (also chosen for 008 and 353).
class TQkBancoSantander : public TQkBancoClass {
public:
    explicit TQkBancoSantander(TQkBanco& owner);

    std::string BaseDigitoNossoNumero(const TQkTitulo& t) override;
    std::string CampoLivre(const TQkTitulo& t) override;
    std::string CodigoEspecieDoc(const TQkTitulo& t) const override;
    std::string CodigosInstrucao(const TQkTitulo& t) const override;
    std::string CodigoCaracTitulo(const TQkTitulo& t) const override;
    std::string CodigoTipoDiasProtesto(const TQkTitulo& t) const override;
    OccurrenceKind CodOcorrenciaRemessaToTipo(int codigo) const override;
    std::string TextoNossoNumero(const TQkTitulo& t) override;
    std::string TextoAgenciaCodigoCedente(const TQkTitulo& t) const override;
    std::string TextoCarteira(const TQkTitulo& t) const override;
    void GerarRegistroHeader400(int numeroRemessa, LineList& linhas) override;
    void GerarRegistroDetalhe400(const TQkTitulo& t, LineList& linhas) override;
    void GerarRegistroTrailler400(LineList& linhas) override;

    // The carteira the bank knows a title by: 4, 5 and 6 are 102, 101 and 201.
    static std::string CarteiraDoBanco(const TQkTitulo& t);
    // The one-character carteira code of the CNAB 400 detail.
    std::string CodigoCarteira(const TQkTitulo& t) const;

private:
    static CodeTables Tabelas();
};

} // namespace qk::boleto
