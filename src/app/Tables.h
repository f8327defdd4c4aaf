/*
 * Describes seven tables at compile time: an array gives the columns with their types and text
 * widths, and a TableDecl ties that array to the table's name. The declarations are gathered in
 * kAllTables, so a new table has to be added there too before code that walks the list can see it.
 * Being inline constexpr, they can be included from many sources and need no initialization order
 * at start.
 */
#pragma once
// The columns of the cities, people, users and the other shell tables,
// as the empty-database script creates them; forms and queries pick
// the ones they need by name (Dataset::AddFields).
#include "platform/db/ColumnDecl.h"

namespace qk::app::tables {

using db::ColumnDecl;
using db::FieldType;

// The third value is the width of a text column; the integers leave it out.
inline constexpr ColumnDecl kCidadeColumns[] = {
    {"ID", FieldType::Integer},
    {"ID_PAIS", FieldType::Integer},
    {"NOME", FieldType::String, 200},
    {"UF", FieldType::FixedChar, 2},
    {"ATIVO", FieldType::FixedChar, 1},
};
inline constexpr db::TableDecl CIDADE{"CIDADE", kCidadeColumns};

// DATA_CADASTRO and ULTIMA_EDICAO are texts, not dates: a stamp such as "2026-12-17 02:36" takes
// 16 of the 20 characters and, with the year first, sorts by time as plain text. DATA_NASCIMENTO
// is a real date, so the two kinds are not handled alike. DOCUMENTO also ends up in the name of
// the company's certificate settings file.
inline constexpr ColumnDecl kPessoaColumns[] = {
    {"ID", FieldType::Integer},
    {"DATA_CADASTRO", FieldType::String, 20},
    {"ULTIMA_EDICAO", FieldType::String, 20},
    {"ATIVO", FieldType::FixedChar, 1},
    {"TIPO", FieldType::FixedChar, 1},
    {"REPETE_CADASTRO", FieldType::FixedChar, 1},
    {"DOCUMENTO", FieldType::String, 20},
    {"IE", FieldType::String, 20},
    {"IM", FieldType::String, 20},
    {"NOME", FieldType::String, 200},
    {"FANTASIA", FieldType::String, 200},
    {"ID_CIDADE", FieldType::Integer},
    {"ID_PAIS", FieldType::Integer},
    {"UF_CIDADE", FieldType::String, 2},
    {"EX_NOME_CIDADE", FieldType::String, 60},
    {"CEP", FieldType::String, 8},
    {"ENDERECO", FieldType::String, 100},
    {"ENDER_NUMERO", FieldType::String, 100},
    {"ENDER_BAIRRO", FieldType::String, 100},
    {"ENDER_COMPLEMENTO", FieldType::String, 100},
    {"CONTATO_NOME", FieldType::String, 200},
    {"CONTATO_FONE1", FieldType::String, 20},
    {"CONTATO_FONE2", FieldType::String, 20},
    {"CONTATO_EMAIL1", FieldType::String, 200},
    {"CONTATO_EMAIL2", FieldType::String, 200},
    {"DATA_NASCIMENTO", FieldType::Date},
    {"IDENTIDADE", FieldType::String, 20},
    {"ID_VENDEDOR", FieldType::Integer},
    {"OBS", FieldType::String, 1000},
    {"ID_BANCO", FieldType::Integer},
    {"IE_INDICADOR", FieldType::FixedChar, 1},
};
inline constexpr db::TableDecl PESSOA{"PESSOA", kPessoaColumns};

// There is no ID column here, only ID_PESSOA; name and document are columns of PESSOA, so showing
// them takes a join.
inline constexpr ColumnDecl kUsuarioColumns[] = {
    {"ID_PESSOA", FieldType::Integer},
    {"DATA_CADASTRO", FieldType::String, 20},
    {"ULTIMA_EDICAO", FieldType::String, 20},
    {"ATIVO", FieldType::FixedChar, 1},
    {"REGIME_TRIBUTARIO", FieldType::Integer},
    {"TRANSPORTA_CARGA_PROPRIA", FieldType::FixedChar, 1},
};
inline constexpr db::TableDecl USUARIO{"USUARIO", kUsuarioColumns};

// Tied to PESSOA in the same way as USUARIO. ULTIMO_ACESSO is a text as wide as the two stamps.
inline constexpr ColumnDecl kOperadorColumns[] = {
    {"ID_PESSOA", FieldType::Integer},
    {"DATA_CADASTRO", FieldType::String, 20},
    {"ULTIMA_EDICAO", FieldType::String, 20},
    {"ATIVO", FieldType::FixedChar, 1},
    {"LOGIN", FieldType::String, 100},
    {"SENHA", FieldType::String, 100},
    {"ULTIMO_ACESSO", FieldType::String, 20},
};
inline constexpr db::TableDecl OPERADOR{"OPERADOR", kOperadorColumns};

// CODIGO is a text, which keeps leading zeros: "01012100" read as a number would become 1012100
// and no longer match. VIGENCIA_INI and VIGENCIA_FIM are integers, so they cannot be compared with
// a date without converting it.
inline constexpr ColumnDecl kNcmIbptColumns[] = {
    {"CODIGO", FieldType::String, 15},
    {"EX", FieldType::String, 10},
    {"TABELA", FieldType::String, 10},
    {"DESCRICAO", FieldType::String, 500},
    {"ALIQNAC", FieldType::Float},
    {"ALIQIMP", FieldType::Float},
    {"ALIQEST", FieldType::Float},
    {"ALIQMUN", FieldType::Float},
    {"VIGENCIA_INI", FieldType::Integer},
    {"VIGENCIA_FIM", FieldType::Integer},
    {"CHAVE", FieldType::String, 10},
    {"VERSAO", FieldType::String, 20},
    {"FONTE", FieldType::String, 100},
};
inline constexpr db::TableDecl NCM_IBPT{"NCM_IBPT", kNcmIbptColumns};

// CODIGO_CEST is a text of 7 for the same reason: "0100100" must keep its first zero.
inline constexpr ColumnDecl kCestColumns[] = {
    {"ID", FieldType::Integer},
    {"CODIGO_CEST", FieldType::String, 7},
    {"DESCRICAO", FieldType::String, 1000},
};
inline constexpr db::TableDecl CEST{"CEST", kCestColumns};

// The two flags are single characters, so SQL compares them with quoted values.
inline constexpr ColumnDecl kViramesColumns[] = {
    {"ANOMES", FieldType::Integer},
    {"PERGUNTAR", FieldType::FixedChar, 1},
    {"ENVIOU_EMAIL_XML", FieldType::FixedChar, 1},
};
inline constexpr db::TableDecl VIRAMES{"VIRAMES", kViramesColumns};

// Every table declared here.
inline constexpr db::TableDecl kAllTables[] = {CIDADE, PESSOA, USUARIO, OPERADOR, NCM_IBPT, CEST, VIRAMES};

}  // namespace qk::app::tables
