/*
 * Plain records that hold block 0 in memory until it is written. TRegistro0001 is the root: it
 * owns the lists of participants, units, items and the other tables, and child registers sit in
 * lists inside their parent. TRegistro0000 stands apart from that tree. The list types with a
 * Contains method let a caller test a key before adding or citing it, since the records themselves
 * check nothing.
 */
#pragma once
// The registers of block 0 of the EFD ICMS/IPI file, as the export fills them.

#include <string>

#include "platform/text/DateTime.h"
#include "sped/common/RegisterList.h"
#include "sped/common/TXTClass.h"
#include "sped/efd/EFDBlocos.h"

namespace qk::sped::efd {

struct TRegistro0000 {
    // Versions compare by position, not by number: v003 is position 2, and FromVersion and
    // BeforeVersion compare with that position.
    TQkVersao COD_VER = TQkVersao::v001;
    int COD_FIN = 0;  // 0 original, 1 substitute
    // TQkSPEDFiscal::PeriodChanged overwrites both dates with the period of the file, so set the
    // period there rather than here.
    DateTime DT_INI, DT_FIN;
    std::string NOME, CNPJ, CPF, UF, IE;
    int COD_MUN = 0;
    std::string IM, SUFRAMA;
    TQkIndPerfil IND_PERFIL = TQkIndPerfil::A;
    int IND_ATIV = 0;  // 0 industrial or equivalent, 1 other
};

struct TRegistro0002 {
    std::string CLAS_ESTAB_IND;
};

struct TRegistro0005 {
    std::string FANTASIA, CEP, END, NUM, COMPL, BAIRRO, FONE, FAX, EMAIL;
};

struct TRegistro0015 {
    std::string UF_ST, IE_ST;
};

struct TRegistro0100 {
    std::string NOME, CPF, CRC, CNPJ, CEP, END, NUM, COMPL, BAIRRO, FONE, FAX, EMAIL;
    int COD_MUN = 0;
};

struct TRegistro0175 {
    DateTime DT_ALT;
    std::string NR_CAMPO, CONT_ANT;
};

struct TRegistro0150 {
    std::string COD_PART, NOME, COD_PAIS, CNPJ, CPF, IE;
    int COD_MUN = 0;
    std::string SUFRAMA, END, NUM, COMPL, BAIRRO;
    RegisterList<TRegistro0175> Registro0175;
};

struct TRegistro0150List : RegisterList<TRegistro0150> {
    // 14 characters: a CNPJ; 11: a CPF; anything else: a participant code.
    bool ContainsParticipant(const std::string& text) const;
};

struct TRegistro0190 {
    std::string UNID, DESCR;
};

struct TRegistro0190List : RegisterList<TRegistro0190> {
    bool ContainsUnit(const std::string& unit) const;
};

struct TRegistro0205 {
    std::string DESCR_ANT_ITEM;
    DateTime DT_INI, DT_FIM;
    std::string COD_ANT_ITEM;
};

struct TRegistro0206 {
    std::string COD_COMB;
};

struct TRegistro0210 {
    std::string COD_ITEM_COMP;
    double QTD_COMP = 0, PERDA = 0;
};

struct TRegistro0220 {
    std::string UNID_CONV;
    double FAT_CONV = 0;
    std::string COD_BARRA;
};

struct TRegistro0200 {
    std::string COD_ITEM, DESCR_ITEM, COD_BARRA, COD_ANT_ITEM, UNID_INV;
    // The position is not the code: t99 is position 11. Convert with TipoItemToText. An item left
    // unfilled counts as type "00".
    TQkTipoItem TIPO_ITEM = TQkTipoItem::t00;
    std::string COD_NCM, EX_IPI, COD_GEN, COD_LST;
    SpedVariant ALIQ_ICMS;
    std::string CEST;
    RegisterList<TRegistro0205> Registro0205;
    RegisterList<TRegistro0206> Registro0206;
    RegisterList<TRegistro0210> Registro0210;
    RegisterList<TRegistro0220> Registro0220;
};

struct TRegistro0200List : RegisterList<TRegistro0200> {
    bool ContainsItem(const std::string& code) const;
};

struct TRegistro0305 {
    std::string COD_CCUS, FUNC;
    double VIDA_UTIL = 0;
};

struct TRegistro0300 {
    std::string COD_IND_BEM;
    int IDENT_MERC = 0;
    std::string DESCR_ITEM, COD_PRNC, COD_CTA;
    double NR_PARC = 0;
    // Null when the asset has no 0305, so test it before use. The unique_ptr also makes
    // TRegistro0300 movable but not copyable.
    std::unique_ptr<TRegistro0305> Registro0305;
};

struct TRegistro0400 {
    std::string COD_NAT, DESCR_NAT;
};

struct TRegistro0400List : RegisterList<TRegistro0400> {
    bool ContainsNature(const std::string& code) const;
};

struct TRegistro0450 {
    std::string COD_INF, TXT;
};

struct TRegistro0460 {
    std::string COD_OBS, TXT;
};

struct TRegistro0500 {
    DateTime DT_ALT;
    std::string COD_NAT_CC, IND_CTA, NIVEL, COD_CTA, NOME_CTA;
};

struct TRegistro0600 {
    DateTime DT_ALT;
    std::string COD_CCUS, CCUS;
};

struct TRegistro0001 : TOpenBlocos {
    TRegistro0190List Registro0190;
    TRegistro0200List Registro0200;
    // 0100 and 0005 are held by value: there is one of each, present even when nothing was filled
    // in.
    TRegistro0100 Registro0100;
    TRegistro0005 Registro0005;
    TRegistro0150List Registro0150;
    RegisterList<TRegistro0015> Registro0015;
    RegisterList<TRegistro0300> Registro0300;
    RegisterList<TRegistro0600> Registro0600;
    TRegistro0400List Registro0400;
    RegisterList<TRegistro0500> Registro0500;
    RegisterList<TRegistro0460> Registro0460;
    RegisterList<TRegistro0450> Registro0450;
};

struct TRegistro0990 {
    int QTD_LIN_0 = 0;
};

}  // namespace qk::sped::efd
