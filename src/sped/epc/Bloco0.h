/*
 * Declares the registers of block 0 as plain structs nested the way the file nests them, and the
 * class that owns and writes them. Callers fill the structs through the Get and Add methods or
 * directly, as the members are public. The base then drives the block through the overridden
 * opening and closing methods. The Add methods for participants, units and items work on the last
 * establishment, so the order of the calls decides who owns what.
 */
#pragma once
// Block 0 of the EFD-Contribuições file: the entity and its period, the
// accountant, the assessment regime, each establishment with the tables the
// other blocks refer to, the chart of accounts and the closing.

#include <memory>
#include <string>

#include "sped/common/RegisterList.h"
#include "sped/epc/BlocoEPC.h"

namespace qk::sped::epc {

enum class TQkTipoEscrit { tpEscrOriginal, tpEscrRetificadora };
// The special situations "0" to "4", then none.
enum class TQkIndSitEsp { indSitAbertura, indSitCisao, indSitFusao, indSitIncorporacao, indSitEncerramento,
                          // Must stay last: the names before it print their position, while this
                          // one prints an empty field.
                          indNenhum };
// Item types "00" to "10", then "99".
enum class TQkTipoItem { t00, t01, t02, t03, t04, t05, t06, t07, t08, t09, t10, t99 };
// No table, then "01" to "12".
enum class TQkCodTab : int { Nenhum = 0 };

struct TRegistro0000 {
    // Besides being printed, it selects the layout of the version-dependent lines through
    // LineGates.
    TQkCodVer COD_VER = TQkCodVer::v001;
    TQkTipoEscrit TIPO_ESCRIT = TQkTipoEscrit::tpEscrOriginal;
    // The default is a real situation and prints "0". A filing without a special situation has to
    // set indNenhum.
    TQkIndSitEsp IND_SIT_ESP = TQkIndSitEsp::indSitAbertura;
    // Printed just when TIPO_ESCRIT is the rectifying one.
    std::string NUM_REC_ANTERIOR;
    // These are the dates printed on the 0000. The period test for the 0035 reads the block's own
    // DT_INI instead.
    DateTime DT_INI, DT_FIN;
    std::string NOME, CNPJ, UF;
    int COD_MUN = 0;
    std::string SUFRAMA;
    TQkIndNatPJ IND_NAT_PJ = TQkIndNatPJ::indNatPJSocEmpresariaGeral;
    TQkIndAtiv IND_ATIV = TQkIndAtiv::indAtivIndustrial;
};

struct TRegistro0035 {
    std::string COD_SCP, DESC_SCP, INF_COMP;
};
// CRC, NOME and a CPF or CNPJ are required when the line is written. Nothing is checked while the
// struct is being filled.
struct TRegistro0100 {
    std::string NOME, CPF, CRC, CNPJ, CEP, END, NUM, COMPL, BAIRRO, FONE, FAX, EMAIL;
    int COD_MUN = 0;
};
struct TRegistro0111 {
    Money REC_BRU_NCUM_TRIB_MI, REC_BRU_NCUM_NT_MI, REC_BRU_NCUM_EXP, REC_BRU_CUM, REC_BRU_TOTAL;
};
struct TRegistro0110 {
    TQkCodIncTrib COD_INC_TRIB = TQkCodIncTrib::codEscrOpIncNaoCumulativo;
    TQkIndAproCred IND_APRO_CRED = TQkIndAproCred::indMetodoApropriacaoDireta;
    TQkCodTipoCont COD_TIPO_CONT = TQkCodTipoCont::codIndTipoConExclAliqBasica;
    // Reaches the file from v003 on, for a cumulative filing of an entity that is not a financial
    // institution.
    TQkIndRegCum IND_REG_CUM = TQkIndRegCum::codRegimeCaixa;
    // Held by value, so it exists even when unused. The regime and the appropriation method decide
    // whether it is written.
    TRegistro0111 Registro0111;
};
struct TRegistro0120 {
    std::string MES_DISPENSA, INF_COMP;
};
struct TRegistro0145 {
    // Text here, not the enum of the 0110. Empty, it keeps the whole 0145 out of the file.
    std::string COD_INC_TRIB;
    Money VL_REC_TOT, VL_REC_ATIV, VL_REC_DEMAIS_ATIV;
    std::string INFO_COMPL;
};
struct TRegistro0150 {
    std::string COD_PART, NOME, COD_PAIS, CNPJ, CPF, IE;
    int COD_MUN = 0;
    std::string SUFRAMA, END, NUM, COMPL, BAIRRO;
};
struct TRegistro0190 {
    std::string UNID, DESCR;
};
struct TRegistro0205 {
    std::string DESCR_ANT_ITEM;
    DateTime DT_INI, DT_FIM;
    std::string COD_ANT_ITEM;
};
struct TRegistro0206 {
    std::string COD_COMB;
};
struct TRegistro0208 {
    // Other values are made by casting 1 to 12. Nenhum means that the item has no 0208.
    TQkCodTab COD_TAB = TQkCodTab::Nenhum;
    std::string COD_GRU, MARCA_COM;
};
struct TRegistro0200 {
    std::string COD_ITEM, DESCR_ITEM, COD_BARRA, COD_ANT_ITEM, UNID_INV;
    TQkTipoItem TIPO_ITEM = TQkTipoItem::t00;
    std::string COD_NCM, EX_IPI, COD_GEN, COD_LST;
    SpedVariant ALIQ_ICMS;
    RegisterList<TRegistro0205> Registro0205;
    TRegistro0206 Registro0206;
    TRegistro0208 Registro0208;
};
struct TRegistro0400 {
    std::string COD_NAT, DESCR_NAT;
};
struct TRegistro0450 {
    std::string COD_INF, TXT;
};
// Parent of the tables that other blocks refer to by code. Two establishments with the same unit
// or item each need their own entry, since nothing is shared between the lists.
struct TRegistro0140 {
    std::string COD_EST, NOME, CNPJ, UF, IE;
    int COD_MUN = 0;
    std::string IM, SUFRAMA;
    TRegistro0145 Registro0145;
    RegisterList<TRegistro0150> Registro0150;
    RegisterList<TRegistro0190> Registro0190;
    RegisterList<TRegistro0200> Registro0200;
    RegisterList<TRegistro0400> Registro0400;
    RegisterList<TRegistro0450> Registro0450;
};
struct TRegistro0500 {
    DateTime DT_ALT;
    // The default is a valid nature, so an account left unset passes the check and is filed as an
    // asset account.
    TQkNaturezaConta COD_NAT_CC = TQkNaturezaConta::ncgAtivo;
    TQkIndCTA IND_CTA = TQkIndCTA::indCTASintetica;
    std::string NIVEL, COD_CTA, NOME_CTA, COD_CTA_REF, CNPJ_EST;
};
struct TRegistro0600 {
    DateTime DT_ALT;
    std::string COD_CCUS, CCUS;
};
struct TRegistro0900 {
    double REC_TOTAL_BLOCO_A = 0;
    SpedVariant REC_NRB_BLOCO_A;
    double REC_TOTAL_BLOCO_C = 0;
    SpedVariant REC_NRB_BLOCO_C;
    double REC_TOTAL_BLOCO_D = 0;
    SpedVariant REC_NRB_BLOCO_D;
    double REC_TOTAL_BLOCO_F = 0;
    SpedVariant REC_NRB_BLOCO_F;
    double REC_TOTAL_BLOCO_I = 0;
    SpedVariant REC_NRB_BLOCO_I;
    double REC_TOTAL_BLOCO_1 = 0;
    SpedVariant REC_NRB_BLOCO_1;
    double REC_TOTAL_PERIODO = 0;
    SpedVariant REC_TOTAL_NRB_PERIODO;
};
// IND_MOV comes from TOpenBlocos and decides whether anything below the opening is written. The
// unique_ptr makes the struct movable but not copyable.
struct TRegistro0001 : TOpenBlocos {
    RegisterList<TRegistro0035> Registro0035;
    RegisterList<TRegistro0100> Registro0100;
    TRegistro0110 Registro0110;
    RegisterList<TRegistro0120> Registro0120;
    RegisterList<TRegistro0140> Registro0140;
    RegisterList<TRegistro0500> Registro0500;
    RegisterList<TRegistro0600> Registro0600;
    // Absent unless a caller gives one; the 0001 owns it then.
    std::unique_ptr<TRegistro0900> Registro0900;
};
struct TRegistro0990 {
    int QTD_LIN_0 = 0;
};

class TBloco_0 : public TBlocoEPC {
public:
    TBloco_0();

