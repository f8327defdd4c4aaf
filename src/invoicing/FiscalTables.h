/*
 * Describes four fiscal tables as compile-time data: a column array for each, a TableDecl that
 * pairs the array with the table's name, and a final list of the four. Nothing here runs; other
 * code reads the declarations, so they must match the real database in names, types and lengths.
 */
#pragma once
// The columns of the fiscal services' tables (documents addressed to the
// company, their recipient events, correction letters), as the
// empty-database script creates them.
#include "platform/db/ColumnDecl.h"

namespace qk::invoicing::tables {

using db::ColumnDecl;
using db::FieldType;

// The fields are positional: after name, type and length come two number formats and a caption. A
// column with a caption but no formats therefore needs the two empty braces, as NFE_CHAVE does.
// Dates are text columns here, not date types.
inline constexpr ColumnDecl kManifestacaoColumns[] = {
    {"ID", FieldType::Integer},
    {"DATA_CADASTRO", FieldType::String, 20},
    {"ULTIMA_EDICAO", FieldType::String, 20},
    {"ATIVO", FieldType::FixedChar, 1},
    {"NSU", FieldType::String, 20},
    {"NFE_CHAVE", FieldType::String, 44, {}, {}, "Chave de Acesso"},
    {"ANOMES", FieldType::Integer},
    {"EMITENTE_DOCUMENTO", FieldType::String, 14},
    {"EMITENTE_XNOME", FieldType::String, 60},
    {"EMITENTE_IE", FieldType::String, 20},
    {"DATA_EMISSAO", FieldType::String, 20, {}, {}, "Data Emissão"},
    {"ES", FieldType::FixedChar, 1, {}, {}, "E/S"},
    {"VALOR_TOTAL", FieldType::Float, 0, ",0.00", "0.00", "Valor R$"},
    {"PROTOCOLO", FieldType::String, 20},
    {"SITUACAO", FieldType::FixedChar, 1},
    {"ID_EMITENTE", FieldType::Integer},
    {"ARQ_XML", FieldType::Memo},
    {"DESTINATARIO_DOCUMENTO", FieldType::String, 14},
};
inline constexpr db::TableDecl MANIFESTACAO{"MANIFESTACAO", kManifestacaoColumns};

// One row for each event; ID_MANIFESTACAO ties it to its document. The RETORNO_ columns keep the
// service's answer.
inline constexpr ColumnDecl kManifestacaoEventoColumns[] = {
    {"ID", FieldType::Integer},
    {"DATA_CADASTRO", FieldType::String, 20},
    {"ULTIMA_EDICAO", FieldType::String, 20},
    {"ATIVO", FieldType::FixedChar, 1},
    {"ID_MANIFESTACAO", FieldType::Integer},
    {"CODIGO_TIPO_EVENTO", FieldType::FixedChar, 8},
    {"RETORNO_CSTAT", FieldType::Integer},
    {"RETORNO_XMOTIVO", FieldType::String, 255},
    {"RETORNO_DHREGEVENTO", FieldType::String, 25},
    {"RETORNO_NPROT", FieldType::String, 15},
};
inline constexpr db::TableDecl MANIFESTACAO_EVENTO{"MANIFESTACAO_EVENTO", kManifestacaoEventoColumns};

// NSU positions are text of up to 20 characters, as in MANIFESTACAO, so comparing them by order
// needs equal lengths or a conversion: as text, "9" sorts after "10".
inline constexpr ColumnDecl kManifestacaoNsuColumns[] = {
    {"ID", FieldType::Integer},
    {"DATA_CADASTRO", FieldType::String, 20},
    {"ULTIMA_EDICAO", FieldType::String, 20},
    {"ATIVO", FieldType::FixedChar, 1},
    {"DOCUMENTO", FieldType::String, 14},
    {"AMBIENTE", FieldType::Integer},
    {"ULTIMO_NSU", FieldType::String, 20},
    {"MAXIMO_NSU", FieldType::String, 20},
    {"CONSULTAR_APOS", FieldType::String, 20},
};
inline constexpr db::TableDecl MANIFESTACAO_NSU{"MANIFESTACAO_NSU", kManifestacaoNsuColumns};

// TEXTO holds 1000 characters, so longer text has to be stopped before it reaches the table.
inline constexpr ColumnDecl kNotaCartaCorrecaoColumns[] = {
    {"ID", FieldType::Integer},
    {"DATA_CADASTRO", FieldType::String, 20, {}, {}, "Data Cadastro"},
    {"ULTIMA_EDICAO", FieldType::String, 20},
    {"ATIVO", FieldType::FixedChar, 1},
    {"ID_NOTA", FieldType::Integer},
    {"SEQUENCIA", FieldType::Integer, 0, {}, {}, "Número Sequencial do Evento"},
    {"TEXTO", FieldType::String, 1000},
    {"ARQ_XML", FieldType::Memo},
};
inline constexpr db::TableDecl NOTA_CARTACORRECAO{"NOTA_CARTACORRECAO", kNotaCartaCorrecaoColumns};

// A new table must be added here as well as declared above, or code that walks this list will not
// see it.
inline constexpr db::TableDecl kFiscalTables[] = {MANIFESTACAO, MANIFESTACAO_EVENTO, MANIFESTACAO_NSU,
                                                  NOTA_CARTACORRECAO};

}  // namespace qk::invoicing::tables
