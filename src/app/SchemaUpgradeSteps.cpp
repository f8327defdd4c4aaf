#include "app/SchemaUpgradeSteps.h"

#include <algorithm>
#include <array>

namespace qk::app {

namespace {

using enum ProbeKind;
using enum Condition;

// Role tables are keyed by their person, not by ID.
constexpr std::array<std::string_view, 6> kPersonKeyedTables = {
    "USUARIO", "OPERADOR", "CONTABILISTA", "TRANSPORTADOR", "VENDEDOR", "RESPONSTECNICO"};

// These two go out as one line per column and constraint, with Windows line
// breaks between the lines.
constexpr std::string_view kCreateNotaItemRastro =
    "CREATE TABLE NOTA_ITEM_RASTRO (\r\n"
    "ID INTEGER NOT NULL,\r\n"
    "DATA_CADASTRO VARCHAR(20) NOT NULL,\r\n"
    "ULTIMA_EDICAO VARCHAR(20),\r\n"
    "ATIVO CHAR(1) NOT NULL,\r\n"
    "ID_NOTA INTEGER NOT NULL,\r\n"
    "ID_NOTA_ITEM INTEGER NOT NULL,\r\n"
    "ID_ITEM INTEGER NOT NULL,\r\n"
    "ID_ESTOQUE_MOVRASTRO INTEGER,\r\n"
    "NUMERO_LOTE VARCHAR(20) NOT NULL,\r\n"
    "CODIGO_AGREGACAO VARCHAR(20),\r\n"
    "QUANTIDADE_LOTE DOUBLE PRECISION NOT NULL,\r\n"
    "DATA_PRODUCAO DATE NOT NULL,\r\n"
    "DATA_VALIDADE DATE NOT NULL,\r\n"
    "CONSTRAINT PK_NOTA_ITEM_RASTRO PRIMARY KEY (ID),\r\n"
    "CONSTRAINT FK_NOTA_ITEM_RASTRO_1 FOREIGN KEY (ID_NOTA) REFERENCES NOTA (ID),\r\n"
    "CONSTRAINT FK_NOTA_ITEM_RASTRO_2 FOREIGN KEY (ID_NOTA_ITEM) REFERENCES NOTA_ITEM (ID),\r\n"
    "CONSTRAINT FK_NOTA_ITEM_RASTRO_3 FOREIGN KEY (ID_ITEM) REFERENCES ESTOQUE_ITEM (ID),\r\n"
    "CONSTRAINT FK_NOTA_ITEM_RASTRO_4 FOREIGN KEY (ID_ESTOQUE_MOVRASTRO) REFERENCES ESTOQUE_MOVRASTRO (ID)\r\n"
    ")";

constexpr std::string_view kCreateNotaItemArma =
    "CREATE TABLE NOTA_ITEM_ARMA (\r\n"
    "ID INTEGER NOT NULL,\r\n"
    "DATA_CADASTRO VARCHAR(20) NOT NULL,\r\n"
    "ULTIMA_EDICAO VARCHAR(20),\r\n"
    "ATIVO CHAR(1) NOT NULL,\r\n"
    "ID_NOTA INTEGER NOT NULL,\r\n"
    "ID_NOTA_ITEM INTEGER NOT NULL,\r\n"
    "ID_ITEM INTEGER NOT NULL,\r\n"
    "TPARMA INTEGER NOT NULL,\r\n"
    "NSERIE VARCHAR(15) NOT NULL,\r\n"
    "NCANO VARCHAR(15) NOT NULL,\r\n"
    "DESCRICAO VARCHAR(256) NOT NULL,\r\n"
    "CONSTRAINT PK_NOTA_ITEM_ARMA PRIMARY KEY (ID),\r\n"
    "CONSTRAINT FK_NOTA_ITEM_ARMA_1 FOREIGN KEY (ID_NOTA) REFERENCES NOTA (ID),\r\n"
    "CONSTRAINT FK_NOTA_ITEM_ARMA_2 FOREIGN KEY (ID_NOTA_ITEM) REFERENCES NOTA_ITEM (ID),\r\n"
    "CONSTRAINT FK_NOTA_ITEM_ARMA_3 FOREIGN KEY (ID_ITEM) REFERENCES ESTOQUE_ITEM (ID)\r\n"
    ")";

constexpr std::string_view kCreateManifestacaoNsu =
    "CREATE TABLE MANIFESTACAO_NSU (ID INTEGER NOT NULL, DATA_CADASTRO VARCHAR(20) NOT NULL, "
    "ULTIMA_EDICAO VARCHAR(20), ATIVO CHAR(1) NOT NULL, DOCUMENTO VARCHAR(14) NOT NULL, AMBIENTE INTEGER NOT NULL, "
    "ULTIMO_NSU VARCHAR(20) NOT NULL, MAXIMO_NSU VARCHAR(20), CONSULTAR_APOS VARCHAR(20), "
    "CONSTRAINT PK_MANIFESTACAO_NSU PRIMARY KEY (ID), "
    "CONSTRAINT UK_MANIFESTACAO_NSU_DOCUMENTO UNIQUE (DOCUMENTO, AMBIENTE))";

constexpr std::string_view kCreateObsNota =
    "CREATE TABLE OBS_NOTA (ID INTEGER NOT NULL, DATA_CADASTRO VARCHAR(20) NOT NULL, ULTIMA_EDICAO VARCHAR(20), "
    "ATIVO CHAR(1) NOT NULL, OBS BLOB SUB_TYPE 1, AUTOMATICO CHAR(1) NOT NULL, CONSTRAINT PK_OBS_NOTA PRIMARY KEY (ID))";

constexpr std::string_view kCreateCaixa =
    "CREATE TABLE CAIXA (ID INTEGER NOT NULL, DATA_CADASTRO VARCHAR(20) NOT NULL, ULTIMA_EDICAO VARCHAR(20), "
    "ATIVO CHAR(1) NOT NULL, ID_PESSOA INTEGER, ID_CONTA INTEGER, ID_NOTA INTEGER, ID_PEDIDO INTEGER, "
    "ES CHAR(1) NOT NULL, DATA_REGISTRO DATE NOT NULL, VALOR_REGISTRO DOUBLE PRECISION NOT NULL, "
    "OBS VARCHAR(1000), CONSTRAINT PK_CAIXA PRIMARY KEY (ID), "
    "CONSTRAINT FK_CAIXA_1 FOREIGN KEY (ID_PESSOA) REFERENCES PESSOA (ID), "
    "CONSTRAINT FK_CAIXA_2 FOREIGN KEY (ID_CONTA) REFERENCES CONTA (ID))";

constexpr std::string_view kCreatePedidoPagamento =
    "CREATE TABLE PEDIDO_PAGAMENTO (ID INTEGER NOT NULL, DATA_CADASTRO VARCHAR(20) NOT NULL, "
    "ULTIMA_EDICAO VARCHAR(20), ATIVO CHAR(1) NOT NULL, ID_PEDIDO INTEGER NOT NULL, "
    "ID_FORMA_PAGAMENTO INTEGER NOT NULL, AVISTA_APRAZO CHAR(1) NOT NULL, "
    "VALOR_PAGAMENTO DOUBLE PRECISION NOT NULL, VALOR_TROCO DOUBLE PRECISION NOT NULL, "
    "CONSTRAINT PK_PEDIDO_PAGAMENTO PRIMARY KEY (ID), "
    "CONSTRAINT FK_PEDIDO_PAGAMENTO_1 FOREIGN KEY (ID_PEDIDO) REFERENCES PEDIDO (ID), "
    "CONSTRAINT FK_PEDIDO_PAGAMENTO_2 FOREIGN KEY (ID_FORMA_PAGAMENTO) REFERENCES FORMA_PAGAMENTO (ID))";

constexpr std::string_view kCreateBoletoRemessa =
    "CREATE TABLE BOLETO_REMESSA (ID INTEGER NOT NULL, DATA_CADASTRO VARCHAR(20) NOT NULL, "
    "ULTIMA_EDICAO VARCHAR(20), ATIVO CHAR(1) NOT NULL, ID_BANCO INTEGER NOT NULL, "
    "CODIGO_BACEN CHAR(3) NOT NULL, NUMERO_REMESSA VARCHAR(100), SITUACAO VARCHAR(100), "
    "DATA_GERADO VARCHAR(20), CEDENTE_CODIGO VARCHAR(20), CEDENTE_NOME VARCHAR(100), "
    "CEDENTE_DOCUMENTO VARCHAR(20), CEDENTE_UF CHAR(2), CEDENTE_CIDADE VARCHAR(100), "
    "CEDENTE_CEP VARCHAR(8), CEDENTE_ENDERECO VARCHAR(100), CEDENTE_ENDER_NUMERO VARCHAR(100), "
    "CEDENTE_ENDER_BAIRRO VARCHAR(100), CEDENTE_ENDER_COMPLEMENTO VARCHAR(100), "
    "CEDENTE_AGENCIA_NUMERO VARCHAR(20), CEDENTE_AGENCIA_DIGITO VARCHAR(5), "
    "CEDENTE_CONTA_NUMERO VARCHAR(20), CEDENTE_CONTA_DIGITO VARCHAR(20), "
    "CONSTRAINT PK_BOLETO_REMESSA PRIMARY KEY (ID), "
    "CONSTRAINT FK_BOLETO_REMESSA_1 FOREIGN KEY (ID_BANCO) REFERENCES BANCO (ID))";

constexpr std::string_view kCreateBoletoTitulo =
    "CREATE TABLE BOLETO_TITULO (ID INTEGER NOT NULL, DATA_CADASTRO VARCHAR(20) NOT NULL, "
    "ULTIMA_EDICAO VARCHAR(20), ATIVO CHAR(1) NOT NULL, ID_REMESSA INTEGER NOT NULL, "
    "ID_CONTA INTEGER, ID_PESSOA INTEGER, SACADO_NOME VARCHAR(100), SACADO_DOCUMENTO VARCHAR(20), "
    "SACADO_UF CHAR(2), SACADO_CIDADE VARCHAR(100), SACADO_CEP VARCHAR(8), SACADO_ENDERECO VARCHAR(100), "
    "SACADO_ENDER_NUMERO VARCHAR(100), SACADO_ENDER_BAIRRO VARCHAR(100), "
    "SACADO_ENDER_COMPLEMENTO VARCHAR(100), FRASE_OBS VARCHAR(40), "
    "PERC_MULTA DOUBLE PRECISION NOT NULL, PERC_JUROS_MES DOUBLE PRECISION NOT NULL, "
    "PERC_DESCONTO_VENCIMENTO DOUBLE PRECISION NOT NULL, PROTESTAR CHAR(1) NOT NULL, "
    "QTDE_DIAS_PROTESTO INTEGER NOT NULL, QTDE_DIAS_MULTA INTEGER NOT NULL, "
    "DATA_DOCUMENTO DATE NOT NULL, DATA_VENCIMENTO DATE NOT NULL, DATA_PROCESSAMENTO DATE NOT NULL, "
    "NUMERO_DOCUMENTO VARCHAR(100), NOSSO_NUMERO VARCHAR(100), SEU_NUMERO VARCHAR(100), "
    "ESPECIE_DOCUMENTO VARCHAR(100), CARTEIRA VARCHAR(100), CARTEIRA_ENVIO VARCHAR(10), "
    "CODIGO_ACEITE VARCHAR(10), CODIGO_COMANDO VARCHAR(10), CODIGO_GERACAO VARCHAR(10), "
    "CODIGO_MORA VARCHAR(10), CODIGO_DESCONTO VARCHAR(10), "
    "VALOR_DOCUMENTO DOUBLE PRECISION NOT NULL, VALOR_ABATIMENTO DOUBLE PRECISION NOT NULL, "
    "VALOR_MORAJUROS DOUBLE PRECISION NOT NULL, VALOR_DESCONTO DOUBLE PRECISION NOT NULL, "
    "VALOR_MULTA DOUBLE PRECISION NOT NULL, DATA_MORAJUROS DATE, DATA_MULTA DATE, DATA_DESCONTO DATE, "
    "DATA_ABATIMENTO DATE, DATA_PROTESTO DATE, INSTRUCAO_01 VARCHAR(10), INSTRUCAO_02 VARCHAR(10), "
    "MENSAGEM VARCHAR(1000), CONSTRAINT PK_BOLETO_TITULO PRIMARY KEY (ID), "
    "CONSTRAINT FK_BOLETO_TITULO_1 FOREIGN KEY (ID_REMESSA) REFERENCES BOLETO_REMESSA (ID), "
    "CONSTRAINT FK_BOLETO_TITULO_2 FOREIGN KEY (ID_CONTA) REFERENCES CONTA (ID), "
    "CONSTRAINT FK_BOLETO_TITULO_3 FOREIGN KEY (ID_PESSOA) REFERENCES PESSOA (ID))";

// A valid yyyymmdd becomes its date; anything else (0, NULL, 20240231, ...)
// is left NULL here and gets the fallback of the next step.
constexpr std::string_view kFillJourneyStartFromInteger =
    "UPDATE MANIFESTO SET DATA_INIVIAGEM = "
    "DATEADD(MOD(DATA_INIVIAGEM_INT, 100) - 1 DAY TO "
    "DATEADD(MOD(DATA_INIVIAGEM_INT / 100, 100) - 1 MONTH TO "
    "DATEADD(DATA_INIVIAGEM_INT / 10000 - 1900 YEAR TO DATE '1900-01-01'))) "
    "WHERE DATA_INIVIAGEM IS NULL AND MOD(DATA_INIVIAGEM_INT, 100) >= 1 "
    "AND MOD(DATA_INIVIAGEM_INT, 100) <= CASE "
    "WHEN DATA_INIVIAGEM_INT BETWEEN 19000101 AND 29991231 "
    "AND MOD(DATA_INIVIAGEM_INT / 100, 100) BETWEEN 1 AND 12 "
    "THEN EXTRACT(DAY FROM DATEADD(-1 DAY TO "
    "DATEADD(MOD(DATA_INIVIAGEM_INT / 100, 100) MONTH TO "
    "DATEADD(DATA_INIVIAGEM_INT / 10000 - 1900 YEAR TO DATE '1900-01-01')))) "
    "ELSE 0 END";

// A manifest's journey starts, unless told otherwise, on its emission day.
constexpr std::string_view kFillJourneyStartFallback =
    "UPDATE MANIFESTO SET DATA_INIVIAGEM = COALESCE(DATA_EMISSAO, CURRENT_DATE) "
    "WHERE DATA_INIVIAGEM IS NULL";

// The steps in the order they run, a row each; a step of several rows runs them in turn.
const std::vector<UpgradeStep> kSteps = {
    {.number = 1, .probe = Column, .table = "PEDIDO", .condition = ColumnWidthIs, .column = "OBS_PEDIDO",
     .width = 200,
     .statements = {"ALTER TABLE PEDIDO ALTER OBS_PEDIDO TYPE VARCHAR(1000)"}},
    {.number = 2, .probe = Column, .table = "NOTA_ITEM", .condition = ColumnMissing,
     .column = "ICMS_VALOR_DIFOPER",
     .statements = {"ALTER TABLE NOTA_ITEM ADD ICMS_VALOR_DIFOPER DOUBLE PRECISION"}},
    {.number = 3, .probe = Column, .table = "NOTA_ITEM", .condition = ColumnMissing,
     .column = "TRIBUTOS_ALIQEST",
     .statements = {"ALTER TABLE NOTA_ITEM ADD TRIBUTOS_ALIQEST DOUBLE PRECISION",
                    "ALTER TABLE NOTA_ITEM ADD TRIBUTOS_ALIQMUN DOUBLE PRECISION"}},
    {.number = 4, .probe = Column, .table = "NOTA_REFERENCIA", .condition = ColumnMissing,
     .column = "REFNFP_CODIGO_UF",
     .statements = {"ALTER TABLE NOTA_REFERENCIA ADD REFNFP_CODIGO_UF CHAR(2)",
                    "ALTER TABLE NOTA_REFERENCIA ADD REFNFP_DATA_EMISSAO DATE",
                    "ALTER TABLE NOTA_REFERENCIA ADD REFNFP_AAMM VARCHAR(4)",
                    "ALTER TABLE NOTA_REFERENCIA ADD REFNFP_CNPJCPF VARCHAR(14)",
                    "ALTER TABLE NOTA_REFERENCIA ADD REFNFP_IE VARCHAR(20)",
                    "ALTER TABLE NOTA_REFERENCIA ADD REFNFP_CODIGO_MODELO CHAR(2)",
                    "ALTER TABLE NOTA_REFERENCIA ADD REFNFP_SERIE VARCHAR(3)",
                    "ALTER TABLE NOTA_REFERENCIA ADD REFNFP_NUMERO VARCHAR(9)"}},
    {.number = 5, .probe = TableSpaced, .table = "NOTA_ITEM_RASTRO", .condition = TableMissing,
     .statements = {"CREATE GENERATOR GEN_NOTA_ITEM_RASTRO", kCreateNotaItemRastro}},
    {.number = 6, .probe = TableSpaced, .table = "NOTA_ITEM_ARMA", .condition = TableMissing,
     .statements = {"CREATE GENERATOR GEN_NOTA_ITEM_ARMA", kCreateNotaItemArma}},
    {.number = 7, .probe = Column, .table = "FORMA_PAGAMENTO", .condition = ColumnMissing,
     .column = "MOVIMENTA_CAIXA_AVISTA",
     .statements = {"ALTER TABLE FORMA_PAGAMENTO ADD MOVIMENTA_CAIXA_AVISTA CHAR(1)",
                    "UPDATE FORMA_PAGAMENTO SET MOVIMENTA_CAIXA_AVISTA = 'N' "}},
    {.number = 8, .probe = Column, .table = "CONTA", .condition = ColumnMissing, .column = "ID_FORMA_QUITADO",
     .statements = {"ALTER TABLE CONTA ADD ID_FORMA_QUITADO INTEGER",
                    "alter table CONTA add constraint FK_CONTA_FORMA_QUITADO foreign key (ID_FORMA_QUITADO) "
                    "references FORMA_PAGAMENTO (ID) "}},
    {.number = 9, .probe = Table, .table = "CAIXA", .condition = TableMissing,
     .statements = {"CREATE GENERATOR GEN_CAIXA", kCreateCaixa}},
    {.number = 10, .probe = Column, .table = "CAIXA", .condition = ColumnMissing, .column = "ID_NOTA",
     .statements = {"ALTER TABLE CAIXA ADD ID_NOTA INTEGER", "ALTER TABLE CAIXA ADD ID_PEDIDO INTEGER",
                    "alter table CAIXA add constraint FK_CAIXA_PEDIDO foreign key (ID_PEDIDO) references PEDIDO(ID)",
                    "alter table CAIXA add constraint FK_CAIXA_NOTA foreign key (ID_NOTA) references NOTA (ID)"}},
    {.number = 11, .probe = Table, .table = "PEDIDO_PAGAMENTO", .condition = TableMissing,
     .statements = {"CREATE GENERATOR GEN_PEDIDO_PAGAMENTO", "CREATE GENERATOR GEN_PEDIDO_PARCELA",
                    kCreatePedidoPagamento}},
    {.number = 12, .probe = Column, .table = "ESTOQUE_ITEM", .condition = ColumnMissing,
     .column = "PIS_VALOR_BASE",
     .statements = {"ALTER TABLE ESTOQUE_ITEM ADD PIS_VALOR_BASE DOUBLE PRECISION",
                    "ALTER TABLE ESTOQUE_ITEM ADD COFINS_VALOR_BASE DOUBLE PRECISION"}},
    {.number = 13, .probe = Column, .table = "ESTOQUE_ITEM", .condition = ColumnMissing,
     .column = "INDICADOR_PROPRIETARIO",
     .statements = {"ALTER TABLE ESTOQUE_ITEM ADD INDICADOR_PROPRIETARIO INTEGER",
                    "UPDATE ESTOQUE_ITEM SET INDICADOR_PROPRIETARIO = 0 ",
                    "ALTER TABLE ESTOQUE_ITEM ADD ID_PROPRIETARIO INTEGER"}},
    {.number = 14, .probe = Column, .table = "ESTOQUE_ITEM", .condition = ColumnMissing, .column = "FOTO1",
     .statements = {"ALTER TABLE ESTOQUE_ITEM ADD FOTO1 BLOB SUB_TYPE 0"}},
    {.number = 15, .probe = Column, .table = "UNIDADE_MEDIDA", .condition = ColumnMissing,
     .column = "NFE_INFORMA_VOLUME",
     .statements = {"ALTER TABLE UNIDADE_MEDIDA ADD NFE_INFORMA_VOLUME CHAR(1)",
                    "UPDATE UNIDADE_MEDIDA SET NFE_INFORMA_VOLUME = 'N' "}},
    {.number = 16, .probe = Column, .table = "UNIDADE_MEDIDA", .condition = ColumnMissing,
     .column = "DECIMAIS_QUANTIDADE",
     .statements = {"ALTER TABLE UNIDADE_MEDIDA ADD DECIMAIS_QUANTIDADE INTEGER",
                    "UPDATE UNIDADE_MEDIDA SET DECIMAIS_QUANTIDADE = 0 ",
                    "ALTER TABLE UNIDADE_MEDIDA ADD DECIMAIS_VALORUNITARIO INTEGER",
                    "UPDATE UNIDADE_MEDIDA SET DECIMAIS_VALORUNITARIO = 2 "}},
    {.number = 17, .probe = Column, .table = "NATUREZA_OPERACAO", .condition = ColumnMissing,
     .column = "OBS_NFE",
     .statements = {"ALTER TABLE NATUREZA_OPERACAO ADD OBS_NFE VARCHAR(500)"}},
    {.number = 18, .probe = Column, .table = "NATUREZA_OPERACAO", .condition = ColumnMissing,
     .column = "NFE_INFORMA_DOCREF",
     .statements = {"ALTER TABLE NATUREZA_OPERACAO ADD NFE_INFORMA_DOCREF CHAR(1)",
                    "UPDATE NATUREZA_OPERACAO SET NFE_INFORMA_DOCREF = 'N' "}},
    {.number = 19, .probe = Table, .table = "BOLETO_REMESSA", .condition = TableMissing,
     .statements = {"CREATE GENERATOR GEN_BOLETO_REMESSA", "CREATE GENERATOR GEN_BOLETO_TITULO",
                    kCreateBoletoRemessa, kCreateBoletoTitulo},
     .message = "criou novas tabelas para emissão de boleto bancário..."},
    {.number = 20, .probe = Column, .table = "BOLETO_REMESSA", .condition = ColumnMissing,
     .column = "CEDENTE_CODIGO",
     .statements = {"ALTER TABLE BOLETO_REMESSA ADD CEDENTE_CODIGO VARCHAR(20)"}},
    {.number = 21, .probe = Column, .table = "BOLETO_TITULO", .condition = ColumnMissing,
     .column = "VALOR_MULTA",
     .statements = {"ALTER TABLE BOLETO_TITULO ADD VALOR_MULTA    DOUBLE PRECISION "}},
    {.number = 22, .probe = Column, .table = "PESSOA", .condition = ColumnMissing, .column = "ID_BANCO",
     .statements = {"ALTER TABLE PESSOA ADD ID_BANCO INTEGER"}},
    {.number = 23, .probe = Column, .table = "PESSOA", .condition = ColumnMissing, .column = "IE_INDICADOR",
     .statements = {"ALTER TABLE PESSOA ADD IE_INDICADOR CHAR(1)"}},
    {.number = 24, .probe = Column, .table = "BANCO", .condition = ColumnMissing,
     .column = "ULTIMO_NUMERO_REMESSA",
     .statements = {"ALTER TABLE BANCO ADD ULTIMO_NUMERO_REMESSA INTEGER"}},
    {.number = 25, .probe = Column, .table = "BANCO", .condition = ColumnMissing, .column = "CEDENTE_CODIGO",
     .statements = {"ALTER TABLE BANCO ADD CEDENTE_CODIGO VARCHAR(20)"}},
    {.number = 26, .probe = Column, .table = "BANCO", .condition = ColumnMissing, .column = "AGENCIA_NUMERO",
     .statements = {"ALTER TABLE BANCO ADD AGENCIA_NUMERO VARCHAR(20)",
                    "ALTER TABLE BANCO ADD AGENCIA_DIGITO VARCHAR(5)",
                    "ALTER TABLE BANCO ADD CONTA_NUMERO VARCHAR(20)",
                    "ALTER TABLE BANCO ADD CONTA_DIGITO VARCHAR(20)",
                    "ALTER TABLE BANCO ADD FRASE_OBS VARCHAR(40)",
                    "ALTER TABLE BANCO ADD PERC_MULTA DOUBLE PRECISION ",
                    "ALTER TABLE BANCO ADD PERC_JUROS_MES DOUBLE PRECISION ",
                    "ALTER TABLE BANCO ADD PERC_DESCONTO_VENCIMENTO DOUBLE PRECISION ",
                    "ALTER TABLE BANCO ADD PROTESTAR CHAR(1) ",
                    "ALTER TABLE BANCO ADD QTDE_DIAS_PROTESTO INTEGER ",
                    "ALTER TABLE BANCO ADD QTDE_DIAS_MULTA INTEGER "}},
    {.number = 27, .probe = Column, .table = "BANCO", .condition = ColumnMissing, .column = "SITE_WWW",
     .statements = {"ALTER TABLE BANCO ADD SITE_WWW VARCHAR(100)"}},
    {.number = 28, .probe = Column, .table = "BANCO", .condition = ColumnMissing, .column = "CODIGO_ESPECIE",
     .statements = {"ALTER TABLE BANCO ADD CODIGO_ESPECIE VARCHAR(10)",
                    "ALTER TABLE BANCO ADD CODIGO_CARTEIRA VARCHAR(10)",
                    "ALTER TABLE BANCO ADD CODIGO_ACEITE CHAR(1)",
                    "ALTER TABLE BANCO ADD CODIGO_GERACAO VARCHAR(10)",
                    "UPDATE BANCO SET CODIGO_ESPECIE='A',CODIGO_CARTEIRA='1',CODIGO_ACEITE='S',CODIGO_GERACAO='2' "}},
    // A NOT NULL column cannot be added to a table that holds rows: it is
    // added open, filled, and closed in a second step that also finishes
    // the work of a run that stopped in between.
    {.number = 29, .probe = Column, .table = "TRANSPORTADOR", .condition = ColumnMissing,
     .column = "MANIFESTO_CONDUTOR_INCAUTOM",
     .statements = {"ALTER TABLE TRANSPORTADOR ADD MANIFESTO_CONDUTOR_INCAUTOM CHAR(1) "}},
    {.number = 29, .probe = Column, .table = "TRANSPORTADOR", .condition = ColumnNullable,
     .column = "MANIFESTO_CONDUTOR_INCAUTOM",
     .statements = {"UPDATE TRANSPORTADOR SET MANIFESTO_CONDUTOR_INCAUTOM = 'N' "
                    "WHERE MANIFESTO_CONDUTOR_INCAUTOM IS NULL",
                    "ALTER TABLE TRANSPORTADOR ALTER MANIFESTO_CONDUTOR_INCAUTOM SET NOT NULL"},
     .message = "Atualizou tabela de condutores...",
     .reprobe = true},
    {.number = 30, .probe = Column, .table = "VEICULO", .condition = ColumnMissing,
     .column = "INCLUIR_AUTOMATICO",
     .statements = {"ALTER TABLE VEICULO ADD INCLUIR_AUTOMATICO CHAR(1)  ",
                    "UPDATE VEICULO SET INCLUIR_AUTOMATICO = 'N' "},
     .message = "Atualizou tabela de veículos..."},
    {.number = 31, .probe = Column, .table = "MANIFESTO", .condition = ColumnMissing,
     .column = "PRODPRED_CEP_CARREGA",
     .statements = {"ALTER TABLE MANIFESTO ADD PRODPRED_CEP_CARREGA VARCHAR(8)",
                    "ALTER TABLE MANIFESTO ADD PRODPRED_CEP_DESCARREGA VARCHAR(8)"}},
    {.number = 32, .probe = Column, .table = "MANIFESTO", .condition = ColumnMissing,
     .column = "PRODPRED_TIPO_CARGA",
     .statements = {"ALTER TABLE MANIFESTO ADD PRODPRED_TIPO_CARGA INTEGER",
                    "ALTER TABLE MANIFESTO ADD PRODPRED_PRODUTO VARCHAR(120)",
                    "ALTER TABLE MANIFESTO ADD PRODPRED_CEAN VARCHAR(14)",
                    "ALTER TABLE MANIFESTO ADD PRODPRED_NCM VARCHAR(8)"}},
    // The journey start turns from a yyyymmdd integer into a date without
    // losing the manifests' values: the integer column steps aside under
    // another name until the new one is filled from it. Each of these steps is
    // decided by what the table holds, so a run that stopped half-way is
    // finished by the next one.
    {.number = 33, .probe = Column, .table = "MANIFESTO", .condition = ColumnIsInteger,
     .column = "DATA_INIVIAGEM",
     .statements = {"ALTER TABLE MANIFESTO ALTER COLUMN DATA_INIVIAGEM TO DATA_INIVIAGEM_INT"}},
    {.number = 33, .probe = Column, .table = "MANIFESTO", .condition = ColumnMissing,
     .column = "DATA_INIVIAGEM",
     .statements = {"ALTER TABLE MANIFESTO ADD DATA_INIVIAGEM DATE"},
     .reprobe = true},
    {.number = 33, .probe = Column, .table = "MANIFESTO", .condition = ColumnIsInteger,
     .column = "DATA_INIVIAGEM_INT",
     .statements = {kFillJourneyStartFromInteger, "ALTER TABLE MANIFESTO DROP DATA_INIVIAGEM_INT"},
     .reprobe = true},
    {.number = 33, .probe = Column, .table = "MANIFESTO", .condition = ColumnNullable,
     .column = "DATA_INIVIAGEM",
     .statements = {kFillJourneyStartFallback, "ALTER TABLE MANIFESTO ALTER DATA_INIVIAGEM SET NOT NULL"},
     .message = "Atualizou tabela de Manifesto!\r\nData de início da viagem",
     .reprobe = true},
    {.number = 34, .probe = Column, .table = "MANIFESTO", .condition = ColumnMissing, .column = "CODIGO_UF",
     .statements = {"ALTER TABLE MANIFESTO ADD CODIGO_UF CHAR(2)",
                    "ALTER TABLE MANIFESTO ADD CODIGO_MANIFESTO CHAR(8)",
                    "ALTER TABLE MANIFESTO ADD DIGITO_VERIFICA CHAR(1)"}},
    {.number = 35, .probe = Column, .table = "MANIFESTO", .condition = ColumnMissing, .column = "ARQ_XML",
     .statements = {"ALTER TABLE MANIFESTO ADD ARQ_XML  Blob sub_type 0"}},
    {.number = 36, .probe = Generator, .table = "GEN_MANIFESTO", .condition = GeneratorMissing,
     .statements = {"CREATE GENERATOR GEN_VEICULO", "CREATE GENERATOR GEN_PERCURSO",
                    "CREATE GENERATOR GEN_MANIFESTO", "CREATE GENERATOR GEN_MANIFESTO_CONDUTOR",
                    "CREATE GENERATOR GEN_MANIFESTO_MODALRODO", "CREATE GENERATOR GEN_MANIFESTO_MUNCARREGA",
                    "CREATE GENERATOR GEN_MANIFESTO_NFEDESCARREGA"}},
    {.number = 37, .probe = Index, .table = "UNQ_NOTA_NUMERO", .condition = IndexMissing,
     .statements = {"CREATE UNIQUE INDEX UNQ_NOTA_NUMERO ON NOTA (EMITENTE_DOCUMENTO, MODELO, SERIE, NUMERO)"},
     .collisions = "SELECT 'Emitente ' || EMITENTE_DOCUMENTO || ' Modelo ' || MODELO || ' Série ' || SERIE || "
                   "' Número ' || NUMERO || ': ' || COUNT(*) || ' notas' AS LINHA FROM NOTA "
                   "GROUP BY EMITENTE_DOCUMENTO, MODELO, SERIE, NUMERO HAVING COUNT(*) > 1 "
                   "ORDER BY EMITENTE_DOCUMENTO, MODELO, SERIE, NUMERO",
     .collisionsMessage = "Existem Notas com a mesma numeração; o índice único de numeração não foi "
                          "criado.\r\nCorrija as notas abaixo:"},
    {.number = 38, .probe = Index, .table = "IX_ESTOQUE_ITEM_1", .condition = IndexMissing,
     .statements = {"CREATE INDEX IX_ESTOQUE_ITEM_1 ON ESTOQUE_ITEM (CODIGO_PRODUTO)",
                    "CREATE INDEX IX_ESTOQUE_ITEM_2 ON ESTOQUE_ITEM (CODIGO_BARRAS)"}},
    // where each company's queue of addressed documents stands
    {.number = 39, .probe = Table, .table = "MANIFESTACAO_NSU", .condition = TableMissing,
     .statements = {"CREATE GENERATOR GEN_MANIFESTACAO_NSU", kCreateManifestacaoNsu}},
    // the standard texts of a note
    {.number = 40, .probe = Table, .table = "OBS_NOTA", .condition = TableMissing,
     .statements = {"CREATE GENERATOR GEN_OBS_NOTA", kCreateObsNota}},
    // what a bank's boleto layout needs beyond agency, account and code, and the remittance layout
    {.number = 41, .probe = Column, .table = "BANCO", .condition = ColumnMissing, .column = "CONVENIO",
     .statements = {"ALTER TABLE BANCO ADD CONVENIO VARCHAR(20)",
                    "ALTER TABLE BANCO ADD CODIGO_TRANSMISSAO VARCHAR(20)",
                    "ALTER TABLE BANCO ADD MODALIDADE VARCHAR(10)",
                    "ALTER TABLE BANCO ADD OPERACAO VARCHAR(20)",
                    "ALTER TABLE BANCO ADD LAYOUT_REMESSA VARCHAR(3)"}},
    // an item of the Simples Nacional is taxed by its CSOSN alone
    {.number = 42, .probe = Column, .table = "ESTOQUE_ITEM", .condition = ColumnRequired,
     .column = "ICMS_TRIBUTACAO", .statements = {"ALTER TABLE ESTOQUE_ITEM ALTER ICMS_TRIBUTACAO DROP NOT NULL"}},
    // Bradesco's company code is one value in CEDENTE_CODIGO, which both layouts write: a code typed
    // as its convênio moves there (it wins where the bank wrote CNAB 240, whose files carried it)
    {.number = 43, .probe = Rows, .table = "BANCO", .condition = RowsFound,
     .statements = {"UPDATE BANCO SET CEDENTE_CODIGO = TRIM(CONVENIO) WHERE CODIGO_BACEN IN ('237', '274') "
                    "AND COALESCE(TRIM(CONVENIO), '') <> '' "
                    "AND (COALESCE(TRIM(CEDENTE_CODIGO), '') = '' OR LAYOUT_REMESSA = '240')",
                    "UPDATE BANCO SET CONVENIO = NULL WHERE CODIGO_BACEN IN ('237', '274')"},
     .rows = "SELECT COUNT(*) CONTA FROM BANCO WHERE CODIGO_BACEN IN ('237', '274') AND CONVENIO IS NOT NULL"},
    // the file a generated remittance was written into, to write it again under its name when it is lost
    {.number = 44, .probe = Column, .table = "BOLETO_REMESSA", .condition = ColumnMissing,
     .column = "ARQUIVO_REMESSA", .statements = {"ALTER TABLE BOLETO_REMESSA ADD ARQUIVO_REMESSA VARCHAR(255)"}},
    // one active balance a month for an item: of the rows two stations added at once, the first one stays,
    // the one every rebuild since has read and rewritten
    {.number = 45, .probe = Index, .table = "UNQ_ESTOQUE_SALDO_MES", .condition = IndexMissing,
     .statements = {"DELETE FROM ESTOQUE_SALDO S WHERE S.ATIVO = 'S' AND EXISTS (SELECT 1 FROM ESTOQUE_SALDO O "
                    "WHERE O.ID_ITEM = S.ID_ITEM AND O.ANO = S.ANO AND O.MES = S.MES AND O.ATIVO = 'S' "
                    "AND O.ID < S.ID)",
                    "CREATE UNIQUE INDEX UNQ_ESTOQUE_SALDO_MES ON ESTOQUE_SALDO "
                    "COMPUTED BY (IIF(ATIVO = 'S', CAST(ID_ITEM AS BIGINT) * 1000000 + ANO * 100 + MES, NULL))"}},
};

}  // namespace

std::span<const UpgradeStep> UpgradeSteps() { return kSteps; }

std::vector<std::string> ProbeSql(const UpgradeStep& step) {
    const std::string name(step.table);
    switch (step.probe) {
        case Column: {
            bool byPerson = std::ranges::find(kPersonKeyedTables, step.table) != kPersonKeyedTables.end();
            return {"SELECT * FROM " + name, byPerson ? "WHERE ID_PESSOA = 0" : "WHERE ID = 0"};
        }
        case TableSpaced:
            return {"select count(*) conta from RDB$RELATIONS", "WHERE RDB$RELATION_NAME  = '" + name + "' "};
        case Table:
            return {"SELECT COUNT(*) CONTA", "FROM RDB$RELATIONS", "WHERE RDB$RELATION_NAME = '" + name + "' "};
        case Generator:
            return {"select COUNT(*) CONTA from RDB$GENERATORS", "WHERE RDB$GENERATOR_NAME = '" + name + "' "};
        case Index:
            return {"SELECT COUNT(*) CONTA FROM RDB$INDICES", "WHERE RDB$INDEX_NAME = '" + name + "' "};
        case Rows:
            return {std::string(step.rows)};
    }
    return {};
}

}  // namespace qk::app