    TRegistro0000 Registro0000;
    TRegistro0001 Registro0001;
    TRegistro0990 Registro0990;

    TRegistro0000& GetRegistro0000() { return Registro0000; }
    TRegistro0001& GetRegistro0001() { return Registro0001; }
    TRegistro0110& GetRegistro0110() { return Registro0001.Registro0110; }
    TRegistro0100& AddRegistro0100() { return Registro0001.Registro0100.NewItem(); }
    TRegistro0140& AddRegistro0140() { return Registro0001.Registro0140.NewItem(); }
    TRegistro0500& AddRegistro0500() { return Registro0001.Registro0500.NewItem(); }
    // Under the establishment added last.
    TRegistro0150& AddRegistro0150();
    TRegistro0190& AddRegistro0190();
    TRegistro0200& AddRegistro0200();

    // The 0145 is a member of its establishment and has no list to measure, so the number is asked
    // for by register code.
    int Registro0145Count() const { return Count("0145"); }

    void WriteRegistro0000();
    void WriteRegistro0001();
    void WriteRegistro0990();

    TOpenBlocos& Opening() override { return Registro0001; }
    // The opening includes the whole body of the block. What remains is the closing.
    void WriteOpening() override { WriteRegistro0001(); }
    void WriteClosing() override { WriteRegistro0990(); }
    // Zero until the 0990 has been written, and again after ResetClosingCount.
    int ClosingCount() const override { return Registro0990.QTD_LIN_0; }
    void ResetClosingCount() override { Registro0990.QTD_LIN_0 = 0; }
    void ClearRegisters() override;

protected:
    LineContext LineGates() const override;

private:
    // Throws when no 0140 has been added yet, so the three Add methods that use it do the same.
    TRegistro0140& LastEstablishment(const char* code);
    void WriteEstablishment(const TRegistro0140& r);
};

}  // namespace qk::sped::epc
