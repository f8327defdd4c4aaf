#pragma once
// The columns of the remittance and title tables, as the empty-database
// script creates them; the screens pick the ones they need by name.
#include <string_view>

#include "platform/db/ColumnDecl.h"

namespace qk::boleto::tables {

using db::ColumnDecl;
using db::FieldType;

inline constexpr ColumnDecl kBoletoRemessaColumns[] = {
    {"ID", FieldType::Integer},
    {"DATA_CADASTRO", FieldType::String, 20},
    {"ULTIMA_EDICAO", FieldType::String, 20},
    {"ATIVO", FieldType::FixedChar, 1},
    {"ID_BANCO", FieldType::Integer},
    {"CODIGO_BACEN", FieldType::FixedChar, 3},
    {"NUMERO_REMESSA", FieldType::String, 100},
    {"SITUACAO", FieldType::String, 100},
    {"DATA_GERADO", FieldType::String, 20},
    {"CEDENTE_CODIGO", FieldType::String, 20},
    {"CEDENTE_NOME", FieldType::String, 100},
    {"CEDENTE_DOCUMENTO", FieldType::String, 20},
    {"CEDENTE_UF", FieldType::FixedChar, 2},
    {"CEDENTE_CIDADE", FieldType::String, 100},
    {"CEDENTE_CEP", FieldType::String, 8},
    {"CEDENTE_ENDERECO", FieldType::String, 100},
    {"CEDENTE_ENDER_NUMERO", FieldType::String, 100},
    {"CEDENTE_ENDER_BAIRRO", FieldType::String, 100},
    {"CEDENTE_ENDER_COMPLEMENTO", FieldType::String, 100},
    {"CEDENTE_AGENCIA_NUMERO", FieldType::String, 20},
    {"CEDENTE_AGENCIA_DIGITO", FieldType::String, 5},
    {"CEDENTE_CONTA_NUMERO", FieldType::String, 20},
    {"CEDENTE_CONTA_DIGITO", FieldType::String, 20},
    // the last file of the remittance as it was kept before each file had a row of its own in
    // BOLETO_REMESSA_ARQUIVO, where the upgrade copied it; no longer read nor written
    {"ARQUIVO_REMESSA", FieldType::String, 255},
    {"ESTACAO_REMESSA", FieldType::String, 100},
    {"CAMINHO_REMESSA", FieldType::String, 1000},
    {"CONTEUDO_REMESSA", FieldType::Blob},
};
inline constexpr db::TableDecl BOLETO_REMESSA{"BOLETO_REMESSA", kBoletoRemessaColumns};
// The columns of the old file record: the screen's list neither fetches nor
// saves them back.
inline constexpr std::string_view kRemessaFileColumns[] = {"ARQUIVO_REMESSA", "ESTACAO_REMESSA", "CAMINHO_REMESSA",
                                                         "CONTEUDO_REMESSA"};

// Every file a remittance was written into, a row each, and the names taken for
// one still being written: no name is given twice for a bank (CHAVE_ARQUIVO,
// the bank's number, "/" and the name in capitals, is unique).
inline constexpr ColumnDecl kBoletoRemessaArquivoColumns[] = {
    {"ID", FieldType::Integer},
    {"DATA_CADASTRO", FieldType::String, 20},
    {"ULTIMA_EDICAO", FieldType::String, 20},
    {"ATIVO", FieldType::FixedChar, 1},
    {"ID_REMESSA", FieldType::Integer},
    {"CODIGO_BACEN", FieldType::FixedChar, 3},
    // 'R' the name is taken and no file has it yet, 'G' the file was written
    {"SITUACAO", FieldType::FixedChar, 1},
    {"ARQUIVO", FieldType::String, 255},
    {"CHAVE_ARQUIVO", FieldType::String, 300},
    // the station that wrote it and its full path there, for the others to name it
    {"ESTACAO", FieldType::String, 100},
    {"CAMINHO", FieldType::String, 1000},
    // its bytes and its boletos' PDF as they were written, for any station to write again
    {"CONTEUDO", FieldType::Blob},
    {"CONTEUDO_PDF", FieldType::Blob},
};
inline constexpr db::TableDecl BOLETO_REMESSA_ARQUIVO{"BOLETO_REMESSA_ARQUIVO", kBoletoRemessaArquivoColumns};

inline constexpr ColumnDecl kBoletoTituloColumns[] = {
    {"ID", FieldType::Integer},
    {"DATA_CADASTRO", FieldType::String, 20},
    {"ULTIMA_EDICAO", FieldType::String, 20},
    {"ATIVO", FieldType::FixedChar, 1},
    {"ID_REMESSA", FieldType::Integer},
    {"ID_CONTA", FieldType::Integer},
    {"ID_PESSOA", FieldType::Integer},
    {"SACADO_NOME", FieldType::String, 100},
    {"SACADO_DOCUMENTO", FieldType::String, 20},
    {"SACADO_UF", FieldType::FixedChar, 2},
    {"SACADO_CIDADE", FieldType::String, 100},
    {"SACADO_CEP", FieldType::String, 8},
    {"SACADO_ENDERECO", FieldType::String, 100},
    {"SACADO_ENDER_NUMERO", FieldType::String, 100},
    {"SACADO_ENDER_BAIRRO", FieldType::String, 100},
    {"SACADO_ENDER_COMPLEMENTO", FieldType::String, 100},
    {"FRASE_OBS", FieldType::String, 40},
    {"PERC_MULTA", FieldType::Float},
    {"PERC_JUROS_MES", FieldType::Float},
    {"PERC_DESCONTO_VENCIMENTO", FieldType::Float},
    {"PROTESTAR", FieldType::FixedChar, 1},
    {"QTDE_DIAS_PROTESTO", FieldType::Integer},
    {"QTDE_DIAS_MULTA", FieldType::Integer},
    {"DATA_DOCUMENTO", FieldType::Date},
    {"DATA_VENCIMENTO", FieldType::Date},
    {"DATA_PROCESSAMENTO", FieldType::Date},
    {"NUMERO_DOCUMENTO", FieldType::String, 100},
    {"NOSSO_NUMERO", FieldType::String, 100},
    {"SEU_NUMERO", FieldType::String, 100},
    {"ESPECIE_DOCUMENTO", FieldType::String, 100},
    {"CARTEIRA", FieldType::String, 100},
    {"CARTEIRA_ENVIO", FieldType::String, 10},
    {"CODIGO_ACEITE", FieldType::String, 10},
    {"CODIGO_COMANDO", FieldType::String, 10},
    {"CODIGO_GERACAO", FieldType::String, 10},
    {"CODIGO_MORA", FieldType::String, 10},
    {"CODIGO_DESCONTO", FieldType::String, 10},
    {"VALOR_DOCUMENTO", FieldType::Float},
    {"VALOR_ABATIMENTO", FieldType::Float},
    {"VALOR_MORAJUROS", FieldType::Float},
    {"VALOR_DESCONTO", FieldType::Float},
    {"VALOR_MULTA", FieldType::Float},
    {"DATA_MORAJUROS", FieldType::Date},
    {"DATA_MULTA", FieldType::Date},
    {"DATA_DESCONTO", FieldType::Date},
    {"DATA_ABATIMENTO", FieldType::Date},
    {"DATA_PROTESTO", FieldType::Date},
    {"INSTRUCAO_01", FieldType::String, 10},
    {"INSTRUCAO_02", FieldType::String, 10},
    {"MENSAGEM", FieldType::String, 1000},
};
inline constexpr db::TableDecl BOLETO_TITULO{"BOLETO_TITULO", kBoletoTituloColumns};

inline constexpr db::TableDecl kAllTables[] = {BOLETO_REMESSA, BOLETO_TITULO, BOLETO_REMESSA_ARQUIVO};

}  // namespace qk::boleto::tables
