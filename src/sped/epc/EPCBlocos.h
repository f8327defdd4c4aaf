#pragma once
// The coded fields of the EFD-Contribuições registers and their conversions to
// and from the codes of the published layout, and the base of the opening
// registers.

#include <span>
#include <string>
#include <string_view>

#include "dfe/runtime/CodeTable.h"
#include "sped/common/TXTClass.h"

namespace qk::sped::epc {

// The opening register of a block: 0 = the block has data, 1 = it has none.
// A new one has data; the component marks the blocks that start empty.
struct TOpenBlocos {
    int IND_MOV = 0;
};

enum class TQkIndNatPJ {
    indNatPJSocEmpresariaGeral, indNatPJSocCooperativa, indNatPJEntExclusivaFolhaSal,
    indNatPJSocEmpresariaGeralSCP, indNatPJSocCooperativaSCP, indNatPJSocContaParticante, indNatPJNenhum
};
enum class TQkIndAtiv {
    indAtivIndustrial, indAtivPrestadorServico, indAtivComercio, indAtivoFincanceira, indAtivoImobiliaria,
    indAtivoOutros
};
enum class TQkCodIncTrib { codEscrOpIncNaoCumulativo, codEscrOpIncCumulativo, codEscrOpIncAmbos };
enum class TQkIndAproCred { indMetodoApropriacaoDireta, indMetodoDeRateioProporcional };
enum class TQkCodTipoCont { codIndTipoConExclAliqBasica, codIndTipoAliqEspecificas };
enum class TQkIndRegCum { codRegimeCaixa, codRegimeCompetEscritConsolidada, codRegimeCompetEscritDetalhada };
enum class TQkNaturezaConta { ncgAtivo, ncgPassivo, ncgLiquido, ncgResultado, ncgCompensacao, ncgOutras };
enum class TQkIndCTA { indCTASintetica, indCTAnalitica };
enum class TQkCodCont {
    ccNaoAcumAliqBasica, ccNaoAcumAliqDiferenciada, ccNaoAcumAliqUnidProduto, ccNaoAcumAliqBasicaAtivImobiliaria,
    ccApuradaPorST, ccApuradaPorSTManaus, ccAcumAliqBasica, ccAcumAliqDiferenciada, ccAcumAliqUnidProduto,
    ccAcumAliqBasicaAtivImobiliaria, ccApuradaAtivImobiliaria, ccApuradaSCPNaoCumulativa, ccApuradaSCPCumulativa,
    ccPISPasepSalarios
};
enum class TQkCstPis {
    stpisValorAliquotaNormal, stpisValorAliquotaDiferenciada, stpisQtdeAliquotaUnidade, stpisMonofaticaAliquotaZero,
    stpisValorAliquotaPorST, stpisAliquotaZero, stpisIsentaContribuicao, stpisSemIncidenciaContribuicao,
    stpisSuspensaoContribuicao, stpisOutrasOperacoesSaida, stpisOperCredExcRecTribMercInt,
    stpisOperCredExcRecNaoTribMercInt, stpisOperCredExcRecExportacao, stpisOperCredRecTribNaoTribMercInt,
    stpisOperCredRecTribMercIntEExportacao, stpisOperCredRecNaoTribMercIntEExportacao,
    stpisOperCredRecTribENaoTribMercIntEExportacao, stpisCredPresAquiExcRecTribMercInt,
    stpisCredPresAquiExcRecNaoTribMercInt, stpisCredPresAquiExcExcRecExportacao,
    stpisCredPresAquiRecTribNaoTribMercInt, stpisCredPresAquiRecTribMercIntEExportacao,
    stpisCredPresAquiRecNaoTribMercIntEExportacao, stpisCredPresAquiRecTribENaoTribMercIntEExportacao,
    stpisOutrasOperacoes_CredPresumido, stpisOperAquiSemDirCredito, stpisOperAquiComIsensao,
    stpisOperAquiComSuspensao, stpisOperAquiAliquotaZero, stpisOperAqui_SemIncidenciaContribuicao,
    stpisOperAquiPorST, stpisOutrasOperacoesEntrada, stpisOutrasOperacoes, stpisNenhum
};
enum class TQkCstCofins {
    stcofinsValorAliquotaNormal, stcofinsValorAliquotaDiferenciada, stcofinsQtdeAliquotaUnidade,
    stcofinsMonofaticaAliquotaZero, stcofinsValorAliquotaPorST, stcofinsAliquotaZero, stcofinsIsentaContribuicao,
    stcofinsSemIncidenciaContribuicao, stcofinsSuspensaoContribuicao, stcofinsOutrasOperacoesSaida,
    stcofinsOperCredExcRecTribMercInt, stcofinsOperCredExcRecNaoTribMercInt, stcofinsOperCredExcRecExportacao,
    stcofinsOperCredRecTribNaoTribMercInt, stcofinsOperCredRecTribMercIntEExportacao,
    stcofinsOperCredRecNaoTribMercIntEExportacao, stcofinsOperCredRecTribENaoTribMercIntEExportacao,
    stcofinsCredPresAquiExcRecTribMercInt, stcofinsCredPresAquiExcRecNaoTribMercInt,
    stcofinsCredPresAquiExcExcRecExportacao, stcofinsCredPresAquiRecTribNaoTribMercInt,
    stcofinsCredPresAquiRecTribMercIntEExportacao, stcofinsCredPresAquiRecNaoTribMercIntEExportacao,
    stcofinsCredPresAquiRecTribENaoTribMercIntEExportacao, stcofinsOutrasOperacoes_CredPresumido,
    stcofinsOperAquiSemDirCredito, stcofinsOperAquiComIsensao, stcofinsOperAquiComSuspensao,
    stcofinsOperAquiAliquotaZero, stcofinsOperAqui_SemIncidenciaContribuicao, stcofinsOperAquiPorST,
    stcofinsOutrasOperacoesEntrada, stcofinsOutrasOperacoes, stcofinsNenhum
};
// Layout versions "001" to "006"; two of them write "002".
enum class TQkCodVer { v001, v002a, v002b, v003, v004, v005, v006 };
enum class TQkCodSitF { sit00, sit02, sit99 };
enum class TQkIndTipCoop { tc01, tc02, tc03, tc04, tc05, tc06, tc99 };
enum class TQkTabCodAjBaseCalcContrib { aj01, aj02, aj21, aj41, aj42 };
enum class TQkIndicadorApropAjuste { ap01, ap02, ap03 };
// Situations "00" to "08".
enum class TQkCodSit { s00, s01, s02, s03, s04, s05, s06, s07, s08 };
// "0", "1", "9" (other), then none.
enum class TQkIndPgto { pg0, pg1, pg9, pgNenhum };
// "0" to "4", "9", then none.
enum class TQkIndFrt { f0, f1, f2, f3, f4, f9, fNenhum };
// "1", "3", "9", then none.
enum class TQkIndProc { pr1, pr3, pr9, prNenhum };
enum class TQkIndAjBc { aj0, aj1 };
// Block M's own codes: the origin of a credit ("0" own operations, "1" taken
// over), how much of it is used ("0" all, "1" part), the direction of an
// adjustment ("0" reduction, "1" addition), its code ("01" to "06") and the
// nature of a deferred credit ("01" to "04").
enum class TQkIndCredOri { icoOperacaoPropria, icoEventoIncorporacao };
enum class TQkIndDescCred { idcTotal, idcParcial };
enum class TQkIndAj { indAjReducao, indAjAcrescimo };
enum class TQkCodAj { ca01, ca02, ca03, ca04, ca05, ca06 };
enum class TQkNatCredDesc { ncd01, ncd02, ncd03, ncd04 };
// Origin of a credit: "0" the home market, "1" an import, then none.
enum class TQkIndOrigCred { opcMercadoInterno, opcImportacao, opcNenhum };
enum class TQkCstIpi { ipi00, ipi01, ipi02, ipi03, ipi04, ipi05, ipi49, ipi50, ipi51, ipi52, ipi53, ipi54, ipi55,
                       ipi99, ipiNenhum };
enum class TQkCstPisCofinsI { i01, i06, i07, i08, i09, i49, i99, iNenhum };
// Position 0 is no CST; then origin and situation, then the Simples codes.
enum class TQkCstIcms : int {};
// No nature, then "01" to "18".
enum class TQkNatBcCred : int {};

// A code with the identifier the screens show for its value.
template <class E>
struct NamedCode {
    E value;
    std::string_view code;
    std::string_view name;
};

namespace QkEPCBlocos {

std::string FormatCodVer(TQkCodVer value);
std::string FormatCodIncTrib(TQkCodIncTrib value);
std::string FormatIndAproCred(TQkIndAproCred value);
std::string FormatCodTipoCont(TQkCodTipoCont value);
std::string FormatIndRegCum(TQkIndRegCum value);
std::string FormatCodSit(TQkCodSit value);
std::string FormatCodSitF(TQkCodSitF value);
std::string FormatNaturezaConta(TQkNaturezaConta value);
std::string FormatIndProc(TQkIndProc value);
std::string FormatIndAjBc(TQkIndAjBc value);
std::string FormatCodCont(TQkCodCont value);
std::string FormatIndTipCoop(TQkIndTipCoop value);
std::string FormatTabCodAjBaseCalcContrib(TQkTabCodAjBaseCalcContrib value);
std::string FormatIndicadorApropAjuste(TQkIndicadorApropAjuste value);
std::string FormatCstPis(TQkCstPis value);
std::string FormatCstCofins(TQkCstCofins value);
std::string FormatCstPisCofinsI(TQkCstPisCofinsI value);
std::string FormatCstIcms(TQkCstIcms value);
std::string FormatCstIpi(TQkCstIpi value);
std::string FormatIndOper(int value);
std::string FormatIndFrt(TQkIndFrt value);
std::string FormatIndCTA(TQkIndCTA value);
std::string FormatNatBcCred(TQkNatBcCred value);
std::string FormatIndOrigCred(TQkIndOrigCred value);
std::string FormatIndCredOri(TQkIndCredOri value);
std::string FormatIndDescCred(TQkIndDescCred value);
std::string FormatIndAj(TQkIndAj value);
std::string FormatCodAj(TQkCodAj value);
std::string FormatNatCredDesc(TQkNatCredDesc value);

TQkCodVer ParseCodVer(std::string_view text);
TQkCodSit ParseCodSit(std::string_view text);
TQkIndPgto ParseIndPgto(std::string_view text);
TQkCstPis ParseCstPis(std::string_view text);
TQkCstCofins ParseCstCofins(std::string_view text);
TQkCstIcms ParseCstIcms(std::string_view text);
// A text outside the table (an empty one too) is no CST.
TQkCstIpi ParseCstIpi(std::string_view text);

// The CST tables with the identifiers of their values, in value order.
std::span<const NamedCode<TQkCstPis>> CstPisTable();
std::span<const NamedCode<TQkCstCofins>> CstCofinsTable();

}  // namespace QkEPCBlocos

}  // namespace qk::sped::epc
