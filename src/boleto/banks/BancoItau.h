#pragma once
#include "boleto/BancoClass.h"

namespace qk::boleto {

// Banco Itaú, bank 341.
class TQkBancoItau : public TQkBancoClass {
public:
    explicit TQkBancoItau(const OrigemDoLayout& origem);
    // its CNAB 240 records (banks/Fabrica.h)
    static const layout::Registros240 kRegistros240;
    std::string TextoValorMoraJuros(int tamanho, const TQkTitulo& t) const override;

    std::string CalcularDigitoNossoNumero(const TQkTitulo& t) override;
    std::string TextoCodigoMulta(const TQkTitulo& t) const override;
    std::string CampoLivre(const TQkTitulo& t) override;
    std::string TextoNossoNumero(const TQkTitulo& t) override;
    std::string TextoAgenciaCodigoCedente(const TQkTitulo& t) const override;
    std::string CodigoTipoSacado(const TQkTitulo& t) const override;
    std::string RegistroMensagem400(const TQkTitulo& t, int sequencia) override;
    OccurrenceKind CodOcorrenciaRemessaToTipo(int codigo) const override;
    void GerarRegistroHeader400(int numeroRemessa, LineList& linhas) override;
    void GerarRegistroDetalhe400(const TQkTitulo& t, LineList& linhas) override;
    std::string GerarRegistroHeader240(int numeroRemessa) override;
    bool TemSegmentoR240(const TQkTitulo& t) const override;
    std::string CodigoMotivoRejeicaoDescricao(OccurrenceKind tipo, int motivo) const override;
    int PosicaoCarteiraRetorno() const override;
    int PosicaoNossoNumeroRetorno() const override;
    void LerRetorno400(const layout::ArquivoRetorno& arquivo) override;
    void LerRetorno240(const layout::ArquivoRetorno& arquivo) override;

    // The return codes of both layouts, with their texts and reasons.
    static CodeTables TabelasRetorno();
    // The text of a settlement channel ("BL"), empty for a code the bank does not list.
    static std::string DescricaoCanalLiquidacao(std::string_view codigo);

    // The nosso número of 8 digits, and the text its digit is computed over.
    std::string NossoNumero8(const TQkTitulo& t) const;
    std::string BaseDigitoNossoNumero(const TQkTitulo& t) override;
    std::string CodigoProtesto240(const TQkTitulo& t) const override;
    // The protest or negativation instruction, "" for none; the title's own first instruction stands.
    std::string CodigoProtesto(const TQkTitulo& t) const;
    // The first instruction a detail writes: the title's, or the protest code when it gives none.
    std::string Instrucao1(const TQkTitulo& t) const;
    // The protest or negativation days a detail writes, "00" for none.
    std::string DiasProtestoNegativacao(const TQkTitulo& t) const;
};

} // namespace qk::boleto
