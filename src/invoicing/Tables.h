/*
 * Describes the invoice tables as compile-time constants: lists of columns, a TableDecl that ties
 * each table's list to its database name, and at the end one array of these declarations. NOTA is
 * the root; the other tables, OBS_NOTA apart, point to it through ID_NOTA, and NOTA_ITEM_RASTRO
 * and NOTA_ITEM_ARMA also point to their line through ID_NOTA_ITEM. Each table opens with the same
 * four columns, ID, DATA_CADASTRO, ULTIMA_EDICAO and ATIVO. Text and fixed-length columns carry a
 * width; integers, floats, dates and memos carry none.
 */
#pragma once
// The columns of the invoice tables, as the empty-database script creates
// them; the note engine's queries pick theirs by name (Dataset::AddFields).
#include "operations/ItemTaxColumns.h"
#include "platform/db/ColumnDecl.h"

namespace qk::invoicing::tables {

using db::ColumnDecl;
using db::FieldType;

// SituationText reads SITUACAO and NFE_PROTOCOLO from here: "N" with a blank protocol shows as not
// sent, "N" with one as normal. The 44 characters of NFE_CHAVE are the full length of an NF-e
// access key. Dates of issue and of entry or exit are Date columns with the time apart in five
// characters, enough for "14:30" but not for seconds. NFE_PROTDATAHORA is text instead; its 25
// characters just hold an ISO 8601 time with offset, 10 + 1 + 8 + 6. Contingency data has two sets
// of columns, CONTINGENCIA_... and ..._CONTINGENCIA, so a query must pick by the exact name.
inline constexpr ColumnDecl kNotaColumns[] = {
    {"ID", FieldType::Integer},
    {"DATA_CADASTRO", FieldType::String, 20},
    {"ULTIMA_EDICAO", FieldType::String, 20},
    {"ATIVO", FieldType::FixedChar, 1},
    {"ID_OPERADOR", FieldType::Integer},
    {"ID_VENDEDOR", FieldType::Integer},
    {"ID_PRAZO", FieldType::Integer},
    {"ID_PEDIDO", FieldType::Integer},
    {"SITUACAO", FieldType::FixedChar, 1},
    {"NFE_CHAVE", FieldType::String, 44},
    {"NFE_PROTOCOLO", FieldType::String, 100},
    {"EMITENTE_DOCUMENTO", FieldType::String, 14},
    {"EMITENTE_IE", FieldType::String, 14},
    {"EMITENTE_IM", FieldType::String, 20},
    {"CODIGO_UF", FieldType::FixedChar, 2},
    {"CODIGO_NOTA", FieldType::FixedChar, 8},
    {"CFOP1", FieldType::String, 4},
    {"CFOP2", FieldType::String, 4},
    {"NATUREZA_OPERACAO", FieldType::String, 100},
    {"MODELO", FieldType::Integer},
    {"SERIE", FieldType::Integer},
    {"NUMERO", FieldType::Integer},
    {"DATA_EMISSAO", FieldType::Date},
    {"HORA_EMISSAO", FieldType::FixedChar, 5},
    {"DATA_ENTSAI", FieldType::Date},
    {"HORA_ENTSAI", FieldType::FixedChar, 5},
    {"ES", FieldType::FixedChar, 1},
    {"CODIGO_DESTINO", FieldType::FixedChar, 1},
    {"CODIGO_IMPRESSAO", FieldType::FixedChar, 1},
    {"CODIGO_EMISSAO", FieldType::FixedChar, 1},
    {"DIGITO_VERIFICA", FieldType::FixedChar, 1},
    {"CODIGO_AMBIENTE", FieldType::FixedChar, 1},
    {"CODIGO_FINALIDADE", FieldType::FixedChar, 1},
    {"CODIGO_CONSFINAL", FieldType::FixedChar, 1},
    {"CODIGO_PRESENCA", FieldType::FixedChar, 1},
    {"CODIGO_FRETE", FieldType::FixedChar, 1},
    {"VERSAO_APP", FieldType::String, 20},
    {"CONTINGENCIA_DATAHORA", FieldType::String, 20},
    {"CONTINGENCIA_MOTIVO", FieldType::String, 256},
    {"TOTAL_ICMS_VALOR_BASE", FieldType::Float},
    {"TOTAL_ICMS_VALOR", FieldType::Float},
    {"TOTAL_ICMS_VALOR_DESON", FieldType::Float},
    {"TOTAL_ICMSST_VALOR_BASE", FieldType::Float},
    {"TOTAL_ICMSST_VALOR", FieldType::Float},
    {"TOTAL_VALOR_ITENS", FieldType::Float},
    {"TOTAL_VALOR_FRETE", FieldType::Float},
    {"TOTAL_VALOR_OUTRO", FieldType::Float},
    {"TOTAL_VALOR_SEGURO", FieldType::Float},
    {"TOTAL_VALOR_DESCONTO", FieldType::Float},
    {"TOTAL_PIS_VALOR", FieldType::Float},
    {"TOTAL_COFINS_VALOR", FieldType::Float},
    {"TOTAL_IPI_VALOR", FieldType::Float},
    {"TOTAL_FCP_VALOR", FieldType::Float},
    {"TOTAL_FCPST_VALOR", FieldType::Float},
    {"TOTAL_FCPSTRET_VALOR", FieldType::Float},
    {"TOTAL_TRIBUTOS_VALOR", FieldType::Float},
    {"VALOR_TOTAL_NOTA", FieldType::Float},
    {"VALOR_ENTRADA", FieldType::Float},
    {"OBS_COMPLEMENTAR", FieldType::Memo},
    {"EMITENTE_UF", FieldType::FixedChar, 2},
    {"EMITENTE_ID_CIDADE", FieldType::Integer},
    {"NFE_CSTAT", FieldType::Integer},
    {"NFE_XMOTIVO", FieldType::String, 255},
    {"NFE_PROTDATAHORA", FieldType::String, 25},
    {"OBS_CANCELAMENTO", FieldType::String, 300},
    {"EMITENTE_CRT", FieldType::FixedChar, 1},
    {"NFE_XML", FieldType::Memo},
    {"DATA_CONTINGENCIA", FieldType::Date},
    {"HORA_CONTINGENCIA", FieldType::FixedChar, 5},
    {"MOTIVO_CONTINGENCIA", FieldType::String, 256},
    {"NFE_XML_CANCELA", FieldType::Memo},
};
// The quoted text is the table's name in the database, while the constant is what C++ code uses; a
// rename in the database has to reach the text.
inline constexpr db::TableDecl NOTA{"NOTA", kNotaColumns};

// First part of an item line, up to the tax columns; it is no table by itself and takes effect
// through kNotaItemColumns. Quantity, unit and unit price come twice, _COM and _TRIB, since a line
// can be sold in one unit and taxed in another: 2 boxes of 12 at 24.00 are also 24 pieces at 2.00,
// and both make 48.00. Only the _COM side has a total column.
inline constexpr ColumnDecl kNotaItemHead[] = {
    {"ID", FieldType::Integer},
    {"DATA_CADASTRO", FieldType::String, 20},
    {"ULTIMA_EDICAO", FieldType::String, 20},
    {"ATIVO", FieldType::FixedChar, 1},
    {"ID_NOTA", FieldType::Integer},
    {"ID_ITEM", FieldType::Integer},
    {"ID_UNIDADE", FieldType::Integer},
    {"NUM_ITEM", FieldType::Integer},
    {"CODIGO_PRODUTO", FieldType::String, 60},
    {"NOME_PRODUTO", FieldType::String, 120},
    {"OBS_PRODUTO", FieldType::String, 500},
    {"CODIGO_BARRAS", FieldType::String, 20},
    {"CODIGO_BARRAS_TRIB", FieldType::String, 20},
    {"CFOP", FieldType::String, 4},
    {"ORIGEM", FieldType::FixedChar, 1},
    {"NCM", FieldType::String, 8},
    {"CEST", FieldType::String, 7},
    {"CODIGO_ANP", FieldType::String, 9},
    {"CODIGO_BENEFFISCAL", FieldType::String, 10},
    {"INDICA_TOTAL", FieldType::Integer},
    {"UNIDADE_COM", FieldType::String, 6},
    {"UNIDADE_TRIB", FieldType::String, 6},
    {"QUANTIDADE_COM", FieldType::Float},
    {"QUANTIDADE_TRIB", FieldType::Float},
    {"VALOR_COM_UNITARIO", FieldType::Float},
    {"VALOR_TRIB_UNITARIO", FieldType::Float},
    {"VALOR_COM_TOTAL", FieldType::Float},
    {"VALOR_FRETE", FieldType::Float},
    {"VALOR_OUTRO", FieldType::Float},
    {"VALOR_DESCONTO", FieldType::Float},
    {"VALOR_SEGURO", FieldType::Float},
};
// A list of one column, because JoinColumns works on whole lists and this column falls between two
// shared groups. It is kept out of those groups since they also describe the stock movement, which
// would otherwise gain the column too.
inline constexpr ColumnDecl kNotaItemDifOper[] = {
    {"ICMS_VALOR_DIFOPER", FieldType::Float},
};
// Closes the item line after the shared tax groups. A column that belongs to the note's items
// alone goes here or in the head; one added to a shared group changes the stock movement's columns
// as well.
inline constexpr ColumnDecl kNotaItemTail[] = {
    {"TRIBUTOS_ALIQUOTA", FieldType::Float},
    {"TRIBUTOS_VALOR", FieldType::Float},
    {"TRIBUTOS_ALIQEST", FieldType::Float},
    {"TRIBUTOS_ALIQMUN", FieldType::Float},
    {"TRIB_CONVERTE", FieldType::Float},
    {"ID_MOVIMENTO", FieldType::Integer},
};
// The tax groups are the stock movement's too.
inline constexpr auto kNotaItemColumns = operations::tables::JoinColumns(
    kNotaItemHead, operations::tables::kItemTaxCodeColumns, operations::tables::kIcmsColumns, kNotaItemDifOper,
    operations::tables::kIcmsModeColumns, operations::tables::kIcmsStColumns, operations::tables::kPisCofinsIpiColumns,
    operations::tables::kUfDestColumns, operations::tables::kIcmsEfetColumns, kNotaItemTail);
// Built from the joined list, so the head, the tax groups and the tail reach users of this
// declaration as one table; the partial lists are not meant to be declared as tables themselves.
inline constexpr db::TableDecl NOTA_ITEM{"NOTA_ITEM", kNotaItemColumns};

// Lot rows of an item line. The link sits on this side, in ID_NOTA_ITEM, so one line can be split
// over several lots: 10 units may be a row of 6 and a row of 4. QUANTIDADE_LOTE is a Float like
// the line's quantities, which allows fractions. ID_NOTA repeats the note's key, so a note's lots
// can be found without going through its items.
inline constexpr ColumnDecl kNotaItemRastroColumns[] = {
    {"ID", FieldType::Integer},
    {"DATA_CADASTRO", FieldType::String, 20},
    {"ULTIMA_EDICAO", FieldType::String, 20},
    {"ATIVO", FieldType::FixedChar, 1},
    {"ID_NOTA", FieldType::Integer},
    {"ID_NOTA_ITEM", FieldType::Integer},
    {"ID_ITEM", FieldType::Integer},
    {"ID_ESTOQUE_MOVRASTRO", FieldType::Integer},
    {"NUMERO_LOTE", FieldType::String, 20},
    {"CODIGO_AGREGACAO", FieldType::String, 20},
    {"QUANTIDADE_LOTE", FieldType::Float},
    {"DATA_PRODUCAO", FieldType::Date},
    {"DATA_VALIDADE", FieldType::Date},
};
inline constexpr db::TableDecl NOTA_ITEM_RASTRO{"NOTA_ITEM_RASTRO", kNotaItemRastroColumns};

// Like the lot rows, these hang on an item line through ID_NOTA_ITEM and repeat ID_NOTA. NSERIE
// and NCANO are text of up to 15 characters, so letters and leading zeros survive; reading them as
// integers would lose both.
inline constexpr ColumnDecl kNotaItemArmaColumns[] = {
    {"ID", FieldType::Integer},
    {"DATA_CADASTRO", FieldType::String, 20},
    {"ULTIMA_EDICAO", FieldType::String, 20},
    {"ATIVO", FieldType::FixedChar, 1},
    {"ID_NOTA", FieldType::Integer},
    {"ID_NOTA_ITEM", FieldType::Integer},
    {"ID_ITEM", FieldType::Integer},
    {"TPARMA", FieldType::Integer},
    {"NSERIE", FieldType::String, 15},
    {"NCANO", FieldType::String, 15},
    {"DESCRICAO", FieldType::String, 256},
};
inline constexpr db::TableDecl NOTA_ITEM_ARMA{"NOTA_ITEM_ARMA", kNotaItemArmaColumns};

// The row keeps name, document and address next to ID_PESSOA, so the note has its own copy of them
// and can be read without the person's record. DOCUMENTO is text and has room for 20 characters,
// against 14 for the issuer's in NOTA; code that copies from here to a narrower column must mind
// the length.
inline constexpr ColumnDecl kNotaDestinatarioColumns[] = {
    {"ID", FieldType::Integer},
    {"DATA_CADASTRO", FieldType::String, 20},
    {"ULTIMA_EDICAO", FieldType::String, 20},
    {"ATIVO", FieldType::FixedChar, 1},
    {"ID_NOTA", FieldType::Integer},
    {"ID_PESSOA", FieldType::Integer},
    {"TIPO", FieldType::FixedChar, 1},
    {"DOCUMENTO", FieldType::String, 20},
    {"NOME", FieldType::String, 200},
    {"IE", FieldType::String, 20},
    {"IE_INDICADOR", FieldType::FixedChar, 1},
    {"IM", FieldType::String, 20},
    {"ID_CIDADE", FieldType::Integer},
    {"ID_PAIS", FieldType::Integer},
    {"UF_CIDADE", FieldType::FixedChar, 2},
    {"EX_NOME_CIDADE", FieldType::String, 60},
    {"CEP", FieldType::String, 8},
    {"ENDERECO", FieldType::String, 100},
    {"ENDER_NUMERO", FieldType::String, 100},
    {"ENDER_BAIRRO", FieldType::String, 100},
    {"ENDER_COMPLEMENTO", FieldType::String, 100},
    {"TELEFONE", FieldType::String, 20},
    {"EMAIL", FieldType::String, 80},
};
inline constexpr db::TableDecl NOTA_DESTINATARIO{"NOTA_DESTINATARIO", kNotaDestinatarioColumns};

// A row can refer to another document in two ways: by the 44-character key in REFNFE_CHAVE, or by
// the separate REFNFP_ fields. Model, series and number are text here but integers in NOTA, so a
// comparison needs a conversion: "001" and 1 are the same series but not the same text.
inline constexpr ColumnDecl kNotaReferenciaColumns[] = {
    {"ID", FieldType::Integer},
    {"DATA_CADASTRO", FieldType::String, 20},
    {"ULTIMA_EDICAO", FieldType::String, 20},
    {"ATIVO", FieldType::FixedChar, 1},
    {"ID_NOTA", FieldType::Integer},
    {"REFNFE_CHAVE", FieldType::String, 44},
    {"REFNFP_CODIGO_UF", FieldType::FixedChar, 2},
    {"REFNFP_DATA_EMISSAO", FieldType::Date},
    {"REFNFP_AAMM", FieldType::String, 4},
    {"REFNFP_CNPJCPF", FieldType::String, 14},
    {"REFNFP_IE", FieldType::String, 20},
    {"REFNFP_CODIGO_MODELO", FieldType::FixedChar, 2},
    {"REFNFP_SERIE", FieldType::String, 3},
    {"REFNFP_NUMERO", FieldType::String, 9},
};
inline constexpr db::TableDecl NOTA_REFERENCIA{"NOTA_REFERENCIA", kNotaReferenciaColumns};

// Payments point to the note alone, by ID_NOTA, and have no link to the rows of NOTA_PARCELA. The
// change given is kept in its own column beside the amount paid.
inline constexpr ColumnDecl kNotaPagamentoColumns[] = {
    {"ID", FieldType::Integer},
    {"DATA_CADASTRO", FieldType::String, 20},
    {"ULTIMA_EDICAO", FieldType::String, 20},
    {"ATIVO", FieldType::FixedChar, 1},
    {"ID_NOTA", FieldType::Integer},
    {"ID_FORMA_PAGAMENTO", FieldType::Integer},
    {"AVISTA_APRAZO", FieldType::FixedChar, 1},
    {"CODIGO_TIPO", FieldType::FixedChar, 2},
    {"VALOR_PAGAMENTO", FieldType::Float},
    {"VALOR_TROCO", FieldType::Float},
};
inline constexpr db::TableDecl NOTA_PAGAMENTO{"NOTA_PAGAMENTO", kNotaPagamentoColumns};

// One row per instalment, each with its own due date and amount: 300.00 in three equal parts gives
// three rows of 100.00. The row has no instalment number, so DATA_VENCIMENTO is the column to sort
// by.
inline constexpr ColumnDecl kNotaParcelaColumns[] = {
    {"ID", FieldType::Integer},
    {"DATA_CADASTRO", FieldType::String, 20},
    {"ULTIMA_EDICAO", FieldType::String, 20},
    {"ATIVO", FieldType::FixedChar, 1},
    {"ID_NOTA", FieldType::Integer},
    {"ID_CONTA", FieldType::Integer},
    {"DATA_VENCIMENTO", FieldType::Date},
    {"VALOR_PARCELA", FieldType::Float},
    {"ID_BANCO", FieldType::Integer},
};
inline constexpr db::TableDecl NOTA_PARCELA{"NOTA_PARCELA", kNotaParcelaColumns};

// Shares most of its columns with kNotaDestinatarioColumns but is a list of its own: the link is
// ID_TRANSPORTADOR instead of ID_PESSOA, there is no telephone or e-mail, and the vehicle's
// columns are added. A change to the address columns there does not reach this list.
inline constexpr ColumnDecl kNotaTransportadorColumns[] = {
    {"ID", FieldType::Integer},
    {"DATA_CADASTRO", FieldType::String, 20},
    {"ULTIMA_EDICAO", FieldType::String, 20},
    {"ATIVO", FieldType::FixedChar, 1},
    {"ID_NOTA", FieldType::Integer},
    {"ID_TRANSPORTADOR", FieldType::Integer},
    {"TIPO", FieldType::FixedChar, 1},
    {"DOCUMENTO", FieldType::String, 20},
    {"NOME", FieldType::String, 200},
    {"IE", FieldType::String, 20},
    {"ID_CIDADE", FieldType::Integer},
    {"ID_PAIS", FieldType::Integer},
    {"UF_CIDADE", FieldType::FixedChar, 2},
    {"EX_NOME_CIDADE", FieldType::String, 60},
    {"CEP", FieldType::String, 8},
    {"ENDERECO", FieldType::String, 100},
    {"ENDER_NUMERO", FieldType::String, 100},
    {"ENDER_BAIRRO", FieldType::String, 100},
    {"ENDER_COMPLEMENTO", FieldType::String, 100},
    {"VEICULO_PLACA", FieldType::String, 10},
    {"VEICULO_UF", FieldType::FixedChar, 2},
    {"VEICULO_RNTC", FieldType::String, 20},
};
inline constexpr db::TableDecl NOTA_TRANSPORTADOR{"NOTA_TRANSPORTADOR", kNotaTransportadorColumns};

// QUANTIDADE is an Integer, unlike the Float quantities of the items, because it counts whole
// packages. Both weights are in kilograms, as their names say, so a weight held in grams must be
// divided by 1000 first.
inline constexpr ColumnDecl kNotaTranspvolumeColumns[] = {
    {"ID", FieldType::Integer},
    {"DATA_CADASTRO", FieldType::String, 20},
    {"ULTIMA_EDICAO", FieldType::String, 20},
    {"ATIVO", FieldType::FixedChar, 1},
    {"ID_NOTA", FieldType::Integer},
    {"QUANTIDADE", FieldType::Integer},
    {"ESPECIE", FieldType::String, 60},
    {"MARCA", FieldType::String, 60},
    {"NUMERACAO", FieldType::String, 60},
    {"PESO_LIQUIDO_KG", FieldType::Float},
    {"PESO_BRUTO_KG", FieldType::Float},
};
inline constexpr db::TableDecl NOTA_TRANSPVOLUME{"NOTA_TRANSPVOLUME", kNotaTranspvolumeColumns};

// The pick-up and the delivery place of a note: one set of columns for both.
inline constexpr ColumnDecl kNotaLocalColumns[] = {
    {"ID", FieldType::Integer},
    {"DATA_CADASTRO", FieldType::String, 20},
    {"ULTIMA_EDICAO", FieldType::String, 20},
    {"ATIVO", FieldType::FixedChar, 1},
    {"ID_NOTA", FieldType::Integer},
    {"ID_PESSOA", FieldType::Integer},
    {"TIPO", FieldType::FixedChar, 1},
    {"DOCUMENTO", FieldType::String, 20},
    {"NOME", FieldType::String, 200},
    {"IE", FieldType::String, 20},
    {"ID_CIDADE", FieldType::Integer},
    {"ID_PAIS", FieldType::Integer},
    {"UF_CIDADE", FieldType::FixedChar, 2},
    {"EX_NOME_CIDADE", FieldType::String, 60},
    {"EX_NOME_PAIS", FieldType::String, 60},
    {"CEP", FieldType::String, 8},
    {"ENDERECO", FieldType::String, 100},
    {"ENDER_NUMERO", FieldType::String, 100},
    {"ENDER_BAIRRO", FieldType::String, 100},
    {"ENDER_COMPLEMENTO", FieldType::String, 100},
    {"TELEFONE", FieldType::String, 20},
    {"EMAIL", FieldType::String, 80},
};
// Shares its list with NOTA_ENTREGA, so a column added to kNotaLocalColumns is declared for both
// tables and both must have it in the database.
inline constexpr db::TableDecl NOTA_RETIRADA{"NOTA_RETIRADA", kNotaLocalColumns};

// Only the table name tells a delivery place from a pick-up place; the columns have no field that
// marks which one a row is.
inline constexpr db::TableDecl NOTA_ENTREGA{"NOTA_ENTREGA", kNotaLocalColumns};

// The one list here without ID_NOTA: these texts stand apart from any single note, whose own
// remarks are in NOTA's OBS_COMPLEMENTAR.
inline constexpr ColumnDecl kObsNotaColumns[] = {
    {"ID", FieldType::Integer},
    {"DATA_CADASTRO", FieldType::String, 20},
    {"ULTIMA_EDICAO", FieldType::String, 20},
    {"ATIVO", FieldType::FixedChar, 1},
    {"OBS", FieldType::Memo},
    {"AUTOMATICO", FieldType::FixedChar, 1},
};
inline constexpr db::TableDecl OBS_NOTA{"OBS_NOTA", kObsNotaColumns};

// Holds each table declared above, 13 in all, and has to be extended by hand: a new TableDecl
// compiles without being listed, but code that walks this array would not see it. NOTA comes
// before the tables that point to it, and NOTA_ITEM before its lot and weapon rows; keeping that
// order lets a walk from front to back meet a parent before its children.
inline constexpr db::TableDecl kAllTables[] = {
    OBS_NOTA, NOTA, NOTA_ITEM, NOTA_ITEM_RASTRO, NOTA_ITEM_ARMA, NOTA_DESTINATARIO, NOTA_REFERENCIA,
    NOTA_PAGAMENTO, NOTA_PARCELA, NOTA_TRANSPORTADOR, NOTA_TRANSPVOLUME, NOTA_RETIRADA, NOTA_ENTREGA,
};

}  // namespace qk::invoicing::tables
