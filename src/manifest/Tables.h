/*
 * Compile-time descriptions give every manifest column a name and a type, with a length for the
 * text ones, so a query's fields can be declared without asking the database. Each table pairs its
 * SQL name with one column array. All five arrays open with the same four columns, and the four
 * child tables then add ID_MANIFESTO, which ties a row to its MANIFESTO row. A column changed in
 * the database has to be changed here too, since nothing in these declarations checks one against
 * the other.
 */
#pragma once
// The columns of a transport manifest's five tables, as the empty-database
// script creates them.
#include "platform/db/ColumnDecl.h"

namespace qk::manifest::tables {

using db::ColumnDecl;
using db::FieldType;

// CHAVE holds the 44-digit access key: 2 state, 4 year and month, 14 CNPJ, 2 model, 3 series, 9
// number, 1 emission type, 8 code and 1 check digit. SERIE and NUMERO are integers here, so they
// need zero padding inside the key: series 1 becomes 001. DHRECBTO's 25 characters just fit
// yyyy-mm-ddThh:mm:ss-03:00.
inline constexpr ColumnDecl kManifestoColumns[] = {
    {"ID", FieldType::Integer},
    {"DATA_CADASTRO", FieldType::String, 20},
    {"ULTIMA_EDICAO", FieldType::String, 20},
    {"ATIVO", FieldType::FixedChar, 1},
    {"SERIE", FieldType::Integer},
    {"NUMERO", FieldType::Integer},
    {"MODAL", FieldType::Integer},
    {"DATA_EMISSAO", FieldType::Date},
    {"HORA_EMISSAO", FieldType::FixedChar, 5},
    {"TPEMIT", FieldType::Integer},
    {"TPTRANSP", FieldType::Integer},
    {"TPEMIS", FieldType::Integer},
    {"UFINI", FieldType::FixedChar, 2},
    {"UFFIM", FieldType::FixedChar, 2},
    {"LISTA_UF_PERCURSO", FieldType::String, 100},
    {"HORA_INIVIAGEM", FieldType::FixedChar, 5},
    {"QTDE_CTE", FieldType::Integer},
    {"QTDE_NFE", FieldType::Integer},
    {"QTDE_MDFE", FieldType::Integer},
    {"VALOR_CARGA", FieldType::Float},
    {"PESOBRUTO_CARGA", FieldType::Float},
    {"UNID_CARGA", FieldType::FixedChar, 2},
    {"CHAVE", FieldType::String, 44},
    {"VERSAO_APP", FieldType::String, 20},
    {"CSTAT", FieldType::Integer},
    {"XMOTIVO", FieldType::String, 255},
    {"DHRECBTO", FieldType::String, 25},
    {"NPROT", FieldType::String, 15},
    {"DIGVAL", FieldType::String, 30},
    {"SITUACAO", FieldType::FixedChar, 1},
    {"CANCELA_MOTIVO", FieldType::String, 255},
    {"ENCERRA_ID_CIDADE", FieldType::Integer},
    {"ENCERRA_ID_PAIS", FieldType::Integer},
    {"PRODPRED_CEP_CARREGA", FieldType::String, 8},
    {"PRODPRED_CEP_DESCARREGA", FieldType::String, 8},
    {"PRODPRED_TIPO_CARGA", FieldType::Integer},
    {"PRODPRED_PRODUTO", FieldType::String, 120},
    {"PRODPRED_CEAN", FieldType::String, 14},
    {"PRODPRED_NCM", FieldType::String, 8},
    {"DATA_INIVIAGEM", FieldType::Date},
    {"CODIGO_UF", FieldType::FixedChar, 2},
    {"CODIGO_MANIFESTO", FieldType::FixedChar, 8},
    {"DIGITO_VERIFICA", FieldType::FixedChar, 1},
    {"ARQ_XML", FieldType::Blob},
};
inline constexpr db::TableDecl MANIFESTO{"MANIFESTO", kManifestoColumns};

// The owner's CPF and CNPJ have separate columns of 11 and 14 characters, which leaves no room for
// punctuation. RENAVAM is text and keeps its leading zeros; PROP_RNTRC is an integer and cannot.
inline constexpr ColumnDecl kModalRodoColumns[] = {
    {"ID", FieldType::Integer},
    {"DATA_CADASTRO", FieldType::String, 20},
    {"ULTIMA_EDICAO", FieldType::String, 20},
    {"ATIVO", FieldType::FixedChar, 1},
    {"ID_MANIFESTO", FieldType::Integer},
    {"PLACA", FieldType::String, 10},
    {"RENAVAM", FieldType::String, 15},
    {"TARA", FieldType::Integer},
    {"CAPKG", FieldType::Integer},
    {"CAPM3", FieldType::Integer},
    {"TPROD", FieldType::Integer},
    {"TPCAR", FieldType::Integer},
    {"UFLICENCIADO", FieldType::FixedChar, 2},
    {"PROP_CPF", FieldType::String, 11},
    {"PROP_CNPJ", FieldType::String, 14},
    {"PROP_RNTRC", FieldType::Integer},
    {"PROP_NOME", FieldType::String, 60},
    {"PROP_IE", FieldType::String, 14},
    {"PROP_TPPROP", FieldType::Integer},
    {"PROP_UF", FieldType::FixedChar, 2},
};
inline constexpr db::TableDecl MANIFESTO_MODALRODO{"MANIFESTO_MODALRODO", kModalRodoColumns};

// The driver's CPF and name are stored in the row itself, with no person ID to look them up by.
inline constexpr ColumnDecl kCondutorColumns[] = {
    {"ID", FieldType::Integer},
    {"DATA_CADASTRO", FieldType::String, 20},
    {"ULTIMA_EDICAO", FieldType::String, 20},
    {"ATIVO", FieldType::FixedChar, 1},
    {"ID_MANIFESTO", FieldType::Integer},
    {"CPF", FieldType::String, 11},
    {"NOME", FieldType::String, 60},
};
inline constexpr db::TableDecl MANIFESTO_CONDUTOR{"MANIFESTO_CONDUTOR", kCondutorColumns};

// A city is stored with its country ID, the same pairing that ENCERRA_ID_CIDADE and
// ENCERRA_ID_PAIS use in MANIFESTO.
inline constexpr ColumnDecl kMunCarregaColumns[] = {
    {"ID", FieldType::Integer},
    {"DATA_CADASTRO", FieldType::String, 20},
    {"ULTIMA_EDICAO", FieldType::String, 20},
    {"ATIVO", FieldType::FixedChar, 1},
    {"ID_MANIFESTO", FieldType::Integer},
    {"ID_CIDADE", FieldType::Integer},
    {"ID_PAIS", FieldType::Integer},
};
inline constexpr db::TableDecl MANIFESTO_MUNCARREGA{"MANIFESTO_MUNCARREGA", kMunCarregaColumns};

// Besides ID_NOTA, the row has its own key, weight and value, so a manifest's totals can be summed
// from these rows alone. The unloading city sits on each document, so the documents of one city
// are those with equal city and country IDs.
inline constexpr ColumnDecl kNFeDescarregaColumns[] = {
    {"ID", FieldType::Integer},
    {"DATA_CADASTRO", FieldType::String, 20},
    {"ULTIMA_EDICAO", FieldType::String, 20},
    {"ATIVO", FieldType::FixedChar, 1},
    {"ID_MANIFESTO", FieldType::Integer},
    {"ID_CIDADE", FieldType::Integer},
    {"ID_PAIS", FieldType::Integer},
    {"ID_NOTA", FieldType::Integer},
    {"NFE_CHAVE", FieldType::String, 44},
    {"PESO_BRUTO", FieldType::Float},
    {"VALOR_NFE", FieldType::Float},
};
inline constexpr db::TableDecl MANIFESTO_NFEDESCARREGA{"MANIFESTO_NFEDESCARREGA", kNFeDescarregaColumns};

// The parent comes before its children. A new table must be added here as well, or a loop over
// this array passes it by.
inline constexpr db::TableDecl kAllTables[] = {MANIFESTO, MANIFESTO_MODALRODO, MANIFESTO_CONDUTOR,
                                               MANIFESTO_MUNCARREGA, MANIFESTO_NFEDESCARREGA};

}  // namespace qk::manifest::tables
