/*
 * Describes the registration tables at compile time: for each one an array of column names and
 * types, with a length for the text columns, and a TableDecl that pairs the array with the table's
 * name. An array must stand before the TableDecl that names it, and each TableDecl before
 * kAllTables, which copies them all. Nothing ties that list to the declarations, so a new table
 * reaches users of kAllTables only when it is added there by hand. Most tables open with ID,
 * DATA_CADASTRO, ULTIMA_EDICAO and ATIVO; the middle two are 20-character text, not a date type.
 */
#pragma once
// The columns of the registration tables (units, groups, items, series...),
// as the empty-database script creates them; forms and queries pick
// the ones they need by name (Dataset::AddFields).
#include "platform/db/ColumnDecl.h"

namespace qk::registry::tables {

using db::ColumnDecl;
using db::FieldType;

// The type decides whether a third value follows: String and FixedChar columns carry a length,
// Integer ones none. Both DECIMAIS columns are plain whole numbers held per row, so two units can
// differ in them.
inline constexpr ColumnDecl kUnidadeMedidaColumns[] = {
    {"ID", FieldType::Integer},
    {"DATA_CADASTRO", FieldType::String, 20},
    {"ULTIMA_EDICAO", FieldType::String, 20},
    {"ATIVO", FieldType::FixedChar, 1},
    {"SIGLA", FieldType::String, 6},
    {"NOME", FieldType::String, 100},
    {"BALANCA_INTEGRACAO", FieldType::FixedChar, 1},
    {"NFE_INFORMA_VOLUME", FieldType::FixedChar, 1},
    {"DECIMAIS_QUANTIDADE", FieldType::Integer},
    {"DECIMAIS_VALORUNITARIO", FieldType::Integer},
};
// The string repeats the identifier, here and in the declarations below, but the two are
// independent: renaming the constant leaves the table name unchanged, and it is the string that
// has to match the database.
inline constexpr db::TableDecl UNIDADE_MEDIDA{"UNIDADE_MEDIDA", kUnidadeMedidaColumns};

// NOME and PERC_LUCRO also exist in ESTOQUE_ITEM, so a query that joins the two tables has to
// qualify or alias them. The four BCICMS columns are separate one-character flags, so they can be
// set in any combination.
inline constexpr ColumnDecl kEstoqueGrupoColumns[] = {
    {"ID", FieldType::Integer},
    {"DATA_CADASTRO", FieldType::String, 20},
    {"ULTIMA_EDICAO", FieldType::String, 20},
    {"ATIVO", FieldType::FixedChar, 1},
    {"NOME", FieldType::String, 100},
    {"PERC_LUCRO", FieldType::Float},
    {"BLOQUEIO_SALDO", FieldType::FixedChar, 1},
    {"MOVIMENTA_PEDIDO", FieldType::FixedChar, 1},
    {"MOVIMENTA_NOTA", FieldType::FixedChar, 1},
    {"BCICMS_SOMAFRETE", FieldType::FixedChar, 1},
    {"BCICMS_SOMAOUTROS", FieldType::FixedChar, 1},
    {"BCICMS_SOMASEGURO", FieldType::FixedChar, 1},
    {"BCICMS_DESCONTO", FieldType::FixedChar, 1},
};
inline constexpr db::TableDecl ESTOQUE_GRUPO{"ESTOQUE_GRUPO", kEstoqueGrupoColumns};

// Has the same five columns as ESTOQUE_MARCA. ESTOQUE_TIPOMOVIMENTO has the same shape but names
// its text DESCRICAO, so code shared by these tables can't take the name of the caption column for
// granted.
inline constexpr ColumnDecl kEstoqueLocalColumns[] = {
    {"ID", FieldType::Integer},
    {"DATA_CADASTRO", FieldType::String, 20},
    {"ULTIMA_EDICAO", FieldType::String, 20},
    {"ATIVO", FieldType::FixedChar, 1},
    {"NOME", FieldType::String, 100},
};
inline constexpr db::TableDecl ESTOQUE_LOCAL{"ESTOQUE_LOCAL", kEstoqueLocalColumns};

// ALIQUOTA_UFDEST has an ICMS_ALIQUOTA of the same type, so a query over both tables must say
// which one it means.
inline constexpr ColumnDecl kAliquotaColumns[] = {
    {"ID", FieldType::Integer},
    {"DATA_CADASTRO", FieldType::String, 20},
    {"ULTIMA_EDICAO", FieldType::String, 20},
    {"ATIVO", FieldType::FixedChar, 1},
    {"NOME", FieldType::String, 100},
    {"ICMS_ALIQUOTA", FieldType::Float},
};
inline constexpr db::TableDecl ALIQUOTA{"ALIQUOTA", kAliquotaColumns};

// CODIGO_BACEN is text of three characters, so a code such as 001 keeps its leading zeros, which
// an Integer would drop. AGENCIA_NUMERO and CONTA_NUMERO are text too and keep theirs; their
// digits stand apart in AGENCIA_DIGITO and CONTA_DIGITO, so a full number has to be put together
// from two columns.
inline constexpr ColumnDecl kBancoColumns[] = {
    {"ID", FieldType::Integer},
    {"DATA_CADASTRO", FieldType::String, 20},
    {"ULTIMA_EDICAO", FieldType::String, 20},
    {"ATIVO", FieldType::FixedChar, 1},
    {"CODIGO_BACEN", FieldType::FixedChar, 3},
    {"NOME", FieldType::String, 100},
    {"ULTIMO_NUMERO_REMESSA", FieldType::Integer},
    {"CEDENTE_CODIGO", FieldType::String, 20},
    {"AGENCIA_NUMERO", FieldType::String, 20},
    {"AGENCIA_DIGITO", FieldType::String, 5},
    {"CONTA_NUMERO", FieldType::String, 20},
    {"CONTA_DIGITO", FieldType::String, 20},
    {"FRASE_OBS", FieldType::String, 40},
    {"PERC_MULTA", FieldType::Float},
    {"PERC_JUROS_MES", FieldType::Float},
    {"PERC_DESCONTO_VENCIMENTO", FieldType::Float},
    {"PROTESTAR", FieldType::FixedChar, 1},
    {"QTDE_DIAS_PROTESTO", FieldType::Integer},
    {"QTDE_DIAS_MULTA", FieldType::Integer},
    {"SITE_WWW", FieldType::String, 100},
    {"CODIGO_ESPECIE", FieldType::String, 10},
    {"CODIGO_CARTEIRA", FieldType::String, 10},
    {"CODIGO_ACEITE", FieldType::FixedChar, 1},
    {"CODIGO_GERACAO", FieldType::String, 10},
    // what some banks' layouts need beyond agency, account and code; empty keeps the engine's default
    {"CONVENIO", FieldType::String, 20},
    {"CODIGO_TRANSMISSAO", FieldType::String, 20},
    {"MODALIDADE", FieldType::String, 10},
    {"OPERACAO", FieldType::String, 20},
    {"LAYOUT_REMESSA", FieldType::String, 3},
};
inline constexpr db::TableDecl BANCO{"BANCO", kBancoColumns};

// CODIGO_NFE is text of two characters, so it has to be written and compared as text with its
// leading zero: 01 and 1 are different values here.
inline constexpr ColumnDecl kFormaPagamentoColumns[] = {
    {"ID", FieldType::Integer},
    {"DATA_CADASTRO", FieldType::String, 20},
    {"ULTIMA_EDICAO", FieldType::String, 20},
    {"ATIVO", FieldType::FixedChar, 1},
    {"CODIGO_NFE", FieldType::FixedChar, 2},
    {"NOME", FieldType::String, 100},
    {"ID_PESSOA_CARTAO", FieldType::Integer},
    {"MOVIMENTA_CAIXA_AVISTA", FieldType::FixedChar, 1},
};
inline constexpr db::TableDecl FORMA_PAGAMENTO{"FORMA_PAGAMENTO", kFormaPagamentoColumns};

// PRAZO is text of up to 200 characters, not a number, so it must be parsed before it can be
// calculated with or sorted by value. ID_FORMAPAGAMENTO is spelled without the underscore of the
// table name FORMA_PAGAMENTO; as columns are picked by name, the spelling has to be kept.
inline constexpr ColumnDecl kPrazoParcelamentoColumns[] = {
    {"ID", FieldType::Integer},
    {"DATA_CADASTRO", FieldType::String, 20},
    {"ULTIMA_EDICAO", FieldType::String, 20},
    {"ATIVO", FieldType::FixedChar, 1},
    {"PRAZO", FieldType::String, 200},
    {"PERC_JURO", FieldType::Float},
    {"ID_FORMAPAGAMENTO", FieldType::Integer},
    {"MANUAL", FieldType::FixedChar, 1},
    {"ID_BANCO", FieldType::Integer},
};
inline constexpr db::TableDecl PRAZO_PARCELAMENTO{"PRAZO_PARCELAMENTO", kPrazoParcelamentoColumns};

// Tax codes such as ICMS_TRIBUTACAO and PIS_TRIBUTACAO are fixed-length text, so 00 or 01 keep
// their zeros, while rates, percentages and values are Float and subject to binary rounding. NCM
// has the type and length of CODIGO_NCM in CEST_NCM and NCM_MONOFASICO, so these compare directly.
// CFOP and CEST are text here but Integer in the tables CFOP and CEST_NCM, so a match with those
// needs a conversion.
inline constexpr ColumnDecl kEstoqueItemColumns[] = {
    {"ID", FieldType::Integer},
    {"DATA_CADASTRO", FieldType::String, 20},
    {"ULTIMA_EDICAO", FieldType::String, 20},
    {"ATIVO", FieldType::FixedChar, 1},
    {"CODIGO_PRODUTO", FieldType::String, 60},
    {"CODIGO_BARRAS", FieldType::String, 20},
    {"CODIGO_BARRAS_TRIB", FieldType::String, 20},
    {"NOME", FieldType::String, 150},
    {"TIPO_ITEM", FieldType::FixedChar, 2},
    {"VALOR_UNITARIO_CUSTO", FieldType::Float},
    {"PERC_LUCRO", FieldType::Float},
    {"VALOR_UNITARIO_VENDA", FieldType::Float},
    {"VALOR_UNITARIO_PROMO", FieldType::Float},
    {"ID_UNIDADE", FieldType::Integer},
    {"TRIB_ID_UNIDADE", FieldType::Integer},
    {"TRIB_CONVERTE", FieldType::Float},
    {"ID_GRUPO", FieldType::Integer},
    {"ID_LOCAL", FieldType::Integer},
    {"ORIGEM", FieldType::FixedChar, 1},
    {"NCM", FieldType::String, 8},
    {"CEST", FieldType::String, 7},
    {"CFOP", FieldType::String, 4},
    {"CODIGO_ANP", FieldType::String, 9},
    {"CODIGO_BENEFFISCAL", FieldType::String, 10},
    {"ICMSSN_TRIBUTACAO", FieldType::FixedChar, 3},
    {"ICMS_TRIBUTACAO", FieldType::FixedChar, 2},
    {"ICMS_ID_ALIQUOTA", FieldType::Integer},
    {"ICMS_PERC_REDUC_BC", FieldType::Float},
    {"ICMS_MODBC", FieldType::Integer},
    {"ICMS_DESON_MOTIVO", FieldType::Integer},
    {"ICMS_PERC_DIFERIDO", FieldType::Float},
    {"ICMSST_MODBC", FieldType::Integer},
    {"ICMSST_ALIQUOTA", FieldType::Float},
    {"ICMSST_PERC_REDUC_BC", FieldType::Float},
    {"ICMSST_PERC_MVA", FieldType::Float},
    {"ICMSSTRET_VALOR_BASE", FieldType::Float},
    {"ICMSSTRET_ALIQUOTA_SUPORTADA", FieldType::Float},
    {"ICMSSTRET_VALOR_SUBSTITUTO", FieldType::Float},
    {"ICMSSTRET_VALOR", FieldType::Float},
    {"ICMSEFET_PERC_REDUC_BC", FieldType::Float},
    {"ICMSEFET_ALIQUOTA", FieldType::Float},
    {"FCP_ALIQUOTA", FieldType::Float},
    {"FCPST_ALIQUOTA", FieldType::Float},
    {"PIS_TRIBUTACAO", FieldType::FixedChar, 2},
    {"PIS_ALIQUOTA", FieldType::Float},
    {"COFINS_TRIBUTACAO", FieldType::FixedChar, 2},
    {"COFINS_ALIQUOTA", FieldType::Float},
    {"QTDE_SALDO_MINIMO", FieldType::Float},
    {"QTDE_SALDO_MAXIMO", FieldType::Float},
    {"OBS", FieldType::String, 1000},
    {"PIS_VALOR_BASE", FieldType::Float},
    {"COFINS_VALOR_BASE", FieldType::Float},
    {"INDICADOR_PROPRIETARIO", FieldType::Integer},
    {"ID_PROPRIETARIO", FieldType::Integer},
    {"FOTO1", FieldType::Blob},
};
// Choosing columns by name matters most for this table: it is the widest here, and a list that
// took them all would fetch the FOTO1 blob with each row.
inline constexpr db::TableDecl ESTOQUE_ITEM{"ESTOQUE_ITEM", kEstoqueItemColumns};

// CFOP, SUGERE_CFOP2 and CFOP_SPED_CONTRARIA are Integers, like the ID of the table CFOP, while
// ESTOQUE_ITEM keeps its CFOP as text of four characters. The number 5102 here is the string
// '5102' there, so one side has to be converted before they are compared.
inline constexpr ColumnDecl kNaturezaOperacaoColumns[] = {
    {"ID", FieldType::Integer},
    {"DATA_CADASTRO", FieldType::String, 20},
    {"ULTIMA_EDICAO", FieldType::String, 20},
    {"ATIVO", FieldType::FixedChar, 1},
    {"CFOP", FieldType::Integer},
    {"SUGERE_CFOP2", FieldType::Integer},
    {"DESCRICAO", FieldType::String, 60},
    {"FIN_DEVOLUCAO", FieldType::FixedChar, 1},
    {"FIN_AJUSTE", FieldType::FixedChar, 1},
    {"EXP_ESTOQUE", FieldType::FixedChar, 1},
    {"GERA_DUPLICATA", FieldType::FixedChar, 1},
    {"INC_VENDA_VISTAPRAZO", FieldType::FixedChar, 1},
    {"DE_OLHO_NO_IMPOSTO", FieldType::FixedChar, 1},
    {"CFOP_SPED_CONTRARIA", FieldType::Integer},
    {"OBS_NFE", FieldType::String, 500},
    {"NFE_INFORMA_DOCREF", FieldType::FixedChar, 1},
};
inline constexpr db::TableDecl NATUREZA_OPERACAO{"NATUREZA_OPERACAO", kNaturezaOperacaoColumns};

// There is no ID column: ID_PESSOA takes its place, as it does in CONTABILISTA, VENDEDOR and
// RESPONSTECNICO. General code that looks for a column named ID finds none in these four tables.
inline constexpr ColumnDecl kTransportadorColumns[] = {
    {"ID_PESSOA", FieldType::Integer},
    {"DATA_CADASTRO", FieldType::String, 20},
    {"ULTIMA_EDICAO", FieldType::String, 20},
    {"ATIVO", FieldType::FixedChar, 1},
    {"MANIFESTO_CONDUTOR_INCAUTOM", FieldType::FixedChar, 1},
};
inline constexpr db::TableDecl TRANSPORTADOR{"TRANSPORTADOR", kTransportadorColumns};

// PROP_DOCUMENTO holds 14 characters: the bare digits of a CNPJ fit exactly, its punctuated form
// of 18 characters does not, so punctuation must be removed before saving. PROP_RNTRC, TPROD and
// TPCAR are Integers and lose leading zeros; where a fixed number of digits is wanted, the reader
// has to pad them again.
inline constexpr ColumnDecl kVeiculoColumns[] = {
    {"ID", FieldType::Integer},
    {"DATA_CADASTRO", FieldType::String, 20},
    {"ULTIMA_EDICAO", FieldType::String, 20},
    {"ATIVO", FieldType::FixedChar, 1},
    {"PLACA", FieldType::String, 10},
    {"RENAVAM", FieldType::String, 15},
    {"DESCRICAO", FieldType::String, 150},
    {"TARA", FieldType::Integer},
    {"CAPKG", FieldType::Integer},
    {"CAPM3", FieldType::Integer},
    {"TPROD", FieldType::Integer},
    {"TPCAR", FieldType::Integer},
    {"UFLICENCIADO", FieldType::FixedChar, 2},
    {"PROP_DOCUMENTO", FieldType::String, 14},
    {"PROP_RNTRC", FieldType::Integer},
    {"PROP_NOME", FieldType::String, 60},
    {"PROP_IE", FieldType::String, 14},
    {"PROP_TPPROP", FieldType::Integer},
    {"PROP_UF", FieldType::FixedChar, 2},
    {"INCLUIR_AUTOMATICO", FieldType::FixedChar, 1},
};
inline constexpr db::TableDecl VEICULO{"VEICULO", kVeiculoColumns};

// The two units have columns of their own, so a row has a direction. Reading it the other way
// round takes the inverse factor: 12 one way is 1/12, about 0.0833, the other way, which a Float
// holds only approximately.
inline constexpr ColumnDecl kUnidadeConversaoColumns[] = {
    {"ID", FieldType::Integer},
    {"DATA_CADASTRO", FieldType::String, 20},
    {"ULTIMA_EDICAO", FieldType::String, 20},
    {"ATIVO", FieldType::FixedChar, 1},
    {"ID_UNIDADE_ORIGEM", FieldType::Integer},
    {"ID_UNIDADE_DESTINO", FieldType::Integer},
    {"FATOR_MULTIPLICA", FieldType::Float},
};
inline constexpr db::TableDecl UNIDADE_CONVERSAO{"UNIDADE_CONVERSAO", kUnidadeConversaoColumns};

// Matches ESTOQUE_LOCAL column for column but is a separate array, so a column added to one does
// not appear in the other.
inline constexpr ColumnDecl kEstoqueMarcaColumns[] = {
    {"ID", FieldType::Integer},
    {"DATA_CADASTRO", FieldType::String, 20},
    {"ULTIMA_EDICAO", FieldType::String, 20},
    {"ATIVO", FieldType::FixedChar, 1},
    {"NOME", FieldType::String, 100},
};
inline constexpr db::TableDecl ESTOQUE_MARCA{"ESTOQUE_MARCA", kEstoqueMarcaColumns};

// The text column is DESCRICAO, with the length of 100 that NOME has in the similar tables; a
// query for NOME finds nothing here.
inline constexpr ColumnDecl kEstoqueTipomovimentoColumns[] = {
    {"ID", FieldType::Integer},
    {"DATA_CADASTRO", FieldType::String, 20},
    {"ULTIMA_EDICAO", FieldType::String, 20},
    {"ATIVO", FieldType::FixedChar, 1},
    {"DESCRICAO", FieldType::String, 100},
};
inline constexpr db::TableDecl ESTOQUE_TIPOMOVIMENTO{"ESTOQUE_TIPOMOVIMENTO", kEstoqueTipomovimentoColumns};

// The series menus of the main window depend on these columns: OpenSeries in FormMenu.cpp selects
// ID, NUMERO_CAIXA, MODELO and SERIE, filters by MODELO, ATIVO = 'S' and ID_USUARIO, and sorts by
// MODELO and NUMERO_CAIXA. MODELO is a number, compared there with 55, 58 and 65, so renaming or
// retyping one of these means changing that query as well.
inline constexpr ColumnDecl kSerieColumns[] = {
    {"ID", FieldType::Integer},
    {"DATA_CADASTRO", FieldType::String, 20},
    {"ULTIMA_EDICAO", FieldType::String, 20},
    {"ATIVO", FieldType::FixedChar, 1},
    {"ID_USUARIO", FieldType::Integer},
    {"NUMERO_CAIXA", FieldType::Integer},
    {"MODELO", FieldType::Integer},
    {"SERIE", FieldType::Integer},
    {"ULTIMO_NUMERO", FieldType::Integer},
    {"SUGERE_CFOP", FieldType::Integer},
    {"PRAZO_ACEITA", FieldType::FixedChar, 1},
    {"PRAZO_ACEITA_ENTRADA", FieldType::FixedChar, 1},
    {"PRAZO_CONFISSAO_DIVIDA", FieldType::FixedChar, 1},
    {"PRAZO_CONFISSAO_DIVIDA_TEXTO", FieldType::String, 1000},
    {"ACESSO_CADGERAL", FieldType::FixedChar, 1},
    {"SENHA1", FieldType::String, 20},
    {"INCLUIR_CADGERAL", FieldType::FixedChar, 1},
};
inline constexpr db::TableDecl SERIE{"SERIE", kSerieColumns};

// MODELO and SERIE are repeated beside ID_SERIE, so a row can be read without a join to SERIE.
// ARQ_XML is a Memo and has no declared length, unlike JUSTIFICATIVA, which must fit in 255
// characters.
inline constexpr ColumnDecl kSerieInutilizaColumns[] = {
    {"ID", FieldType::Integer},
    {"DATA_CADASTRO", FieldType::String, 20},
    {"ULTIMA_EDICAO", FieldType::String, 20},
    {"ATIVO", FieldType::FixedChar, 1},
    {"ID_SERIE", FieldType::Integer},
    {"ANO", FieldType::Integer},
    {"MODELO", FieldType::Integer},
    {"SERIE", FieldType::Integer},
    {"NUMERO_INI", FieldType::Integer},
    {"NUMERO_FIM", FieldType::Integer},
    {"JUSTIFICATIVA", FieldType::String, 255},
    {"ARQ_XML", FieldType::Memo},
};
inline constexpr db::TableDecl SERIE_INUTILIZA{"SERIE_INUTILIZA", kSerieInutilizaColumns};

// ID_PESSOA stands in for an ID. The two XML flags are separate characters, so either can be set
// without the other.
inline constexpr ColumnDecl kContabilistaColumns[] = {
    {"ID_PESSOA", FieldType::Integer},
    {"DATA_CADASTRO", FieldType::String, 20},
    {"ULTIMA_EDICAO", FieldType::String, 20},
    {"ATIVO", FieldType::FixedChar, 1},
    {"REGISTRO_CONSELHO", FieldType::String, 100},
    {"REGISTRO_CONSELHO_UF", FieldType::FixedChar, 2},
    {"ENVIA_EMAIL_XML_MES", FieldType::FixedChar, 1},
    {"XML_AUTORIZADO", FieldType::FixedChar, 1},
};
inline constexpr db::TableDecl CONTABILISTA{"CONTABILISTA", kContabilistaColumns};

// ATIVO belongs to this row alone. As the tables led by ID_PESSOA each have their own ATIVO, the
// same ID_PESSOA can be active in one and inactive in another.
inline constexpr ColumnDecl kVendedorColumns[] = {
    {"ID_PESSOA", FieldType::Integer},
    {"DATA_CADASTRO", FieldType::String, 20},
    {"ULTIMA_EDICAO", FieldType::String, 20},
    {"ATIVO", FieldType::FixedChar, 1},
    {"EXTERNO", FieldType::FixedChar, 1},
    {"EXIBIR_NOME_OBSNFE", FieldType::FixedChar, 1},
};
inline constexpr db::TableDecl VENDEDOR{"VENDEDOR", kVendedorColumns};

// The row holds no details beyond the common columns: what it tells is that the ID_PESSOA is
// listed, and its ATIVO.
inline constexpr ColumnDecl kResponstecnicoColumns[] = {
    {"ID_PESSOA", FieldType::Integer},
    {"DATA_CADASTRO", FieldType::String, 20},
    {"ULTIMA_EDICAO", FieldType::String, 20},
    {"ATIVO", FieldType::FixedChar, 1},
};
inline constexpr db::TableDecl RESPONSTECNICO{"RESPONSTECNICO", kResponstecnicoColumns};

// Year and month are separate numbers, so sorting by time needs ANO first and MES second: 12 of
// 2023 comes before 1 of 2024, which MES alone would reverse. Code that writes rows has to leave
// MES_ATIVO out.
inline constexpr ColumnDecl kEstoqueSaldoColumns[] = {
    {"ID", FieldType::Integer},
    {"DATA_CADASTRO", FieldType::String, 20},
    {"ULTIMA_EDICAO", FieldType::String, 20},
    {"ATIVO", FieldType::FixedChar, 1},
    {"ID_ITEM", FieldType::Integer},
    {"ANO", FieldType::Integer},
    {"MES", FieldType::Integer},
    {"SALDO", FieldType::Float},
    {"VALOR_CUSTO_MEDIO", FieldType::Float},
    {"ID_USUARIO", FieldType::Integer},
    {"MES_ATIVO", FieldType::LargeInt},  // the unique month key, written by the database's trigger alone
};
inline constexpr db::TableDecl ESTOQUE_SALDO{"ESTOQUE_SALDO", kEstoqueSaldoColumns};

// Has neither the two text stamps nor ATIVO, so general code that fills or filters by those
// columns does not fit it. ID_ITEM, ANO and MES have the names and types they have in
// ESTOQUE_SALDO, so rows of both can be matched on the three.
inline constexpr ColumnDecl kEstoqueSaldoPendenteColumns[] = {
    {"ID", FieldType::Integer},
    {"ID_ITEM", FieldType::Integer},
    {"ANO", FieldType::Integer},
    {"MES", FieldType::Integer},
};
inline constexpr db::TableDecl ESTOQUE_SALDO_PENDENTE{"ESTOQUE_SALDO_PENDENTE", kEstoqueSaldoPendenteColumns};

// The code itself is the ID, as a number. CFOP is also a column name in ESTOQUE_ITEM and
// NATUREZA_OPERACAO, so joined queries should qualify it.
inline constexpr ColumnDecl kCfopColumns[] = {
    {"ID", FieldType::Integer},
    {"DESCRICAO", FieldType::String, 350},
    {"RESUMO", FieldType::String, 60},
};
inline constexpr db::TableDecl CFOP{"CFOP", kCfopColumns};

// A table of pairs without an ID. ID_CEST is a number while ESTOQUE_ITEM keeps CEST as text of up
// to seven characters: 0100100 there equals 100100 here, so a match has to go through a
// conversion.
inline constexpr ColumnDecl kCestNcmColumns[] = {
    {"ID_CEST", FieldType::Integer},
    {"CODIGO_NCM", FieldType::String, 8},
};
inline constexpr db::TableDecl CEST_NCM{"CEST_NCM", kCestNcmColumns};

// CODIGO is text of two characters because a chapter is the first two digits of an NCM: 22030000
// belongs to 22, and chapters 01 to 09 need their zero to match.
inline constexpr ColumnDecl kNcmCapituloColumns[] = {
    {"CODIGO", FieldType::FixedChar, 2},
    {"NOME", FieldType::String, 1000},
};
inline constexpr db::TableDecl NCM_CAPITULO{"NCM_CAPITULO", kNcmCapituloColumns};

// Both rates share their names with columns elsewhere, ICMS_ALIQUOTA with ALIQUOTA and
// FCP_ALIQUOTA with ESTOQUE_ITEM, so joined queries have to qualify them.
inline constexpr ColumnDecl kAliquotaUfdestColumns[] = {
    {"ID", FieldType::Integer},
    {"DATA_CADASTRO", FieldType::String, 20},
    {"ULTIMA_EDICAO", FieldType::String, 20},
    {"ATIVO", FieldType::FixedChar, 1},
    {"UF_DESTINO", FieldType::FixedChar, 2},
    {"ICMS_ALIQUOTA", FieldType::Float},
    {"FCP_ALIQUOTA", FieldType::Float},
};
inline constexpr db::TableDecl ALIQUOTA_UFDEST{"ALIQUOTA_UFDEST", kAliquotaUfdestColumns};

// A row covers the year in ANO with one column per month. The month in the name has two digits:
// for March the column is MES_03, and a name built from a plain 3 would match nothing. A further
// year takes a new row, not new columns.
inline constexpr ColumnDecl kIcmssnAliqCreditoColumns[] = {
    {"ID", FieldType::Integer},
    {"DATA_CADASTRO", FieldType::String, 20},
    {"ULTIMA_EDICAO", FieldType::String, 20},
    {"ATIVO", FieldType::FixedChar, 1},
    {"ANO", FieldType::Integer},
    {"MES_01", FieldType::Float},
    {"MES_02", FieldType::Float},
    {"MES_03", FieldType::Float},
    {"MES_04", FieldType::Float},
    {"MES_05", FieldType::Float},
    {"MES_06", FieldType::Float},
    {"MES_07", FieldType::Float},
    {"MES_08", FieldType::Float},
    {"MES_09", FieldType::Float},
    {"MES_10", FieldType::Float},
    {"MES_11", FieldType::Float},
    {"MES_12", FieldType::Float},
};
inline constexpr db::TableDecl ICMSSN_ALIQ_CREDITO{"ICMSSN_ALIQ_CREDITO", kIcmssnAliqCreditoColumns};

// CODIGO_NCM can be compared with the NCM of ESTOQUE_ITEM as it stands, both being text of eight
// characters.
inline constexpr ColumnDecl kNcmMonofasicoColumns[] = {
    {"ID", FieldType::Integer},
    {"DATA_CADASTRO", FieldType::String, 20},
    {"ULTIMA_EDICAO", FieldType::String, 20},
    {"ATIVO", FieldType::FixedChar, 1},
    {"CODIGO_NCM", FieldType::String, 8},
};
inline constexpr db::TableDecl NCM_MONOFASICO{"NCM_MONOFASICO", kNcmMonofasicoColumns};

// Every table declared here.
inline constexpr db::TableDecl kAllTables[] = {UNIDADE_MEDIDA, ESTOQUE_GRUPO, ESTOQUE_LOCAL, ALIQUOTA, BANCO, FORMA_PAGAMENTO, PRAZO_PARCELAMENTO, ESTOQUE_ITEM, NATUREZA_OPERACAO, TRANSPORTADOR, VEICULO, UNIDADE_CONVERSAO, ESTOQUE_MARCA, ESTOQUE_TIPOMOVIMENTO, SERIE, SERIE_INUTILIZA, CONTABILISTA, VENDEDOR, RESPONSTECNICO, ESTOQUE_SALDO, ESTOQUE_SALDO_PENDENTE, CFOP, CEST_NCM, NCM_CAPITULO, ALIQUOTA_UFDEST, ICMSSN_ALIQ_CREDITO, NCM_MONOFASICO};

}  // namespace qk::registry::tables
