/*
 * Declares, as compile-time data, the columns of eight tables: orders with their items and
 * payments, accounts, cash book, stock movements with their lots, and services. Each table is an
 * array of ColumnDecl plus a TableDecl that pairs the table's name with a view of that array.
 * Dataset::AddFields turns such a declaration into fields, either all of them or those picked by
 * name, and kAllTables lists the declarations for code that walks over them. Nothing here touches
 * a database, so a declaration and the real table have to be changed together.
 */
#pragma once
// The columns of the stock-movement, order, account and cash-book tables, as
// the empty-database script creates them; engines and forms pick the ones
// they need by name (Dataset::AddFields).
#include "operations/ItemTaxColumns.h"
#include "platform/db/ColumnDecl.h"

namespace qk::operations::tables {

using db::ColumnDecl;
using db::FieldType;

// Each entry gives name, type and, for text, the size in characters. Display format, edit format
// and caption are left empty in this header, so fields made from these entries start without them.
// DATA_CADASTRO and ULTIMA_EDICAO are texts of 20 characters, not dates, so comparing them as they
// stand compares text, while DATA_EMISSAO is a real date.
inline constexpr ColumnDecl kPedidoColumns[] = {
    {"ID", FieldType::Integer},
    {"DATA_CADASTRO", FieldType::String, 20},
    {"ULTIMA_EDICAO", FieldType::String, 20},
    {"ATIVO", FieldType::FixedChar, 1},
    {"ID_CLIENTE", FieldType::Integer},
    {"ID_OPERADOR", FieldType::Integer},
    {"ID_PRAZO", FieldType::Integer},
    {"ID_VENDEDOR", FieldType::Integer},
    {"SITUACAO", FieldType::FixedChar, 1},
    {"TIPO_PEDIDO", FieldType::FixedChar, 1},
    {"ES", FieldType::FixedChar, 1},
    {"DATA_EMISSAO", FieldType::Date},
    {"HORA_EMISSAO", FieldType::FixedChar, 5},
    {"VALOR_TOTAL_ITENS", FieldType::Float},
    {"VALOR_TOTAL_FRETE", FieldType::Float},
    {"VALOR_TOTAL_OUTRO", FieldType::Float},
    {"VALOR_TOTAL_DESCONTO", FieldType::Float},
    {"VALOR_TOTAL_PEDIDO", FieldType::Float},
    {"OBS_PEDIDO", FieldType::String, 1000},
};
// TableDecl holds only a view of the array, which therefore has to live as long as the
// declaration; both are constants of the namespace. The quoted name is the one that ColumnDecl's
// error message shows.
inline constexpr db::TableDecl PEDIDO{"PEDIDO", kPedidoColumns};

// ID_PEDIDO ties the item to its order, and ID_MOVIMENTO has room for the ID that
// StockMovements::InsertMovement returns, the one that UpdateMovement and DeleteMovement ask for
// later.
inline constexpr ColumnDecl kPedidoItemColumns[] = {
    {"ID", FieldType::Integer},
    {"DATA_CADASTRO", FieldType::String, 20},
    {"ULTIMA_EDICAO", FieldType::String, 20},
    {"ATIVO", FieldType::FixedChar, 1},
    {"ID_PEDIDO", FieldType::Integer},
    {"ID_ITEM", FieldType::Integer},
    {"ID_MOVIMENTO", FieldType::Integer},
    {"CODIGO_BARRAS", FieldType::String, 20},
    {"NOME_ITEM", FieldType::String, 150},
    {"QUANTIDADE", FieldType::Float},
    {"VALOR_UNITARIO", FieldType::Float},
    {"VALOR_TOTAL", FieldType::Float},
    {"VALOR_FRETE", FieldType::Float},
    {"VALOR_OUTRO", FieldType::Float},
    {"VALOR_DESCONTO", FieldType::Float},
    {"OBS_ITEM", FieldType::String, 200},
};
inline constexpr db::TableDecl PEDIDO_ITEM{"PEDIDO_ITEM", kPedidoItemColumns};

// AVISTA_APRAZO is a single character, so a longer code would not fit the declared size. The
// amounts are Float, as in the other tables here, and not FieldType::Money.
inline constexpr ColumnDecl kPedidoPagamentoColumns[] = {
    {"ID", FieldType::Integer},
    {"DATA_CADASTRO", FieldType::String, 20},
    {"ULTIMA_EDICAO", FieldType::String, 20},
    {"ATIVO", FieldType::FixedChar, 1},
    {"ID_PEDIDO", FieldType::Integer},
    {"ID_FORMA_PAGAMENTO", FieldType::Integer},
    {"AVISTA_APRAZO", FieldType::FixedChar, 1},
    {"VALOR_PAGAMENTO", FieldType::Float},
    {"VALOR_TROCO", FieldType::Float},
};
inline constexpr db::TableDecl PEDIDO_PAGAMENTO{"PEDIDO_PAGAMENTO", kPedidoPagamentoColumns};

// The links to an order instalment and to an invoice instalment are separate columns, and ID_NOTA
// is a third one, apart from both. The last entries follow OBS instead of standing beside related
// columns because the array keeps the order of the creation script.
inline constexpr ColumnDecl kContaColumns[] = {
    {"ID", FieldType::Integer},
    {"DATA_CADASTRO", FieldType::String, 20},
    {"ULTIMA_EDICAO", FieldType::String, 20},
    {"ATIVO", FieldType::FixedChar, 1},
    {"ID_ORIGINAL", FieldType::Integer},
    {"ID_PESSOA", FieldType::Integer},
    {"ID_PEDIDO_PARCELA", FieldType::Integer},
    {"ID_NOTA_PARCELA", FieldType::Integer},
    {"ID_BANCO", FieldType::Integer},
    {"PR", FieldType::FixedChar, 1},
    {"SITUACAO", FieldType::FixedChar, 1},
    {"FATURA", FieldType::String, 100},
    {"PARCELA", FieldType::Integer},
    {"DATA_EMISSAO", FieldType::Date},
    {"DATA_VENCIMENTO", FieldType::Date},
    {"DATA_QUITADO", FieldType::Date},
    {"VALOR_CONTA", FieldType::Float},
    {"VALOR_JUROS", FieldType::Float},
    {"VALOR_MULTA", FieldType::Float},
    {"PERC_DESCONTO", FieldType::Float},
    {"VALOR_DESCONTO", FieldType::Float},
    {"VALOR_PARCIAL", FieldType::Float},
    {"VALOR_QUITADO", FieldType::Float},
    {"OBS", FieldType::String, 500},
    {"ID_NOTA", FieldType::Integer},
    {"NFE_CHAVE", FieldType::String, 44},
    {"VALOR_DESC_VENCIMENTO", FieldType::Float},
    {"ID_FORMA_QUITADO", FieldType::Integer},
};
inline constexpr db::TableDecl CONTA{"CONTA", kContaColumns};

// ID_CONTA, ID_NOTA and ID_PEDIDO are three separate links, and the declaration does not say that
// one excludes another. It has no required flag either: AddFields passes none, so its fields get
// AddField's default.
inline constexpr ColumnDecl kCaixaColumns[] = {
    {"ID", FieldType::Integer},
    {"DATA_CADASTRO", FieldType::String, 20},
    {"ULTIMA_EDICAO", FieldType::String, 20},
    {"ATIVO", FieldType::FixedChar, 1},
    {"ID_PESSOA", FieldType::Integer},
    {"ID_CONTA", FieldType::Integer},
    {"ID_NOTA", FieldType::Integer},
    {"ID_PEDIDO", FieldType::Integer},
    {"ES", FieldType::FixedChar, 1},
    {"DATA_REGISTRO", FieldType::Date},
    {"VALOR_REGISTRO", FieldType::Float},
    {"OBS", FieldType::String, 1000},
};
inline constexpr db::TableDecl CAIXA{"CAIXA", kCaixaColumns};

// This is only the first part of the table; the tax columns are joined to it below. StockMovements
// relies on ID, ATIVO, ID_ITEM, ID_UNIDADE, ES, DATA_MOVIMENTO, QUANTIDADE, the two value columns,
// FATOR_MULTIPLICA, NUM_ITEM, ID_USUARIO and DATA_CADASTRO by name, and FieldByName raises at run
// time, not at compile time, when one of them is renamed.
inline constexpr ColumnDecl kEstoqueMovimentoHead[] = {
    {"ID", FieldType::Integer},
    {"DATA_CADASTRO", FieldType::String, 20},
    {"ULTIMA_EDICAO", FieldType::String, 20},
    {"ATIVO", FieldType::FixedChar, 1},
    {"ID_ITEM", FieldType::Integer},
    {"ID_PESSOA", FieldType::Integer},
    {"ID_UNIDADE", FieldType::Integer},
    {"ES", FieldType::FixedChar, 1},
    {"DATA_MOVIMENTO", FieldType::Date},
    {"QUANTIDADE", FieldType::Float},
    {"VALOR_UNITARIO", FieldType::Float},
    {"VALOR_TOTAL", FieldType::Float},
    {"FATOR_MULTIPLICA", FieldType::Float},
    {"NUM_ITEM", FieldType::Integer},
    {"ID_USUARIO", FieldType::Integer},
    {"NFE_CHAVE", FieldType::String, 44},
    {"NFE_ANOMES", FieldType::String, 4},
    {"NFE_MODELO", FieldType::String, 2},
    {"NFE_SERIE", FieldType::String, 3},
    {"NFE_NUMERO", FieldType::String, 9},
    {"NFE_DATA_EMISSAO", FieldType::DateTime},
    {"NFE_DATA_ENTSAI", FieldType::DateTime},
    {"NFE_NATUREZAOPERACAO", FieldType::String, 100},
    {"CODIGO_PRODUTO", FieldType::String, 60},
    {"NOME_PRODUTO", FieldType::String, 120},
    {"OBS_PRODUTO", FieldType::String, 500},
    {"CODIGO_BARRAS", FieldType::String, 20},
    {"CODIGO_BARRAS_TRIB", FieldType::String, 20},
    {"ORIGEM", FieldType::FixedChar, 1},
    {"NCM", FieldType::String, 8},
    {"CEST", FieldType::String, 7},
    {"CFOP", FieldType::String, 4},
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
};
// The joined columns need a named constant of their own, since the TableDecl below only views them
// and a temporary would be gone after its declaration. The order of the arguments is the order of
// the fields, and a name that occurs in two groups would make AddFields raise for a field declared
// twice.
inline constexpr auto kEstoqueMovimentoColumns =
    JoinColumns(kEstoqueMovimentoHead, kItemTaxCodeColumns, kIcmsModeColumns, kIcmsColumns, kIcmsEfetColumns,
                    kIcmsStColumns, kUfDestColumns, kPisCofinsIpiColumns);
inline constexpr db::TableDecl ESTOQUE_MOVIMENTO{"ESTOQUE_MOVIMENTO", kEstoqueMovimentoColumns};

// Lot data of a movement, tied to it by ID_MOVIMENTO. The lot has its own QUANTIDADE_LOTE, so one
// movement can be split over several rows here, such as 10 units as 6 and 4.
inline constexpr ColumnDecl kEstoqueMovrastroColumns[] = {
    {"ID", FieldType::Integer},
    {"DATA_CADASTRO", FieldType::String, 20},
    {"ULTIMA_EDICAO", FieldType::String, 20},
    {"ATIVO", FieldType::FixedChar, 1},
    {"ID_ITEM", FieldType::Integer},
    {"ID_MOVIMENTO", FieldType::Integer},
    {"NUMERO_LOTE", FieldType::String, 20},
    {"CODIGO_AGREGACAO", FieldType::String, 20},
    {"QUANTIDADE_LOTE", FieldType::Float},
    {"DATA_PRODUCAO", FieldType::Date},
    {"DATA_VALIDADE", FieldType::Date},
};
inline constexpr db::TableDecl ESTOQUE_MOVRASTRO{"ESTOQUE_MOVRASTRO", kEstoqueMovrastroColumns};

// The two long texts are Memo and so carry no size, unlike OBS_PEDIDO, which is declared with 1000
// characters.
inline constexpr ColumnDecl kServicoColumns[] = {
    {"ID", FieldType::Integer},
    {"DATA_CADASTRO", FieldType::String, 20},
    {"ULTIMA_EDICAO", FieldType::String, 20},
    {"ATIVO", FieldType::FixedChar, 1},
    {"ID_CLIENTE", FieldType::Integer},
    {"ID_OPERADOR", FieldType::Integer},
    {"ID_VENDEDOR", FieldType::Integer},
    {"ID_PRAZO", FieldType::Integer},
    {"SITUACAO", FieldType::FixedChar, 1},
    {"TIPO", FieldType::FixedChar, 1},
    {"DATA_EMISSAO", FieldType::Date},
    {"HORA_EMISSAO", FieldType::FixedChar, 5},
    {"VALOR_SERVICO", FieldType::Float},
    {"OBS_PROBLEMA", FieldType::Memo},
    {"OBS_SERVICO", FieldType::Memo},
};
inline constexpr db::TableDecl SERVICO{"SERVICO", kServicoColumns};

// The entries are copies of the TableDecl values, a name and a view each, so the column arrays are
// shared and not duplicated. A new table has to be added here by hand; nothing ties this list to
// the declarations above.
inline constexpr db::TableDecl kAllTables[] = {PEDIDO, PEDIDO_ITEM, PEDIDO_PAGAMENTO, CONTA, CAIXA, ESTOQUE_MOVIMENTO, ESTOQUE_MOVRASTRO, SERVICO};

}  // namespace qk::operations::tables
