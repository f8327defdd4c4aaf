#pragma once
#include "boleto/BancoClass.h"
#include "boleto/banks/Fabrica.h"
#include "boleto/cnab/RemessaCampos.h"
#include "boleto/layout/Retorno.h"
#include "platform/text/Strings.h"

#include <array>

namespace qk::boleto {

// Banco Safra, bank 422.
class TQkBancoSafra : public TQkBancoClass {
public:
    explicit TQkBancoSafra(const OrigemDoLayout& origem);
    // its CNAB 240 records (banks/Fabrica.h)
    static const layout::Registros240 kRegistros240;
    // its barcode's free field, whose agency and account the boleto and the records carry too (banks/Fabrica.h)
    static const layout::CampoLivre kCampoLivre;

    QK_SOBREPOE(BaseDigitoNossoNumero, CodigoTipoAvalista, TextoDigitoNossoNumero, CampoLivre, CodigoEspecieDoc,
                CodigoTipoSacado, CodigosInstrucao, TextoCodigoMora, TextoCodigoMulta, TextoDataMulta,
                TextoCodigoDesconto, PosicaoNossoNumeroRetorno, PosicaoCarteiraRetorno,
                CodigoMotivoRejeicaoDescricao, CodOcorrenciaRemessaToTipo, TextoNossoNumero,
                TextoAgenciaCodigoCedente, TemSegmentoQ240, TemSegmentoR240, LerRetorno400,
                LerRetorno240, CodigoProtesto240, NossoNumeroRemessa, CodigoResponEmissao, CodigoCaracTitulo,
                TextoValorMoraJuros)
    static const layout::Registros400 kRegistros400;
    // its CNAB 400 return's header rows over the common ones: the code its reader compares with the
    // beneficiary's is in fourteen places there (banks/Fabrica.h)
    static constexpr auto kHeaderRetorno400 = std::to_array<layout::Field<layout::RetornoHeader>>({
        QK_RETORNO_HEADER_DO_CEDENTE(CodigoCedente, "codigo da empresa", 27, 14, codigoEmpresa),
        QK_RETORNO_HEADER_TEXT("numero do arquivo", 392, 3, numeroArquivo),
    });

    // Branch, account and the account's digit ("0" when none), as the free field carries them.
    std::string Agencia5() const;
    std::string Conta8() const;
    std::string DigitoConta1() const;
    // The beneficiary's collection kind as the segments and the batch totals take it.
    std::string TipoCobranca() const;

private:
    static CodeTables Tabelas();
};
// Its CNAB 400 table is laid in its file, beside the table; the files of its factory and of a
// class derived from it take it from there.
extern template const layout::Tabela400 layout::kTabela400<TQkBancoSafra::kRegistros400>;

namespace safra {
// "7", the agency (five), the account (eight) and its digit, the nosso número's last nine and "2".
inline constexpr auto kCampoLivre = std::to_array<layout::RemessaField>({
    QK_R_CONST("sistema", 1, 1, "7"),
    QK_L_DO_CEDENTE(Agencia, "agencia", 2, 5, r.banco.AgenciaInteira(largura, "no boleto nem nas remessas")),
    QK_L_DO_CEDENTE(Conta, "conta", 7, 8, r.banco.ContaInteira(largura, false, "no boleto nem nas remessas")),
    QK_L_DO_CEDENTE(DigitoConta, "digito da conta", 15, 1, static_cast<const TQkBancoSafra&>(r.banco).DigitoConta1()),
    QK_L_EXATO("nosso numero", 16, 9, PadLeft(Ultimos(layout::T(r).NossoNumero(), largura), largura, '0')),
    QK_R_CONST("tipo de cobranca", 25, 1, "2"),
});
static_assert(layout::Tiles(kCampoLivre, 25));
} // namespace safra
inline constexpr layout::CampoLivre TQkBancoSafra::kCampoLivre{safra::kCampoLivre};

} // namespace qk::boleto
