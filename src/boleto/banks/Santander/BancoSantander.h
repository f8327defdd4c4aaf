#pragma once
#include "boleto/Banco.h"
#include "boleto/BancoClass.h"
#include "boleto/RemessaDados.h"
#include "boleto/banks/FamiliaSantander400.h"
#include "boleto/banks/Fabrica.h"

namespace qk::boleto {

// What the beneficiary of Santander, and of a bank derived from it, needs beyond branch and account.
inline constexpr NecessidadeBanco kNecessidadesSantander[] = {
    // 15 or 20; the CNAB 240 headers' rows carry fewer
    {.campo = CampoBanco::CodigoTransmissao, .rotulo = "Código de Transmissão", .minimo = 15, .maximo = 20,
     .soExtremos = true},
    {.campo = CampoBanco::CodigoCedente, .rotulo = "Código do Beneficiário", .minimo = 1},
    // the barcode's places 23-25: the carteira's code (101, 102, 201), which the bank refuses as 001
    {.campo = CampoBanco::Modalidade, .rotulo = "Modalidade", .minimo = 1, .codigos = kCarteirasSantanderOferecidas},
};

namespace santander {
// "9", the beneficiary code, the nosso número and its digit, "0" and the modalidade.
inline constexpr auto kCampoLivre = std::to_array<layout::RemessaField>({
    QK_R_CONST("sistema", 1, 1, "9"),
    QK_L_DO_CEDENTE(CodigoCedente, "codigo do beneficiario", 2, 7,
                    r.banco.CodigoCedenteInteiro(largura, "no código de barras")),
    QK_L_EXATO("nosso numero", 9, 13,
               ZerosAEsquerda(layout::T(r).NossoNumero() + r.banco.CalcularDigitoNossoNumero(layout::T(r)), largura)),
    QK_R_CONST("iof", 22, 1, "0"),
    QK_L_DO_CEDENTE(Modalidade, "modalidade", 23, 3, ZerosAEsquerda(Trim(layout::C(r).Modalidade), largura)),
});
static_assert(layout::Tiles(kCampoLivre, 25));
} // namespace santander
// The modalidade a carteira (101, 102, 201 or its one-digit code) names: its own code; none for another.
const char* ModalidadeDaCarteiraSantander(std::string_view carteira);
// The modalidade the barcode carries is the carteira's code: one that names another carteira than the
// title's is refused, in the words of the bank `doBanco` names.
std::optional<RecusaBanco> RecusaModalidadeDaCarteira(const RemessaDados& r, const PadroesTitulo& padroes,
                                                      const std::string& doBanco);

// Carteira 102 is collected without registration; 101 and 201 are registered.
inline constexpr const char* kCarteirasSantanderSemRegistro[] = {kCarteirasSantander[1].carteira, "4"};

// Banco Santander, bank 033 (also chosen for 008 and 353).
class TQkBancoSantander : public TQkBancoClass {
public:
    explicit TQkBancoSantander(const OrigemDoLayout& origem);
    // its CNAB 240 records (banks/Fabrica.h)
    static const layout::Registros240 kRegistros240;
    // its barcode's free field, a derived bank's too (banks/Fabrica.h)
    static constexpr layout::CampoLivre kCampoLivre{santander::kCampoLivre};

    QK_SOBREPOE(BaseDigitoNossoNumero, CampoLivre, CodigoEspecieDoc, CodigosInstrucao, CodigoCaracTitulo,
                CodOcorrenciaRemessaToTipo, TextoNossoNumero, TextoAgenciaCodigoCedente, TextoCarteira,
                TemSegmentoQ240, TemSegmentoR240, SegmentoS240DoTitulo, CodigoMotivoRejeicaoDescricao,
                LerRetorno400, LerRetorno240, TextoCodigoMora, TextoCodigoMulta, TextoDataMulta, TextoDataMoraJuros,
                TextoValorMoraJuros)
    static const layout::Registros400 kRegistros400;

    // The carteira the bank knows a title by: 4, 5 and 6 are 102, 101 and 201.
    static std::string CarteiraDoBanco(const TQkTitulo& t);
    // The one-character carteira code of the CNAB 400 detail.
    std::string CodigoCarteira(const TQkTitulo& t) const;
    // The nosso número of a CNAB 400 return line.
    virtual std::string NossoNumeroRetorno400(std::string_view linha) const;
    // The CNAB 400 return as the bank lays it out.
    static const layout::RetornoLayout& Retorno400();

private:
    static CodeTables Tabelas();
    static OcorrenciaTable TabelaRetorno();
    // A registration (code 01) writes P, Q, R when it has one and S; any other title P alone.
    bool Registro(const TQkTitulo& t) const;
};
// Its CNAB 400 table is laid in its file, beside the table; the files of its factory and of a
// class derived from it take it from there.
extern template const layout::Tabela400 layout::kTabela400<TQkBancoSantander::kRegistros400>;

// Santander's remittance codes beyond the standard ones, which ABC Brasil gives its CNAB 400 too.
std::span<const OcorrenciaRow> RemessaSantander();
// The espécies Santander's CNAB 400 detail (148-149), which a derived bank writes too, and its CNAB 240
// segment P (107-108), which Safra's follows, code.
extern const EspecieRow kSantanderEspecies400[8];
extern const EspecieRow kSantanderEspecies240[8];
// The CNAB 240 species code, which Safra writes too: the code of the species
// given (trimmed), or the species itself where it already is one of the
// codes; any other is refused naming the title.
std::string EspecieSantander240(std::span<const EspecieRow> especies, const std::string& especie,
                                const TQkTitulo& t);

} // namespace qk::boleto
