/*
 * Declares the register tree of block K and the class that checks and writes it. Everything hangs
 * from the K100 period, which owns one list per main register, and some of these own child lists.
 * Callers fill the tree through RegistroK001; the base class then opens, closes and counts the
 * block through the overrides.
 */
#pragma once
// Block K of the EFD ICMS/IPI file: stock and production. Unlike the other
// blocks, its checks stop the file at the first inconsistent register.

#include <string>

#include "sped/common/RegisterList.h"
#include "sped/efd/BlocoEFD.h"

namespace qk::sped::efd {

// Stock of an item on the last day of the period; DT_EST must equal the end of K100.
struct TRegistroK200 {
    DateTime DT_EST;
    std::string COD_ITEM;
    double QTD = 0;
    // With 1 or 2, COD_PART must not be blank.
    int IND_EST = 0;
    std::string COD_PART;
};

struct TRegistroK215 {
    std::string COD_ITEM_DES;
    double QTD_DES = 0;
};

// Document, start and end go together: fill all three or none, or the writer refuses the register.
struct TRegistroK210 {
    DateTime DT_INI_OS, DT_FIN_OS;
    std::string COD_DOC_OS, COD_ITEM_ORI;
    double QTD_ORI = 0;
    RegisterList<TRegistroK215> RegistroK215;
};

struct TRegistroK220 {
    // Must lie within the K100 period, limits included.
    DateTime DT_MOV;
    std::string COD_ITEM_ORI, COD_ITEM_DEST;
    double QTD_ORI = 0, QTD_DEST = 0;
};

// An item consumed, with the input it replaced: K235 and K255.
struct TRegistroK235 {
    DateTime DT_SAIDA;
    std::string COD_ITEM;
    double QTD = 0;
    std::string COD_INS_SUBST;
};

// DT_FIN_OP may stay empty for an open order, but a start needs a document and a document needs a
// start.
struct TRegistroK230 {
    DateTime DT_INI_OP, DT_FIN_OP;
    std::string COD_DOC_OP, COD_ITEM;
    double QTD_ENC = 0;
    RegisterList<TRegistroK235> RegistroK235;
};

// Same shape as K235 except for the date, which becomes the column DT_CONS.
struct TRegistroK255 {
    DateTime DT_CONS;
    std::string COD_ITEM;
    double QTD = 0;
    std::string COD_INS_SUBST;
};

struct TRegistroK250 {
    DateTime DT_PROD;
    std::string COD_ITEM;
    double QTD = 0;
    RegisterList<TRegistroK255> RegistroK255;
};

struct TRegistroK265 {
    std::string COD_ITEM;
    double QTD_CONS = 0, QTD_RET = 0;
};

struct TRegistroK260 {
    std::string COD_OP_OS, COD_ITEM;
    // May be earlier than the period but not later than its end.
    DateTime DT_SAIDA;
    double QTD_SAIDA = 0;
    DateTime DT_RET;
    double QTD_RET = 0;
    RegisterList<TRegistroK265> RegistroK265;
};

struct TRegistroK275 {
    std::string COD_ITEM;
    double QTD_COR_POS = 0, QTD_COR_NEG = 0;
    std::string COD_INS_SUBST;
};

struct TRegistroK270 {
    DateTime DT_INI_AP, DT_FIN_AP;
    std::string COD_OP_OS, COD_ITEM;
    double QTD_COR_POS = 0, QTD_COR_NEG = 0;
    std::string ORIGEM;
    RegisterList<TRegistroK275> RegistroK275;
};

// DT_EST must be before the start of the K100 period, because the register corrects earlier stock.
struct TRegistroK280 {
    DateTime DT_EST;
    std::string COD_ITEM;
    double QTD_COR_POS = 0, QTD_COR_NEG = 0;
    int IND_EST = 0;
    std::string COD_PART;
};

// An item and its quantity: K291, K292, K301 and K302.
struct TRegistroK291 {
    std::string COD_ITEM;
    double QTD = 0;
};
using TRegistroK292 = TRegistroK291;
using TRegistroK301 = TRegistroK291;
using TRegistroK302 = TRegistroK291;

// The two lists have the same element type through the aliases, so the compiler does not notice
// items placed in the wrong one.
struct TRegistroK290 {
    DateTime DT_INI_OP, DT_FIN_OP;
    std::string COD_DOC_OP;
    RegisterList<TRegistroK291> RegistroK291;
    RegisterList<TRegistroK292> RegistroK292;
};

// DT_PROD must fall within the period, and quantities in both lists must be above zero.
struct TRegistroK300 {
    DateTime DT_PROD;
    RegisterList<TRegistroK301> RegistroK301;
    RegisterList<TRegistroK302> RegistroK302;
};

// Lists stand in the order in which they are written. A new one also needs its loop in
// WriteRegistroK100, its column table and an entry among the block's register types.
struct TRegistroK100 {
    DateTime DT_INI, DT_FIN;
    RegisterList<TRegistroK200> RegistroK200;
    RegisterList<TRegistroK210> RegistroK210;
    RegisterList<TRegistroK220> RegistroK220;
    RegisterList<TRegistroK230> RegistroK230;
    RegisterList<TRegistroK250> RegistroK250;
    RegisterList<TRegistroK260> RegistroK260;
    RegisterList<TRegistroK270> RegistroK270;
    RegisterList<TRegistroK280> RegistroK280;
    RegisterList<TRegistroK290> RegistroK290;
    RegisterList<TRegistroK300> RegistroK300;
};

struct TRegistroK001 : TOpenBlocos {
    RegisterList<TRegistroK100> RegistroK100;
};

struct TRegistroK990 {
    int QTD_LIN_K = 0;
};

// Writing can throw, so a caller of WriteOpening must be ready for an exception halfway through
// the block.
class TBloco_K : public TBlocoEFD {
public:
    TBloco_K();

    TRegistroK001 RegistroK001;
    TRegistroK990 RegistroK990;

    TRegistroK001& GetRegistroK001() { return RegistroK001; }

    void WriteRegistroK001();
    void WriteRegistroK990();

    // Decided by the indicator, whatever the period list holds.
    bool HasData() const override { return RegistroK001.IND_MOV == 0; }
    void WriteOpening() override { WriteRegistroK001(); }
    void WriteClosing() override { WriteRegistroK990(); }
    // Set by WriteClosing, and 0 before that.
    int ClosingCount() const override { return RegistroK990.QTD_LIN_K; }
    void ResetClosingCount() override { RegistroK990.QTD_LIN_K = 0; }
    void ClearRegisters() override;

private:
    // Relies on the gates that WriteRegistroK001 takes, so it is kept private.
    void WriteRegistroK100(const TRegistroK100& k);
};

}  // namespace qk::sped::efd
